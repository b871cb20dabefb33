// The strong player: its board against the game's own rules, its stable
// stones against every way the game can go on, its solver against a plain
// minimax, the published endgame positions, and its answers under a budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <tuple>
#include <vector>

#include "engine/board.h"
#include "engine/perft.h"
#include "engine/position_line.h"
#include "engine/record.h"
#include "engine/strong.h"
#include "engine/strong/moves.h"
#include "engine/strong/perft.h"
#include "engine/strong/stability.h"
#include "engine/strong/symmetry.h"
#include "tests/engine/strong_rules.h"

using namespace reversi;
using strong::BitboardPerft;
using strong::Geometry;

namespace {

int Empties(const Position& e) {
    const Score s = e.GameResult();
    return e.BoardSize() * e.BoardSize() - s.black - s.white;
}

// A position of a random game of `size`, when at most `empties` squares are
// left empty (or the game is over).
Position RandomPosition(int size, int empties, std::mt19937_64& dice, Side& side) {
    Position e;
    e.NewGame(size);
    side = Side::Black;
    while (e.GameResult().verdict == Verdict::GoesOn && Empties(e) > empties) {
        const auto legal = LegalSquares(e, side);
        if (!legal.empty()) {
            const Square s = legal[dice() % legal.size()];
            e.PlaceStone(side, s.x, s.y);
        }
        side = Opponent(side);
    }
    return e;
}

TEST(StrongBoard, MovesAndCapturesAreTheRulesOnEverySize) {
    std::mt19937_64 dice(7);
    ExpectSameMovesAsTheRulesOn<4, 5, 6, 7, 8, 9, 11, 16, 20>(dice);
}

template <int N>
void ExpectSamePerft(int depth) {
    Position e;
    e.NewGame(N);
    const auto [mine, theirs] = Sides<N>(e, Side::Black);
    EXPECT_EQ(BitboardPerft<N>(mine, theirs, depth), Perft(e, Side::Black, depth)) << N << " by " << N;
}

TEST(StrongBoard, PerftIsTheRulesPerft) {
    ExpectSamePerft<4>(12);  // to the end of every game
    ExpectSamePerft<6>(7);
    ExpectSamePerft<8>(7);
    ExpectSamePerft<13>(5);
    ExpectSamePerft<20>(4);
    Position e;
    e.NewGame(8);
    const auto [mine, theirs] = Sides<8>(e, Side::Black);
    EXPECT_EQ(BitboardPerft<8>(mine, theirs, 8), 390216u);  // the published figure
}

// Whether some way of going on, from `side` to move, turns a stone of
// `stones`.
bool CanTurn(const Position& e, Side side, const std::vector<Square>& stones, Side owner, bool passed = false) {
    for (const Square s : stones)
        if (e.Cell(s.x, s.y) != Stone(owner)) return true;
    const auto legal = LegalSquares(e, side);
    if (legal.empty()) return !passed && CanTurn(e, Opponent(side), stones, owner, true);
    for (const Square m : legal) {
        Position next = e;
        next.PlaceStone(side, m.x, m.y);
        if (CanTurn(next, Opponent(side), stones, owner)) return true;
    }
    return false;
}

template <int N>
void ExpectStableIsStable(std::mt19937_64& dice, int empties) {
    for (int trial = 0; trial < 30; ++trial) {
        Side side;
        const Position e = RandomPosition(N, empties, dice, side);
        for (const Side owner : {Side::Black, Side::White}) {
            const auto [mine, theirs] = Sides<N>(e, owner);
            std::vector<Square> stable;
            strong::ForEach(strong::StableStones<N>(mine, theirs), [&](int s) {
                stable.push_back({Geometry<N>::X(s), Geometry<N>::Y(s)});
            });
            for (const Square s : stable) ASSERT_EQ(e.Cell(s.x, s.y), Stone(owner));
            EXPECT_FALSE(CanTurn(e, side, stable, owner)) << N << " by " << N << ", trial " << trial;
        }
    }
}

TEST(StrongBoard, StableStonesAreNeverTurned) {
    std::mt19937_64 dice(11);
    ExpectStableIsStable<4>(dice, 6);
    ExpectStableIsStable<5>(dice, 7);
    ExpectStableIsStable<6>(dice, 7);
    // A full line is stable along it; corners always are.
    Position e;
    e.NewGame(6);
    for (int x = 0; x < 6; ++x) e.SetCell(x, 0, x % 2 == 0 ? Black : White);
    const auto [mine, theirs] = Sides<6>(e, Side::Black);
    const auto stable = strong::StableStones<6>(mine, theirs);
    EXPECT_TRUE(strong::Has(stable, Geometry<6>::Square(0, 0)));
    EXPECT_TRUE(strong::Has(stable, Geometry<6>::Square(2, 0)));
    EXPECT_FALSE(strong::Has(stable, Geometry<6>::Square(2, 2)));
}

// Near the start the solver searches one move of each set that symmetries
// of the position map onto each other: every legal move must be the image
// of exactly one move it keeps.
template <int N>
void ExpectOneMoveOfEachImage(const Position& e, Side side, int distinct = -1) {
    using Symmetry = strong::Symmetry<N>;
    const auto [mine, theirs] = Sides<N>(e, side);
    const auto legal = strong::LegalMoves<N>(mine, theirs);
    const auto kept = Symmetry::Distinct(mine, theirs, legal);
    ASSERT_TRUE((kept & ~legal) == Set<N>{});
    std::vector<int> symmetries;
    for (int t = 0; t < 8; ++t)
        if (Symmetry::Apply(mine, t) == mine && Symmetry::Apply(theirs, t) == theirs) symmetries.push_back(t);
    strong::ForEach(legal, [&](int s) {
        std::vector<int> images;
        for (const int t : symmetries)
            if (strong::Has(kept, Symmetry::Image[t][s])) images.push_back(Symmetry::Image[t][s]);
        std::sort(images.begin(), images.end());
        images.erase(std::unique(images.begin(), images.end()), images.end());
        EXPECT_EQ(images.size(), 1u) << N << " by " << N << ", square " << s;
    });
    if (distinct >= 0) {
        EXPECT_EQ(strong::Count(kept), distinct) << N << " by " << N;
    }
}

TEST(StrongSolver, SearchesOneOfEachSetOfSymmetricMoves) {
    Position e;
    for (const int size : {6, 8}) {
        e.NewGame(size);
        // Four openings, all images of each other.
        if (size == 6)
            ExpectOneMoveOfEachImage<6>(e, Side::Black, 1);
        else
            ExpectOneMoveOfEachImage<8>(e, Side::Black, 1);
    }
    // A first move leaves no symmetry: the three replies (across, along and
    // diagonal to it) are three different openings.
    const Square first = LegalSquares(e, Side::Black).front();
    e.PlaceStone(Side::Black, first.x, first.y);
    ASSERT_EQ(LegalSquares(e, Side::White).size(), 3u);
    ExpectOneMoveOfEachImage<8>(e, Side::White, 3);
    // The first moves of random games, on boards of one word and of several.
    std::mt19937_64 dice(3);
    for (int game = 0; game < 40; ++game) {
        Side side = Side::Black;
        const int moves = game % 8;
        ExpectOneMoveOfEachImage<5>(RandomPosition(5, 21 - moves, dice, side), side);
        ExpectOneMoveOfEachImage<8>(RandomPosition(8, 60 - moves, dice, side), side);
        ExpectOneMoveOfEachImage<10>(RandomPosition(10, 96 - moves, dice, side), side);
    }
}

// The final difference with perfect play, by trying everything.
int Minimax(const Position& e, Side side, bool passed = false) {
    const auto legal = LegalSquares(e, side);
    if (legal.empty()) {
        if (passed) {
            const Score end = e.GameResult();
            const int d = side == Side::Black ? end.black - end.white : end.white - end.black;
            const int empties = Empties(e);
            return d > 0 ? d + empties : d < 0 ? d - empties : 0;
        }
        return -Minimax(e, Opponent(side), true);
    }
    int best = -1000;
    for (const Square m : legal) {
        Position next = e;
        next.PlaceStone(side, m.x, m.y);
        best = std::max(best, -Minimax(next, Opponent(side)));
    }
    return best;
}

// Both builds of the search, each of which plays every size.
TEST(StrongSolver, AgreesWithMinimaxOnEverySize) {
    for (const auto build : {StrongPlayer::Build::Fastest, StrongPlayer::Build::Portable}) {
        SCOPED_TRACE(build == StrongPlayer::Build::Fastest ? "fastest build" : "portable build");
        std::mt19937_64 dice(5);
        StrongPlayer player(16, 2, build);
        for (const int size : {4, 5, 6, 7, 8, 9, 12, 20}) {
            for (int trial = 0; trial < 4; ++trial) {
                Side side;
                const Position e = RandomPosition(size, 4 + trial, dice, side);
                const auto answer = player.Solve(e, side);
                ASSERT_TRUE(answer.exact);
                const int exact = Minimax(e, side);
                EXPECT_EQ(answer.score, exact) << size << " by " << size << ", trial " << trial;
                if (answer.kind == StrongAnswer::Kind::Move) {
                    // The move it names reaches that score.
                    Position next = e;
                    ASSERT_TRUE(e.IsLegalMove(side, answer.square.x, answer.square.y));
                    next.PlaceStone(side, answer.square.x, answer.square.y);
                    EXPECT_EQ(-Minimax(next, Opponent(side)), exact);
                }
            }
        }
    }
}

// The last empties are searched apart, without the table, fastest first
// and bounded by stable stones from six on: many endings of random games
// there, in both builds, each as minimax has it.
TEST(StrongSolver, AgreesWithMinimaxInTheLastEmpties) {
    for (const auto build : {StrongPlayer::Build::Fastest, StrongPlayer::Build::Portable}) {
        SCOPED_TRACE(build == StrongPlayer::Build::Fastest ? "fastest build" : "portable build");
        std::mt19937_64 dice(11);
        StrongPlayer player(4, 1, build);
        for (const int size : {5, 6, 8})
            for (int trial = 0; trial < 120; ++trial) {
                Side side;
                const Position e = RandomPosition(size, 6 + trial % 2, dice, side);
                ASSERT_EQ(player.Solve(e, side).score, Minimax(e, side))
                    << size << " by " << size << ", trial " << trial;
            }
    }
}

TEST(StrongSolver, SolvesTheSmallestBoardFromTheStart) {
    Position e;
    e.NewGame(4);
    StrongPlayer player(16, 1);
    const auto answer = player.Solve(e, Side::Black);
    EXPECT_EQ(answer.score, -10);  // white wins 11 to 3, two squares empty
    EXPECT_EQ(Minimax(e, Side::Black), -10);
}

PositionLine Read(const std::string& line) {
    auto read = ReadPositionLine(line);
    if (auto* why = std::get_if<std::string>(&read)) ADD_FAILURE() << line << ": " << *why;
    return std::get<PositionLine>(read);
}

TEST(StrongSolver, PassesAndFinishedGames) {
    StrongPlayer player(16, 2);
    struct Case {
        const char* line;
        StrongAnswer::Kind kind;
        int score;
    } cases[] = {
        // Black must pass; white then takes the last square: 14 to 2.
        {"OOOOOOOOOXXX-OOO B", StrongAnswer::Kind::Pass, -12},
        // Nobody can move: the empty square goes to the winner.
        {"XXXXXXXXXXXXXXX- O", StrongAnswer::Kind::GameOver, -16},
        {"XXXXXXXXOOOOOOOO X", StrongAnswer::Kind::GameOver, 0},
    };
    for (const auto& c : cases) {
        const auto p = Read(c.line);
        const auto answer = player.Solve(p.position, p.side);
        EXPECT_EQ(answer.kind, c.kind) << c.line;
        EXPECT_EQ(answer.score, Minimax(p.position, p.side)) << c.line;
        EXPECT_EQ(answer.score, c.score) << c.line;
    }
}

// The published endgame positions: the first ones are solved in a blink, by
// both builds of the search.
class PublishedPositions : public ::testing::TestWithParam<StrongPlayer::Build> {};
INSTANTIATE_TEST_SUITE_P(StrongSolver, PublishedPositions,
                         ::testing::Values(StrongPlayer::Build::Fastest, StrongPlayer::Build::Portable));

TEST_P(PublishedPositions, AreSolvedExactly) {
    std::ifstream file(REVERSI_POSITIONS "/ffo1-39.txt");
    ASSERT_TRUE(file) << "no " REVERSI_POSITIONS "/ffo1-39.txt";
    StrongPlayer player(64, 0, GetParam());
    std::string line;
    int solved = 0;
    while (std::getline(file, line) && solved < 8) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string number, board, side, best, score;
        fields >> number >> board >> side >> best >> score;
        const auto p = Read(board + " " + side);
        const auto answer = player.Solve(p.position, p.side);
        EXPECT_EQ(answer.score, std::stoi(score)) << "#" << number;
        EXPECT_NE(("," + best + ",").find("," + SquareName(answer.square) + ","), std::string::npos)
            << "#" << number << " played " << SquareName(answer.square);
        ++solved;
    }
}

