#include "perft.h"

#include "movegen.h"

namespace reversi {

namespace {

using detail::Me;
using detail::Other;

template <detail::Mover M, int N>
std::uint64_t Leaves(const detail::Position<N>& position, int depth) {
    if (depth <= 0) return 1;
    const auto moves = detail::Moves<M>(position);
    if (!moves.Any()) {
        // A pass is a ply only while the opponent can move; otherwise the
        // game is over and this position is one leaf.
        if (!detail::HasMove<Other(M)>(position)) return 1;
        return Leaves<Other(M)>(position, depth - 1);
    }
    // One ply from here every move is a leaf.
    if (depth == 1) return static_cast<std::uint64_t>(moves.Count());
    std::uint64_t leaves = 0;
    moves.ForEach([&](int square) {
        auto next = position;
        detail::Place<M>(next, square);
        leaves += Leaves<Other(M)>(next, depth - 1);
    });
    return leaves;
}

}  // namespace

std::uint64_t Perft(const Position& position, Side side, int depth) {
    if (depth <= 0 || position.BoardSize() == 0) return 1;
    return WithSize(position.BoardSize(), [&](auto n) -> std::uint64_t {
        if (detail::IsSide(side)) return Leaves<Me>(detail::Read<n>(position.Cells(), Stone(side)), depth);
        // A side that is neither colour has no move and passes to white.
        const auto white = detail::Read<n>(position.Cells(), White);
        if (!detail::HasMove<Me>(white)) return 1;
        return Leaves<Me>(white, depth - 1);
    });
}

}  // namespace reversi
