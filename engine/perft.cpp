#include "perft.h"

#include "lines.h"

namespace reversi {

namespace {

template <int N>
std::uint64_t Leaves(const typename detail::Rules<N>::Stones& own, const typename detail::Rules<N>::Stones& opp,
                     int depth) {
    using R = detail::Rules<N>;
    if (depth <= 0) return 1;
    const auto moves = R::Moves(own, opp);
    if (!moves.Any()) {
        // A pass is a ply only while the opponent can move; otherwise the
        // game is over and this position is one leaf.
        if (!R::HasMove(opp, own)) return 1;
        return Leaves<N>(opp, own, depth - 1);
    }
    // One ply from here every move is a leaf.
    if (depth == 1) return static_cast<std::uint64_t>(moves.Count());
    std::uint64_t leaves = 0;
    moves.ForEach([&](int square) {
        auto mover = own;
        auto waiting = opp;
        R::Place(mover, waiting, square);
        leaves += Leaves<N>(waiting, mover, depth - 1);
    });
    return leaves;
}

}  // namespace

std::uint64_t Perft(const Engine& position, char side, int depth) {
    if (depth <= 0 || position.BoardSize() == 0) return 1;
    return detail::WithSize(position.BoardSize(), [&](auto n) -> std::uint64_t {
        using R = detail::Rules<n>;
        if (side == Black || side == White) {
            const auto s = R::Read(position.Cells(), side);
            return Leaves<n>(s.own, s.opp, depth);
        }
        // A side that is neither colour has no move and passes to white.
        const auto s = R::Read(position.Cells(), White);
        if (!R::HasMove(s.own, s.opp)) return 1;
        return Leaves<n>(s.own, s.opp, depth - 1);
    });
}

}  // namespace reversi
