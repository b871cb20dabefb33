// The training positions: games of the strong player's search against
// itself on a board of side N, each opened by a few random moves so that
// no two go alike, every position after the opening kept with the game's
// final disc difference for its side to move.  From `exactFrom` empties on
// both sides play the solver's moves, so the label of every position from
// there on is its exact score; before, it is what the search at `depth`
// plies made of the game, or (`searchLabels`) the score that search gave
// the position.
#pragma once

#include <cstdint>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/board.h"
#include "engine/strong/board_for.h"
#include "engine/strong/midgame.h"
#include "engine/strong/solve.h"

namespace reversi::training {

template <int N>
using BoardOf = strong::BoardFor<N>;

// A position kept compactly, one bit a square for each side (the side to
// move's first), with its label.
template <int N>
struct Sample {
    using Set = typename strong::Geometry<N>::Set;
    Set mine{}, theirs{};
    int label = 0;  // final disc difference for the side to move
};

struct SelfPlaySettings {
    int depth = 4;         // plies searched for each move before the solver's reach
    int exactFrom = 16;    // empties from which both sides solve
    int fewestRandom = 2;  // random moves that open a game, at least
    int mostRandom = 14;   // and at most
    bool searchLabels = false;
};

// The game's start on the board B, as the rules set it up
// (engine/rules/board.cpp), black to move.
template <class B>
typename B::Position StartPosition() {
    typename B::Position p{};
    const int m = CentreSquare(B::Size).x;
    B::Put(p, B::Square(m, m), true);
    B::Put(p, B::Square(m + 1, m + 1), true);
    B::Put(p, B::Square(m, m + 1), false);
    B::Put(p, B::Square(m + 1, m), false);
    return p;
}

template <int N>
Sample<N> Compact(const typename BoardOf<N>::Position& p) {
    using G = strong::Geometry<N>;
    Sample<N> s;
    for (int square = 0; square < N * N; ++square) {
        const int owner = BoardOf<N>::Owner(p, square);
        if (owner == 1) s.mine |= G::One(square);
        if (owner == -1) s.theirs |= G::One(square);
    }
    return s;
}

template <int N>
typename BoardOf<N>::Position Expand(const Sample<N>& s) {
    using B = BoardOf<N>;
    if constexpr (std::is_same_v<typename B::Set, Word>) {
        return {s.mine, s.theirs};
    } else {
        typename B::Position p{};
        strong::ForEach(s.mine, [&](int square) { B::Put(p, square, true); });
        strong::ForEach(s.theirs, [&](int square) { B::Put(p, square, false); });
        return p;
    }
}

// The best move `depth` plies ahead, by the player's own search, and its
// score in points.
template <class B>
std::pair<int, int> SearchedMove(strong::Table& table, const typename B::Position& p, const typename B::Set& moves,
                                 int depth) {
    const strong::Limit forever;
    strong::Midgame<B> search(table, forever);
    strong::Children<B> children;
    search.Ordered(p, moves, -1, depth, children);
    int best = -strong::Infinity, square = children[0].square;
    for (int i = 0; i < children.Count(); ++i) {
        const int score = -search.Search(children[i].position, -strong::Infinity, -best, depth - 1);
        if (score > best) {
            best = score;
            square = children[i].square;
        }
    }
    return {square, best};
}

// One game; its positions after the opening, labelled: by the game's
// result, or, with `searchLabels`, those before the solver's reach by the
// score the search gave the move played there.
template <int N>
std::vector<Sample<N>> PlayGame(strong::Table& table, std::mt19937_64& dice, const SelfPlaySettings& settings) {
    using B = BoardOf<N>;
    struct Seen {
        Sample<N> sample;
        int side;       // 0 black, 1 white
        bool searched;  // labelled by its search's score
    };
    std::vector<Seen> seen;
    typename B::Position p = StartPosition<B>();
    int side = 0;
    const int randomMoves =
        settings.fewestRandom + static_cast<int>(dice() % (settings.mostRandom - settings.fewestRandom + 1));
    for (int ply = 0;; ++ply) {
        typename B::Set moves = B::Moves(p);
        if (!B::AnyOf(moves)) {
            p = B::Pass(p);
            side ^= 1;
            moves = B::Moves(p);
            if (!B::AnyOf(moves)) break;
        }
        int square;
        if (ply < randomMoves) {
            std::vector<int> legal;
            B::ForEach(moves, [&](int s) { legal.push_back(s); });
            square = legal[dice() % legal.size()];
        } else {
            seen.push_back({Compact<N>(p), side, false});
            table.NextAge();
            if (B::Empties(p) <= settings.exactFrom) {
                const strong::Limit forever;
                square = strong::RootSolve<B>(table).Solve(p, forever).square;
            } else {
                int score;
                std::tie(square, score) = SearchedMove<B>(table, p, moves, settings.depth);
                if (settings.searchLabels) {
                    seen.back().searched = true;
                    seen.back().sample.label = (score + (score >= 0 ? 4 : -4)) / strong::ScorePerDisc;
                }
            }
        }
        p = B::Play(p, square, B::Flips(p, square));
        side ^= 1;
    }
    const int blackDiff = (side == 0 ? 1 : -1) * strong::Final(B::Mine(p), B::Theirs(p), B::Empties(p));
    std::vector<Sample<N>> samples;
    for (Seen& s : seen) {
        if (!s.searched) s.sample.label = s.side == 0 ? blackDiff : -blackDiff;
        samples.push_back(s.sample);
    }
    return samples;
}

}  // namespace reversi::training
