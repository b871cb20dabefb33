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

// The bits of each byte of both words: without a population count for
// vectors, the first halving sums of a count in the register.  The bytes,
// at most 8 each, are added up over many words before the last steps.
[[gnu::always_inline]] inline Pair Counts8(Pair a) {
    a -= (a >> 1) & 0x5555555555555555ull;
    a = (a & 0x3333333333333333ull) + ((a >> 2) & 0x3333333333333333ull);
    return (a + (a >> 4)) & 0x0F0F0F0F0F0F0F0Full;
}
// The most pairs whose Counts8 add up without a byte overflowing.
inline constexpr int MostCounted = 255 / 8;
// The sum of all bytes of a sum of Counts8.
[[gnu::always_inline]] inline int Sum8(Pair a) {
    a = (a & 0x00FF00FF00FF00FFull) + ((a >> 8) & 0x00FF00FF00FF00FFull);
    return static_cast<int>(((a[0] + a[1]) * 0x0001000100010001ull) >> 48);
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
