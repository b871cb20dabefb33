// The strong player's levels against each other and against the game's own
// computer player: whole games from varied openings, on 8 by 8 or another
// size, every level thinking a fixed time a move.
//
//   build/bench/level_ladder [--size N] [MS] [GAMES] [LEVEL...]
//
// Defaults: 100 ms, 40 games a pairing, levels 1 to 10.  Each level plays
// the level below it and the one two below, and the game's own player at
// depths 0 and 10.  Each opening is a few random legal moves from a fixed
// seed, played twice with the colours swapped; each game gives each level
// a seed of its own for its choices.  Prints a line for each pairing: the
// points of the first named (a win 1, a draw a half), its mean disc
// difference and its slowest move.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/greedy.h"
#include "engine/strong.h"

namespace {

using namespace reversi;

// A level of the strong player, or the game's own player at a depth.
struct Contestant {
    bool strong = true;
    int level = 0;  // the strong player's level, or the own player's depth
    std::string Name() const { return (strong ? "level " : "own depth ") + std::to_string(level); }
};

struct Tally {
    double points = 0;
    long discs = 0;
    double slowest = 0;
};

std::vector<Square> Legal(const Position& p, Side side) {
    std::vector<Square> legal;
    for (int x = 0; x < p.BoardSize(); ++x)
        for (int y = 0; y < p.BoardSize(); ++y)
            if (p.IsLegalMove(side, x, y)) legal.push_back({x, y});
    return legal;
}

// One move of `who` for `side`; the time it took goes into `slowest`.
void Move(Position& p, Side side, const Contestant& who, std::uint64_t seed, int ms, StrongPlayer& strong,
          double& slowest) {
    if (!who.strong) {
        greedy::ComputerMove(p, side, who.level);
        return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const StrongAnswer answer =
        strong.Think(p, side, std::chrono::milliseconds(ms), nullptr, StrongLevel{who.level, seed});
    slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (answer.kind != StrongAnswer::Kind::Move) return;
    if (!p.IsLegalMove(side, answer.square.x, answer.square.y)) {
        std::fprintf(stderr, "an illegal move from %s\n", who.Name().c_str());
        std::exit(1);
    }
    p.PlaceStone(side, answer.square.x, answer.square.y);
}

// One game from opening `opening`, `first` playing black when `firstBlack`;
// returns first's final difference.
int PlayGame(int size, int opening, bool firstBlack, const Contestant& first, const Contestant& second, int ms,
             StrongPlayer& firstPlayer, StrongPlayer& secondPlayer, double& slowest) {
    std::mt19937_64 dice(static_cast<unsigned>(8000 + opening + (size == 8 ? 0 : 1000 * size)));
    Position p;
    p.NewGame(size);
    Side side = Side::Black;
    const int randomMoves = 2 + static_cast<int>(dice() % 5);
    for (int i = 0; i < randomMoves; ++i) {
        const std::vector<Square> legal = Legal(p, side);
        if (legal.empty()) break;
        const Square s = legal[dice() % legal.size()];
        p.PlaceStone(side, s.x, s.y);
        side = Opponent(side);
    }
    const Side firstSide = firstBlack ? Side::Black : Side::White;
    const std::uint64_t seed = dice();
    double ignored = 0;
    while (p.GameResult().verdict == Verdict::GoesOn) {
        if (side == firstSide)
            Move(p, side, first, seed, ms, firstPlayer, slowest);
        else
            Move(p, side, second, seed ^ 1, ms, secondPlayer, ignored);
        side = Opponent(side);
    }
    const Score end = p.GameResult();
    return firstSide == Side::Black ? end.black - end.white : end.white - end.black;
}

}  // namespace

int main(int argc, char** argv) {
    int size = 8;
    if (argc > 2 && std::string(argv[1]) == "--size") {
        size = std::atoi(argv[2]);
        argv += 2;
        argc -= 2;
    }
    const int ms = argc > 1 ? std::atoi(argv[1]) : 100;
    const int games = argc > 2 ? std::atoi(argv[2]) : 40;
    if (size < MinBoardSize || size > MaxBoardSize || ms < 1 || games < 1) {
        std::fprintf(stderr, "usage: level_ladder [--size N] [MS] [GAMES] [LEVEL...]\n");
        return 2;
    }
    std::vector<int> levels;
    for (int i = 3; i < argc; ++i) levels.push_back(std::atoi(argv[i]));
    if (levels.empty())
        for (int level = StrongLevel::Weakest; level <= StrongLevel::Strongest; ++level) levels.push_back(level);
    // One thread each, as two programs sharing a machine would have.
    StrongPlayer firstPlayer(64, 1), secondPlayer(64, 1);
    std::printf("%dx%d, %d ms a move, %d games a pairing\n", size, size, ms, games);
    for (const int level : levels) {
        std::vector<Contestant> opponents;
        for (const int below : {level - 1, level - 2})
            if (below >= StrongLevel::Weakest) opponents.push_back({true, below});
        opponents.push_back({false, 0});
        opponents.push_back({false, 10});
        const Contestant first{true, level};
        for (const Contestant& second : opponents) {
            Tally tally;
            for (int g = 0; g < games; ++g) {
                const int diff =
                    PlayGame(size, g / 2, g % 2 == 0, first, second, ms, firstPlayer, secondPlayer, tally.slowest);
                tally.points += diff > 0 ? 1.0 : diff == 0 ? 0.5 : 0.0;
                tally.discs += diff;
            }
            std::printf("%-9s vs %-12s %5.1f%% of the points, %+6.1f discs a game, slowest move %.3f s\n",
                        first.Name().c_str(), second.Name().c_str(), 100.0 * tally.points / games,
                        static_cast<double>(tally.discs) / games, tally.slowest);
            std::fflush(stdout);
        }
    }
}
