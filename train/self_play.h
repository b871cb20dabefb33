// The training positions: games of the strong player's search against
// itself on 8 by 8, each opened by a few random moves so that no two go
// alike, every position after the opening kept with the game's final disc
// difference for its side to move.  From `exactFrom` empties on both sides
// play the solver's moves, so the label of every position from there on is
// its exact score; before, it is what the search at `depth` plies made of
// the game.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/strong/midgame.h"
#include "engine/strong/solve.h"
#include "engine/strong/wordboard.h"

namespace reversi::training {

using Board8 = strong::WordBoard<8>;
using Position8 = Board8::Position;

struct Sample {
    Position8 position;
    int label;  // final disc difference for the side to move
};

struct SelfPlaySettings {
    int depth = 4;         // plies searched for each move before the solver's reach
    int exactFrom = 16;    // empties from which both sides solve
    int fewestRandom = 2;  // random moves that open a game, at least
    int mostRandom = 14;   // and at most
};

inline Position8 StartPosition() {
    // Black to move: d5 and e4 black, d4 and e5 white.
    const auto at = [](int x, int y) { return Word{1} << Board8::Square(x, y); };
    return {at(3, 4) | at(4, 3), at(3, 3) | at(4, 4)};
}

// The best move `depth` plies ahead, by the player's own search.
inline int SearchedMove(strong::Table& table, const Position8& p, Board8::Set moves, int depth) {
    const strong::Limit forever;
    strong::Midgame<Board8> search(table, forever);
    strong::Children<Board8> children;
    search.Ordered(p, moves, -1, depth, children);
    int best = -strong::Infinity, square = children[0].square;
    for (int i = 0; i < children.Count(); ++i) {
        const int score = -search.Search(children[i].position, -strong::Infinity, -best, depth - 1);
        if (score > best) {
            best = score;
            square = children[i].square;
        }
    }
    return square;
}

// One game; its positions after the opening, labelled.
inline std::vector<Sample> PlayGame(strong::Table& table, std::mt19937_64& dice, const SelfPlaySettings& settings) {
    struct Seen {
        Position8 position;
        int side;  // 0 black, 1 white
    };
    std::vector<Seen> seen;
    Position8 p = StartPosition();
    int side = 0;
    const int randomMoves =
        settings.fewestRandom + static_cast<int>(dice() % (settings.mostRandom - settings.fewestRandom + 1));
    for (int ply = 0;; ++ply) {
        Board8::Set moves = Board8::Moves(p);
        if (!Board8::AnyOf(moves)) {
            p = Board8::Pass(p);
            side ^= 1;
            moves = Board8::Moves(p);
            if (!Board8::AnyOf(moves)) break;
        }
        int square;
        if (ply < randomMoves) {
            std::vector<int> legal;
            Board8::ForEach(moves, [&](int s) { legal.push_back(s); });
            square = legal[dice() % legal.size()];
        } else {
            seen.push_back({p, side});
            table.NextAge();
            if (Board8::Empties(p) <= settings.exactFrom) {
                const strong::Limit forever;
                square = strong::RootSolve<Board8>(table).Solve(p, forever).square;
            } else {
                square = SearchedMove(table, p, moves, settings.depth);
            }
        }
        p = Board8::Play(p, square, Board8::Flips(p, square));
        side ^= 1;
    }
    const int blackDiff = (side == 0 ? 1 : -1) * strong::Final(Board8::Mine(p), Board8::Theirs(p), Board8::Empties(p));
    std::vector<Sample> samples;
    for (const Seen& s : seen) samples.push_back({s.position, s.side == 0 ? blackDiff : -blackDiff});
    return samples;
}

}  // namespace reversi::training
