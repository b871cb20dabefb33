// The record of a game (棋譜): every stone placed and every pass, in order,
// each with its side, and the text that carries it to and from the
// clipboard.  The format is described in docs/record.md:
//
//   6
//   Bd2 Wc2 Bb3 Wpass
//
// the board size, then one token a move: the side, B or W, and the square
// (column letter a to t for x, row number 1 to 20 for y + 1) or "pass".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board.h"

namespace reversi {

struct RecordedMove {
    char side;                     // Black or White
    std::optional<Square> square;  // none: a pass
    friend bool operator==(const RecordedMove&, const RecordedMove&) = default;
};

struct GameRecord {
    int size = 0;
    std::vector<RecordedMove> moves;
    friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

// "a1" for (0, 0), "d3" for (3, 2), "t20" for (19, 19); for a square of a
// 20 by 20 board.
std::string SquareName(Square square);
// "Bd3", "Wpass".
std::string MoveText(const RecordedMove& move);
// The size on the first line, then the moves, ten to a line, separated by
// one space; every line ends in a newline.
std::string FormatRecord(const GameRecord& record);

// Why a text is not a sound record: the token at fault, counted from 1 (the
// size is token 1, the first move token 2; 0 when the text holds no token
// at all), as it was written, and the player's message for the status line,
// in Traditional Chinese and UTF-8, naming both:
//
//   棋譜第 3 項「Bz9」有誤：棋步必須是 B 或 W 加上格位（如 Bd3）或 pass
//
// The message shows at most the first 20 characters of the token, and a
// replacement character for any byte that is not UTF-8; `text` keeps the
// token whole.  A text with no token at all gets "剪貼簿裡沒有棋譜".
struct RecordError {
    int token = 0;
    std::string text;
    std::string message;
};

// Reads a record as a person may have typed it (any whitespace between
// tokens, the ideographic and the no-break space included; upper or lower
// case) and checks every move with the rules on a new board of its size: a
// stone must be a legal move for its side; a pass is always allowed, as the
// pass button allows it.  The sides need not take turns, since the player
// may choose the side to move.  Exactly one of the two is set; nothing is
// thrown, whatever the bytes.
struct RecordReading {
    std::optional<GameRecord> record;
    std::optional<RecordError> error;
};
RecordReading ReadRecord(std::string_view text);

}  // namespace reversi
