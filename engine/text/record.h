// The record of a game (棋譜): every stone placed and every pass, in order,
// each with its side, and the text that carries it to and from the
// clipboard.  The format is described in docs/record.md:
//
//   6
//   Bd2 Wc2 Bb3 Wpass
//
// the board size, then one token a move: the side, B or W, and the square
// (column letter a to t for x, row number 1 to 20 for y + 1) or "pass".
//
// The reader also takes the usual transcript of 8 by 8 games, squares alone
// ("f5d6c3d3c4"), which is written for the centre block's colours the other
// way round: each of its squares is read mirrored left to right.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../board.h"

namespace reversi {

struct RecordedMove {
    Side side;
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

// What is wrong with a text that is not a sound record.
enum class RecordFault {
    NoRecord,   // no token at all
    BadSize,    // the first token is not a size from 4 to 20
    BadMove,    // a token that is not a side and a square or "pass"
    OffBoard,   // a square beyond the edge of the record's board
    Occupied,   // a square that already holds a stone
    NoCapture,  // a square where the side captures nothing
};

// Which of the two forms a text was read as: the program's own record, its
// size first, counted in tokens, or the usual 8 by 8 transcript, counted in
// moves.
enum class RecordForm { Sized, Transcript };

// Why a text is not a sound record: the fault, the token at fault, counted
// from 1 (the size is token 1, the first move token 2; 0 when the text holds
// no token at all; in a transcript the move's number, the first move being
// 1, passes not counted), as it was written and as a message may show it (its
// first 20 characters with "…" where it was cut, and a replacement
// character for each byte that is not UTF-8, so that it is always UTF-8),
// and what the fault names: the record's size for a square off its board,
// the side for a square that captures nothing.  The player's message is
// written from these by the window.
struct RecordError {
    RecordFault fault = RecordFault::NoRecord;
    int token = 0;
    std::string text;
    std::string shown;
    int size = 0;
    Side side = Side::Black;
    RecordForm form = RecordForm::Sized;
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
