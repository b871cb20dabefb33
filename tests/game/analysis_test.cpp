// The analysis of a game on its own, without a window: every row the
// strong player proves against a search of every line, the same rows on
// every run and on any number of threads, moves that a symmetry maps onto
// each other judged alike, a planted blunder found, a proven best never a
// mistake, the best lines legal, the rules by which a judgement makes a
// row, and the lines selfplay prints.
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
using reversi::testing::Positions;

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

// The rows of an analysis as handed over, in that order, on `threads`
// threads (two unless told), each position as deep as 高手's `thinking`
// chooses.
std::vector<MoveAnalysis> Analyse(const GameRecord& record, std::chrono::milliseconds thinking,
                                  std::size_t stopAfter = SIZE_MAX, int threads = 2) {
    std::atomic<bool> cancel = false;
    std::vector<MoveAnalysis> rows;
    AnalyseGame(
        record, {thinking, threads, 16},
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

TEST(Analysis, AFiveByFiveGameIsProvenFromItsFirstMoveHoweverShortTheTime) {
    std::mt19937_64 random(0x55);
    const GameRecord record = OddGame(5, random);
    for (const MoveAnalysis& row : Analyse(record, std::chrono::milliseconds(1)))
        EXPECT_TRUE(row.Exact()) << AnalysisLine(row);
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

TEST(Analysis, OneJudgementScoresTheMoveAndTheBestAndNeverGainsByAMove) {
    const Square c4{2, 3}, d3{3, 2}, e3{4, 2};
    // Judgements of the position before the move: every move estimated,
    // or the best proven; and of the position after it.
    const auto estimated = [&](double c4Score, double d3Score) {
        StrongJudgement j;
        j.moves = {{c4, c4Score, false, 8}, {d3, d3Score, false, 8}};
        j.score = std::max(c4Score, d3Score);
        j.line = {c4Score > d3Score ? c4 : d3, e3};
        return j;
    };
    const auto proven = [&](double score) {
        StrongJudgement j;
        j.moves = {{d3, score, true, 20}};
        j.score = score;
        j.exact = true;
        j.line = {d3, std::nullopt, e3};
        return j;
    };
    const auto after = [](double score, bool exact) {
        StrongJudgement j;
        j.score = score;
        j.exact = exact;
        return j;
    };
    struct Case {
        const char* what;
        RecordedMove move;
        bool hadMove;
        StrongJudgement before, after;
        int doubt;
        const char* line;
    };
    const Case cases[] = {
        {"a worse move, its loss beyond the estimate's error",
         {Side::White, c4},
         true,
         estimated(-1.6, 2.4),
         after(9, false),
         3,
         "12 W c4 -2 d3 +2 4 estimate mistake d3 e3"},
        {"the same loss within the estimate's error",
         {Side::White, c4},
         true,
         estimated(-1.6, 2.4),
         after(9, false),
         6,
         "12 W c4 -2 d3 +2 4 estimate doubtful"},
        {"the score of the position after it never counts against the move",
         {Side::White, c4},
         true,
         estimated(2.4, 1.6),
         after(5, false),
         6,
         "12 W c4 +2 c4 +2 0 estimate"},
        {"a move estimated as much as the best is the best",
         {Side::White, d3},
         true,
         estimated(3, 3),
         after(-7, false),
         6,
         "12 W d3 +3 d3 +3 0 estimate"},
        {"the proven best move is proven",
         {Side::Black, d3},
         true,
         proven(2),
         after(-5, false),
         0,
         "12 B d3 +2 d3 +2 0 exact"},
        {"another move of a proven position takes the proven score after it",
         {Side::Black, c4},
         true,
         proven(2),
         after(6, true),
         0,
         "12 B c4 -6 d3 +2 8 exact mistake d3 pass e3"},
        {"a move as good as the proven best is the best",
         {Side::Black, c4},
         true,
         proven(2),
         after(-2, true),
         0,
         "12 B c4 +2 c4 +2 0 exact"},
        {"a proven best bounds an estimate above it",
         {Side::Black, c4},
         true,
         proven(2),
         after(-6, false),
         6,
         "12 B c4 +2 d3 +2 0 estimate"},
        {"a pass with a move at hand",
         {Side::Black, std::nullopt},
         true,
         proven(2),
         after(8, true),
         0,
         "12 B pass -8 d3 +2 10 exact mistake d3 pass e3"},
        {"a pass that does better than every move",
         {Side::Black, std::nullopt},
         true,
         proven(2),
         after(-5, true),
         0,
         "12 B pass +5 d3 +2 0 exact"},
        {"a pass estimated above the best move",
         {Side::Black, std::nullopt},
         true,
         estimated(2, 1),
         after(-5, false),
         6,
         "12 B pass +5 c4 +2 0 estimate"},
        {"a pass without a move",
         {Side::Black, std::nullopt},
         false,
         after(-4, true),
         after(4, true),
         0,
         "12 B pass -4 pass -4 0 exact"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MoveAnalysis row = Judge(12, c.move, c.hadMove, c.before, c.after, c.doubt);
        EXPECT_EQ(AnalysisLine(row), c.line);
        EXPECT_GE(row.Loss(), 0);
        EXPECT_FALSE(row.Mistake() && row.Doubtful());
    }
}

TEST(Analysis, StopsWhenCancelledAndRefusesAnIllegalRecord) {
    GameRecord record = *ReadRecord("f5d6c3d3c4f4f6f3e6e7").record;
    const std::vector<MoveAnalysis> rows = Analyse(record, std::chrono::milliseconds(200), 2);
    EXPECT_EQ(rows.size(), 2u) << "nothing more once cancelled";

    record.moves.push_back({Side::Black, Square{0, 0}});
    int handed = 0;
    EXPECT_THROW(AnalyseGame(record, {std::chrono::milliseconds(10), 1, 16}, [&](const MoveAnalysis&) { ++handed; }),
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

namespace {

using namespace std::chrono_literals;

// Where the `t`-th turn or mirror of a board of side `size` takes a
// square (the first is the identity).
Square Image(Square s, int size, int t) {
    int x = s.x, y = s.y;
    if (t & 1) x = size - 1 - x;
    if (t & 2) y = size - 1 - y;
    if (t & 4) std::swap(x, y);
    return {x, y};
}

bool MapsOntoItself(const Position& p, int t) {
    for (int x = 0; x < p.BoardSize(); ++x)
        for (int y = 0; y < p.BoardSize(); ++y) {
            const Square image = Image({x, y}, p.BoardSize(), t);
            if (p.Cell(x, y) != p.Cell(image.x, image.y)) return false;
        }
    return true;
}

// The exact score of each legal move of `side`, for `side`.
std::vector<std::pair<Square, int>> Proven(StrongPlayer& solver, const Position& p, Side side) {
    std::vector<std::pair<Square, int>> scores;
    for (const Square square : reversi::testing::LegalSquares(p, side)) {
        Position next = p;
        next.PlaceStone(side, square.x, square.y);
        scores.push_back({square, -static_cast<int>(solver.Solve(next, Opponent(side)).score)});
    }
    return scores;
}

// Random stones from `seed` until `empties` squares are left, on a board
// of side `size`; then `choose` picks each move from the proven scores of
// the side to move, passing where it has none, to the end.
template <class Choose>
GameRecord EndedByTheSolver(int size, int empties, std::uint64_t seed, Choose&& choose) {
    std::mt19937_64 random(seed);
    StrongPlayer solver(16, 1);
    for (;;) {
        Position p;
        p.NewGame(size);
        GameRecord record{size, {}};
        Side side = Side::Black;
        while (p.GameResult().verdict == Verdict::GoesOn) {
            const Score count = p.GameResult();
            const int left = size * size - count.black - count.white;
            const std::vector<Square> legal = reversi::testing::LegalSquares(p, side);
            std::optional<Square> move;
            if (!legal.empty())
                move = left > empties ? legal[random() % legal.size()] : choose(left, Proven(solver, p, side));
            if (move) p.PlaceStone(side, move->x, move->y);
            record.moves.push_back({side, move});
            side = Opponent(side);
        }
        const Score end = p.GameResult();
        if (end.black + end.white == size * size) return record;  // the game reached its last squares
    }
}

int EmptiesBefore(const GameRecord& record, const MoveAnalysis& row) {
    const Score count = Positions(record)[row.number - 1].GameResult();
    return record.size * record.size - count.black - count.white;
}

int Best(const std::vector<std::pair<Square, int>>& scores) {
    int best = scores.front().second;
    for (const auto& [square, score] : scores) best = std::max(best, score);
    return best;
}

}  // namespace

TEST(Analysis, TheSameGameGetsTheSameRowsEveryTimeOnAnyNumberOfThreads) {
    // An 8 by 8 opening, estimated throughout, and a 6 by 6 game, estimated
    // and then proven.
    std::mt19937_64 random(0x5a3e);
    const GameRecord records[] = {*ReadRecord("f5d6c3d3c4f4f6f3e6e7").record,
                                  reversi::testing::RandomRecord(6, random)};
    for (const GameRecord& record : records) {
        SCOPED_TRACE(FormatRecord(record));
        const std::vector<MoveAnalysis> once = Analyse(record, 100ms, SIZE_MAX, 1);
        ASSERT_EQ(once.size(), record.moves.size());
        EXPECT_EQ(Analyse(record, 100ms, SIZE_MAX, 1), once) << "twice in a row";
        EXPECT_EQ(Analyse(record, 100ms, SIZE_MAX, 3), once) << "on three threads";
    }
}

// Consecutive positions are searched to leaves where the same side is to
// move, whichever side moves at the root and whatever the nodes allow:
// else their scores lean to either side in turn and the graph zigzags.
TEST(Analysis, EveryEstimateOfAGameEndsWithOneSideToMove) {
    std::mt19937_64 random(0x9a17);
    const GameRecord records[] = {*ReadRecord("f5d6c3d3c4f4f6f3e6e7c6f7").record,
                                  reversi::testing::RandomRecord(10, random)};
    StrongPlayer player(16, 1);
    for (const GameRecord& record : records) {
        const std::vector<Position> positions = Positions(record);
        for (const std::uint64_t nodes : {3'000ull, 40'000ull, 150'000ull}) {
            for (std::size_t i = 0; i < record.moves.size() && i < 14; ++i) {
                const Side side = record.moves[i].side;
                if (!positions[i].HasLegalMove(side)) continue;
                const StrongJudgement judged = player.Judge(positions[i], side, {nodes, 0});
                const Score count = positions[i].GameResult();
                const int empties = record.size * record.size - count.black - count.white;
                EXPECT_TRUE((empties - judged.depth) % 2 == 0 || judged.depth == empties)
                    << FormatRecord(record) << " move " << i + 1 << ", " << nodes << " nodes: depth " << judged.depth;
            }
        }
    }
}

TEST(Analysis, NoFirstMoveIsAMistakeAndTheFourScoreAlike) {
    for (const int size : {6, 8, 10}) {
        SCOPED_TRACE(size);
        Position start;
        start.NewGame(size);
        std::vector<int> played;
        for (const Square square : reversi::testing::LegalSquares(start, Side::Black)) {
            const std::vector<MoveAnalysis> rows = Analyse({size, {{Side::Black, square}}}, 100ms);
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].Loss(), 0) << AnalysisLine(rows[0]);
            EXPECT_EQ(rows[0].best, square) << "a move as good as the best is the best";
            EXPECT_FALSE(rows[0].Doubtful());
            played.push_back(rows[0].played);
        }
        ASSERT_EQ(played.size(), 4u);
        EXPECT_EQ(std::count(played.begin(), played.end(), played[0]), 4) << "four images of one position";
    }
}

TEST(Analysis, MovesThatAMirrorOfThePositionMapsOntoEachOtherLoseAlike) {
    // Three moves that leave the board its own mirror, and white's moves
    // there in pairs.
    for (const char* opening : {"6 Bd2 We2 Be3", "8 Be3 Wf3 Bf4", "10 Bf4 Wg4 Bg5"}) {
        SCOPED_TRACE(opening);
        const GameRecord record = ReadRecord(opening).record.value();
        const Position p = Positions(record).back();
        int pairs = 0;
        for (int t = 1; t < 8; ++t) {
            if (!MapsOntoItself(p, t)) continue;
            for (const Square square : reversi::testing::LegalSquares(p, Side::White)) {
                const Square image = Image(square, record.size, t);
                if (!(square.x < image.x || (square.x == image.x && square.y < image.y))) continue;
                GameRecord one = record, other = record;
                one.moves.push_back({Side::White, square});
                other.moves.push_back({Side::White, image});
                const MoveAnalysis a = Analyse(one, 100ms, 1).front(), b = Analyse(other, 100ms, 1).front();
                EXPECT_EQ(a.played, b.played) << AnalysisLine(a) << " against " << AnalysisLine(b);
                EXPECT_EQ(a.Loss(), b.Loss()) << AnalysisLine(a) << " against " << AnalysisLine(b);
                ++pairs;
            }
        }
        EXPECT_GT(pairs, 0) << "the board is its own mirror";
    }
}

TEST(Analysis, AMoveTheSolverProvesBestLosesNothing) {
    // Of several best moves the solver proves, the last in scan order: not
    // necessarily the one the analysis names.
    const GameRecord record =
        EndedByTheSolver(8, 14, 0x7e57, [](int, const std::vector<std::pair<Square, int>>& scores) {
            const int best = Best(scores);
            std::optional<Square> last;
            for (const auto& [square, score] : scores)
                if (score == best) last = square;
            return last;
        });
    SCOPED_TRACE(FormatRecord(record));
    const std::vector<MoveAnalysis> rows = Analyse(record, 1000ms, 16);  // a pass or two may come in the ending
    ASSERT_EQ(rows.size(), 16u);
    for (const MoveAnalysis& row : rows) {
        if (EmptiesBefore(record, row) > 14) continue;  // a random move
        EXPECT_TRUE(row.Exact()) << AnalysisLine(row);
        EXPECT_EQ(row.Loss(), 0) << AnalysisLine(row);
        EXPECT_EQ(row.best, row.move) << AnalysisLine(row);
    }
}

TEST(Analysis, TheBooksMoveLosesNothingWhereThePositionAfterItIsPastTheBook) {
    // Four moves, every position of which the 6 by 6 book holds; then
    // black's book moves against white's first legal ones.  After the
    // fourth move the book's trees end at 25 empties, so black's move at
    // 26 leads past them: the book proves its score all the same.
    GameRecord record = ReadRecord("6 Bd2 We2 Bc5 Wb5").record.value();
    StrongPlayer player(16, 1);
    while (record.moves.size() < 7) {
        const Position p = Positions(record).back();
        const Side side = record.moves.size() % 2 == 0 ? Side::Black : Side::White;
        ASSERT_TRUE(p.HasLegalMove(side));
        if (side == Side::White) {
            record.moves.push_back({side, reversi::testing::LegalSquares(p, side).front()});
            continue;
        }
        const StrongAnswer answer = player.Solve(p, side);
        ASSERT_TRUE(answer.exact);
        record.moves.push_back({side, answer.square});
    }
    SCOPED_TRACE(FormatRecord(record));
    const std::vector<MoveAnalysis> rows = Analyse(record, 1000ms);
    ASSERT_EQ(rows.size(), 7u);
    for (const MoveAnalysis& row : rows) {
        if (row.number != 5 && row.number != 7) continue;  // black's book moves
        EXPECT_TRUE(row.Exact()) << AnalysisLine(row);
        EXPECT_EQ(row.Loss(), 0) << AnalysisLine(row);
        EXPECT_EQ(row.best, row.move) << AnalysisLine(row);
    }
}

TEST(Analysis, ABlunderPlantedAtFourteenEmptiesIsTheLargestProvenLoss) {
    // The solver's best moves from 16 empties, but for the worst move there
    // is at 14.
    int planted = 0;
    const GameRecord record =
        EndedByTheSolver(8, 16, 0xb1d, [&](int empties, const std::vector<std::pair<Square, int>>& scores) {
            const int best = Best(scores);
            auto chosen = scores.front();
            for (const auto& score : scores)
                if (empties == 14 ? score.second < chosen.second : score.second == best && chosen.second != best)
                    chosen = score;
            if (empties == 14) planted = best - chosen.second;
            return std::optional(chosen.first);
        });
    SCOPED_TRACE(FormatRecord(record));
    ASSERT_GE(planted, MistakeLoss) << "the seed's worst move there is a mistake";
    std::vector<MoveAnalysis> rows = Analyse(record, 1000ms, 18);
    std::erase_if(rows, [&](const MoveAnalysis& row) { return EmptiesBefore(record, row) > 16; });  // random
    const auto worst =
        std::max_element(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.Loss() < b.Loss(); });
    ASSERT_NE(worst, rows.end());
    EXPECT_EQ(worst->Loss(), planted) << AnalysisLine(*worst);
    EXPECT_TRUE(worst->Exact() && worst->Mistake()) << AnalysisLine(*worst);
    for (const MoveAnalysis& row : rows)
        if (&row != &*worst) {
            EXPECT_EQ(row.Loss(), 0) << AnalysisLine(row);
        }
}

TEST(Analysis, TheBestLineOfAMistakeIsLegalFromItsPosition) {
    // Random moves make mistakes, both estimated and proven.
    std::mt19937_64 random(0x11e);
    for (const int size : {6, 8}) {
        const GameRecord record = reversi::testing::RandomRecord(size, random);
        SCOPED_TRACE(FormatRecord(record));
        const std::vector<Position> positions = Positions(record);
        int lines = 0;
        for (const MoveAnalysis& row : Analyse(record, 100ms, 40)) {
            SCOPED_TRACE(AnalysisLine(row));
            EXPECT_FALSE(row.Exact() && row.Doubtful()) << "a proven loss is no doubt";
            if (!row.Mistake()) continue;
            ++lines;
            ASSERT_FALSE(row.line.empty());
            EXPECT_EQ(row.line.front(), row.best);
            Position p = positions[row.number - 1];
            Side side = row.side;
            for (const std::optional<Square>& move : row.line) {
                if (!move) {
                    EXPECT_FALSE(p.HasLegalMove(side)) << "a pass only where the side has no move";
                } else {
                    ASSERT_TRUE(p.IsLegalMove(side, move->x, move->y)) << SquareName(*move);
                    p.PlaceStone(side, move->x, move->y);
                }
                side = Opponent(side);
            }
        }
        EXPECT_GT(lines, 0) << "random moves make mistakes";
    }
}
