// The strong player's fast build (for processors with AVX2 and the bit
// instructions) held against the game's own rules, as strong_test.cpp holds
// the portable one, and the check of which processors may run it.  The
// rules are checked by code compiled with those instructions
// (strong_fast_rules.cpp); this file is not, so that a processor without
// them skips rather than stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/strong/cpu.h"

namespace reversi {
void ExpectFastBuildFollowsTheRules();
void ExpectFastGatherPacksThePatternsSquares();
void ExpectFastPatternEntriesAreTheSquares();
std::vector<std::string_view> FeaturesTheFastBuildIsCompiledFor();

namespace {

TEST(StrongFastBoard, MovesAndCapturesAreTheRules) {
    if (!strong::FastBuildRuns()) GTEST_SKIP() << "this processor cannot run the fast build";
    ExpectFastBuildFollowsTheRules();
}

TEST(StrongFastBoard, PatternGatherPacksTheSquaresInOrder) {
    if (!strong::FastBuildRuns()) GTEST_SKIP() << "this processor cannot run the fast build";
    ExpectFastGatherPacksThePatternsSquares();
}

TEST(StrongFastBoard, PatternEntriesAreReadAsSquareBySquare) {
    if (!strong::FastBuildRuns()) GTEST_SKIP() << "this processor cannot run the fast build";
    ExpectFastPatternEntriesAreTheSquares();
}

// The compiler may use any instruction the build is compiled for, so the
// check that lets a processor run it must ask for each of them.
TEST(StrongFastBoard, ItsProcessorCheckAsksForEveryFeatureItIsCompiledFor) {
    std::vector<std::string_view> checked;
    for (const auto& feature : strong::FastBuildFeatures()) checked.push_back(feature.name);
    const auto used = FeaturesTheFastBuildIsCompiledFor();
    ASSERT_FALSE(used.empty());
    for (const std::string_view feature : used)
        EXPECT_NE(std::find(checked.begin(), checked.end(), feature), checked.end()) << feature << " is not checked";
    // And nothing more, which would turn away processors that can run it.
    for (const std::string_view feature : checked)
        EXPECT_NE(std::find(used.begin(), used.end(), feature), used.end()) << feature << " is not used";
}

}  // namespace
}  // namespace reversi
