// What the tests of the learned evaluation hold its reading against, for
// any board the search plays on: positions of real games and of random
// stones, their images under the board's symmetries, and every pattern
// copy's weight entry read one square at a time.
#pragma once

#include <random>
#include <vector>

#include "engine/board.h"
#include "engine/strong/board_for.h"
#include "engine/strong/pattern_views.h"
#include "engine/strong/symmetry.h"
#include "train/self_play.h"

namespace reversi::pattern_reading {

using strong::PatternLayout;
using strong::Symmetry;

// Positions of real games, from the start to the end, and boards of random
// stones that no game reaches.
template <class B>
std::vector<typename B::Position> SomePositions(int count, std::mt19937_64& dice) {
    constexpr int N = B::Size;
    std::vector<typename B::Position> found;
    while (static_cast<int>(found.size()) < count) {
        typename B::Position p = training::StartPosition<B>();
        const int plies = static_cast<int>(dice() % (N * N - 3));
        for (int ply = 0; ply < plies; ++ply) {
            auto moves = B::Moves(p);
            if (!B::AnyOf(moves)) {
                p = B::Pass(p);
                moves = B::Moves(p);
                if (!B::AnyOf(moves)) break;
            }
            std::vector<int> legal;
            B::ForEach(moves, [&](int s) { legal.push_back(s); });
            const int s = legal[dice() % legal.size()];
            p = B::Play(p, s, B::Flips(p, s));
        }
        found.push_back(p);
        typename B::Position random{};
        for (int s = 0; s < N * N; ++s)
            if (const auto roll = dice() % 4; roll != 0) B::Put(random, s, roll == 1);
        found.push_back(random);
    }
    return found;
}

// The position that image t of the board makes of p.
template <class B>
typename B::Position ImageOf(const typename B::Position& p, int t) {
    typename B::Position image{};
    for (int s = 0; s < B::Cells; ++s)
        if (const int owner = B::Owner(p, s); owner != 0) B::Put(image, Symmetry<B::Size>::Image[t][s], owner == 1);
    return image;
}

// Every copy's weight entry, read one square at a time: digit j of a copy
// is the square that the copy's image of the board brings onto the j-th
// square of the first copy (square (x, y) of the corner is bit x * 8 + y).
template <class B>
std::vector<int> EntriesSquareBySquare(const typename B::Position& p) {
    using Layout = PatternLayout<B::Size>;
    std::vector<int> entries;
    for (int k = 0; k < Layout::Count; ++k)
        for (int c = 0; c < Layout::Shapes[k].copies; ++c) {
            const int t = Layout::Shapes[k].images[c];
            int index = 0, power = 1;
            for (int bit = 0; bit < 64; ++bit) {
                if (((Layout::Shapes[k].squares >> bit) & 1) == 0) continue;
                const int square = B::Square(bit / 8, bit % 8);
                int from = 0;
                while (Symmetry<B::Size>::Image[t][from] != square) ++from;
                const int owner = B::Owner(p, from);
                index += power * (owner == 1 ? 1 : owner == -1 ? 2 : 0);
                power *= 3;
            }
            entries.push_back(Layout::Offset[k] + index);
        }
    return entries;
}

template <class B>
std::vector<int> EntriesRead(const typename B::Position& p) {
    std::vector<int> entries;
    strong::ForEachPatternEntry<B>(p, [&](int entry) { entries.push_back(entry); });
    return entries;
}

}  // namespace reversi::pattern_reading
