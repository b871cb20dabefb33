// Learns the 8 by 8 evaluation's weights from scratch: self-play games
// (self_play.h), a least-squares fit (fit.h), a check on the positions of
// games kept out of the fit, and the weight file (pattern_table.h).
//
//   train_patterns [--games G] [--depth D] [--exact-from E] [--threads T]
//                  [--seed S] [--epochs N] [--check-exact C] --out FILE
//
// Every tenth game is held out.  The check prints the mean absolute error,
// in stones, of the learned evaluation and of the hand-weighted one against
// the held-out labels by empties; with --check-exact, also against exact
// scores of C held-out positions of 20 to 24 empties, solved here.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/strong/evaluation.h"
#include "fit.h"
#include "self_play.h"

namespace {

namespace strong = reversi::strong;
using namespace reversi::training;

struct Options {
    int games = 1000;
    SelfPlaySettings play;
    FitSettings fit;
    int threads = 1;
    unsigned long seed = 1;
    int checkExact = 0;
    std::string out;
};

bool Read(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const long value = std::atol(argv[i + 1]);
        if (name == "--games")
            o.games = static_cast<int>(value);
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
        else if (name == "--check-exact")
            o.checkExact = static_cast<int>(value);
        else if (name == "--out")
            o.out = argv[i + 1];
        else
            return false;
    }
    return argc % 2 == 1 && !o.out.empty() && o.games > 0 && o.threads > 0 && o.play.depth > 0;
}

// Game g's positions go to `held` when g is a tenth game, else to `fit`.
void Generate(const Options& o, std::vector<Sample>& fit, std::vector<Sample>& held) {
    std::mutex lock;
    int next = 0;
    const auto work = [&] {
        strong::Table table(32);
        for (;;) {
            int g;
            {
                std::lock_guard<std::mutex> hold(lock);
                g = next++;
            }
            if (g >= o.games) return;
            std::mt19937_64 dice(o.seed * 1000003 + static_cast<unsigned long>(g));
            const std::vector<Sample> samples = PlayGame(table, dice, o.play);
            std::lock_guard<std::mutex> hold(lock);
            auto& to = g % 10 == 0 ? held : fit;
            to.insert(to.end(), samples.begin(), samples.end());
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < o.threads; ++t) helpers.emplace_back(work);
    work();
    for (auto& t : helpers) t.join();
}

double LearnedStones(const strong::PatternTable& table, const Position8& p) {
    return strong::PatternValue<Board8>(table, p, Board8::Moves(p)) / double{strong::WeightsPerDisc};
}
double HandStones(const Position8& p) {
    return strong::HandEvaluate<Board8>(p, Board8::Moves(p)) / double{strong::ScorePerDisc};
}

// Mean absolute errors by bands of empties.
void Check(const strong::PatternTable& table, const std::vector<Sample>& held) {
    const int bands[][2] = {{50, 59}, {40, 49}, {30, 36}, {25, 29}, {20, 24}, {10, 19}};
    std::printf("held-out positions, error against the game's result (exact from the solver's reach on):\n");
    for (const auto& band : bands) {
        double learned = 0, hand = 0;
        int n = 0;
        for (const Sample& s : held) {
            const int empties = Board8::Empties(s.position);
            if (empties < band[0] || empties > band[1]) continue;
            learned += std::abs(LearnedStones(table, s.position) - s.label);
            hand += std::abs(HandStones(s.position) - s.label);
            ++n;
        }
        if (n > 0)
            std::printf("  %2d-%2d empties: %6d positions, learned %.2f, hand-weighted %.2f stones\n", band[0], band[1],
                        n, learned / n, hand / n);
    }
}

void CheckExact(const strong::PatternTable& table, const std::vector<Sample>& held, int count) {
    strong::Table solverTable(64);
    double learned = 0, hand = 0;
    int n = 0;
    const auto start = std::chrono::steady_clock::now();
    // Spread over the held-out games: every so many positions of the band.
    std::vector<const Sample*> band;
    for (const Sample& s : held)
        if (Board8::Empties(s.position) >= 20 && Board8::Empties(s.position) <= 24) band.push_back(&s);
    for (std::size_t i = 0; i < band.size() && n < count; i += std::max<std::size_t>(1, band.size() / count)) {
        const Position8& p = band[i]->position;
        const strong::Limit forever;
        solverTable.NextAge();
        const int exact = strong::RootSolve<Board8>(solverTable)
                              .Solve(p, forever, strong::RootSolve<Board8>::NoGuess, false)
                              .score.InStones()
                              .value;
        learned += std::abs(LearnedStones(table, p) - exact);
        hand += std::abs(HandStones(p) - exact);
        ++n;
    }
    if (n > 0)
        std::printf(
            "  20-24 empties against exact scores: %d positions, learned %.2f, hand-weighted %.2f stones "
            "(%.0f s solving)\n",
            n, learned / n, hand / n, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Read(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: train_patterns [--games G] [--depth D] [--exact-from E] [--threads T] [--seed S]\n"
                     "                      [--epochs N] [--check-exact C] --out FILE\n");
        return 2;
    }
    // From scratch: the games are played with the hand-weighted evaluation.
    strong::UsePatternTable(nullptr);
    const auto start = std::chrono::steady_clock::now();
    std::vector<Sample> fit, held;
    Generate(o, fit, held);
    const auto played = std::chrono::steady_clock::now();
    std::printf("%d games, %zu positions to fit, %zu held out, in %.0f s\n", o.games, fit.size(), held.size(),
                std::chrono::duration<double>(played - start).count());
    std::fflush(stdout);

    strong::PatternTable table;
    Fit(fit, o.fit, table);
    std::printf("fitted in %.0f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - played).count());
    Check(table, held);
    if (o.checkExact > 0) CheckExact(table, held, o.checkExact);

    const std::string bytes = strong::PatternFile(table);
    std::ofstream out(o.out, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "train_patterns: cannot write %s\n", o.out.c_str());
        return 1;
    }
    std::printf("wrote %s: %zu bytes, checksum %016llx\n", o.out.c_str(), bytes.size(),
                static_cast<unsigned long long>(strong::PatternHash(bytes.substr(0, bytes.size() - 8))));
}
