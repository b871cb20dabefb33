// How fast the strong player searches on the boards above 8 by 8: nodes a
// second of its search, on one thread, from positions of seeded random
// openings.
//
//   build/bench/strong_speed [MS] [POSITIONS] [SIZE...]
//
// Defaults: 1000 ms a position, 4 positions a size, sizes 10, 12, 16 and
// 20.  Each position is a random game of a fifth of the board's squares
// from the start (the same for every build, from a fixed seed); the player
// thinks MS milliseconds on it with a fresh table, made before the clock
// starts.  Prints, for each size,
// the nodes, the seconds and the nodes a second, and the depth reached.
// Only the player's public interface is used, so the same source measures
// any build of it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/board.h"
#include "engine/strong.h"

namespace {

using namespace reversi;

// A position `plies` random moves from the start, with the side to move.
Position Opening(int size, int plies, std::mt19937_64& dice, Side& side) {
    Position e;
    e.NewGame(size);
    side = Side::Black;
    for (int i = 0; i < plies && e.GameResult().verdict == Verdict::GoesOn; ++i) {
        std::vector<Square> legal;
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y)
                if (e.IsLegalMove(side, x, y)) legal.push_back({x, y});
        if (!legal.empty()) {
            const Square s = legal[dice() % legal.size()];
            e.PlaceStone(side, s.x, s.y);
        }
        side = Opponent(side);
    }
    return e;
}

}  // namespace

int main(int argc, char** argv) {
    const int ms = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int positions = argc > 2 ? std::atoi(argv[2]) : 4;
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {10, 12, 16, 20};
    if (ms < 1 || positions < 1) {
        std::fprintf(stderr, "usage: strong_speed [MS] [POSITIONS] [SIZE...]\n");
        return 2;
    }
    for (const int size : sizes) {
        if (size < MinBoardSize || size > MaxBoardSize) {
            std::fprintf(stderr, "no board of side %d\n", size);
            return 2;
        }
        std::mt19937_64 dice(static_cast<unsigned>(size));
        std::uint64_t nodes = 0;
        double seconds = 0;
        int depths = 0;
        for (int p = 0; p < positions; ++p) {
            Side side;
            const Position e = Opening(size, size * size / 5, dice, side);
            StrongPlayer player(64, 1);  // a fresh table, one thread
            // The table is made at the first question, and clearing its
            // pages is no part of the search: a board with no stone, where
            // nobody can move, asks it first.
            Position empty;
            empty.NewGame(size);
            for (int x = 0; x < size; ++x)
                for (int y = 0; y < size; ++y) empty.SetCell(x, y, Empty);
            player.Think(empty, side, std::chrono::milliseconds(ms));
            const auto start = std::chrono::steady_clock::now();
            const auto answer = player.Think(e, side, std::chrono::milliseconds(ms));
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            nodes += answer.nodes;
            depths += answer.depth;
        }
        std::printf("%2d by %-2d: %llu nodes in %.2f s, %.0f nodes a second, depth %.1f on average\n", size, size,
                    static_cast<unsigned long long>(nodes), seconds, static_cast<double>(nodes) / seconds,
                    static_cast<double>(depths) / positions);
        std::fflush(stdout);
    }
}