TEST(StrongPlayer, ThinksWithinItsBudgetAndStopsWhenCancelled) {
    StrongPlayer player(16);
    // The first question makes the table, and that counts against its
    // budget: asked once before on another board, so that 4 by 4's 30 ms
    // below are its solve's alone, however slowly a loaded machine hands
    // out the table's memory.
    {
        Position e;
        e.NewGame(8);
        const auto answer = player.Think(e, Side::Black, std::chrono::milliseconds(1));
        EXPECT_TRUE(e.IsLegalMove(Side::Black, answer.square.x, answer.square.y));
    }
    for (const int size : {4, 8, 13, 20}) {
        Position e;
        e.NewGame(size);
        const auto answer = player.Think(e, Side::Black, std::chrono::milliseconds(30));
        ASSERT_EQ(answer.kind, StrongAnswer::Kind::Move) << size;
        EXPECT_TRUE(e.IsLegalMove(Side::Black, answer.square.x, answer.square.y)) << size;
        EXPECT_EQ(answer.exact, size == 4) << size;
    }
    // 5 by 5 is solved first; on a clock too short for that, the search
    // that follows the cut solve still gives a legal move.
    {
        Position e;
        e.NewGame(5);
        const auto answer = player.Think(e, Side::Black, std::chrono::milliseconds(1));
        ASSERT_EQ(answer.kind, StrongAnswer::Kind::Move);
        EXPECT_TRUE(e.IsLegalMove(Side::Black, answer.square.x, answer.square.y));
        const auto ample = player.Think(e, Side::Black, std::chrono::seconds(5));
        EXPECT_TRUE(ample.exact);
    }
    // Near the end, thinking is solving.
    const auto p = Read("--XXXXX--OOOXX-O-OOOXXOX-OXOXOXXOXXXOXXX--XOXOXX-XXXOOO--OOOOO-- X");
    const auto answer = player.Think(p.position, p.side, std::chrono::seconds(20));
    EXPECT_TRUE(answer.exact);
    EXPECT_EQ(answer.score, 18);
    EXPECT_EQ(SquareName(answer.square), "g8");

    // A cancelled solve of the opening comes back, with a legal move.
    Position opening;
    opening.NewGame(8);
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancel = true;
    });
    const auto cut = player.Solve(opening, Side::Black, &cancel);
    canceller.join();
    EXPECT_FALSE(cut.complete);
    EXPECT_FALSE(cut.exact);
    EXPECT_TRUE(opening.IsLegalMove(Side::Black, cut.square.x, cut.square.y));
}

