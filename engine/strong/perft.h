// Perft on the strong player's bitboards: the number of move sequences of
// a given length, a pass counting as a move and a finished game as one.
// The same count as the engine's own perft (engine/perft.h), which proves
// the two move generators agree; the benchmark times the two.
#pragma once

#include <cstdint>

#include "moves.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <int N>
std::uint64_t BitboardPerft(const typename Geometry<N>::Set& mine, const typename Geometry<N>::Set& theirs, int depth) {
    if (depth == 0) return 1;
    const auto moves = LegalMoves<N>(mine, theirs);
    if (!Any(moves)) return Any(LegalMoves<N>(theirs, mine)) ? BitboardPerft<N>(theirs, mine, depth - 1) : 1;
    // One ply from here every move is a leaf.
    if (depth == 1) return static_cast<std::uint64_t>(Count(moves));
    std::uint64_t leaves = 0;
    ForEach(moves, [&](int s) {
        const auto flips = Flips<N>(mine, theirs, s);
        leaves += BitboardPerft<N>(theirs ^ flips, mine | flips | Geometry<N>::One(s), depth - 1);
    });
    return leaves;
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
