// The patterns of the learned evaluation, for a board of side N: the
// squares of each, as its first copy has them near the corner at (0, 0),
// and the images of the board (pattern_views.h) that carry each of its
// other copies onto those squares.
//
// A pattern is a shape near a corner, so that it scales to every board:
// the edge from the corner with the X square (the whole edge and both X
// squares up to 8 by 8), the 2 by 5 and the 3 by 3 corner blocks, the
// second, third and fourth rows from the corner (whole up to 8 by 8), the
// diagonal from the corner, and the short diagonals that cut the corner
// off.  Lines longer than 8 squares are cut at 8, so that no pattern has
// more than 10 squares (3^10 configurations).  On 8 by 8 these are the
// patterns the evaluation has always read there, in the same order.
//
// Every pattern lies within the 8 by 8 squares at a corner, so each image
// of the board is read there only: a word of bits, square (x, y) at bit
// x * 8 + y.  A copy's configuration is its squares read in the order of
// those bits, each a digit in base 3 (0 empty, 1 the side to move's, 2 the
// other's), so that two bit gathers and two small tables give it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "bitboard.h"
#include "symmetry.h"

#if defined(REVERSI_STRONG_BMI2)
#include <immintrin.h>
#endif

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

constexpr int PowerOf3(int n) { return n == 0 ? 1 : 3 * PowerOf3(n - 1); }

// The most patterns a board has, and the most squares of one.
inline constexpr int MostPatterns = 16;
inline constexpr int MostPatternSquares = 10;

struct PatternShape {
    Word squares;               // of the first copy, in the corner's 8 by 8 squares
    std::array<int, 8> images;  // the board's images that hold the copies
    int copies;
};

namespace pattern_detail {

constexpr Word At(int x, int y) { return Word{1} << (x * 8 + y); }

// The first copy of each pattern of side N, and how many there are.
template <int N>
constexpr std::pair<std::array<Word, MostPatterns>, int> FirstCopies() {
    std::array<Word, MostPatterns> p{};
    int k = 0;
    constexpr bool small = N <= 8;
    constexpr int line = std::min(N, 8);
    for (int x = 0; x < line; ++x) p[k] |= At(x, 0);
    p[k++] |= small ? At(1, 1) | At(N - 2, 1) : At(1, 1);
    for (int x = 0; x < std::min(N, 5); ++x) p[k] |= At(x, 0) | At(x, 1);
    ++k;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) p[k] |= At(x, y);
    ++k;
    // Rows up to the middle: on a small board a row and the one as far
    // from the other edge are copies of one pattern.
    for (int row = 1; row <= (small ? (N - 1) / 2 : 1); ++row, ++k)
        for (int x = 0; x < line; ++x) p[k] |= At(x, row);
    for (int i = 0; i < line; ++i) p[k] |= At(i, i);
    ++k;
    if constexpr (small) {
        // The diagonals beside the long one, of N - 1 down to 4 squares.
        for (int d = 1; d <= N - 4; ++d, ++k)
            for (int i = 0; i + d < N; ++i) p[k] |= At(i, i + d);
    } else {
        // The diagonals across the corner, of 8 down to 6 squares.
        for (int length = 8; length >= 6; --length, ++k)
            for (int i = 0; i < length; ++i) p[k] |= At(i, length - 1 - i);
    }
    return {p, k};
}

// The square of the board that image `t` brings onto the corner's square
// `viewSquare`: the mirrors and the swap of Symmetry<N>::Image undone.
template <int N>
constexpr int Preimage(int viewSquare, int t) {
    int x = viewSquare / 8, y = viewSquare % 8;
    if (t & 4) std::swap(x, y);
    if (t & 2) y = N - 1 - y;
    if (t & 1) x = N - 1 - x;
    return x * N + y;
}

// The squares of the board, as bits of an array of words, that image `t`
// brings onto the corner's squares `squares`: the copy image t reads.
template <int N>
constexpr std::array<Word, (N * N + 63) / 64> Preimage(Word squares, int t) {
    std::array<Word, (N * N + 63) / 64> found{};
    for (Word rest = squares; rest != 0; rest &= rest - 1) {
        const int s = Preimage<N>(__builtin_ctzll(rest), t);
        found[s / 64] |= Word{1} << (s % 64);
    }
    return found;
}

}  // namespace pattern_detail

