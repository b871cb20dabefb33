// The order in which the searches try a node's moves: the move the table
// remembers first, then those that leave the opponent fewest replies
// (corners counting double, as they are hard to take away) and fewest empty
// squares beside our stones, corners first among equals.  The search before
// the end refines it with shallow searches of its own (midgame.h), and so
// does the exact solver far from the end (endgame.h).  Below those, on the
// large boards, a cheaper order needs no child made (QuietOrder).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "../geometry.h"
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
        ranked_ = ++count_;
        return Items()[count_ - 1];
    }
    int Count() const { return count_; }
    // The i-th to try.
    Child<B>& operator[](int i) {
        Rank(i);
        return Items()[rank_[i]];
    }

    // Lower orders first; equals in the order of their squares.  Each child
    // is sorted as one number of its order, square and place, which keeps
    // the sort from reading the children themselves, far apart in memory.
    void Sort() {
        const Child<B>* items = Items();
        for (int i = 0; i < count_; ++i) {
            // The order's sign bit flipped sorts negative orders first.
            const std::uint32_t order = static_cast<std::uint32_t>(items[i].order) ^ 0x80000000u;
            keys_[i] = std::uint64_t{order} << 32 | static_cast<std::uint64_t>(items[i].square) << 16 |
                       static_cast<std::uint64_t>(i);
        }
        ranked_ = 0;
    }

private:
    // Ranks the children up to the i-th, each picked as the least of those
    // left when first asked for: most nodes are cut off by their first
    // child or two, and the order of the rest is never needed.
    void Rank(int i) {
        for (; ranked_ <= i && ranked_ < count_; ++ranked_) {
            int least = ranked_;
            for (int j = ranked_ + 1; j < count_; ++j) least = keys_[j] < keys_[least] ? j : least;
            std::swap(keys_[ranked_], keys_[least]);
            rank_[ranked_] = static_cast<std::uint16_t>(keys_[ranked_]);
        }
    }

    Child<B>* Items() { return std::launder(reinterpret_cast<Child<B>*>(bytes_)); }
    const Child<B>* Items() const { return std::launder(reinterpret_cast<const Child<B>*>(bytes_)); }

    alignas(Child<B>) std::byte bytes_[sizeof(Child<B>) * B::Cells];
    std::array<std::uint16_t, B::Cells> rank_;
    std::array<std::uint64_t, B::Cells> keys_;
    int count_ = 0;
    int ranked_ = 0;  // how many of rank_ are in order
};

// The weights of a move's order: per reply left to the opponent (a corner
// counting twice), per empty square next to our stones (where the opponent
// may move later), and for a corner taken.
struct OrderWeights {
    int reply;
    int opening;
    int corner;
};
// The search before the end's, and the exact solver's, which weighs the
// empty squares next to our stones half as much again: on the published
// positions #40 to #49 that left a tenth fewer nodes (a weight of 8: 1.39 G
// on one thread, 12: 1.26 G, 16: 1.30 G, 24: 1.32 G, 32: 1.38 G).
inline constexpr OrderWeights SearchOrder{64, 8, 64};
inline constexpr OrderWeights SolverOrder{64, 12, 64};
// The table's move goes before every other.
inline constexpr int FirstOrder = -(1 << 20);

// Nothing to do with a child as it is made.
struct Unseen {
    template <class C>
    void operator()(const C&) const {}
};

// The children of `position` for `moves`, in the order to try them;
// `first` is the table's move (or NoSquare).  Without `countReplies` the replies
// are left out of the order, and found only for the children searched:
// next to the leaves, where a cut-off often comes at the first child, the
// replies of the others would be found for nothing.
//
// A child made already (the table's move, searched before the others were
// made) is `made`: it is not made again, and is sorted with the others.
// `made(child)` sees each child as soon as it is made.
template <class B, class Set = typename B::Set, class Made = Unseen>
void OrderedChildren(const typename B::Position& position, const Set& moves, int first, Children<B>& out,
                     bool countReplies = true, int made = NoSquare, const OrderWeights& weights = SearchOrder,
                     Made&& onMade = {}) {
    const int base = B::FrontierBase(position);
    B::ForEach(moves, [&](int square) {
        if (square == made) return;
        Child<B>& c = out.Add();
        c.square = square;
        const int frontier = B::PlayAndFrontier(position, square, B::Flips(position, square), c.position, base);
        onMade(c);
        c.repliesKnown = countReplies;
        int order = frontier * weights.opening - (B::IsCorner(square) ? weights.corner : 0);
        if (countReplies) {
            c.replies = B::Moves(c.position);
            order += (B::CountOf(c.replies) + B::CornersIn(c.replies)) * weights.reply;
        }
        c.order = square == first ? FirstOrder : order;
    });
    out.Sort();
}

// The child of the table's move alone, first in the order, its replies
// found when asked.
template <class B>
Child<B>& FirstChild(const typename B::Position& position, int first, Children<B>& out) {
    Child<B>& c = out.Add();
    c.square = first;
    B::Play(position, first, B::Flips(position, first), c.position);
    c.repliesKnown = false;
    c.order = FirstOrder;
    return c;
}

// The order of a move whose child is made only when its turn comes (next
// to the leaves of a large board, midgame.h), found without making it: the
// table's move, then corners, then the moves with the fewest empty squares
// around them, which open the least to the opponent; equals by square.  As
// one number, lower first.
template <class B>
std::uint32_t QuietOrder(const typename B::Position& p, int square, int first) {
    const int rank = square == first ? 0 : B::IsCorner(square) ? 1 : 2 + B::EmptyAround(p, square);
    return static_cast<std::uint32_t>(rank) << 16 | static_cast<std::uint32_t>(square);
}

// A node's moves in QuietOrder, each picked as the least of those left when
// asked for: most nodes are cut off by their first move or two.
template <class B>
class QuietMoves {
public:
    QuietMoves(const typename B::Position& p, const typename B::Set& moves, int first) {
        B::ForEach(moves, [&](int square) { keys_[count_++] = QuietOrder<B>(p, square, first); });
    }
    // The next move to try, or NoSquare when none is left.
    int Next() {
        if (next_ == count_) return NoSquare;
        int least = next_;
        for (int j = next_ + 1; j < count_; ++j) least = keys_[j] < keys_[least] ? j : least;
        std::swap(keys_[next_], keys_[least]);
        return static_cast<int>(keys_[next_++] & 0xFFFF);
    }

private:
    std::array<std::uint32_t, B::Cells> keys_;
    int count_ = 0;
    int next_ = 0;
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
