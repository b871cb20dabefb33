// The order in which the searches try a node's moves: the move the table
// remembers first, then those that leave the opponent fewest replies
// (corners counting double, as they are hard to take away) and fewest empty
// squares beside our stones, corners first among equals.  The search before
// the end refines it with shallow searches of its own (midgame.h), and so
// does the exact solver far from the end (endgame.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>

#include "isa.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

// A move of a node, with the position it leads to.
template <class B>
struct Child {
    int square;
    int order;                      // lower first
    typename B::Position position;  // the opponent to move
    typename B::Set replies;        // the opponent's moves there, when known
    bool repliesKnown;

    // The opponent's moves, found now if they were not before.
    const typename B::Set& Replies() {
        if (!repliesKnown) {
            replies = B::Moves(position);
            repliesKnown = true;
        }
        return replies;
    }
};

// A node's children, in the order to try them.  The room is left
// unwritten until a child is made, and sorting moves only their numbers:
// on the large boards a position is hundreds of bytes, and a board's worth
// of them cleared or shuffled at every node would cost more than the node.
template <class B>
class Children {
public:
    // A new child, last in the order.
    Child<B>& Add() {
        rank_[count_] = static_cast<std::uint16_t>(count_);
        return Items()[count_++];
    }
    int Count() const { return count_; }
    // The i-th to try.
    Child<B>& operator[](int i) { return Items()[rank_[i]]; }
    const Child<B>& operator[](int i) const { return Items()[rank_[i]]; }

    // Lower orders first; equals in the order of their squares.  Each child
    // is sorted as one number of its order, square and place, which keeps
    // the sort from reading the children themselves, far apart in memory.
    void Sort() {
        std::array<std::uint64_t, B::Cells> keys;
        const Child<B>* items = Items();
        for (int i = 0; i < count_; ++i) {
            // The order's sign bit flipped sorts negative orders first.
            const std::uint32_t order = static_cast<std::uint32_t>(items[i].order) ^ 0x80000000u;
            keys[i] = std::uint64_t{order} << 32 | static_cast<std::uint64_t>(items[i].square) << 16 |
                      static_cast<std::uint64_t>(i);
        }
        // A node has a few tens of moves at most: sorting by insertion
        // costs less than the general sort's set-up.
        for (int i = 1; i < count_; ++i) {
            const std::uint64_t key = keys[i];
            int j = i;
            for (; j > 0 && keys[j - 1] > key; --j) keys[j] = keys[j - 1];
            keys[j] = key;
        }
        for (int i = 0; i < count_; ++i) rank_[i] = static_cast<std::uint16_t>(keys[i]);
    }

private:
    Child<B>* Items() { return std::launder(reinterpret_cast<Child<B>*>(bytes_)); }
    const Child<B>* Items() const { return std::launder(reinterpret_cast<const Child<B>*>(bytes_)); }

    alignas(Child<B>) std::byte bytes_[sizeof(Child<B>) * B::Cells];
    std::array<std::uint16_t, B::Cells> rank_;
    int count_ = 0;
};

// The weights of a move's order: per reply left to the opponent (a corner
// counting twice), per empty square next to our stones (where the opponent
// may move later), and for a corner taken.
inline constexpr int ReplyWeight = 64;
inline constexpr int OpeningWeight = 8;
inline constexpr int CornerWeight = 64;
// The table's move goes before every other.
inline constexpr int FirstOrder = -(1 << 20);

// The children of `position` for `moves`, in the order to try them;
// `first` is the table's move (or -1).  Without `countReplies` the replies
// are left out of the order, and found only for the children searched:
// next to the leaves, where a cut-off often comes at the first child, the
// replies of the others would be found for nothing.
template <class B, class Set = typename B::Set>
void OrderedChildren(const typename B::Position& position, const Set& moves, int first, Children<B>& out,
                     bool countReplies = true) {
    B::ForEach(moves, [&](int square) {
        Child<B>& c = out.Add();
        c.square = square;
        const int frontier = B::PlayAndFrontier(position, square, B::Flips(position, square), c.position);
        c.repliesKnown = countReplies;
        int order = frontier * OpeningWeight - (B::IsCorner(square) ? CornerWeight : 0);
        if (countReplies) {
            c.replies = B::Moves(c.position);
            order += (B::CountOf(c.replies) + B::CornersIn(c.replies)) * ReplyWeight;
        }
        c.order = square == first ? FirstOrder : order;
    });
    out.Sort();
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
