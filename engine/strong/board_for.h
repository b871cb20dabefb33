// The board the search plays on, for each size, as strong_speed measured
// them side by side: words of bits up to 12 by 12 (one word up to 8 by 8,
// where a position is two registers and a move a few instructions; up to
// three above, a tenth faster than the lines there); the engine's lines
// above, where the carries from word to word of every shift make the words
// several times slower.
#pragma once

#include <type_traits>

#include "lineboard.h"
#include "wordboard.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <int N>
using BoardFor = std::conditional_t<(N <= 12), WordBoard<N>, LineBoard<N>>;

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