// The patterns of a board of side N and where each one's weights start.
template <int N>
struct PatternLayout {
    static constexpr int Count = pattern_detail::FirstCopies<N>().second;

    // Each pattern with one image for each distinct copy.
    static constexpr std::array<PatternShape, Count> Shapes = [] {
        std::array<PatternShape, Count> all{};
        for (int k = 0; k < Count; ++k) {
            PatternShape& p = all[k];
            p.squares = pattern_detail::FirstCopies<N>().first[k];
            std::array<std::array<Word, (N * N + 63) / 64>, 8> seen{};
            for (int t = 0; t < 8; ++t) {
                const auto copy = pattern_detail::Preimage<N>(p.squares, t);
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

    static constexpr int Copies = [] {
        int n = 0;
        for (const auto& p : Shapes) n += p.copies;
        return n;
    }();

    static constexpr int SquaresOf(int k) { return __builtin_popcountll(Shapes[k].squares); }

    // Where each pattern's weights start within a stage.
    static constexpr std::array<int, Count + 1> Offset = [] {
        std::array<int, Count + 1> offset{};
        for (int k = 0; k < Count; ++k) offset[k + 1] = offset[k] + PowerOf3(SquaresOf(k));
        return offset;
    }();
    static constexpr int Entries = Offset[Count];

    // For each pattern and each image of the board that maps its first
    // copy onto itself, which digit of a configuration becomes digit j of
    // the image's: the square the image brings onto square j.  -1 for the
    // images that move the copy elsewhere.
    static constexpr auto Turns = [] {
        std::array<std::array<std::array<int, MostPatternSquares>, 8>, Count> turns{};
        for (int k = 0; k < Count; ++k) {
            std::array<int, MostPatternSquares> square{};
            int n = 0;
            for (Word rest = Shapes[k].squares; rest != 0; rest &= rest - 1)
                square[n++] = pattern_detail::Preimage<N>(__builtin_ctzll(rest), 0);
            for (int t = 0; t < 8; ++t) {
                turns[k][t].fill(-1);
                if (pattern_detail::Preimage<N>(Shapes[k].squares, t) !=
                    pattern_detail::Preimage<N>(Shapes[k].squares, 0))
                    continue;
                for (int j = 0; j < n; ++j)
                    for (int from = 0; from < n; ++from)
                        if (Symmetry<N>::Image[t][square[from]] == square[j]) turns[k][t][j] = from;
            }
        }
        return turns;
    }();

    // A configuration of pattern `k` and the ones it turns into when an
    // image of the board maps the first copy onto itself (an edge read
    // from its other end, a corner block across its diagonal): one
    // position and its mirror image, so one weight.  The smallest of them
    // stands for all.
    static int CanonicalConfiguration(int k, int index) {
        const int n = SquaresOf(k);
        std::array<int, MostPatternSquares> digit{};
        for (int j = 0, rest = index; j < n; ++j, rest /= 3) digit[j] = rest % 3;
        int smallest = index;
        for (int t = 1; t < 8; ++t) {
            if (Turns[k][t][0] < 0) continue;
            int image = 0;
            for (int j = n - 1; j >= 0; --j) image = 3 * image + digit[Turns[k][t][j]];
            smallest = std::min(smallest, image);
        }
        return smallest;
    }
};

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
inline constexpr std::array<std::uint16_t, 1 << MostPatternSquares> Ternary = [] {
    std::array<std::uint16_t, 1 << MostPatternSquares> t{};
    for (int bits = 0; bits < 1 << MostPatternSquares; ++bits) {
        int value = 0;
        for (int i = MostPatternSquares - 1; i >= 0; --i) value = 3 * value + ((bits >> i) & 1);
        t[bits] = static_cast<std::uint16_t>(value);
    }
    return t;
}();

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
