// How fast the computer player answers, measured against the straightforward
// engine of tests/oracle doing the same work in the same run.
//
//   build/bench/engine_bench                      everything (about a minute)
//   build/bench/engine_bench --benchmark_filter=fast   the engine alone
//
// Besides the usual table it prints, at the end, the speed-up of the engine
// on each piece of work both engines did, and the slowest single move of
// whole self-play games.  Times are wall-clock: the engine rates candidates
// on several cores.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/board.h"
#include "engine/greedy.h"
#include "tests/oracle/oracle.h"

namespace {

using Clock = std::chrono::steady_clock;

// How each engine names the side to move and tells that the game goes on:
// the engine by its Side, the reference by its stones' code.
template <class E>
using SideOf = std::conditional_t<std::is_same_v<E, reversi::Position>, reversi::Side, char>;
template <class E>
constexpr SideOf<E> FirstMover = static_cast<SideOf<E>>(reversi::Black);
reversi::Side Next(reversi::Side side) { return reversi::Opponent(side); }
char Next(char side) { return reversi::oracle::Opponent(side); }
bool GoesOn(const reversi::Position& e) { return e.GameResult().verdict == reversi::Verdict::GoesOn; }
bool GoesOn(reversi::oracle::Engine& e) { return e.GameResult() == reversi::oracle::GoesOn; }
// Each engine's computer player plays its move.
std::optional<reversi::Square> PlayMove(reversi::Position& e, reversi::Side side, int depth) {
    return reversi::greedy::ComputerMove(e, side, depth);
}
std::optional<reversi::Square> PlayMove(reversi::oracle::Engine& e, char side, int depth) {
    return e.ComputerMove(side, depth);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Measure {
    double seconds = 0;    // per piece of work
    double worstMove = 0;  // seconds, for whole games
};
// Keyed by what was measured ("ComputerMove 20/10") and then by engine.
std::map<std::string, std::map<std::string, Measure>> results;

// A position some way into a game: a third of the board's squares' worth of
// moves by the computer at depth 0, from the opening.
template <class E>
std::pair<E, SideOf<E>> MidGame(int size) {
    E e;
    e.NewGame(size);
    SideOf<E> side = FirstMover<E>;
    for (int move = 0; move < size * size / 3; ++move) {
        PlayMove(e, side, 0);
        side = Next(side);
    }
    return {e, side};
}

void Compare(benchmark::State& state, const std::string& work, const std::string& engine, const Measure& m) {
    results[work][engine] = m;
    const auto& both = results[work];
    if (engine != "oracle" && both.count("oracle") != 0 && m.seconds > 0)
        state.counters["x_oracle"] = both.at("oracle").seconds / m.seconds;
}

template <class E>
void ComputerMove(benchmark::State& state, std::string engine, int size, int depth) {
    const auto [start, side] = MidGame<E>(size);
    double seconds = 0;
    for (auto _ : state) {
        E e = start;
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(PlayMove(e, side, depth));
        seconds += Seconds(Clock::now() - t0);
    }
    Compare(state, "ComputerMove " + std::to_string(size) + "/" + std::to_string(depth), engine,
            {seconds / static_cast<double>(state.iterations()), 0});
}

template <class E>
void SelfPlayGame(benchmark::State& state, std::string engine, int size, int depth) {
    double seconds = 0;
    double worst = 0;
    for (auto _ : state) {
        E e;
        e.NewGame(size);
        SideOf<E> side = FirstMover<E>;
        do {
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(PlayMove(e, side, depth));
            const double move = Seconds(Clock::now() - t0);
            seconds += move;
            worst = std::max(worst, move);
            side = Next(side);
        } while (GoesOn(e));
    }
    state.counters["worst_move_ms"] = worst * 1e3;
    Compare(state, "self-play game " + std::to_string(size) + "/" + std::to_string(depth), engine,
            {seconds / static_cast<double>(state.iterations()), worst});
}

void Register() {
    for (const int size : {8, 12, 20})
        for (const int depth : {0, 1, 10, 99}) {
            const std::string suffix = "/" + std::to_string(size) + "/" + std::to_string(depth);
            const auto unit = size == 20 && depth > 0 ? benchmark::kMillisecond : benchmark::kMicrosecond;
            benchmark::RegisterBenchmark(("ComputerMove/oracle" + suffix).c_str(),
                                         ComputerMove<reversi::oracle::Engine>, "oracle", size, depth)
                ->UseRealTime()
                ->Unit(unit);
            benchmark::RegisterBenchmark(("ComputerMove/fast" + suffix).c_str(), ComputerMove<reversi::Position>,
                                         "fast", size, depth)
                ->UseRealTime()
                ->Unit(unit);
        }
    // The reference takes about a quarter of a minute over this game.
    benchmark::RegisterBenchmark("SelfPlayGame/oracle/20/10", SelfPlayGame<reversi::oracle::Engine>, "oracle", 20, 10)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("SelfPlayGame/fast/20/10", SelfPlayGame<reversi::Position>, "fast", 20, 10)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    // The depth a control can be typed up to: the slowest move of the game
    // is what a player would notice.
    benchmark::RegisterBenchmark("SelfPlayGame/fast/20/99", SelfPlayGame<reversi::Position>, "fast", 20, 99)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}

std::string Duration(double seconds) {
    char text[32];
    if (seconds >= 1)
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    return text;
}

void Summary() {
    bool header = false;
    for (const auto& [work, engines] : results) {
        const auto oracle = engines.find("oracle");
        const auto fast = engines.find("fast");
        if (oracle == engines.end() || fast == engines.end() || fast->second.seconds <= 0) continue;
        if (!header)
            std::printf(
                "\nThe engine against the straightforward reference, same work, same run:\n"
                "  %-24s %12s %12s %9s\n",
                "work", "reference", "engine", "speed-up");
        header = true;
        std::printf("  %-24s %12s %12s %8.1fx\n", work.c_str(), Duration(oracle->second.seconds).c_str(),
                    Duration(fast->second.seconds).c_str(), oracle->second.seconds / fast->second.seconds);
    }
    for (const auto& [work, engines] : results) {
        const auto fast = engines.find("fast");
        if (work.rfind("self-play", 0) == 0 && fast != engines.end())
            std::printf("Slowest single move of the engine in a %s: %s\n", work.c_str(),
                        Duration(fast->second.worstMove).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Summary();
    return 0;
}
