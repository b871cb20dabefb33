// The board the search plays on, for each size: one word of bits up to
// 8 by 8, where a position is two registers and a move a few instructions;
// the engine's lines above, where the carries from word to word of every
// shift make words of bits several times slower.  On 10 by 10 and 12 by 12
// the words searched a tenth more nodes a second (strong_speed), but lost
// 8 of 20 games there against the build before the lines, where the lines
// lost 1 (scripts/versus.py, the same openings): the lines' evaluation, with
// its cheaper frontier and stable stones, plays better for its time.
#pragma once

#include <type_traits>
#include <utility>

#include "lineboard.h"
#include "search_board.h"
#include "wordboard.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <int N>
using BoardFor = std::conditional_t<(N * N <= 64), WordBoard<N>, LineBoard<N>>;

// Every board of every size answers every question of the search: the one
// it plays on, and the other, which the tests and benchmarks run it on too.
template <int N>
concept BothBoardsSearch = SearchBoard<WordBoard<N>> && SearchBoard<LineBoard<N>>;
template <int... Offsets>
constexpr bool EveryBoardOfEverySize(std::integer_sequence<int, Offsets...>) {
    return (BothBoardsSearch<MinBoardSize + Offsets> && ...);
}
static_assert(EveryBoardOfEverySize(std::make_integer_sequence<int, MaxBoardSize - MinBoardSize + 1>{}));

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
