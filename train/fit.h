// The weights fitted to labelled positions by least squares, stage by
// stage: gradient descent over all the stage's positions at once, each
// weight's step divided by how often it occurs (plus a constant, which
// keeps the weights of configurations seen only a few times near zero).
// A stage is fitted to its own positions and to those two stones to either
// side, so that neighbouring stages do not jump.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/strong/pattern_evaluation.h"
#include "self_play.h"

namespace reversi::training {

struct FitSettings {
    int epochs = 300;
    double step = 0.02;
    double shrink = 8;  // added to each weight's count
    bool verbose = true;
};

// The configuration that stands for each entry of a stage: symmetric
// configurations share one weight (CanonicalConfiguration).
inline std::vector<std::int32_t> CanonicalEntries() {
    std::vector<std::int32_t> canonical(strong::PatternEntries);
    for (int k = 0; k < strong::PatternCount; ++k)
        for (int i = 0; i < strong::PowerOf3(strong::PatternSquares[k]); ++i)
            canonical[strong::PatternOffset[k] + i] = strong::PatternOffset[k] + strong::CanonicalConfiguration(k, i);
    return canonical;
}

struct Features {
    std::array<std::int32_t, strong::PatternCopies> entries;
    std::array<float, strong::GlobalCount> terms;
    float label;
};

inline Features FeaturesOf(const Sample& s, const std::vector<std::int32_t>& canonical) {
    Features f;
    int n = 0;
    strong::ForEachPatternEntry(s.position.mine, s.position.theirs,
                                [&](int entry) { f.entries[n++] = canonical[entry]; });
    const auto terms = strong::GlobalTerms<Board8>(s.position, Board8::Moves(s.position));
    for (int g = 0; g < strong::GlobalCount; ++g) f.terms[g] = static_cast<float>(terms[g]);
    f.label = static_cast<float>(s.label);
    return f;
}

inline int Stones(const Position8& p) { return Board8::Cells - Board8::Empties(p); }

// Fits every stage of `table` to `samples`.
inline void Fit(const std::vector<Sample>& samples, const FitSettings& settings, strong::PatternTable& table) {
    const std::vector<std::int32_t> canonical = CanonicalEntries();
    for (int stage = 0; stage < strong::PatternStages; ++stage) {
        std::vector<Features> data;
        for (const Sample& s : samples) {
            const int stones = Stones(s.position);
            if (strong::PatternStage(stones - 2) <= stage && stage <= strong::PatternStage(stones + 2))
                data.push_back(FeaturesOf(s, canonical));
        }
        std::vector<float> w(strong::PatternEntries), gradient(strong::PatternEntries), count(strong::PatternEntries);
        std::array<double, strong::GlobalCount> g{}, termSquares{};
        for (const Features& f : data) {
            for (const auto e : f.entries) count[e] += 1;
            for (int j = 0; j < strong::GlobalCount; ++j) termSquares[j] += f.terms[j] * f.terms[j];
        }
        double mse = 0;
        for (int epoch = 0; epoch < settings.epochs && !data.empty(); ++epoch) {
            std::fill(gradient.begin(), gradient.end(), 0.0f);
            std::array<double, strong::GlobalCount> termGradient{};
            mse = 0;
            for (const Features& f : data) {
                double value = 0;
                for (const auto e : f.entries) value += w[e];
                for (int j = 0; j < strong::GlobalCount; ++j) value += g[j] * f.terms[j];
                const double error = f.label - value;
                mse += error * error;
                for (const auto e : f.entries) gradient[e] += static_cast<float>(error);
                for (int j = 0; j < strong::GlobalCount; ++j) termGradient[j] += error * f.terms[j];
            }
            mse /= static_cast<double>(data.size());
            for (int e = 0; e < strong::PatternEntries; ++e)
                if (count[e] > 0)
                    w[e] += static_cast<float>(settings.step * gradient[e] / (count[e] + settings.shrink));
            for (int j = 0; j < strong::GlobalCount; ++j)
                g[j] += settings.step * termGradient[j] / (termSquares[j] + settings.shrink);
        }
        if (settings.verbose)
            std::printf("stage %2d: %zu positions, training error %.2f stones (root mean square)\n", stage, data.size(),
                        std::sqrt(mse));
        const auto quantized = [](double discs) {
            return static_cast<std::int16_t>(std::clamp(std::lround(discs * strong::WeightsPerDisc), -32000L, 32000L));
        };
        std::int16_t* weights = table.weights.data() + static_cast<std::ptrdiff_t>(stage) * strong::PatternEntries;
        for (int e = 0; e < strong::PatternEntries; ++e) weights[e] = quantized(w[canonical[e]]);
        for (int j = 0; j < strong::GlobalCount; ++j) table.globals[stage][j] = quantized(g[j]);
    }
}

}  // namespace reversi::training
