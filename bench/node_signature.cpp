// The strong player's node signature: a fixed set of positions, each
// searched to a fixed depth or solved exactly, on one thread with a table
// of its own, and the total of the nodes searched.  On one thread with a
// fixed depth the search does the same work every run, on every machine
// and in both builds, so the total moves only when the search's tree does:
// a change that should leave the tree alone (a faster board, a move of
// code) leaves the total as it was, and a change to the search says how far
// it moved it.
//
//   build/bench/node_signature [--portable] [--first K]
//
// Prints a line for each position (its size, what was asked, the answer
// and the nodes) and ends with "Nodes searched: N", then the time, which
// unlike the count depends on the machine.  --portable runs the build of
// the search for any processor (its total must be the same); --first K
// only the first K positions.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/board.h"
#include "engine/greedy.h"
#include "engine/position_line.h"
#include "engine/record.h"
#include "engine/strong/backend.h"
#include "engine/strong/cpu.h"
#include "engine/strong/pattern_table.h"

namespace {

using namespace reversi;

// What is asked of a position: a search of `depth` plies, or with depth 0
// an exact solve.  The position is a published one (`line`), or that of a
// game from the start, `plies` moves in or when only `empties` squares are
// left: the first moves random (a fixed seed), the rest the game's own
// computer player's at depth 1, which keeps both sides in the game.
struct Task {
    int size;
    int depth;
    const char* line = nullptr;
    int plies = 0;
    int empties = 0;
};

// The search before the end, on 8 by 8 and on boards of one to several of
// the lines' words: size, plies into the game, depth.
constexpr Task Searches[] = {{8, 11, nullptr, 8},   {8, 11, nullptr, 20}, {8, 10, nullptr, 32}, {6, 12, nullptr, 6},
                             {10, 10, nullptr, 20}, {12, 9, nullptr, 30}, {16, 7, nullptr, 60}, {20, 7, nullptr, 100}};
// The exact solver: published 8 by 8 endings of 20 to 24 empties (#26, #32,
// #34, #36 and #38 of the standard set) and endings on the other boards.
constexpr Task Solves[] = {{8, 0, "-OOOOO----OXXO---OOOOXXO-OOOXOXX-OOXOOXX-XOXXOXX--O-XXXX--O----O X"},
                           {8, 0, "--XX----O-XXOX--OOXOO---OXOXOOO-OOXXOOOXOOXXXOOX--XXXXOX--X--X-X X"},
                           {8, 0, "-------------O-O-OOOOOOOOOOOOXOOOXXOOOXO-XXXOXOO--XXXOXO--OXXXXO X"},
                           {8, 0, "---X-O----XXXO-XXXXXXXXXXOOXXOOXXOXOOOXXXXOOOO-XX--OOOO--------- O"},
                           {8, 0, "--OOOO----OOOO---XOXXOOXOOXOOOOX-OOOOOXXXOOXXXXX--X-X----------- X"},
                           {6, 0, nullptr, 0, 22},
                           {10, 0, nullptr, 0, 18},
                           {12, 0, nullptr, 0, 16},
                           {20, 0, nullptr, 0, 14}};

std::vector<Task> Tasks() {
    std::vector<Task> tasks(std::begin(Searches), std::end(Searches));
    tasks.insert(tasks.end(), std::begin(Solves), std::end(Solves));
    return tasks;
}

// How many of a game's first moves are random.
constexpr int RandomPlies = 4;

int Empties(const Position& e) {
    const auto result = e.GameResult();
    return e.BoardSize() * e.BoardSize() - result.black - result.white;
}

// The task's position and the side to move.  A game that ends before it
// is far enough is played again from the next seed.
PositionLine Setup(const Task& task, int number) {
    if (task.line != nullptr) return std::get<PositionLine>(ReadPositionLine(task.line));
    for (unsigned seed = static_cast<unsigned>(number);; seed += 1000) {
        std::mt19937_64 dice(seed);
        PositionLine p;
        p.position.NewGame(task.size);
        p.side = Side::Black;
        for (int ply = 0; p.position.GameResult().verdict == Verdict::GoesOn; ++ply) {
            if (task.depth > 0 ? ply == task.plies : Empties(p.position) <= task.empties) return p;
            std::vector<Square> legal;
            for (int x = 0; x < task.size; ++x)
                for (int y = 0; y < task.size; ++y)
                    if (p.position.IsLegalMove(p.side, x, y)) legal.push_back({x, y});
            if (ply >= RandomPlies) {
                greedy::ComputerMove(p.position, p.side, 1);
            } else if (!legal.empty()) {
                const Square s = legal[dice() % legal.size()];
                p.position.PlaceStone(p.side, s.x, s.y);
            }
            p.side = Opponent(p.side);
        }
    }
}

std::string MoveName(const StrongAnswer& answer) {
    return answer.kind == StrongAnswer::Kind::Move   ? SquareName(answer.square)
           : answer.kind == StrongAnswer::Kind::Pass ? "pass"
                                                     : "-";
}

}  // namespace

