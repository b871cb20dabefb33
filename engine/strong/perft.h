// Perft on the strong player's boards: the number of move sequences of a
// given length, a pass counting as a move and a finished game as one.  The
// same count as the engine's own perft (engine/rules/perft.h), which proves
// the move generators agree; the benchmark times them.  BitboardPerft counts
// on the words of bits, BoardPerft on any board of the search's interface
// (search_board.h), through its moves and its play.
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

template <class B>
std::uint64_t BoardPerft(const typename B::Position& p, int depth) {
    if (depth == 0) return 1;
    const auto moves = B::Moves(p);
    if (!B::AnyOf(moves)) {
        const auto other = B::Pass(p);
        return B::AnyOf(B::Moves(other)) ? BoardPerft<B>(other, depth - 1) : 1;
    }
    // One ply from here every move is a leaf.
    if (depth == 1) return static_cast<std::uint64_t>(B::CountOf(moves));
    std::uint64_t leaves = 0;
    B::ForEach(moves, [&](int s) { leaves += BoardPerft<B>(B::Play(p, s, B::Flips(p, s)), depth - 1); });
    return leaves;
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
