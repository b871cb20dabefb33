// The board the search plays on, for each size: one word of bits up to
// 8 by 8, where a position is two registers and a move a few instructions;
// the engine's lines above, where words of bits would need carries from
// word to word for every shift (perft_bench and strong_speed measure both).
#pragma once

#include <type_traits>

#include "lineboard.h"
#include "wordboard.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <int N>
using BoardFor = std::conditional_t<(N * N <= 64), WordBoard<N>, LineBoard<N>>;

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
