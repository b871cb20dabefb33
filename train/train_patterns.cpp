// Learns the evaluation's weights for one board size from scratch:
// self-play games (self_play.h), a least-squares fit (fit.h), a check on
// the positions of games kept out of the fit, and the weight file
// (pattern_table.h).
//
//   train_patterns --size N [--games G] [--depth D] [--exact-from E]
//                  [--most-random R] [--threads T] [--seed S] [--epochs K]
//                  [--shrink A] [--stone-terms 0|1] [--check-exact C]
//                  [--samples FILE] --out FILE
//
// Every tenth game is held out.  The check prints the mean absolute error,
// in stones, of the learned evaluation and of the hand-weighted one against
// the held-out labels by empties; with --check-exact, also against exact
// scores of C held-out positions of E + 1 to E + 5 empties, solved here.
// Without them, the options take the size's defaults (Defaults below).
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/strong/data_file.h"
#include "engine/strong/evaluation.h"
#include "fit.h"
#include "self_play.h"

namespace {

namespace strong = reversi::strong;
using namespace reversi::training;

struct Options {
    int size = 8;
    int games = 1000;
    SelfPlaySettings play;
    FitSettings fit;
    int threads = 1;
    unsigned long seed = 1;
    int checkExact = 0;
    std::string samples;  // where the games' positions are kept, to fit again without playing
    std::string out;
};

// What `--size N` alone trains, size by size: so many games, the solver
// playing (and labelling) from so many empties, so many held-out positions
// solved for the check.  The solver labels every position of 4 by 4 and
// 5 by 5.  Above 8 by 8, where a game is long and its result far from a
// position of the middle game, a position before the solver's reach is
// labelled by its 4-ply search's score rather than by the game's result.
// The terms are fitted first and the patterns to what they leave (which
// won 12 of 20 games on 10 by 10 where the fit of all together won 6.5),
// with a steep shrink of rare configurations; 8 by 8 keeps the way its
// table was first learned.  The larger the board, the longer a game and
// the fewer fit in a few minutes on two cores (8 by 8: half an hour).
// On 16 by 16, 1,600 games left a table that lost to the hand weights
// (7 of 20 games) and 4,800 one that beats them.  From 14 by 14 on the
// stones and the stable stones are terms too: on 16 by 16 they brought
// the table much closer to the held-out labels, where on 10 to 13 by 13
// they won by more stones but no more games and cost a sixth of the nodes.
// 20 by 20 learns from the 1,800 games that its table needs with them.
// 14 by 14 wants them and more games together: from 3,000 games the terms
// won fewer games than the four alone; from 8,000 they bring the middle
// game's held-out error from 7.2 to 5.1 stones and win more games.
// 15, 17 and 18 by 18 play games enough for about 750,000 positions to
// fit, as many as 20 by 20's 1,800 games give; on 19 by 19 as many left
// a table that took only 60% against the hand weights' search, and
// 4,000 games one that took 73%.  6 by 6, where the solver plays and
// labels from 20 empties and a second's search decides the moves just out
// of its reach, learns from 60,000 games: against 3,000 they bring the
// held-out error up to 20 empties from 3.0 to 2.35 stones, and of 203
// positions of 23 to 27 empties met in play, the moves that lose their
// value from 15 to 8.
struct SizeDefaults {
    int games, exactFrom, checkExact;
    bool searchLabels, termsFirst;
    double shrink;
    bool stoneTerms = false;
};
constexpr SizeDefaults Defaults[] = {
    {2000, 12, 0, false, true, 64},        // 4
    {10000, 21, 0, false, true, 64},       // 5
    {60000, 20, 100, false, true, 64},     // 6
    {6000, 18, 100, false, true, 64},      // 7
    {80000, 16, 100, false, false, 8},     // 8
    {4000, 14, 100, true, true, 64},       // 9
    {15000, 14, 100, true, true, 64},      // 10
    {4000, 14, 50, true, true, 64},        // 11
    {5000, 12, 30, true, true, 64},        // 12
    {3000, 12, 30, true, true, 64},        // 13
    {8000, 12, 30, true, true, 64, true},  // 14
    {4000, 12, 30, true, true, 64, true},  // 15
    {4800, 12, 30, true, true, 64, true},  // 16
    {3000, 12, 30, true, true, 64, true},  // 17
    {2600, 12, 30, true, true, 64, true},  // 18
    {4000, 12, 30, true, true, 64, true},  // 19
    {1800, 12, 30, true, true, 64, true},  // 20
};

void UseDefaults(Options& o) {
    const SizeDefaults& d = Defaults[o.size - reversi::MinBoardSize];
    o.games = d.games;
    o.play.exactFrom = d.exactFrom;
    o.play.searchLabels = d.searchLabels;
    o.fit.termsFirst = d.termsFirst;
    o.fit.shrink = d.shrink;
    o.fit.stoneTerms = d.stoneTerms;
    o.checkExact = d.checkExact;
    // Up to a third of the squares, and no more than 14, are played at
    // random before the search takes over.
    o.play.mostRandom = std::min(14, (o.size * o.size - 4) / 3);
}

bool Read(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--size") o.size = std::atoi(argv[i + 1]);
    if (o.size < reversi::MinBoardSize || o.size > reversi::MaxBoardSize) return false;
    UseDefaults(o);
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const long value = std::atol(argv[i + 1]);
        if (name == "--size")
            continue;
        else if (name == "--games")
            o.games = static_cast<int>(value);
        else if (name == "--most-random")
            o.play.mostRandom = static_cast<int>(value);
        else if (name == "--depth")
            o.play.depth = static_cast<int>(value);
        else if (name == "--exact-from")
            o.play.exactFrom = static_cast<int>(value);
        else if (name == "--threads")
            o.threads = static_cast<int>(value);
        else if (name == "--seed")
            o.seed = static_cast<unsigned long>(value);
        else if (name == "--epochs")
            o.fit.epochs = static_cast<int>(value);
        else if (name == "--step")
            o.fit.step = std::atof(argv[i + 1]);
        else if (name == "--shrink")
            o.fit.shrink = std::atof(argv[i + 1]);
        else if (name == "--search-labels")
            o.play.searchLabels = value != 0;
        else if (name == "--terms-first")
            o.fit.termsFirst = value != 0;
        else if (name == "--stone-terms")
            o.fit.stoneTerms = value != 0;
        else if (name == "--check-exact")
            o.checkExact = static_cast<int>(value);
        else if (name == "--samples")
            o.samples = argv[i + 1];
        else if (name == "--out")
            o.out = argv[i + 1];
        else
            return false;
    }
    o.fit.threads = o.threads;
    return argc % 2 == 1 && !o.out.empty() && o.games > 0 && o.threads > 0 && o.play.depth > 0 &&
           o.play.mostRandom >= o.play.fewestRandom;
}

