/*
 * Applies the rules to the cell array that holds a position. Questions about one square read just
 * the four lines through it, while HasLegalMove and GameResult turn the whole board into line
 * masks first. Both ways pass through WithSize, which makes the run-time size the constant that
 * the line tables need. Legality rests on CountFlips alone, and PlaceStone does not ask it.
 */
#include "../board.h"

#include <bit>
#include <stdexcept>
#include <string>

#include "movegen.h"
#include "lines.h"

namespace reversi {

using detail::IsSide;
using detail::Lines;
using detail::Me;
using detail::Them;
using detail::Turned;

void Position::NewGame(int size) {
    // Checked before any write, so a refused size leaves the game in progress as it was.
    if (size < MinBoardSize || size > MaxBoardSize)
        throw std::invalid_argument("board size must be 4 to 20, not " + std::to_string(size));
    totalCells_ = size * size;
    boardSize_ = size;
    // Clears just the squares in play; cells beyond them may keep stones of a larger game, so
    // readers must stay within boardSize_.
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) At(x, y) = Empty;
    const int m = CentreSquare(size).x;
    At(m, m) = Black;
    At(m, m + 1) = White;
    At(m + 1, m) = White;
    At(m + 1, m + 1) = Black;
}

char Position::Cell(int x, int y) const {
    if (!OnBoard(x, y)) throw std::out_of_range("square off the board");
    return At(x, y);
}

void Position::SetCell(int x, int y, char code) {
    if (!OnBoard(x, y)) throw std::out_of_range("square off the board");
    if (code != Black && code != White && code != Empty)
        throw std::invalid_argument("cell code must be 'B', 'W' or ' '");
    At(x, y) = code;
}

bool Position::IsLegalMove(Side side, int x, int y) const { return CountFlips(side, x, y) > 0; }

// One look along the square's four lines answers both questions: a square
// is legal exactly when it is empty and captures something.
int Position::CountFlips(Side side, int x, int y) const {
    // Bad input counts as no capture instead of throwing, and the bounds test must come first
    // because At is given the same coordinates.
    if (!OnBoard(x, y) || At(x, y) != Empty || !IsSide(side)) return 0;
    return WithSize(boardSize_, [&](auto n) {
        int flips = 0;
        // A turned stone lies on just one of the four lines, so the counts add up without overlap:
        // 2 in the row and 1 on a diagonal give 3.
        for (const Word turned : Turned<n>(board_, Stone(side), Lines<n>::Square(x, y))) flips += std::popcount(turned);
        return flips;
    });
}

// Neither an empty square nor a capture is required: the stone replaces whatever was there.
void Position::PlaceStone(Side side, int x, int y) {
    if (!OnBoard(x, y)) throw std::out_of_range("square off the board");
    if (!IsSide(side)) throw std::invalid_argument("side must be black or white");
    const char stone = Stone(side);
    // The stones to turn are found on the four lines through the square
    // before any is written.
    WithSize(boardSize_, [&](auto n) {
        using L = Lines<n>;
        const int square = L::Square(x, y);
        const auto turned = Turned<n>(board_, stone, square);
        for (int f = 0; f < 4; ++f)
            for (Word bits = turned[f]; bits != 0; bits &= bits - 1) {
                // From a bit in the line's word back to a square number, x * N + y: on a board of
                // 8, 19 is (2, 3).
                const int s = L::SquareAt[L::Where[square][f].word][std::countr_zero(bits)];
                At(L::X(s), L::Y(s)) = stone;
            }
    });
    At(x, y) = stone;
}

bool Position::HasLegalMove(Side side) const {
    if (boardSize_ == 0 || !IsSide(side)) return false;
    return WithSize(boardSize_, [&](auto n) { return detail::HasMove<Me>(detail::Read<n>(board_, Stone(side))); });
}

namespace {
Verdict Compare(int black, int white) {
    if (black == white) return Verdict::Draw;
    return white > black ? Verdict::WhiteWins : Verdict::BlackWins;
}

// A side without stones has lost even while squares are empty; 0 to 0 keeps the verdict passed in.
Verdict WipeOut(Verdict verdict, int black, int white) {
    if (white > black && black == 0) return Verdict::WhiteWins;
    if (black > white && white == 0) return Verdict::BlackWins;
    return verdict;
}
}  // namespace

Score Position::GameResult() const {
    int black = 0, white = 0;
    bool anyMove = false;
    if (boardSize_ > 0) {
        WithSize(boardSize_, [&](auto n) {
            // One reading for black serves both sides: Me is black, Them is white.
            const auto position = detail::Read<n>(board_, Black);
            black = position.Mine();
            white = position.Stones() - black;
            anyMove = detail::HasMove<Me>(position) || detail::HasMove<Them>(position);
        });
    }
    Verdict verdict = Compare(black, white);
    // With 30 black and 20 white stones on 64 squares the game goes on, unless neither side can
    // move; then the count decides and black wins.
    if (black + white < totalCells_) verdict = Verdict::GoesOn;
    verdict = WipeOut(verdict, black, white);
    if (!anyMove) verdict = WipeOut(Compare(black, white), black, white);
    return {verdict, black, white};
}

}  // namespace reversi
