// The strong player's hashes: of a position, the key of the transposition
// table (table.h), from the side to move's stones and the other side's,
// whatever words hold them; and of bytes (FNV-1a), for the weight file's
// checksum and the levels' picks.  One mixer serves all.
#pragma once

#include <string_view>
#include <utility>

#include "bitboard.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

// Every bit of the result depends on every bit of `h`.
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
// A position held in `count` pairs of words, words(i) the i-th pair (the
// side to move's word, the other side's): each pair hashed and mixed in
// with its place.
// Always inlined: on the large boards the table's key is asked at every
// node, and as a call it cost about 2% of the search's time.
template <class Words>
[[gnu::always_inline]] constexpr Word HashOfWords(int count, Words&& words) {
    Word h = 0x632BE59BD9B4E019ull;
    for (int i = 0; i < count; ++i) {
        const auto [mine, theirs] = words(i);
        h = Mix(h ^ Hash(mine, theirs) ^ static_cast<Word>(i));
    }
    return h;
}
template <int W>
constexpr Word Hash(const Wide<W>& mine, const Wide<W>& theirs) {
    return HashOfWords(W, [&](int i) { return std::pair{mine.w[i], theirs.w[i]}; });
}

// FNV-1a of `bytes`, going on from `h`, the hash of the bytes before them.
inline constexpr Word FnvStart = 0xcbf29ce484222325ull;
constexpr Word Fnv1a(std::string_view bytes, Word h = FnvStart) {
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return h;
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
