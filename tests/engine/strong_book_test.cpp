// The solved 6 by 6 opening (engine/strong/book.h): its file read back and
// refused when it is not whole, one entry for a position and all its
// images, a book made here that the solver agrees with, and the player
// answering from the shipped book: exact from the first move, and a game at
// full strength that never gives away a stone of the opening's value.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "engine/board.h"
#include "engine/position_line.h"
#include "engine/record.h"
#include "engine/strong.h"
#include "engine/strong/book.h"
#include "engine/strong/book_play.h"
#include "engine/strong/data_file.h"
#include "train/book_maker.h"

using namespace reversi;
using namespace reversi::strong;
using namespace std::chrono_literals;

namespace {

std::string Bytes(const std::string& path) {
    std::string why;
    return ReadDataFile(path, why).value_or("");
}

Position Read(const std::string& line, Side& side) {
    const auto read = std::get<PositionLine>(ReadPositionLine(line));
    side = read.side;
    return read.position;
}

// The position turned or mirrored by `transform`.
Position Image(const Position& p, int transform) {
    Position image;
    image.NewGame(p.BoardSize());
    for (int x = 0; x < p.BoardSize(); ++x)
        for (int y = 0; y < p.BoardSize(); ++y) {
            const Square to = Transformed({x, y}, transform);
            image.SetCell(to.x, to.y, p.Cell(x, y));
        }
    return image;
}

// A middle game of 6 by 6, 14 empties, black to move, and a book of it
// down to 10 empties: a few dozen solves of a blink each.
constexpr const char* MiddleGame = "-XO-O---XOOO-XOOO--OXXX-OOXX--OOX--- X";
constexpr int BookFrontier = 10;

int Empties(const Position& p) { return EmptySquares(p); }

// The book the player reads set aside for a while, and put back.
class WithoutTheBook {
public:
    WithoutTheBook() : shipped_(ActiveBook()) { UseBook(nullptr); }
    ~WithoutTheBook() { UseBook(shipped_); }
    WithoutTheBook(const WithoutTheBook&) = delete;
    WithoutTheBook& operator=(const WithoutTheBook&) = delete;

private:
    const OpeningBook* shipped_;
};

OpeningBook SmallBook() {
    Side side;
    const Position p = Read(MiddleGame, side);
    StrongPlayer player(16, 1);
    const WithoutTheBook solverAlone;
    return training::BookMaker(player, BookFrontier, false).Make(p, side);
}

Position Opening(int size) {
    Position p;
    p.NewGame(size);
    return p;
}

TEST(StrongBookFile, ReadsBackWhatItWrote) {
    const OpeningBook book = SmallBook();
    ASSERT_GT(book.Size(), 10u);
    std::string why;
    const auto read = ReadBookFile(BookFile(book), why);
    ASSERT_TRUE(read.has_value()) << why;
    ASSERT_EQ(read->Size(), book.Size());
    for (std::size_t i = 0; i < book.Size(); ++i) {
        EXPECT_EQ(read->At(i).code, book.At(i).code);
        EXPECT_EQ(read->At(i).score, book.At(i).score);
        EXPECT_EQ(read->At(i).move, book.At(i).move);
    }
}

TEST(StrongBookFile, RefusesAFileThatIsNotWhole) {
    const std::string good = BookFile(SmallBook());
    const auto flipped = [&](std::size_t at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
        return bytes;
    };
    // Changed where the checksum cannot see it: its own bytes made anew.
    const auto resealed = [&](std::size_t at, char value) {
        std::string bytes = good.substr(0, good.size() - 8);
        bytes[at] = value;
        return WithChecksum(bytes);
    };
    const std::size_t count = GetLittle(good, 12, 4);
    const std::size_t moves = 16 + 8 * count;
    const struct {
        const char* what;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "not an opening book"},
        {"other magic", flipped(0), "not an opening book"},
        {"another board", resealed(8, 8), "another version or board"},
        {"cut short", good.substr(0, good.size() / 2), "bytes where"},
        {"one byte more", good + '\0', "bytes where"},
        {"an entry changed", flipped(20), "checksum"},
        {"the checksum changed", flipped(good.size() - 1), "checksum"},
        {"two entries swapped", resealed(16 + 7, static_cast<char>(0x7F)), "out of order"},
        {"a move off the board", resealed(moves, 36), "off the board"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(ReadBookFile(c.bytes, why).has_value()) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
    std::string why;
    EXPECT_FALSE(LoadBook(REVERSI_DATA "/no-such-book.bin", why).has_value());
    EXPECT_EQ(why, "missing");
}

TEST(StrongBook, APositionAndItsImagesReadOneEntry) {
    const OpeningBook book = SmallBook();
    Side side;
    const Position p = Read(MiddleGame, side);
    const auto entry = book.Find(p, side);
    ASSERT_TRUE(entry.has_value());
    for (int t = 0; t < 8; ++t) {
        const Position image = Image(p, t);
        EXPECT_EQ(BookKeyOf(image, side).code, BookKeyOf(p, side).code) << "image " << t;
        const auto seen = book.Find(image, side);
        ASSERT_TRUE(seen.has_value()) << "image " << t;
        EXPECT_EQ(seen->score, entry->score) << "image " << t;
        // The move, turned with the board, is a best move of the image.
        ASSERT_TRUE(image.IsLegalMove(side, seen->move.x, seen->move.y)) << "image " << t;
        Position after = image;
        after.PlaceStone(side, seen->move.x, seen->move.y);
        const auto reply = BookScore(book, after, Opponent(side));
        ASSERT_TRUE(reply.has_value()) << "image " << t;
        EXPECT_EQ(-*reply, entry->score) << "image " << t;
    }
    // The other side to move is another position.
    EXPECT_NE(BookKeyOf(p, Opponent(side)).code, BookKeyOf(p, side).code);
}

// Every entry of a book made here, solved again by a player without one:
// the same score, and the book's move reaches it.
TEST(StrongBook, AMadeBookAgreesWithTheSolver) {
    const OpeningBook book = SmallBook();
    StrongPlayer solver(16, 1);
    for (std::size_t i = 0; i < book.Size(); ++i) {
        const Position p = PositionOfCode(book.At(i).code);
        const auto entry = book.Find(p, Side::Black);
        ASSERT_TRUE(entry.has_value());
        const StrongAnswer solved = solver.Solve(p, Side::Black);
        EXPECT_EQ(entry->score, solved.score) << i;
        ASSERT_TRUE(p.IsLegalMove(Side::Black, entry->move.x, entry->move.y)) << i;
        Position after = p;
        after.PlaceStone(Side::Black, entry->move.x, entry->move.y);
        EXPECT_EQ(-solver.Solve(after, Side::White).score, solved.score) << i << ": the book's move is not best";
    }
}

// Down to `frontier` empties from `p`, the book answers wherever
// `bookSide` can be: its own move where it is to move, every move of the
// other side exact.  Counts the positions of each.
void WalkWhatItsSideMeets(const OpeningBook& book, const Position& p, Side toMove, Side bookSide, int frontier,
                          int& ours, int& theirs) {
    if (Empties(p) <= frontier || p.GameResult().verdict != Verdict::GoesOn) return;
    if (!p.HasLegalMove(toMove))
        return WalkWhatItsSideMeets(book, p, Opponent(toMove), bookSide, frontier, ours, theirs);
    if (toMove == bookSide) {
        const auto answer = BookAnswer(book, p, toMove);
        ASSERT_TRUE(answer.has_value()) << Empties(p) << " empties";
        ++ours;
        Position next = p;
        next.PlaceStone(toMove, answer->square.x, answer->square.y);
        return WalkWhatItsSideMeets(book, next, Opponent(toMove), bookSide, frontier, ours, theirs);
    }
    int known = 0;
    const auto ratings = BookRatings(book, p, toMove, known);
    ASSERT_EQ(known, static_cast<int>(ratings.size())) << Empties(p) << " empties";
    ASSERT_TRUE(BookAnswer(book, p, toMove).has_value());
    ++theirs;
    for (const StrongRating& r : ratings) {
        Position next = p;
        next.PlaceStone(toMove, r.square.x, r.square.y);
        WalkWhatItsSideMeets(book, next, Opponent(toMove), bookSide, frontier, ours, theirs);
    }
}

// Every position of `plies` moves from `p` whatever either side played is
// in the book, and the player meets only positions the book answers down
// to `frontier` empties: after the openings' moves as either colour, after
// the other side's move past them as the side to move.  Counts the
// positions of the openings and of the walks.
void WalkEveryOpening(const OpeningBook& book, const Position& p, Side toMove, int plies, int frontier, int& rows,
                      int& ours, int& theirs) {
    if (!p.HasLegalMove(toMove)) return;
    ++rows;
    ASSERT_TRUE(BookAnswer(book, p, toMove).has_value()) << Empties(p) << " empties";
    WalkWhatItsSideMeets(book, p, toMove, toMove, frontier, ours, theirs);
    if (plies == 0) return;
    WalkWhatItsSideMeets(book, p, toMove, Opponent(toMove), frontier, ours, theirs);
    for (const Square move : LegalSquares(p, toMove))
        WalkEveryOpening(book, After(p, toMove, move), Opponent(toMove), plies - 1, frontier, rows, ours, theirs);
}

TEST(StrongBook, AMadeBookCoversWhatItsSideMeets) {
    const OpeningBook book = SmallBook();
    Side side;
    const Position root = Read(MiddleGame, side);
    int ours = 0, theirs = 0;
    WalkWhatItsSideMeets(book, root, side, side, BookFrontier, ours, theirs);
    WalkWhatItsSideMeets(book, root, side, Opponent(side), BookFrontier, ours, theirs);
    EXPECT_GT(ours, 5);
    EXPECT_GT(theirs, 5);
}

// Widened by every opening of a move, to a frontier deeper than the
// one-sided trees' and shallower, the book holds every position of the
// first two moves whatever either side played; after an opening of one
// move the player may be either colour, and it meets only positions the
// book answers, down to the openings' frontier.  Every entry is the
// solver's.
TEST(StrongBook, AWidenedBookCoversEveryOpening) {
    Side side;
    const Position root = Read(MiddleGame, side);
    for (const auto& [oneSided, openings] : {std::pair{12, 10}, std::pair{9, 11}}) {
        SCOPED_TRACE("one-sided to " + std::to_string(oneSided) + ", openings to " + std::to_string(openings));
        StrongPlayer player(16, 1);
        const OpeningBook book = [&] {
            const WithoutTheBook solverAlone;
            training::BookMaker maker(player, oneSided, false);
            maker.Openings(1, openings);
            return maker.Make(root, side);
        }();
        int rows = 0, ours = 0, theirs = 0;
        WalkEveryOpening(book, root, side, 2, openings, rows, ours, theirs);
        EXPECT_GT(rows, 20);
        EXPECT_GT(ours, rows);
        StrongPlayer solver(16, 1);
        for (std::size_t i = 0; i < book.Size(); ++i) {
            const Position p = PositionOfCode(book.At(i).code);
            const auto entry = book.Find(p, Side::Black);
            ASSERT_TRUE(entry.has_value());
            EXPECT_EQ(entry->score, solver.Solve(p, Side::Black).score) << i;
            EXPECT_EQ(-solver.Solve(After(p, Side::Black, entry->move), Side::White).score, entry->score) << i;
        }
    }
}

TEST(StrongShippedBook, IsTheOneTheProgramReads) {
    const std::string shipped = Bytes(REVERSI_DATA "/book-6x6.bin");
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(Bytes(BookPath()), shipped) << BookPath();
    std::string why;
    const auto read = ReadBookFile(shipped, why);
    ASSERT_TRUE(read.has_value()) << why;
    const OpeningBook* active = ActiveBook();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->Size(), read->Size());
}

// A sample of the shipped book's deepest entries, the cheapest to solve
// again: a player without the book finds the same scores.
TEST(StrongShippedBook, ItsDeepestEntriesAgreeWithTheSolver) {
    const OpeningBook* book = ActiveBook();
    ASSERT_NE(book, nullptr);
    int fewest = 36;
    for (std::size_t i = 0; i < book->Size(); i += 97)
        fewest = std::min(fewest, Empties(PositionOfCode(book->At(i).code)));
    std::vector<Position> sample;
    for (std::size_t i = 0; i < book->Size() && sample.size() < 3; i += 389)
        if (const Position p = PositionOfCode(book->At(i).code); Empties(p) == fewest) sample.push_back(p);
    ASSERT_EQ(sample.size(), 3u);
    const WithoutTheBook solverAlone;
    StrongPlayer solver(64, 2);
    for (const Position& p : sample) {
        const auto entry = book->Find(p, Side::Black);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(solver.Solve(p, Side::Black).score, entry->score);
        EXPECT_EQ(-solver.Solve(After(p, Side::Black, entry->move), Side::White).score, entry->score);
    }
}

// 6 by 6 is lost by 4 for black from the start (white wins 20 to 16): every
// first move scores that, proven at once, in every way of asking.
TEST(StrongShippedBook, ProvesTheFirstMovesAtOnce) {
    const Position start = Opening(6);
    StrongPlayer player(16, 1);
    const auto ratings = player.RateMoves(start, Side::Black, 1ms);
    ASSERT_EQ(ratings.size(), 4u);
    for (const StrongRating& r : ratings) {
        EXPECT_EQ(r.score, -4) << SquareName(r.square);
        EXPECT_TRUE(r.exact) << SquareName(r.square);
    }
    int rounds = 0;
    player.RateInRounds(start, Side::Black, 10s, [&](const std::vector<StrongRating>& shown, bool last) {
        ++rounds;
        EXPECT_TRUE(last);
        EXPECT_EQ(shown, ratings);
    });
    EXPECT_EQ(rounds, 1);
    for (const StrongAnswer& answer : {player.Think(start, Side::Black, 1ms), player.Solve(start, Side::Black)}) {
        EXPECT_TRUE(answer.exact);
        EXPECT_EQ(answer.score, -4);
        EXPECT_TRUE(start.IsLegalMove(Side::Black, answer.square.x, answer.square.y));
    }
    // Below full strength the levels keep their own search.
    EXPECT_FALSE(player.Think(start, Side::Black, 1ms, nullptr, {3, 1}).exact);
}

// Whoever plays against the book, from either colour, meets only positions
// it proves: the book's side answers from it, every move of the other side
// is exact, as far down as the book goes.
TEST(StrongShippedBook, CoversEveryReplyOfTheOtherSide) {
    const OpeningBook* book = ActiveBook();
    ASSERT_NE(book, nullptr);
    int checked = 0;
    const auto walk = [&](auto& self, const Position& p, Side toMove, Side bookSide, int plies) -> void {
        if (plies == 0) return;
        if (!p.HasLegalMove(toMove)) return self(self, p, Opponent(toMove), bookSide, plies);
        ++checked;
        if (toMove == bookSide) {
            const auto answer = BookAnswer(*book, p, toMove);
            ASSERT_TRUE(answer.has_value());
            Position next = p;
            next.PlaceStone(toMove, answer->square.x, answer->square.y);
            return self(self, next, Opponent(toMove), bookSide, plies - 1);
        }
        int known = 0;
        const auto ratings = BookRatings(*book, p, toMove, known);
        ASSERT_EQ(known, static_cast<int>(ratings.size()));
        for (const StrongRating& r : ratings) {
            Position next = p;
            next.PlaceStone(toMove, r.square.x, r.square.y);
            self(self, next, Opponent(toMove), bookSide, plies - 1);
        }
    };
    walk(walk, Opening(6), Side::Black, Side::Black, 5);
    walk(walk, Opening(6), Side::Black, Side::White, 5);
    EXPECT_GT(checked, 50);
}

// After any opening of three moves, whatever either side played, the
// player may be either colour and meets only positions the book answers,
// down to 25 empties, where its solver proves a position within the
// second: every position of the first four moves is in the book.
TEST(StrongShippedBook, CoversEveryOpeningOfThreeMoves) {
    const OpeningBook* book = ActiveBook();
    ASSERT_NE(book, nullptr);
    constexpr int Openings = 3, Frontier = 25;
    int rows = 0, ours = 0, theirs = 0;
    WalkEveryOpening(*book, Opening(6), Side::Black, Openings + 1, Frontier, rows, ours, theirs);
    EXPECT_GT(rows, 300);
    EXPECT_GT(ours, rows);
    EXPECT_GT(theirs, rows);
}

// The book's own move scores what the position does, exactly, also where
// the position after it lies past the book's last row (the player's trees
// after the openings end at 25 empties): its hint is proven, and the
// analysis finds no loss in playing it.  The book's side after random
// openings of three moves, against random replies, as long as the book
// answers.
TEST(StrongShippedBook, ItsOwnMoveScoresWhatThePositionDoes) {
    const OpeningBook* book = ActiveBook();
    ASSERT_NE(book, nullptr);
    std::mt19937_64 dice(39);
    const auto random = [&](const Position& p, Side side) {
        const std::vector<Square> moves = LegalSquares(p, side);
        return moves[dice() % moves.size()];
    };
    int checked = 0, pastTheBook = 0;
    for (int game = 0; game < 40; ++game) {
        Position p = Opening(6);
        Side side = Side::Black;
        for (int ply = 0; ply < 3; ++ply, side = Opponent(side)) p = After(p, side, random(p, side));
        const Side player = side;
        while (p.HasLegalMove(side) || p.HasLegalMove(Opponent(side))) {
            if (!p.HasLegalMove(side)) side = Opponent(side);
            Square move = random(p, side);
            if (side == player) {
                const auto answer = BookAnswer(*book, p, side);
                if (!answer) break;
                move = answer->square;
                ++checked;
                if (!BookScore(*book, After(p, side, move), Opponent(side))) ++pastTheBook;
                int known = 0;
                const std::vector<StrongRating> ratings = BookRatings(*book, p, side, known);
                const auto own = std::ranges::find(ratings, move, &StrongRating::square);
                ASSERT_NE(own, ratings.end());
                EXPECT_TRUE(own->exact) << SquareName(move) << " at " << Empties(p) << " empties";
                EXPECT_EQ(own->score, answer->score) << SquareName(move) << " at " << Empties(p) << " empties";
            }
            p = After(p, side, move);
            side = Opponent(side);
        }
    }
    EXPECT_GT(checked, 40);
    EXPECT_GT(pastTheBook, 0) << "some of the book's moves lead past it";
}

// A game at full strength against random replies, from either colour:
// wherever the value is proven at little cost (the book's positions, and
// by the solver the last 12 empties), each of its moves keeps it exactly.
TEST(StrongShippedBook, AGameAtFullStrengthKeepsTheExactValue) {
    const OpeningBook* book = ActiveBook();
    ASSERT_NE(book, nullptr);
    StrongPlayer player(16, 2), judge(16, 1);
    const auto proven = [&](const Position& p, Side side) -> std::optional<int> {
        if (const auto score = BookScore(*book, p, side)) return score;
        if (Empties(p) <= 12) return static_cast<int>(judge.Solve(p, side).score);
        return std::nullopt;
    };
    std::mt19937_64 dice(11);
    for (const Side strong : {Side::Black, Side::White}) {
        SCOPED_TRACE(strong == Side::Black ? "as black" : "as white");
        Position p = Opening(6);
        Side side = Side::Black;
        int checked = 0;
        while (p.GameResult().verdict == Verdict::GoesOn) {
            const auto moves = LegalSquares(p, side);
            if (moves.empty()) {
                side = Opponent(side);
                continue;
            }
            Square move = moves[dice() % moves.size()];
            if (side == strong) {
                const auto before = proven(p, side);
                const StrongAnswer answer = player.Think(p, side, 300ms);
                move = answer.square;
                ASSERT_TRUE(p.IsLegalMove(side, move.x, move.y));
                Position after = p;
                after.PlaceStone(side, move.x, move.y);
                if (const auto kept = proven(after, Opponent(side)); before && kept) {
                    EXPECT_EQ(-*kept, *before) << SquareName(move) << " with " << Empties(p) << " empties";
                    EXPECT_TRUE(answer.exact) << SquareName(move) << " with " << Empties(p) << " empties";
                    ++checked;
                }
            }
            p.PlaceStone(side, move.x, move.y);
            side = Opponent(side);
        }
        EXPECT_GE(checked, 6);
    }
}

// Without its book the player still plays 6 by 6, by its search.
TEST(StrongShippedBook, WithoutItTheSearchPlays) {
    const WithoutTheBook searchAlone;
    const Position start = Opening(6);
    StrongPlayer player(16, 1);
    const StrongAnswer answer = player.Think(start, Side::Black, 20ms);
    EXPECT_TRUE(start.IsLegalMove(Side::Black, answer.square.x, answer.square.y));
    EXPECT_FALSE(answer.exact);
    const auto ratings = player.RateMoves(start, Side::Black, 20ms);
    ASSERT_EQ(ratings.size(), 4u);
    EXPECT_FALSE(ratings.front().exact);
}

// 4 by 4 and 5 by 5 need no book: the solver proves them from the first
// move, the move and every hint exact.  (4 by 4: white wins 11 to 3, two
// squares empty.)  The budget leaves room for the sanitizers' slow builds;
// how soon it is done is for the benchmarks to say.
TEST(StrongSmallBoards, AreExactFromTheFirstMove) {
    for (const int size : {4, 5}) {
        SCOPED_TRACE(std::to_string(size) + " by " + std::to_string(size));
        const Position start = Opening(size);
        StrongPlayer player(16, 1);
        const StrongAnswer solved = player.Solve(start, Side::Black);
        if (size == 4) {
            EXPECT_EQ(solved.score, -10);
        }
        const auto ratings = player.RateMoves(start, Side::Black, 3000ms);
        ASSERT_EQ(ratings.size(), 4u);
        for (const StrongRating& r : ratings) {
            EXPECT_EQ(r.score, -player.Solve(After(start, Side::Black, r.square), Side::White).score)
                << SquareName(r.square);
            EXPECT_TRUE(r.exact) << SquareName(r.square);
        }
        const StrongAnswer answer = player.Think(start, Side::Black, 3000ms);
        EXPECT_TRUE(answer.exact);
        EXPECT_EQ(answer.score, solved.score);
    }
}

}  // namespace
