/*
 * Cuts the line into two fields, takes the board's size from the length of the first and fills a
 * position square by square. The first fault found ends the reading with its own message.
 */
#include "position_line.h"

#include <cctype>

namespace reversi {

namespace {

// Returns 0 for a character that names no square, so Black, White and Empty must all be nonzero.
char Code(char c) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'X':
        case 'B': return Black;
        case 'O':
        case 'W': return White;
        case '-':
        case '.': return Empty;
    }
    return 0;
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Removes what it returns from `rest`, so successive calls walk the line; empty means only blanks
// were left.
std::string_view Field(std::string_view& rest) {
    while (!rest.empty() && Blank(rest.front())) rest.remove_prefix(1);
    std::size_t end = 0;
    while (end < rest.size() && !Blank(rest[end])) ++end;
    const auto field = rest.substr(0, end);
    rest.remove_prefix(end);
    return field;
}

}  // namespace

std::variant<PositionLine, std::string> ReadPositionLine(std::string_view line) {
    std::string_view rest = line;
    const auto board = Field(rest);
    const auto side = Field(rest);
    if (board.empty()) return std::string("no board");
    if (side.empty()) return std::string("no side to move after the board");
    if (!Field(rest).empty()) return std::string("more than a board and a side to move");

    // Stops at the first n whose square reaches the length: 64 characters give 8, but 60 also stop
    // at 8 and are refused.
    int n = MinBoardSize;
    while (n < MaxBoardSize && n * n < static_cast<int>(board.size())) ++n;
    if (n * n != static_cast<int>(board.size()))
        return "a board of " + std::to_string(board.size()) +
               " squares; it must be N by N squares with N from 4 to 20 (16, 25, … 400)";

    PositionLine result;
    result.position.NewGame(n);
    for (int i = 0; i < n * n; ++i) {
        const char code = Code(board[i]);
        if (code == 0)
            return "square " + std::to_string(i + 1) + " is '" + std::string(1, board[i]) +
                   "'; squares are X or B, O or W, - or .";
        result.position.SetCell(i % n, i / n, code);
    }
    // A longer field counts as 0; a lone '-' gives Empty, refused just the same.
    const char toMove = side.size() == 1 ? Code(side[0]) : 0;
    if (toMove != Black && toMove != White)
        return "side to move '" + std::string(side) + "'; it must be X or B for black, O or W for white";
    result.side = toMove == Black ? Side::Black : Side::White;
    return result;
}

}  // namespace reversi
