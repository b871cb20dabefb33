// The weights fitted to labelled positions by least squares, stage by
// stage: gradient descent over all the stage's positions at once, each
// weight's step divided by how often it occurs (plus a constant, which
// keeps the weights of configurations seen only a few times near zero).
// A stage is fitted to its own positions and to those two fifths of a
// stage to either side, so that neighbouring stages do not jump.  The
// stages are independent, and are fitted on several threads.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/strong/pattern_evaluation.h"
#include "self_play.h"

namespace reversi::training {

struct FitSettings {
    int epochs = 300;
    double step = 0.02;
    double shrink = 8;  // added to each weight's count
    bool verbose = true;
    int threads = 1;
    // The terms fitted alone first, by least squares, and held there while
    // the patterns learn what they leave: the patterns then add to the
    // moves and the frontier rather than taking their place.
    bool termsFirst = true;
    // Whether the stones and the stable stones are terms too; without them
    // their weights stay 0, the file keeps the four terms of before and the
    // evaluation never counts them.
    bool stoneTerms = false;
};

// The least-squares weights of the terms alone: the normal equations,
// solved by elimination.
template <class Data>
std::array<double, strong::GlobalCount> TermsAlone(const Data& data) {
    constexpr int G = strong::GlobalCount;
    std::array<std::array<double, G + 1>, G> m{};
    for (const auto& f : data)
        for (int i = 0; i < G; ++i) {
            for (int j = 0; j < G; ++j) m[i][j] += f.terms[i] * f.terms[j];
            m[i][G] += f.terms[i] * f.label;
        }
    for (int i = 0; i < G; ++i) m[i][i] += 1e-6 * (1 + m[i][i]);
    for (int i = 0; i < G; ++i) {
        for (int r = i + 1; r < G; ++r) {
            const double factor = m[r][i] / m[i][i];
            for (int c = i; c <= G; ++c) m[r][c] -= factor * m[i][c];
        }
    }
    std::array<double, G> g{};
    for (int i = G - 1; i >= 0; --i) {
        double rest = m[i][G];
        for (int j = i + 1; j < G; ++j) rest -= m[i][j] * g[j];
        g[i] = rest / m[i][i];
    }
    return g;
}

template <int N>
struct Features {
    std::array<std::int32_t, strong::PatternLayout<N>::Copies> entries;
    std::array<float, strong::GlobalCount> terms;
    float label;
};

template <int N>
Features<N> FeaturesOf(const Sample<N>& s, const std::vector<std::int32_t>& canonical, bool stoneTerms) {
    using B = BoardOf<N>;
    const auto p = Expand<N>(s);
    Features<N> f;
    int n = 0;
    strong::ForEachPatternEntry<B>(p, [&](int entry) { f.entries[n++] = canonical[entry]; });
    const auto terms = strong::GlobalTerms<B>(p, B::Moves(p), stoneTerms);
    for (int g = 0; g < strong::GlobalCount; ++g) f.terms[g] = static_cast<float>(terms[g]);
    f.label = static_cast<float>(s.label);
    return f;
}

template <int N>
int Stones(const Sample<N>& s) {
    return strong::Count(s.mine) + strong::Count(s.theirs);
}

// Fits stage `stage` of `table` to the samples near it.
template <int N>
void FitStage(const std::vector<Sample<N>>& samples, const FitSettings& settings, int stage,
              const std::vector<std::int32_t>& canonical, strong::PatternTable& table, std::mutex& print) {
    constexpr int Entries = strong::PatternLayout<N>::Entries, Cells = N * N;
    const int margin = 2 * strong::PatternStageStones(Cells) / 5;
    std::vector<Features<N>> data;
    for (const Sample<N>& s : samples) {
        const int stones = Stones(s);
        if (strong::PatternStage(Cells, stones - margin) <= stage &&
            stage <= strong::PatternStage(Cells, stones + margin))
            data.push_back(FeaturesOf<N>(s, canonical, settings.stoneTerms));
    }
    std::vector<float> w(Entries), gradient(Entries), count(Entries);
    std::array<double, strong::GlobalCount> g{}, termSquares{};
    for (const auto& f : data) {
        for (const auto e : f.entries) count[e] += 1;
        for (int j = 0; j < strong::GlobalCount; ++j) termSquares[j] += f.terms[j] * f.terms[j];
    }
    if (settings.termsFirst && !data.empty()) g = TermsAlone(data);
    double mse = 0;
    for (int epoch = 0; epoch < settings.epochs && !data.empty(); ++epoch) {
        std::fill(gradient.begin(), gradient.end(), 0.0f);
        std::array<double, strong::GlobalCount> termGradient{};
        mse = 0;
        for (const auto& f : data) {
            double value = 0;
            for (const auto e : f.entries) value += w[e];
            for (int j = 0; j < strong::GlobalCount; ++j) value += g[j] * f.terms[j];
            const double error = f.label - value;
            mse += error * error;
            for (const auto e : f.entries) gradient[e] += static_cast<float>(error);
            for (int j = 0; j < strong::GlobalCount; ++j) termGradient[j] += error * f.terms[j];
        }
        mse /= static_cast<double>(data.size());
        for (int e = 0; e < Entries; ++e)
            if (count[e] > 0) w[e] += static_cast<float>(settings.step * gradient[e] / (count[e] + settings.shrink));
        if (!settings.termsFirst)
            for (int j = 0; j < strong::GlobalCount; ++j)
                g[j] += settings.step * termGradient[j] / (termSquares[j] + settings.shrink);
    }
    if (settings.verbose) {
        std::lock_guard<std::mutex> hold(print);
        std::printf("stage %2d: %zu positions, training error %.2f stones (root mean square)\n", stage, data.size(),
                    std::sqrt(mse));
    }
    const auto quantized = [](double discs) {
        return static_cast<std::int16_t>(std::clamp(std::lround(discs * strong::WeightsPerDisc), -32000L, 32000L));
    };
    std::int16_t* weights = table.weights.data() + static_cast<std::ptrdiff_t>(stage) * Entries;
    for (int e = 0; e < Entries; ++e) weights[e] = quantized(w[canonical[e]]);
    for (int j = 0; j < strong::GlobalCount; ++j) table.globals[stage][j] = quantized(g[j]);
}

// Fits every stage of `table` to `samples`.
template <int N>
void Fit(const std::vector<Sample<N>>& samples, const FitSettings& settings, strong::PatternTable& table) {
    const std::vector<std::int32_t> canonical = strong::CanonicalEntries(N);
    std::mutex print;
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int stage; (stage = next++) < strong::PatternStages;)
            FitStage<N>(samples, settings, stage, canonical, table, print);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < settings.threads; ++t) helpers.emplace_back(work);
    work();
    for (auto& t : helpers) t.join();
}

}  // namespace reversi::training
