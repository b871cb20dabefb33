// The strong player against the game's own computer player: whole games from
// varied openings, the strong player thinking a fixed time a move.
//
//   build/bench/strong_match [MS] [GAMES] [SIZE...]
//
// Defaults: 100 ms, 40 games a size, sizes 8, 12 and 20.  Each opening is a
// few random legal moves from a fixed seed, played twice with the colours
// swapped; the own player's depth goes round 0 to 10 from game to game.
// Prints the games won, drawn and lost by the strong player for each size.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/board.h"
#include "engine/greedy.h"
#include "engine/strong.h"

namespace {

using namespace reversi;

struct Tally {
    int won = 0, drawn = 0, lost = 0;
    double slowest = 0;
};

// Plays one game; returns the strong side's final difference.
int PlayGame(int size, int openingMoves, std::mt19937_64& dice, Side strongSide, int ownDepth, int ms,
             StrongPlayer& strong, double& slowest) {
    Position e;
    e.NewGame(size);
    Side side = Side::Black;
    for (int i = 0; i < openingMoves; ++i) {
        std::vector<Square> legal;
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y)
                if (e.IsLegalMove(side, x, y)) legal.push_back({x, y});
        if (legal.empty()) break;
        const Square s = legal[dice() % legal.size()];
        e.PlaceStone(side, s.x, s.y);
        side = Opponent(side);
    }
    while (e.GameResult().verdict == Verdict::GoesOn) {
        if (side == strongSide) {
            const auto t0 = std::chrono::steady_clock::now();
            const auto answer = strong.Think(e, side, std::chrono::milliseconds(ms));
            slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            if (answer.kind == StrongAnswer::Kind::Move) {
                if (!e.IsLegalMove(side, answer.square.x, answer.square.y)) {
                    std::fprintf(stderr, "illegal move from the strong player\n");
                    std::exit(1);
                }
                e.PlaceStone(side, answer.square.x, answer.square.y);
            }
        } else {
            greedy::ComputerMove(e, side, ownDepth);
        }
        side = Opponent(side);
    }
    const Score end = e.GameResult();
    const int diff = end.black - end.white;
    return strongSide == Side::Black ? diff : -diff;
}

}  // namespace

int main(int argc, char** argv) {
    const int ms = argc > 1 ? std::atoi(argv[1]) : 100;
    const int games = argc > 2 ? std::atoi(argv[2]) : 40;
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {8, 12, 20};
    StrongPlayer strong;
    for (const int size : sizes) {
        Tally tally;
        for (int g = 0; g < games; ++g) {
            // The same opening twice, once for each colour.
            std::mt19937_64 dice(static_cast<unsigned>(size * 1000 + g / 2));
            const Side strongSide = g % 2 == 0 ? Side::Black : Side::White;
            const int diff =
                PlayGame(size, 2 + static_cast<int>(dice() % 5), dice, strongSide, g % 11, ms, strong, tally.slowest);
            (diff > 0 ? tally.won : diff < 0 ? tally.lost : tally.drawn)++;
            if (diff <= 0) std::printf("  %dx%d game %d (own depth %d): strong %+d\n", size, size, g, g % 11, diff);
            std::fflush(stdout);
        }
        std::printf("%dx%d at %d ms: won %d, drawn %d, lost %d of %d (%.1f%%); slowest move %.3f s\n", size, size, ms,
                    tally.won, tally.drawn, tally.lost, games, 100.0 * tally.won / games, tally.slowest);
        std::fflush(stdout);
    }
}
