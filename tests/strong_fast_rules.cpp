// Compiled the way the search's build for newer x86-64 processors is
// (engine/CMakeLists.txt): AVX2 and the bit instructions, whose captures
// take a path of their own.  Only called where the processor has them.
#include "strong_rules.h"

namespace reversi {

void ExpectFastBuildFollowsTheRules() {
    std::mt19937_64 dice(17);
    ExpectSameMovesAsTheRulesOn<4, 5, 6, 7, 8>(dice);
}

}  // namespace reversi