// Every move's score, searched on its own: exact near the end, as perfect
// play from each move gives; far from it an estimate that still lies
// within what the board can hold.
TEST(StrongPlayer, RatesEveryMoveExactlyNearTheEndAndWithinTheBoardFarFromIt) {
    StrongPlayer player(16, 2);
    std::mt19937_64 dice(23);
    for (const int size : {6, 8}) {
        for (int trial = 0; trial < 3; ++trial) {
            Side side = Side::Black;
            const Position e = RandomPosition(size, 7 + trial, dice, side);
            for (const StrongRating& r : player.RateMoves(e, side, std::chrono::seconds(60))) {
                Position next = e;
                next.PlaceStone(side, r.square.x, r.square.y);
                EXPECT_TRUE(r.exact);
                EXPECT_EQ(r.score, -Minimax(next, Opponent(side))) << size << " by " << size << ", trial " << trial;
            }
        }
    }
    // White wins every stone of this one; an estimate may not promise more.
    const auto far = Read("O-OOOO--XOXXOX--XOOOXXX-XOOOXX--XOOXOX--XOXXX---X-XX------------ O");
    const auto rated = player.RateMoves(far.position, far.side, std::chrono::milliseconds(100));
    ASSERT_FALSE(rated.empty());
    for (const StrongRating& r : rated) {
        EXPECT_LE(std::abs(r.score), 64.0) << SquareName(r.square);
    }
}

