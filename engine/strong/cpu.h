// Whether this processor runs the strong player's fast build (isa.h).
//
// That build is compiled for x86-64-v3, and the compiler may use any
// instruction of that level anywhere in it, not only the few its code asks
// for by name: a processor that lacks one of them would stop on it.  So the
// check asks for every feature the level adds to plain x86-64.  The player
// and the tests ask this one check.
#pragma once

#include <span>
#include <string_view>

namespace reversi::strong {

// A processor feature, by the name the compiler's run-time check gives it.
struct CpuFeature {
    std::string_view name;
    bool (*present)();
};

// What x86-64-v3 adds to x86-64; empty where the fast build is not made.
std::span<const CpuFeature> FastBuildFeatures();

// Whether the fast build was made and this processor has all of them.
bool FastBuildRuns();

}  // namespace reversi::strong
