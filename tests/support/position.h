// Positions for tests, written as rows from the top: '.' empty, 'B', 'W'.
#pragma once

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/greedy.h"

namespace reversi::testing {

inline Position FromRows(const std::vector<std::string>& rows) {
    Position e;
    e.NewGame(static_cast<int>(rows.size()));
    for (int y = 0; y < e.BoardSize(); ++y)
        for (int x = 0; x < e.BoardSize(); ++x) {
            const char c = rows[y].at(x);
            e.SetCell(x, y, c == '.' ? Empty : c);
        }
    return e;
}

// The cells row by row, top to bottom, each row ended by '/'.
inline std::string Cells(const Position& engine) {
    std::string cells;
    for (int y = 0; y < engine.BoardSize(); ++y) {
        for (int x = 0; x < engine.BoardSize(); ++x) cells += engine.Cell(x, y);
        cells += '/';
    }
    return cells;
}

inline std::vector<std::string> Rows(const Position& e) {
    std::vector<std::string> rows(e.BoardSize(), std::string(e.BoardSize(), '.'));
    for (int y = 0; y < e.BoardSize(); ++y)
        for (int x = 0; x < e.BoardSize(); ++x)
            if (e.Cell(x, y) != Empty) rows[y][x] = e.Cell(x, y);
    return rows;
}

// A square as "(x,y)", or "none".
inline std::string Text(std::optional<Square> s) {
    return s ? "(" + std::to_string(s->x) + "," + std::to_string(s->y) + ")" : "none";
}

// The computer playing itself from the opening of `size`, each side at its
// depth, for at most `plies` plies: by default the whole game.
inline Position SelfPlay(int size, int blackDepth, int whiteDepth, int plies = INT_MAX) {
    Position e;
    e.NewGame(size);
    Side side = Side::Black;
    for (int ply = 0; ply < plies && e.GameResult().verdict == Verdict::GoesOn; ++ply, side = Opponent(side))
        greedy::ComputerMove(e, side, side == Side::Black ? blackDepth : whiteDepth);
    return e;
}

// Black's only squares are single captures on squares weighted -6 and -4:
// (1, 1) rates -4 and (1, 6) rates -2 at depth 0.
inline Position EverySquareBelowZero() {
    return FromRows({
        "........",
        "........",
        "..W.....",
        "...B....",
        "........",
        "........",
        "..WWB...",
        "........",
    });
}

}  // namespace reversi::testing
