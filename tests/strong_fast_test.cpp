// The strong player's fast build (for processors with AVX2 and the bit
// instructions) held against the game's own rules, as strong_test.cpp holds
// the portable one.  The check itself is compiled with those instructions
// (strong_fast_rules.cpp); this file is not, so that a processor without
// them skips rather than stops.
#include <gtest/gtest.h>

namespace reversi {
void ExpectFastBuildFollowsTheRules();

namespace {

TEST(StrongFastBoard, MovesAndCapturesAreTheRules) {
    if (!__builtin_cpu_supports("x86-64-v3")) GTEST_SKIP() << "this processor cannot run the fast build";
    ExpectFastBuildFollowsTheRules();
}

}  // namespace
}  // namespace reversi