// A side that can only pass has nothing to think over, however long it
// is given: the answer comes at once, without a search.
TEST(StrongPlayer, ASideThatCanOnlyPassAnswersAtOnce) {
    for (const int size : {8, 20}) {
        Position e;
        e.NewGame(size);
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y) e.SetCell(x, y, Empty);
        // White takes black's one stone by playing d1; black has no move.
        e.SetCell(0, 0, White);
        e.SetCell(1, 0, White);
        e.SetCell(2, 0, Black);
        StrongPlayer player(16, 2);
        const auto answer = player.Think(e, Side::Black, std::chrono::seconds(30));
        EXPECT_EQ(answer.kind, StrongAnswer::Kind::Pass) << size;
        EXPECT_EQ(answer.nodes, 0u) << size;
        EXPECT_TRUE(answer.complete) << size;
    }
}

// The square that turning or mirroring the board by `t` (bit 0 mirrors
// left to right, bit 1 top to bottom, bit 2 swaps the two) takes `s` to.
Square Image(int size, int t, Square s) {
    int x = t & 1 ? size - 1 - s.x : s.x, y = t & 2 ? size - 1 - s.y : s.y;
    if (t & 4) std::swap(x, y);
    return {x, y};
}

// Moves that a symmetry of the position maps onto each other lead to
// images of one position: the player, shown its hints round after round
// as the window shows them, for as long, gives them one score.  (Searched
// each on its own, the later rounds of the opening gave them different
// scores.)
TEST(StrongPlayer, RatesMovesThatAreImagesOfEachOtherAlike) {
    StrongPlayer player(16, 2);
    std::vector<std::pair<Position, Side>> positions;
    for (const int size : {6, 8, 12}) {
        Position e;
        e.NewGame(size);
        positions.push_back({e, Side::Black});
    }
    // Symmetric about a diagonal only.
    Position e;
    e.NewGame(8);
    for (const auto& [x, y, stone] : {std::tuple{1, 2, Black}, {2, 1, Black}, {5, 6, White}, {6, 5, White}})
        e.SetCell(x, y, stone);
    positions.push_back({e, Side::White});
    for (const auto& [position, side] : positions) {
        const int n = position.BoardSize();
        std::vector<int> symmetries;
        for (int t = 1; t < 8; ++t) {
            bool same = true;
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y) {
                    const Square i = Image(n, t, {x, y});
                    same = same && position.Cell(x, y) == position.Cell(i.x, i.y);
                }
            if (same) symmetries.push_back(t);
        }
        ASSERT_FALSE(symmetries.empty());
        int rounds = 0;
        player.RateInRounds(
            position, side, std::chrono::milliseconds(5000), [&](const std::vector<StrongRating>& rated, bool) {
                ++rounds;
                ASSERT_EQ(rated.size(), LegalSquares(position, side).size());
                for (const StrongRating& r : rated)
                    for (const int t : symmetries) {
                        const Square i = Image(n, t, r.square);
                        const auto image = std::ranges::find(rated, i, &StrongRating::square);
                        ASSERT_NE(image, rated.end());
                        EXPECT_EQ(image->score, r.score)
                            << n << " by " << n << ": " << SquareName(r.square) << " and " << SquareName(i);
                        EXPECT_EQ(image->exact, r.exact);
                    }
            });
        EXPECT_GE(rounds, 1);
    }
}

