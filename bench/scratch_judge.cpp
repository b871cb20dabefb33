/*
 * Replays a game record from standard input and, before each recorded move, times one strong
 * player's judgement of the position. Each move's seconds go to the exact or the estimated total,
 * both printed at the end.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <vector>
#include "engine/board.h"
#include "engine/record.h"
#include "engine/strong.h"
#include "game/analysis.h"
using namespace reversi;
using Clock = std::chrono::steady_clock;
static double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

int main(int argc, char** argv) {
    const int ms = argc > 1 ? atoi(argv[1]) : 1000;
    const int mb = argc > 2 ? atoi(argv[2]) : 32;
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const GameRecord record = *ReadRecord(text).record;
    StrongEffort effort = AnalysisEffort(record.size, std::chrono::milliseconds(ms));
    // Arguments three and four each replace one limit; without them the analysis effort for this
    // board size stands.
    if (argc > 3) effort.nodes = atoll(argv[3]);
    if (argc > 4) effort.exactEmpties = atoi(argv[4]);
    StrongPlayer judge(mb, 1);
    Position p;
    p.NewGame(record.size);
    double est = 0, ex = 0;
    for (const auto& m : record.moves) {
        const Score c = p.GameResult();
        // At the start of an 8 by 8 game this is 64 - 2 - 2 = 60.
        const int empties = record.size * record.size - c.black - c.white;
        const auto t = Clock::now();
        const auto j = judge.Judge(p, m.side, effort);
        const double secs = Since(t);
        (j.exact ? ex : est) += secs;
        std::printf("e%2d depth %2d exact %d nodes %9llu %.3f s score %+.1f moves %zu\n", empties, j.depth, j.exact,
                    (unsigned long long)j.nodes, secs, j.score, j.moves.size());
        // An entry without a square leaves the board unchanged, though its position has already
        // been judged and timed.
        if (m.square) p.PlaceStone(m.side, m.square->x, m.square->y);
    }
    std::printf("estimates %.2f s exact %.2f s\n", est, ex);
}