// Game g's positions go to `held` when g is a tenth game, else to `fit`,
// in the order of the games.  Each game has a table of its own, so that
// what it plays depends on its seed alone, not on the games a thread
// played before it: the same command makes the same weights.
template <int N>
void Generate(const Options& o, std::vector<Sample<N>>& fit, std::vector<Sample<N>>& held) {
    std::vector<std::vector<Sample<N>>> games(o.games);
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int g; (g = next++) < o.games;) {
            strong::Table table(8);
            std::mt19937_64 dice(o.seed * 1000003 + static_cast<unsigned long>(g));
            games[g] = PlayGame<N>(table, dice, o.play);
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < o.threads; ++t) helpers.emplace_back(work);
    work();
    for (auto& t : helpers) t.join();
    for (int g = 0; g < o.games; ++g) {
        auto& to = g % 10 == 0 ? held : fit;
        to.insert(to.end(), games[g].begin(), games[g].end());
    }
}

// The positions as they lie in memory: the fitted, then the held out,
// each after its count.
template <int N>
void SaveSamples(const std::string& path, const std::vector<Sample<N>>& fit, const std::vector<Sample<N>>& held) {
    std::ofstream out(path, std::ios::binary);
    for (const auto* part : {&fit, &held}) {
        const std::uint64_t n = part->size();
        out.write(reinterpret_cast<const char*>(&n), sizeof n);
        out.write(reinterpret_cast<const char*>(part->data()), static_cast<std::streamsize>(n * sizeof(Sample<N>)));
    }
}
template <int N>
bool LoadSamples(const std::string& path, std::vector<Sample<N>>& fit, std::vector<Sample<N>>& held) {
    std::ifstream in(path, std::ios::binary);
    for (auto* part : {&fit, &held}) {
        std::uint64_t n = 0;
        if (!in.read(reinterpret_cast<char*>(&n), sizeof n)) return false;
        part->resize(n);
        if (!in.read(reinterpret_cast<char*>(part->data()), static_cast<std::streamsize>(n * sizeof(Sample<N>))))
            return false;
    }
    return true;
}

template <int N>
double LearnedStones(const strong::PatternTable& table, const typename BoardOf<N>::Position& p) {
    return strong::PatternValue<BoardOf<N>>(table, p, BoardOf<N>::Moves(p)) / double{strong::WeightsPerDisc};
}
template <int N>
double HandStones(const typename BoardOf<N>::Position& p) {
    return strong::HandEvaluate<BoardOf<N>>(p, BoardOf<N>::Moves(p)) / double{strong::ScorePerDisc};
}

