// Games for tests: the legal squares of a side, the boards of a record,
// and records of random legal games, strict or with what the side box and
// PASS allow.
#pragma once

#include <random>
#include <vector>

#include "engine/board.h"
#include "engine/record.h"

namespace reversi::testing {

// Every square where `side` may play, in scan order (x outer, y inner).
inline std::vector<Square> LegalSquares(const Position& position, Side side) {
    std::vector<Square> squares;
    for (int x = 0; x < position.BoardSize(); ++x)
        for (int y = 0; y < position.BoardSize(); ++y)
            if (position.IsLegalMove(side, x, y)) squares.push_back({x, y});
    return squares;
}

// How often a random game does what a strict game would not: one move in
// `pass` a pass with a move at hand, one in `twice` the same side again; 0
// for never.
struct Oddities {
    unsigned pass = 0;
    unsigned twice = 0;
};

// The board before each move of a record, and after the last.
inline std::vector<Position> Positions(const GameRecord& record) {
    std::vector<Position> positions(1);
    positions[0].NewGame(record.size);
    for (const RecordedMove& move : record.moves) {
        Position next = positions.back();
        if (move.square) next.PlaceStone(move.side, move.square->x, move.square->y);
        positions.push_back(next);
    }
    return positions;
}

// A game of random legal stones played to its end, with a pass wherever the
// side to move has no square, and the oddities asked for.
inline GameRecord RandomRecord(int size, std::mt19937_64& random, Oddities odd = {}) {
    Position engine;
    engine.NewGame(size);
    GameRecord record{size, {}};
    Side side = Side::Black;
    while (engine.GameResult().verdict == Verdict::GoesOn) {
        const std::vector<Square> legal = LegalSquares(engine, side);
        if (legal.empty() || (odd.pass && random() % odd.pass == 0)) {
            record.moves.push_back({side, std::nullopt});
        } else {
            const Square s = legal[random() % legal.size()];
            engine.PlaceStone(side, s.x, s.y);
            record.moves.push_back({side, s});
        }
        if (!odd.twice || random() % odd.twice != 0) side = Opponent(side);
    }
    return record;
}

}  // namespace reversi::testing
