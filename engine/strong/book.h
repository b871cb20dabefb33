// The solved 6 by 6 opening: the exact final difference of every position
// the strong player can meet there from the start, down to where its solver
// proves a position in a blink, and of every position after an opening of
// a few moves whatever either side played, with the player's positions
// below it down to where its solver proves one within its second, with a
// best move for each.  Made by
// train/make_book (`make book`) and kept in data/book-6x6.bin, which the
// program reads once.  The book holds what any evaluation would prove, so
// it never goes stale when the search changes; the player turns to it
// first on 6 by 6 (book_play.h).
//
// A position is kept once for all its turns and mirror images: under the
// one of the board's eight symmetries that makes its code smallest, its
// move in that image.  The code reads the squares, numbered x * 6 + y, as
// the digits of a number in base 3: 0 empty, 1 a stone of the side to
// move, 2 one of the other side.
//
// The file: a magic word, the version, the board's side and the number of
// entries, each four bytes; every entry's code times 37 plus half its score
// plus 18 (all scores on 6 by 6 are even), eight bytes, in increasing
// order; every entry's move, one byte each; and the FNV-1a hash of all that
// (data_file.h).  A file that is short, long, out of order, of another
// board or whose hash does not match is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../board.h"

namespace reversi::strong {

inline constexpr int BookBoardSize = 6;

// A position's code in the image of the board that makes it smallest, and
// that image's transformation: bit 1 mirrors x, bit 2 y, then bit 4 swaps
// them (as symmetry.h numbers them).
struct BookKey {
    std::uint64_t code = 0;
    int transform = 0;
};
BookKey BookKeyOf(const Position& position, Side side);
// The position a code stands for, with black to move.
Position PositionOfCode(std::uint64_t code);
Square Transformed(Square square, int transform);
Square Untransformed(Square square, int transform);

// What the book says of a position: the final difference for the side to
// move with perfect play, and a move that reaches it, as the position
// itself has its squares.
struct BookMove {
    int score = 0;
    Square move{};
};

class OpeningBook {
public:
    struct Entry {
        std::uint64_t code = 0;
        int score = 0;          // even, -36 to 36
        std::uint8_t move = 0;  // x * 6 + y in the position's smallest image
    };

    OpeningBook() = default;
    // Throws std::invalid_argument for two entries of one code, an odd
    // score, a score or move off the board.
    explicit OpeningBook(std::vector<Entry> entries);

    std::size_t Size() const { return keys_.size(); }
    Entry At(std::size_t i) const;
    // The entry of `position` with `side` to move, if it is in the book;
    // only for boards of BookBoardSize.
    std::optional<BookMove> Find(const Position& position, Side side) const;

private:
    std::optional<std::size_t> IndexOf(std::uint64_t code) const;

    std::vector<std::uint64_t> keys_;  // code * 37 + score / 2 + 18, in order
    std::vector<std::uint8_t> moves_;
};

// The file's bytes for `book`, and the book in `bytes`; on a refusal `why`
// says what is wrong.
std::string BookFile(const OpeningBook& book);
std::optional<OpeningBook> ReadBookFile(const std::string& bytes, std::string& why);
std::optional<OpeningBook> LoadBook(const std::string& path, std::string& why);

// $REVERSI_BOOK if set, else book-6x6.bin where the weights are found
// (data_file.h).
std::string BookPath();

// The book the player uses, loaded on first use; null when the file is
// missing or damaged (one message says so on the standard error) or when
// $REVERSI_BOOK is "none": the solver and the search then play 6 by 6 from
// the start.  UseBook replaces it, for making the book and for tests; the
// book must outlive its use, and no search may run meanwhile.
const OpeningBook* ActiveBook();
void UseBook(const OpeningBook* book);

}  // namespace reversi::strong
