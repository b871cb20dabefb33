// The eight ways to turn or mirror a square board.  When one of them maps
// a position onto itself, it maps each move onto a move whose position is
// an image of the first one's, with the same score: a search needs only
// one move of each such set.  Near the start, where positions are often
// symmetric and the searches below them are the largest, that halves or
// quarters the work.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "bitboard.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <int N>
struct Symmetry {
    using G = Geometry<N>;
    using Set = typename G::Set;

    // Where each transformation takes each square; the first is the identity.
    static constexpr std::array<std::array<std::uint16_t, G::Cells>, 8> Image = [] {
        std::array<std::array<std::uint16_t, G::Cells>, 8> image{};
        for (int t = 0; t < 8; ++t)
            for (int s = 0; s < G::Cells; ++s) {
                int x = G::X(s), y = G::Y(s);
                if (t & 1) x = N - 1 - x;
                if (t & 2) y = N - 1 - y;
                if (t & 4) std::swap(x, y);
                image[t][s] = static_cast<std::uint16_t>(G::Square(x, y));
            }
        return image;
    }();

    static Set Apply(const Set& set, int t) {
        Set image{};
        ForEach(set, [&](int s) { image |= G::One(Image[t][s]); });
        return image;
    }

    // The transformations that map the position onto itself, one bit each
    // (the identity's always set).
    static unsigned Of(const Set& mine, const Set& theirs) {
        unsigned found = 1;
        for (int t = 1; t < 8; ++t)
            if (Apply(mine, t) == mine && Apply(theirs, t) == theirs) found |= 1u << t;
        return found;
    }

    // The moves that no symmetry of the position maps onto a smaller
    // square: one of each set of moves that lead to images of each other.
    static Set Distinct(const Set& mine, const Set& theirs, Set moves) {
        const unsigned symmetries = Of(mine, theirs);
        ForEach(moves, [&](int s) {
            if (Representative(symmetries, s) != s) moves &= ~G::One(s);
        });
        return moves;
    }

    // The smallest square that `symmetries` map `square` onto: the one move
    // of its set that Distinct keeps.
    static int Representative(unsigned symmetries, int square) {
        int smallest = square;
        for (int t = 1; t < 8; ++t)
            if (symmetries >> t & 1) smallest = std::min<int>(smallest, Image[t][square]);
        return smallest;
    }
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
