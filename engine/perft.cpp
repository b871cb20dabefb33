#include "perft.h"

#include "lines.h"

namespace reversi {

namespace {

template <int N, bool Mine>
std::uint64_t Leaves(const typename detail::Rules<N>::Position& position, int depth) {
    using R = detail::Rules<N>;
    if (depth <= 0) return 1;
    const auto moves = R::template Moves<Mine>(position);
    if (!moves.Any()) {
        // A pass is a ply only while the opponent can move; otherwise the
        // game is over and this position is one leaf.
        if (!R::template HasMove<!Mine>(position)) return 1;
        return Leaves<N, !Mine>(position, depth - 1);
    }
    // One ply from here every move is a leaf.
    if (depth == 1) return static_cast<std::uint64_t>(moves.Count());
    std::uint64_t leaves = 0;
    moves.ForEach([&](int square) {
        auto next = position;
        R::template Place<Mine>(next, square);
        leaves += Leaves<N, !Mine>(next, depth - 1);
    });
    return leaves;
}

}  // namespace

std::uint64_t Perft(const Engine& position, char side, int depth) {
    if (depth <= 0 || position.BoardSize() == 0) return 1;
    return detail::WithSize(position.BoardSize(), [&](auto n) -> std::uint64_t {
        using R = detail::Rules<n>;
        if (detail::IsSide(side)) return Leaves<n, true>(R::Read(position.Cells(), side), depth);
        // A side that is neither colour has no move and passes to white.
        const auto white = R::Read(position.Cells(), White);
        if (!R::template HasMove<true>(white)) return 1;
        return Leaves<n, true>(white, depth - 1);
    });
}

}  // namespace reversi
