// The analysis of a game on its own, without a window: every row the
// strong player proves against a search of every line, the rules by which
// two searches' estimates make a row, and the lines selfplay prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "engine/record.h"
#include "engine/strong.h"
#include "game/analysis.h"
#include "tests/support/random_record.h"

using namespace reversi;

namespace {

constexpr int Unbounded = 1000;

// The final difference for `side` with perfect play from `position`,
// empty squares going to the winner, by trying every line (alpha-beta
// prunes only what cannot change the answer).
int Perfect(const Position& position, Side side, int alpha = -Unbounded, int beta = Unbounded, bool passed = false) {
    const std::vector<Square> moves = reversi::testing::LegalSquares(position, side);
    if (moves.empty() && !passed) return -Perfect(position, Opponent(side), -beta, -alpha, true);
    if (moves.empty()) {
        const Score end = position.GameResult();
        const int lead = side == Side::Black ? end.black - end.white : end.white - end.black;
        const int empties = position.BoardSize() * position.BoardSize() - end.black - end.white;
        return lead > 0 ? lead + empties : lead < 0 ? lead - empties : 0;
    }
    for (const Square move : moves) {
        Position next = position;
        next.PlaceStone(side, move.x, move.y);
        alpha = std::max(alpha, -Perfect(next, Opponent(side), -beta, -alpha));
        if (alpha >= beta) break;
    }
    return alpha;
}

// What perfect play makes of a move: its score for its side, the position
// after it going on with the other side to move.
int PerfectAfter(const Position& before, const RecordedMove& move) {
    Position after = before;
    if (move.square) after.PlaceStone(move.side, move.square->x, move.square->y);
    return -Perfect(after, Opponent(move.side));
}

// The board before each move of a record, and after the last.
std::vector<Position> Positions(const GameRecord& record) {
    std::vector<Position> positions(1);
    positions[0].NewGame(record.size);
    for (const RecordedMove& move : record.moves) {
        Position next = positions.back();
        if (move.square) next.PlaceStone(move.side, move.square->x, move.square->y);
        positions.push_back(next);
    }
    return positions;
}

// Checks an exact row against perfect play: the score of the move played,
// the best score there, a best move that reaches it, and the loss.
void ExpectPerfect(const MoveAnalysis& row, const GameRecord& record, const Position& before) {
    SCOPED_TRACE(AnalysisLine(row));
    const RecordedMove& move = record.moves[row.number - 1];
    EXPECT_EQ(row.side, move.side);
    EXPECT_EQ(row.move, move.square);
    const int played = PerfectAfter(before, move);
    EXPECT_EQ(row.played, played);
    int best = -Unbounded;
    for (const Square square : reversi::testing::LegalSquares(before, move.side))
        best = std::max(best, PerfectAfter(before, {move.side, square}));
    if (best == -Unbounded) {
        // No move: a pass was all there was.
        EXPECT_FALSE(row.best);
        best = played;
    } else {
        ASSERT_TRUE(row.best) << "a side with a move has a best one";
        EXPECT_EQ(PerfectAfter(before, {move.side, row.best}), best) << "the best move reaches the best score";
    }
    EXPECT_EQ(row.bestScore, best);
    EXPECT_EQ(row.Loss(), std::max(0, best - played)) << "a pass may do better than any move";
}

// A game of random legal stones, now and then a pass with a move at hand
// and now and then one side twice, as the side box allows.
GameRecord OddGame(int size, std::mt19937_64& random) {
    return reversi::testing::RandomRecord(size, random, {.pass = 6, .twice = 6});
}

// The rows of an analysis as handed over, in that order.
std::vector<MoveAnalysis> Analyse(const GameRecord& record, std::chrono::milliseconds budget,
                                  std::size_t stopAfter = SIZE_MAX) {
    StrongPlayer player(16, 2);
    std::atomic<bool> cancel = false;
    std::vector<MoveAnalysis> rows;
    AnalyseGame(
        record, player, budget,
        [&](const MoveAnalysis& row) {
            rows.push_back(row);
            if (rows.size() == stopAfter) cancel = true;
        },
        &cancel);
    return rows;
}

}  // namespace

TEST(Analysis, EveryRowOfSmallGamesIsPerfectPlayExactly) {
    std::mt19937_64 random(0xa7a1);
    for (int game = 0; game < 6; ++game) {
        const GameRecord record = OddGame(4, random);
        SCOPED_TRACE(FormatRecord(record));
        const std::vector<MoveAnalysis> rows = Analyse(record, std::chrono::milliseconds(2000));
        ASSERT_EQ(rows.size(), record.moves.size());
        const std::vector<Position> positions = Positions(record);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].number, record.moves.size() - i) << "the last move first";
            ASSERT_TRUE(rows[i].Exact()) << "a 4 by 4 board is solved at once";
            ExpectPerfect(rows[i], record, positions[rows[i].number - 1]);
        }
    }
}

