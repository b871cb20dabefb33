// What the strong player's search asks of the board it plays on: the one
// interface of every board type (wordboard.h, the words of bits; lineboard.h,
// the engine's lines), as static functions of the type.  The search is
// written once against it (midgame.h, endgame.h, player.h), and board_for.h
// holds every board of every size to it.
#pragma once

#include <array>
#include <concepts>

#include "../geometry.h"
#include "isa.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <class B>
concept SearchBoard = requires(const typename B::Position& p, typename B::Position& next, const typename B::Set& set,
                               const typename B::Flipped& flips, int square, bool isMine, unsigned symmetries) {
    // The board's side and squares, numbered as geometry.h has them.
    requires std::same_as<decltype(B::Size), const int>;
    requires std::same_as<decltype(B::Cells), const int>;
    { B::Square(0, 0) } -> std::same_as<int>;
    { B::X(square) } -> std::same_as<int>;
    { B::Y(square) } -> std::same_as<int>;

    // A position of the side to move, set up a stone at a time from none.
    requires std::default_initializable<typename B::Position>;
    B::Put(next, square, isMine);

    // Its moves, what a move turns, and the position after a move (the
    // other side to move), a pass, or a move with the frontier after it
    // counted from FrontierBase, the same for every move of the position.
    { B::Moves(p) } -> std::same_as<typename B::Set>;
    { B::OpponentMoves(p) } -> std::same_as<typename B::Set>;
    { B::Flips(p, square) } -> std::same_as<typename B::Flipped>;
    { B::Count(flips) } -> std::same_as<int>;
    { B::Any(flips) } -> std::same_as<bool>;
    { B::LastFlips(p, square) } -> std::same_as<int>;
    { B::MayCapture(p, square) } -> std::same_as<bool>;
    { B::Play(p, square, flips) } -> std::same_as<typename B::Position>;
    B::Play(p, square, flips, next);
    { B::FrontierBase(p) } -> std::same_as<int>;
    { B::PlayAndFrontier(p, square, flips, next, 0) } -> std::same_as<int>;
    { B::PlayAndFrontier(p, square, flips, next) } -> std::same_as<int>;
    { B::Pass(p) } -> std::same_as<typename B::Position>;

    // Sets of squares, visited from the lowest number up.
    B::ForEach(set, [](int) {});
    { B::CountOf(set) } -> std::same_as<int>;
    { B::AnyOf(set) } -> std::same_as<bool>;
    { B::Has(set, square) } -> std::same_as<bool>;
    { B::CornersIn(set) } -> std::same_as<int>;
    { B::IsCorner(square) } -> std::same_as<bool>;

    // Counts, the table's key, and what the evaluation and the order of
    // moves read: whose a square is (1 the side to move's, -1 the other's,
    // 0 empty), the frontiers, the stable stones (a subset), the empty
    // squares around a square.
    { B::Mine(p) } -> std::same_as<int>;
    { B::Theirs(p) } -> std::same_as<int>;
    { B::Empties(p) } -> std::same_as<int>;
    { B::EmptySquares(p) } -> std::same_as<typename B::Set>;
    { B::Hash(p) } -> std::same_as<Word>;
    { B::Owner(p, square) } -> std::same_as<int>;
    { B::Frontier(p) } -> std::same_as<int>;
    { B::Frontiers(p) } -> std::same_as<std::array<int, 2>>;
    { B::Stable(p) } -> std::same_as<int>;
    { B::AnyCornerTaken(p) } -> std::same_as<bool>;
    { B::EmptyAround(p, square) } -> std::same_as<int>;

    // The symmetries that map the position onto itself (symmetry.h), and
    // one move of each set of moves they map onto each other.
    { B::Symmetries(p) } -> std::same_as<unsigned>;
    { B::Representative(symmetries, square) } -> std::same_as<int>;
    { B::Distinct(p, set) } -> std::same_as<typename B::Set>;
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
