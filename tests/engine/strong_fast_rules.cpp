// Compiled the way the search's build for newer x86-64 processors is
// (engine/CMakeLists.txt): AVX2 and the bit instructions, whose captures
// take a path of their own.  Only called where the processor has them.
#include <string_view>
#include <vector>

#include "engine/strong/pattern_shapes.h"
#include "tests/engine/pattern_reading.h"
#include "tests/engine/strong_rules.h"

namespace reversi {

void ExpectFastBuildFollowsTheRules() {
    std::mt19937_64 dice(17);
    ExpectSameMovesAsTheRulesOn<4, 5, 6, 7, 8>(dice);
}

// The pattern evaluation's gather of a copy's squares, here by pext: bit j
// of the answer is the j-th lowest square of the mask.
void ExpectFastGatherPacksThePatternsSquares() {
    std::mt19937_64 dice(19);
    for (const auto& pattern : strong::PatternLayout<8>::Shapes)
        for (int i = 0; i < 100; ++i) {
            const Word w = dice();
            Word expected = 0;
            int j = 0;
            for (int square = 0; square < 64; ++square)
                if ((pattern.squares >> square) & 1) expected |= ((w >> square) & 1) << j++;
            EXPECT_EQ(strong::Gather(w, pattern.squares), expected);
        }
}

// The pattern evaluation's reading, with pext, pdep and the lanes of the
// large boards gathered by pext, against a reading square by square.
template <int... Sizes>
void ExpectFastPatternEntriesOn(std::mt19937_64& dice) {
    (
        [&] {
            using B = strong::BoardFor<Sizes>;
            for (const auto& p : pattern_reading::SomePositions<B>(20, dice))
                EXPECT_EQ(pattern_reading::EntriesRead<B>(p), pattern_reading::EntriesSquareBySquare<B>(p))
                    << Sizes << " by " << Sizes;
        }(),
        ...);
}
void ExpectFastPatternEntriesAreTheSquares() {
    std::mt19937_64 dice(23);
    ExpectFastPatternEntriesOn<4, 5, 6, 7, 8, 9, 12, 15, 16, 20>(dice);
}

// The features beyond plain x86-64 that the compiler may use here, as its
// own macros say, by the names of its run-time check.
std::vector<std::string_view> FeaturesTheFastBuildIsCompiledFor() {
    std::vector<std::string_view> used;
    const auto use = [&](std::string_view name) { used.push_back(name); };
#ifdef __SSE3__
    use("sse3");
#endif
#ifdef __SSSE3__
    use("ssse3");
#endif
#ifdef __SSE4_1__
    use("sse4.1");
#endif
#ifdef __SSE4_2__
    use("sse4.2");
#endif
#ifdef __POPCNT__
    use("popcnt");
#endif
#ifdef __GCC_HAVE_SYNC_COMPARE_AND_SWAP_16
    use("cmpxchg16b");
#endif
#ifdef __LAHF_SAHF__
    use("lahf_lm");
#endif
#ifdef __AVX__
    use("avx");
#endif
#ifdef __AVX2__
    use("avx2");
#endif
#ifdef __FMA__
    use("fma");
#endif
#ifdef __F16C__
    use("f16c");
#endif
#ifdef __BMI__
    use("bmi");
#endif
#ifdef __BMI2__
    use("bmi2");
#endif
#ifdef __LZCNT__
    use("lzcnt");
#endif
#ifdef __MOVBE__
    use("movbe");
#endif
#ifdef __XSAVE__
    use("xsave");
#endif
    // A level above x86-64-v3 brings features no check above names.
#if defined(__AVX512F__) || defined(__AVX512BW__) || defined(__AVX512VL__) || defined(__AVX512DQ__)
    use("avx512");
#endif
    return used;
}

}  // namespace reversi