TEST(StrongPlayer, RefusesASideThatIsNoColour) {
    Position e;
    e.NewGame(8);
    StrongPlayer player(1);
    EXPECT_THROW(player.Solve(e, static_cast<Side>(Empty)), std::invalid_argument);
    EXPECT_THROW(player.Think(e, static_cast<Side>('X'), std::chrono::milliseconds(1)), std::invalid_argument);
    EXPECT_THROW(player.RateMoves(e, static_cast<Side>('W' + 1), std::chrono::milliseconds(1)), std::invalid_argument);
}

TEST(PositionLine, ReadsEveryNotationAndNamesWhatIsWrong) {
    const auto p = Read(" x.o.-B--WOXxOw-- w\r");
    EXPECT_EQ(p.position.BoardSize(), 4);
    EXPECT_EQ(p.side, Side::White);
    EXPECT_EQ(p.position.Cell(0, 0), Black);
    EXPECT_EQ(p.position.Cell(2, 0), White);
    EXPECT_EQ(p.position.Cell(1, 1), Black);  // square 6, "B"
    EXPECT_EQ(p.position.Cell(1, 0), Empty);

    struct Bad {
        std::string line;
        const char* why;
    } bad[] = {
        {"", "no board"},
        {"XXXXXXXXXXXXXXXX", "no side to move"},
        {"XXXXXXXXXXXXXXX X", "a board of 15 squares"},
        {std::string(401, '-') + " X", "a board of 401 squares"},
        {"XXXXXXXXXXXXXXXZ X", "square 16 is 'Z'"},
        {"XXXXXXXXXXXXXXXX -", "side to move '-'"},
        {"XXXXXXXXXXXXXXXX XO", "side to move 'XO'"},
        {"XXXXXXXXXXXXXXXX X 3", "more than a board and a side"},
    };
    for (const auto& b : bad) {
        const auto read = ReadPositionLine(b.line);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << b.line;
        EXPECT_NE(std::get<std::string>(read).find(b.why), std::string::npos) << std::get<std::string>(read);
    }
}

}  // namespace