TEST(Analysis, TheEndOfASixBySixGameIsPerfectPlayExactly) {
    // A game of random moves, as a beginner plays, with mistakes to find;
    // its last twelve moves are solved within the budget, however busy the
    // machine.  The analysis is stopped after them.
    std::mt19937_64 random(0x6a6e);
    const GameRecord record = OddGame(6, random);
    const std::vector<MoveAnalysis> rows = Analyse(record, std::chrono::milliseconds(3000), 12);
    ASSERT_EQ(rows.size(), 12u);
    const std::vector<Position> positions = Positions(record);
    int lost = 0;
    for (const MoveAnalysis& row : rows) {
        ASSERT_TRUE(row.Exact()) << AnalysisLine(row);
        ExpectPerfect(row, record, positions[row.number - 1]);
        lost += row.Loss();
    }
    EXPECT_GT(lost, 0) << "random moves throw stones away";
}

TEST(Analysis, TwoSearchesEstimatesMakeARowThatNeverGainsByAMove) {
    const Square c4{2, 3}, d3{3, 2};
    struct Case {
        const char* what;
        RecordedMove move;
        bool hadMove;
        Searched before, after;
        const char* line;
    };
    const Case cases[] = {
        {"a worse move",
         {Side::White, c4},
         true,
         {d3, 2.4, false},
         {std::nullopt, 1.6, false},
         "12 W c4 -2 d3 +2 4 estimate"},
        {"the move chosen before it, estimated twice",
         {Side::White, d3},
         true,
         {d3, 3, false},
         {c4, -1, false},
         "12 W d3 +1 d3 +1 0 estimate"},
        {"a move estimated above the choice",
         {Side::White, c4},
         true,
         {d3, 2, false},
         {d3, -5, false},
         "12 W c4 +5 c4 +5 0 estimate"},
        {"a proven best bounds an estimate above it",
         {Side::Black, c4},
         true,
         {d3, 2, true},
         {d3, -6, false},
         "12 B c4 +2 d3 +2 0 estimate"},
        {"the proven best move is proven",
         {Side::Black, d3},
         true,
         {d3, 2, true},
         {c4, -5, false},
         "12 B d3 +2 d3 +2 0 exact"},
        {"a move as good as the proven best is the best",
         {Side::Black, c4},
         true,
         {d3, 2, true},
         {d3, -2, true},
         "12 B c4 +2 c4 +2 0 exact"},
        {"a pass with a move at hand",
         {Side::Black, std::nullopt},
         true,
         {d3, 2, true},
         {d3, 8, true},
         "12 B pass -8 d3 +2 10 exact"},
        {"a pass that does better than every move",
         {Side::Black, std::nullopt},
         true,
         {d3, 2, true},
         {d3, -5, true},
         "12 B pass +5 d3 +2 0 exact"},
        {"a pass estimated above the best move",
         {Side::Black, std::nullopt},
         true,
         {d3, 2, false},
         {d3, -5, false},
         "12 B pass +5 d3 +2 0 estimate"},
        {"a pass without a move",
         {Side::Black, std::nullopt},
         false,
         {std::nullopt, -4, true},
         {d3, 4, true},
         "12 B pass -4 pass -4 0 exact"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MoveAnalysis row = Judge(12, c.move, c.hadMove, c.before, c.after);
        EXPECT_EQ(AnalysisLine(row), c.line);
        EXPECT_GE(row.Loss(), 0);
    }
}

TEST(Analysis, StopsWhenCancelledAndRefusesAnIllegalRecord) {
    GameRecord record = *ReadRecord("f5d6c3d3c4f4f6f3e6e7").record;
    const std::vector<MoveAnalysis> rows = Analyse(record, std::chrono::milliseconds(200), 2);
    EXPECT_EQ(rows.size(), 2u) << "nothing more once cancelled";

    record.moves.push_back({Side::Black, Square{0, 0}});
    StrongPlayer player(16, 1);
    int handed = 0;
    EXPECT_THROW(AnalyseGame(record, player, std::chrono::milliseconds(10), [&](const MoveAnalysis&) { ++handed; }),
                 std::invalid_argument);
    EXPECT_EQ(handed, 0);
}

TEST(Analysis, PassesOfOnePositionAreJudgedAlikeFromOneSearch) {
    // Without a search for each position rather than for each move, this
    // would take the budget sixty thousand times over.
    GameRecord record = *ReadRecord("6 Bb4 Wb3").record;
    for (int i = 0; i < 1 << 16; ++i) record.moves.push_back({i % 2 ? Side::White : Side::Black, std::nullopt});
    const std::vector<MoveAnalysis> rows = Analyse(record, std::chrono::milliseconds(50));
    ASSERT_EQ(rows.size(), record.moves.size());
    for (std::size_t i = 0; i + 4 < rows.size(); ++i) {
        MoveAnalysis same = rows[i + 2];
        same.number = rows[i].number;
        ASSERT_EQ(rows[i], same) << AnalysisLine(rows[i]) << " against " << AnalysisLine(rows[i + 2]);
    }
}
