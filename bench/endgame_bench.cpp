// The strong player's exact solver on the published endgame positions and
// on the 6 by 6 board from the start, with the figures that compare it with
// other solvers: time, nodes, nodes per second.
//
//   build/bench/endgame_bench [--threads N] [--from A] [--to B] [--portable] [--table MB] [FILE...]
//   build/bench/endgame_bench --six [--threads N] [--portable] [--table MB]
//
// Each FILE holds positions in the format of tests/positions/ffo1-39.txt
// (by default that one and ffo40-49.txt, the harder ones): each position is
// solved and checked against its published best moves and score; --from and
// --to pick positions by their numbers.  --six solves the 6 by 6 opening (known: white wins 20 to 16).
// With --threads 1 the nodes per second are those of one core.  --portable
// runs the build of the search for any x86-64 processor instead of the
// fastest one this processor can run.  --table sets the transposition
// table's size (1024 MB, and 4096 MB for --six, unless told).  Without
// --threads the player runs one thread for each processor this process may
// use.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/board.h"
#include "engine/position_line.h"
#include "engine/record.h"
#include "engine/strong.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string Signed(double score) {
    char text[16];
    std::snprintf(text, sizeof text, "%+d", static_cast<int>(score));
    return text;
}

int SolveFiles(const std::vector<std::string>& paths, int threads, int from, int to, reversi::StrongPlayer::Build build,
               int megabytes) {
    reversi::StrongPlayer player(megabytes > 0 ? megabytes : 1024, threads, build);
    // The table is made on the first question; a finished game asks it
    // outside the clock, so the first position's time is its search alone.
    const auto finished = reversi::ReadPositionLine(std::string(64, 'X') + " X");
    player.Solve(std::get<reversi::PositionLine>(finished).position, reversi::Side::Black);
    double seconds = 0;
    unsigned long long nodes = 0;
    int wrong = 0, solved = 0;
    std::string line;
    std::printf("%4s %-6s %-6s %-10s %6s %14s %9s %10s\n", "#", "move", "score", "published", "", "nodes", "seconds",
                "Mnodes/s");
    for (const std::string& path : paths) {
        std::ifstream file(path);
        if (!file) {
            std::fprintf(stderr, "endgame_bench: cannot read %s\n", path.c_str());
            return 2;
        }
        while (std::getline(file, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            int number = 0;
            std::string board, side, best, score;
            fields >> number >> board >> side >> best >> score;
            if (number < from || number > to) continue;
            const auto read = reversi::ReadPositionLine(board + " " + side);
            if (std::holds_alternative<std::string>(read)) {
                std::fprintf(stderr, "endgame_bench: #%d: %s\n", number, std::get<std::string>(read).c_str());
                return 2;
            }
            const auto& p = std::get<reversi::PositionLine>(read);
            const auto start = Clock::now();
            const auto answer = player.Solve(p.position, p.side);
            const double taken = Since(start);
            const std::string move = reversi::SquareName(answer.square);
            const bool right =
                Signed(answer.score) == score && ("," + best + ",").find("," + move + ",") != std::string::npos;
            wrong += right ? 0 : 1;
            ++solved;
            seconds += taken;
            nodes += answer.nodes;
            std::printf("%4d %-6s %-6s %-10s %6s %14llu %9.3f %10.1f\n", number, move.c_str(),
                        Signed(answer.score).c_str(), (best + " " + score).c_str(), right ? "" : "WRONG",
                        static_cast<unsigned long long>(answer.nodes), taken,
                        static_cast<double>(answer.nodes) / taken / 1e6);
            std::fflush(stdout);
        }
    }
    std::printf("%d positions, %d wrong: %.2f s, %llu nodes, %.1f M nodes/s on %d threads\n", solved, wrong, seconds,
                nodes, static_cast<double>(nodes) / seconds / 1e6, player.Threads());
    return wrong == 0 ? 0 : 1;
}

int SolveSix(int threads, reversi::StrongPlayer::Build build, int megabytes) {
    reversi::Position opening;
    opening.NewGame(6);
    reversi::StrongPlayer player(megabytes > 0 ? megabytes : 4096, threads, build);
    const auto start = Clock::now();
    const auto answer = player.Solve(opening, reversi::Side::Black);
    const double taken = Since(start);
    std::printf("6x6 from the start: %s %s (known -4), %llu nodes, %.1f s, %.1f M nodes/s on %d threads\n",
                reversi::SquareName(answer.square).c_str(), Signed(answer.score).c_str(),
                static_cast<unsigned long long>(answer.nodes), taken, static_cast<double>(answer.nodes) / taken / 1e6,
                player.Threads());
    return answer.score == -4 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int threads = 0, from = 1, to = 1 << 20, megabytes = 0;
    bool six = false;
    auto build = reversi::StrongPlayer::Build::Fastest;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--six")
            six = true;
        else if (arg == "--portable")
            build = reversi::StrongPlayer::Build::Portable;
        else if ((arg == "--threads" || arg == "--from" || arg == "--to" || arg == "--table") && i + 1 < argc)
            (arg == "--threads" ? threads
             : arg == "--from"  ? from
             : arg == "--to"    ? to
                                : megabytes) = std::atoi(argv[++i]);
        else if (!arg.starts_with("--"))
            paths.emplace_back(arg);
        else {
            std::fputs(
                "usage: endgame_bench [--threads N] [--from A] [--to B] [--portable] [--table MB] [FILE...] | --six "
                "[--threads N] [--portable] [--table MB]\n",
                stderr);
            return 2;
        }
    }
    // 0: one thread for each processor this process may use.
    if (threads <= 0) threads = 0;
    if (paths.empty()) paths = {REVERSI_POSITIONS "/ffo1-39.txt", REVERSI_POSITIONS "/ffo40-49.txt"};
    return six ? SolveSix(threads, build, megabytes) : SolveFiles(paths, threads, from, to, build, megabytes);
}
