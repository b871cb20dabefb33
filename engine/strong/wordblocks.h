// Arrays of words taken a block at a time, in one vector register: the
// lines of a large board (lineboard.h) are tens of words, each treated
// alike, and a block costs what one word costs.  A block is two words with
// SSE2, which every x86-64 has, and four in the fast build (AVX2, isa.h).
#pragma once

#include <array>
#include <cstddef>

#include "../geometry.h"
#include "isa.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

#ifdef REVERSI_STRONG_AVX2
using Block = Word __attribute__((vector_size(32)));
#else
using Block = Word __attribute__((vector_size(16)));
#endif
inline constexpr int BlockWords = sizeof(Block) / sizeof(Word);

template <std::size_t W>
[[gnu::always_inline]] inline Block Load(const std::array<Word, W>& words, int w) {
    Block v;
    __builtin_memcpy(&v, &words[w], sizeof v);
    return v;
}
template <std::size_t W>
[[gnu::always_inline]] inline void Store(std::array<Word, W>& words, int w, Block v) {
    __builtin_memcpy(&words[w], &v, sizeof v);
}

// The bits of each byte of the block's words: without a population count for
// vectors, the first halving sums of a count in the register.  The bytes,
// at most 8 each, are added up over many words before the last steps.
[[gnu::always_inline]] inline Block Counts8(Block a) {
    a -= (a >> 1) & 0x5555555555555555ull;
    a = (a & 0x3333333333333333ull) + ((a >> 2) & 0x3333333333333333ull);
    return (a + (a >> 4)) & 0x0F0F0F0F0F0F0F0Full;
}
// The most blocks whose Counts8 add up without a byte overflowing.
inline constexpr int MostCounted = 255 / 8;
// The sum of all bytes of a sum of Counts8.
[[gnu::always_inline]] inline int Sum8(Block a) {
    a = (a & 0x00FF00FF00FF00FFull) + ((a >> 8) & 0x00FF00FF00FF00FFull);
    Word sum = 0;
    for (int i = 0; i < BlockWords; ++i) sum += a[i];
    return static_cast<int>((sum * 0x0001000100010001ull) >> 48);
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