// Mean absolute errors by bands of empties: those the solver labelled, and
// five bands of the rest.
template <int N>
void Check(const strong::PatternTable& table, const std::vector<Sample<N>>& held, int exactFrom) {
    std::vector<std::array<int, 2>> bands{{0, exactFrom}};
    const int rest = N * N - 4 - exactFrom;
    for (int b = 0; b < 5 && rest > 0; ++b)
        bands.push_back({exactFrom + 1 + rest * b / 5, exactFrom + rest * (b + 1) / 5});
    std::printf("held-out positions, error against their labels (exact up to %d empties):\n", exactFrom);
    for (const auto& band : bands) {
        double learned = 0, hand = 0;
        int n = 0;
        for (const Sample<N>& s : held) {
            const int empties = N * N - Stones(s);
            if (empties < band[0] || empties > band[1]) continue;
            const auto p = Expand<N>(s);
            learned += std::abs(LearnedStones<N>(table, p) - s.label);
            hand += std::abs(HandStones<N>(p) - s.label);
            ++n;
        }
        if (n > 0)
            std::printf("  %3d-%3d empties: %7d positions, learned %.2f, hand-weighted %.2f stones\n", band[0], band[1],
                        n, learned / n, hand / n);
    }
}

template <int N>
void CheckExact(const strong::PatternTable& table, const std::vector<Sample<N>>& held, int count, int exactFrom) {
    using B = BoardOf<N>;
    strong::Table solverTable(64);
    double learned = 0, hand = 0;
    int n = 0;
    const auto start = std::chrono::steady_clock::now();
    const int fewest = exactFrom + 1, most = exactFrom + 5;
    // Spread over the held-out games: every so many positions of the band.
    std::vector<const Sample<N>*> band;
    for (const Sample<N>& s : held)
        if (N * N - Stones(s) >= fewest && N * N - Stones(s) <= most) band.push_back(&s);
    for (std::size_t i = 0; i < band.size() && n < count; i += std::max<std::size_t>(1, band.size() / count)) {
        const auto p = Expand<N>(*band[i]);
        const strong::Limit forever;
        solverTable.NextAge();
        const int exact = strong::RootSolve<B>(solverTable)
                              .Solve(p, forever, strong::RootSolve<B>::NoGuess, false)
                              .score.InStones()
                              .value;
        learned += std::abs(LearnedStones<N>(table, p) - exact);
        hand += std::abs(HandStones<N>(p) - exact);
        ++n;
    }
    if (n > 0)
        std::printf(
            "  %d-%d empties against exact scores: %d positions, learned %.2f, hand-weighted %.2f stones "
            "(%.0f s solving)\n",
            fewest, most, n, learned / n, hand / n,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

template <int N>
int Train(const Options& o) {
    // From scratch: the games are played with the hand-weighted evaluation.
    strong::UsePatternTable(N, nullptr);
    const auto start = std::chrono::steady_clock::now();
    std::vector<Sample<N>> fit, held;
    if (!o.samples.empty() && LoadSamples<N>(o.samples, fit, held))
        std::printf("positions read from %s\n", o.samples.c_str());
    else
        Generate<N>(o, fit, held);
    if (!o.samples.empty()) SaveSamples<N>(o.samples, fit, held);
    const auto played = std::chrono::steady_clock::now();
    std::printf("%d by %d: %d games, %zu positions to fit, %zu held out, in %.0f s\n", N, N, o.games, fit.size(),
                held.size(), std::chrono::duration<double>(played - start).count());
    std::fflush(stdout);

    strong::PatternTable table(N);
    Fit<N>(fit, o.fit, table);
    std::printf("fitted in %.0f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - played).count());
    Check<N>(table, held, o.play.exactFrom);
    if (o.checkExact > 0) CheckExact<N>(table, held, o.checkExact, o.play.exactFrom);

    const std::string bytes = strong::PatternFile(table);
    std::ofstream out(o.out, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "train_patterns: cannot write %s\n", o.out.c_str());
        return 1;
    }
    std::printf("wrote %s: %zu bytes, checksum %016llx\n", o.out.c_str(), bytes.size(),
                static_cast<unsigned long long>(strong::DataHash(bytes.substr(0, bytes.size() - 8))));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Read(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: train_patterns --size N [--games G] [--depth D] [--exact-from E] [--most-random R]\n"
                     "                      [--threads T] [--seed S] [--epochs K] [--step X] [--shrink A]\n"
                     "                      [--stone-terms 0|1] [--check-exact C] [--samples FILE] --out FILE\n");
        return 2;
    }
    return reversi::WithSize(o.size, [&](auto n) { return Train<n>(o); });
}
