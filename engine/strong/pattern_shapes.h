// The patterns of the 8 by 8 evaluation: the squares of each, on the board
// as its first copy has it, and the images of the board (board_images.h)
// that carry each of its other copies onto those squares.
//
// The edge with both X squares, the 2 by 5 and the 3 by 3 corner blocks,
// the second, third and fourth rows, and the diagonals of 8 down to 4
// squares: 46 copies in all, every square in several.  A copy's
// configuration is its squares read in the order of their numbers, each a
// digit in base 3 (0 empty, 1 the side to move's, 2 the other's), so that
// two bit gathers and two small tables give it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "bitboard.h"
#include "board_images.h"
#include "pattern_table.h"
#include "symmetry.h"

#if defined(REVERSI_STRONG_BMI2)
#include <immintrin.h>
#endif

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

struct PatternShape {
    Word squares;               // of the first copy
    std::array<int, 8> images;  // the board's images that hold the copies
    int copies;
};

namespace pattern_detail {

constexpr Word At(int x, int y) { return Word{1} << (x * 8 + y); }

constexpr std::array<Word, PatternCount> FirstCopies = [] {
    std::array<Word, PatternCount> p{};
    for (int x = 0; x < 8; ++x) p[0] |= At(x, 0);
    p[0] |= At(1, 1) | At(6, 1);
    for (int x = 0; x < 5; ++x) p[1] |= At(x, 0) | At(x, 1);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) p[2] |= At(x, y);
    for (int row = 1; row <= 3; ++row)
        for (int x = 0; x < 8; ++x) p[2 + row] |= At(x, row);
    for (int d = 0; d <= 4; ++d)
        for (int i = 0; i + d < 8; ++i) p[6 + d] |= At(i, i + d);
    return p;
}();

// The squares that image `t` of the board brings onto `squares`.
constexpr Word Preimage(Word squares, int t) {
    Word found = 0;
    for (int s = 0; s < 64; ++s)
        if ((squares >> Symmetry<8>::Image[t][s]) & 1) found |= Word{1} << s;
    return found;
}

}  // namespace pattern_detail

// Each pattern with one image for each distinct copy.
inline constexpr std::array<PatternShape, PatternCount> Patterns = [] {
    std::array<PatternShape, PatternCount> all{};
    for (int k = 0; k < PatternCount; ++k) {
        PatternShape& p = all[k];
        p.squares = pattern_detail::FirstCopies[k];
        std::array<Word, 8> seen{};
        for (int t = 0; t < 8; ++t) {
            const Word copy = pattern_detail::Preimage(p.squares, t);
            bool known = false;
            for (int c = 0; c < p.copies; ++c) known = known || seen[c] == copy;
            if (!known) {
                seen[p.copies] = copy;
                p.images[p.copies++] = t;
            }
        }
    }
    return all;
}();

inline constexpr int PatternCopies = [] {
    int n = 0;
    for (const auto& p : Patterns) n += p.copies;
    return n;
}();

// The bits of `w` on `mask`, packed toward bit 0 in the order of the squares.
inline Word Gather(Word w, Word mask) {
#if defined(REVERSI_STRONG_BMI2)
    return _pext_u64(w, mask);
#else
    Word out = 0;
    for (Word bit = 1; mask != 0; mask &= mask - 1, bit <<= 1)
        if (w & mask & (0 - mask)) out |= bit;
    return out;
#endif
}

// Bits read as base-3 digits of one: the digits of the side to move; twice
// that, the other side's.
inline constexpr std::array<std::uint16_t, 1024> Ternary = [] {
    std::array<std::uint16_t, 1024> t{};
    for (int bits = 0; bits < 1024; ++bits) {
        int value = 0;
        for (int i = 9; i >= 0; --i) value = 3 * value + ((bits >> i) & 1);
        t[bits] = static_cast<std::uint16_t>(value);
    }
    return t;
}();

// Calls f(entry) for every copy of every pattern: the weight's place within
// a stage (PatternOffset + configuration).
template <class F>
[[gnu::always_inline]] inline void ForEachPatternEntry(Word mine, Word theirs, F&& f) {
    Word m[8], o[8];
    for (int t = 0; t < 8; ++t) {
        m[t] = BoardImage(mine, t);
        o[t] = BoardImage(theirs, t);
    }
    for (int k = 0; k < PatternCount; ++k) {
        const PatternShape& p = Patterns[k];
        for (int c = 0; c < p.copies; ++c) {
            const int t = p.images[c];
            f(PatternOffset[k] + Ternary[Gather(m[t], p.squares)] + 2 * Ternary[Gather(o[t], p.squares)]);
        }
    }
}

// A configuration of pattern `k` and the ones it turns into when an image
// of the board maps the first copy onto itself (an edge read from its
// other end, a corner block across its diagonal): one position and its
// mirror image, so one weight.  The smallest of them stands for all.
inline int CanonicalConfiguration(int k, int index) {
    const Word squares = Patterns[k].squares;
    std::array<int, 10> digit{}, square{};
    int n = 0;
    for (Word rest = squares; rest != 0; rest &= rest - 1) square[n++] = __builtin_ctzll(rest);
    for (int j = 0, rest = index; j < n; ++j, rest /= 3) digit[j] = rest % 3;
    int smallest = index;
    for (int t = 1; t < 8; ++t) {
        if (pattern_detail::Preimage(squares, t) != squares) continue;
        int image = 0;
        for (int j = n - 1; j >= 0; --j) {
            // Digit j of the image is the square that image t brings onto square j.
            int from = 0;
            while (Symmetry<8>::Image[t][square[from]] != square[j]) ++from;
            image = 3 * image + digit[from];
        }
        smallest = std::min(smallest, image);
    }
    return smallest;
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
