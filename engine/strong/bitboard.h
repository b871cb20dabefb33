// The strong player's board: one bit a square, numbered as geometry.h has
// it (square (x, y) is bit x * N + y), so that a whole direction of the
// board is one shift: y changes with a shift by one square, x with a shift
// by N.
//
// Boards up to 8 by 8 fit one 64-bit word and use it directly; larger ones
// use an array of words (Wide) with the same operations.  Everything is a
// template on the board's side N, so masks and shift amounts are constants.
//
// A shift along y or a diagonal carries the squares of the last row (y =
// N - 1) onto the first row of the next column (or the other way).  The
// stones that can be captured along such a line are never on its first or
// last row, so the opponent's stones are masked to the inner rows before a
// run is followed: a carried bit then meets nothing to follow.  The masks
// below name the two coordinates of the words as they change with a shift:
// `along` (y) by one square, `across` (x) by N.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>

#include "../geometry.h"
#include "isa.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

// A set of squares of a board larger than 8 by 8: W words, bit i of word k
// being square 64 k + i.  Its operations are always inlined: called from
// everywhere, the compiler otherwise keeps them as calls, which cost more
// than the few instructions they are.
template <int W>
struct Wide {
    std::array<Word, W> w{};

    [[gnu::always_inline]] friend constexpr Wide operator&(Wide a, const Wide& b) {
        for (int i = 0; i < W; ++i) a.w[i] &= b.w[i];
        return a;
    }
    [[gnu::always_inline]] friend constexpr Wide operator|(Wide a, const Wide& b) {
        for (int i = 0; i < W; ++i) a.w[i] |= b.w[i];
        return a;
    }
    [[gnu::always_inline]] friend constexpr Wide operator^(Wide a, const Wide& b) {
        for (int i = 0; i < W; ++i) a.w[i] ^= b.w[i];
        return a;
    }
    [[gnu::always_inline]] friend constexpr Wide operator~(Wide a) {
        for (int i = 0; i < W; ++i) a.w[i] = ~a.w[i];
        return a;
    }
    [[gnu::always_inline]] constexpr Wide& operator&=(const Wide& b) { return *this = *this & b; }
    [[gnu::always_inline]] constexpr Wide& operator|=(const Wide& b) { return *this = *this | b; }
    [[gnu::always_inline]] constexpr Wide& operator^=(const Wide& b) { return *this = *this ^ b; }
    friend constexpr bool operator==(const Wide&, const Wide&) = default;
};

// Toward higher squares by K bits; what passes the last word is lost.
template <int K, int W>
[[gnu::always_inline]] constexpr Wide<W> ShiftUp(const Wide<W>& a) {
    constexpr int q = K / 64, r = K % 64;
    Wide<W> out;
    for (int i = W - 1; i >= q; --i) {
        Word v = a.w[i - q] << r;
        if constexpr (r != 0)
            if (i - q - 1 >= 0) v |= a.w[i - q - 1] >> (64 - r);
        out.w[i] = v;
    }
    return out;
}
// Toward lower squares by K bits.
template <int K, int W>
[[gnu::always_inline]] constexpr Wide<W> ShiftDown(const Wide<W>& a) {
    constexpr int q = K / 64, r = K % 64;
    Wide<W> out;
    for (int i = 0; i + q < W; ++i) {
        Word v = a.w[i + q] >> r;
        if constexpr (r != 0)
            if (i + q + 1 < W) v |= a.w[i + q + 1] << (64 - r);
        out.w[i] = v;
    }
    return out;
}
template <int K>
constexpr Word ShiftUp(Word a) {
    return a << K;
}
template <int K>
constexpr Word ShiftDown(Word a) {
    return a >> K;
}
// A signed shift: toward higher squares for D > 0.
template <int D, class B>
constexpr B Shift(const B& a) {
    if constexpr (D > 0)
        return ShiftUp<D>(a);
    else
        return ShiftDown<-D>(a);
}

constexpr bool Any(Word a) { return a != 0; }
// Without the popcnt instruction the compiler's builtin is a call into its
// support library; counting in the register, eight bits at a time, is
// quicker than the call.
constexpr int Count(Word a) {
#if defined(REVERSI_STRONG_POPCNT) || !defined(__x86_64__)
    return __builtin_popcountll(a);
#else
    a -= (a >> 1) & 0x5555555555555555ull;
    a = (a & 0x3333333333333333ull) + ((a >> 2) & 0x3333333333333333ull);
    a = (a + (a >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((a * 0x0101010101010101ull) >> 56);
#endif
}
constexpr bool Has(Word a, int square) { return (a >> square) & 1; }
constexpr Word Single(int square, std::type_identity<Word>) { return Word{1} << square; }

template <int W>
constexpr bool Any(const Wide<W>& a) {
    Word any = 0;
    for (const Word v : a.w) any |= v;
    return any != 0;
}
template <int W>
constexpr int Count(const Wide<W>& a) {
    int n = 0;
    for (const Word v : a.w) n += Count(v);
    return n;
}
template <int W>
constexpr bool Has(const Wide<W>& a, int square) {
    return (a.w[square >> 6] >> (square & 63)) & 1;
}
template <int W>
constexpr Wide<W> Single(int square, std::type_identity<Wide<W>>) {
    Wide<W> a;
    a.w[square >> 6] = Word{1} << (square & 63);
    return a;
}

// Calls f(square) for every member, lowest first.
template <class F>
constexpr void ForEach(Word a, F&& f) {
    for (; a != 0; a &= a - 1) f(__builtin_ctzll(a));
}
template <int W, class F>
constexpr void ForEach(const Wide<W>& a, F&& f) {
    for (int k = 0; k < W; ++k)
        for (Word v = a.w[k]; v != 0; v &= v - 1) f(64 * k + __builtin_ctzll(v));
}

// The geometry of a board of side N: its set type and its masks.
template <int N>
struct Geometry : SquareNumbers<N> {
    using SquareNumbers<N>::Cells;
    static constexpr int Words = (Cells + 63) / 64;
    using Set = std::conditional_t<Words == 1, Word, Wide<Words>>;

    static constexpr Set One(int square) { return Single(square, std::type_identity<Set>{}); }

    // The squares for which keep(along, across) holds.
    template <class Keep>
    static constexpr Set Where(Keep keep) {
        Set s{};
        for (int square = 0; square < Cells; ++square)
            if (keep(square % N, square / N)) s |= One(square);
        return s;
    }
    static constexpr Set Full = Where([](int, int) { return true; });
    // Squares off the first and last rows, where a run along y or a
    // diagonal may lie.
    static constexpr Set Inner = Where([](int along, int) { return along > 0 && along < N - 1; });
    static constexpr Set Corners =
        Where([](int along, int across) { return (along == 0 || along == N - 1) && (across == 0 || across == N - 1); });
    static constexpr Set Edges =
        Where([](int along, int across) { return along == 0 || along == N - 1 || across == 0 || across == N - 1; });
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
