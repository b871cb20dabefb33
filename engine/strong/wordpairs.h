// Arrays of words taken two at a time, in one vector register where the
// processor has them (SSE2 on every x86-64): the lines of a large board
// (lineboard.h) are tens of words, each treated alike, and a pair costs
// what one word costs.
#pragma once

#include <array>
#include <cstddef>

#include "../geometry.h"
#include "isa.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

using Pair = Word __attribute__((vector_size(16)));

template <std::size_t W>
[[gnu::always_inline]] inline Pair Load(const std::array<Word, W>& words, int w) {
    Pair v;
    __builtin_memcpy(&v, &words[w], sizeof v);
    return v;
}
template <std::size_t W>
[[gnu::always_inline]] inline void Store(std::array<Word, W>& words, int w, Pair v) {
    __builtin_memcpy(&words[w], &v, sizeof v);
}

// The bits of each 16-bit part of both words: without a population count
// for vectors, the halving sums of a count in the register, whose parts are
// then added up over many words before the last step.
[[gnu::always_inline]] inline Pair Counts16(Pair a) {
    a -= (a >> 1) & 0x5555555555555555ull;
    a = (a & 0x3333333333333333ull) + ((a >> 2) & 0x3333333333333333ull);
    a = (a + (a >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return (a + (a >> 8)) & 0x00FF00FF00FF00FFull;
}
// The sum of all parts: exact while it stays below 2^16, which a thousand
// words' bits do.
[[gnu::always_inline]] inline int Sum16(Pair a) {
    return static_cast<int>(((a[0] + a[1]) * 0x0001000100010001ull) >> 48);
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