int main(int argc, char** argv) {
    auto build = StrongPlayer::Build::Fastest;
    const std::vector<Task> tasks = Tasks();
    int first = static_cast<int>(tasks.size());
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--portable") {
            build = StrongPlayer::Build::Portable;
        } else if (arg == "--first" && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            first = std::min(first, std::atoi(argv[++i]));
        } else {
            std::fputs("usage: node_signature [--portable] [--first K]\n", stderr);
            return 2;
        }
    }
    const bool fast = build == StrongPlayer::Build::Fastest && strong::FastBuildRuns();
    std::printf("%3s %5s %-9s %7s %-5s %6s %14s %8s\n", "", "board", "search", "empties", "move", "score", "nodes",
                "seconds");
    std::uint64_t total = 0;
    double seconds = 0;
    for (int t = 0; t < first; ++t) {
        const Task& task = tasks[t];
        const PositionLine p = Setup(task, t + 1);
        // A table of its own for each position, made before the clock
        // starts: by a question about a finished game, which searches
        // nothing.
        const auto search = strong::MakeBackend(build, 64, 1);
        Position full;
        full.NewGame(4);
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y) full.SetCell(x, y, Black);
        search->Solve(full, Side::Black, nullptr);

        const auto start = std::chrono::steady_clock::now();
        // No clock: the search stops at its depth, the solve at the end.
        const auto answer = task.depth > 0 ? search->Think(p.position, p.side, std::chrono::hours(24 * 365), nullptr,
                                                           strong::Reach{task.depth, 0})
                                           : search->Solve(p.position, p.side, nullptr);
        const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seconds += taken;
        total += answer.nodes;
        const std::string what = task.depth > 0 ? "depth " + std::to_string(task.depth) : "exact";
        std::printf("%3d %2dx%-2d %-9s %7d %-5s %+6.1f %14llu %8.3f\n", t + 1, task.size, task.size, what.c_str(),
                    Empties(p.position), MoveName(answer).c_str(), answer.score,
                    static_cast<unsigned long long>(answer.nodes), taken);
        std::fflush(stdout);
    }
    std::printf("Nodes searched: %llu\n", static_cast<unsigned long long>(total));
    // Each size's positions are judged by the learned weights when its
    // file is there: without it the tree, and so the total, is another.
    std::string learned;
    for (int size = MinBoardSize; size <= MaxBoardSize; ++size)
        if (strong::ActivePatternTable(size) != nullptr) learned += (learned.empty() ? "" : ",") + std::to_string(size);
    std::printf("%.2f s, %.1f M nodes/s on one thread, the %s build, learned weights on %s\n", seconds,
                static_cast<double>(total) / seconds / 1e6, fast ? "fast" : "portable",
                learned.empty() ? "no size" : learned.c_str());
    return 0;
}
