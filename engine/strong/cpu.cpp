#include "cpu.h"

#include <algorithm>
#include <array>

namespace reversi::strong {

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// The compiler's check takes a literal name, so each feature has its own.
constexpr std::array<CpuFeature, 16> Features{{
    {"sse3", [] { return __builtin_cpu_supports("sse3") != 0; }},
    {"ssse3", [] { return __builtin_cpu_supports("ssse3") != 0; }},
    {"sse4.1", [] { return __builtin_cpu_supports("sse4.1") != 0; }},
    {"sse4.2", [] { return __builtin_cpu_supports("sse4.2") != 0; }},
    {"popcnt", [] { return __builtin_cpu_supports("popcnt") != 0; }},
    {"cmpxchg16b", [] { return __builtin_cpu_supports("cmpxchg16b") != 0; }},
    {"lahf_lm", [] { return __builtin_cpu_supports("lahf_lm") != 0; }},
    // The vector features count only where the system saves the vector
    // registers (XSAVE, enabled), which the compiler's check includes.
    {"avx", [] { return __builtin_cpu_supports("avx") != 0; }},
    {"avx2", [] { return __builtin_cpu_supports("avx2") != 0; }},
    {"fma", [] { return __builtin_cpu_supports("fma") != 0; }},
    {"f16c", [] { return __builtin_cpu_supports("f16c") != 0; }},
    {"bmi", [] { return __builtin_cpu_supports("bmi") != 0; }},
    {"bmi2", [] { return __builtin_cpu_supports("bmi2") != 0; }},
    {"lzcnt", [] { return __builtin_cpu_supports("lzcnt") != 0; }},
    {"movbe", [] { return __builtin_cpu_supports("movbe") != 0; }},
    {"xsave", [] { return __builtin_cpu_supports("xsave") != 0; }},
}};
#else
constexpr std::array<CpuFeature, 0> Features{};
#endif

}  // namespace

std::span<const CpuFeature> FastBuildFeatures() { return Features; }

bool FastBuildRuns() {
#ifdef REVERSI_STRONG_FAST
    __builtin_cpu_init();
    return !Features.empty() &&
           std::all_of(Features.begin(), Features.end(), [](const CpuFeature& f) { return f.present(); });
#else
    return false;
#endif
}

}  // namespace reversi::strong
