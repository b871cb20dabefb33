// A position written on one line, as the solver's command line reads it:
//
//   --XXXXX--OOOXX-O-OOOXXOX-OXOXOXXOXXXOXXX--XOXOXX-XXXOOO--OOOOO-- X
//
// the N by N squares row by row from the top-left square a1 (then b1, c1 …,
// a2 …), X or B for black, O or W for white, - or . for empty; a space; the
// side to move, X/B or O/W.  N follows from the length, 4 to 20.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "../board.h"

namespace reversi {

struct PositionLine {
    Position position;
    Side side = Side::Black;
};

// The position, or why the line is not one (in English, for a developer's
// tool).  Upper and lower case are alike; spaces around the two fields and a
// carriage return at the end are allowed.
std::variant<PositionLine, std::string> ReadPositionLine(std::string_view line);

}  // namespace reversi
