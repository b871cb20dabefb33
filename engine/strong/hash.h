// The strong player's hash of a position: the key of the transposition
// table (table.h), from the side to move's stones and the other side's,
// whatever words hold them.
#pragma once

#include "bitboard.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

constexpr Word Mix(Word h) {
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    return h ^ (h >> 32);
}
constexpr Word Hash(Word mine, Word theirs) {
    return Mix(mine * 0x9E3779B97F4A7C15ull ^ (theirs << 23 | theirs >> 41) * 0xC2B2AE3D27D4EB4Full ^ theirs);
}
template <int W>
constexpr Word Hash(const Wide<W>& mine, const Wide<W>& theirs) {
    Word h = 0x632BE59BD9B4E019ull;
    for (int i = 0; i < W; ++i) h = Mix(h ^ Hash(mine.w[i], theirs.w[i]) ^ static_cast<Word>(i));
    return h;
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
