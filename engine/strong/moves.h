// Moves and captures on the strong player's board (bitboard.h): every legal
// square of the side to move at once, and the stones one move turns.
#pragma once

#include <array>

#include "isa.h"

#if defined(REVERSI_STRONG_AVX2)
#include <immintrin.h>
#endif

#include "bitboard.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

// The opponent's stones that may lie in a run along step D: any for a
// column, the inner columns for a row or a diagonal.
template <int N, int D, class Set>
constexpr Set Runnable(const Set& theirs) {
    if constexpr (D == N || D == -N)
        return theirs;
    else
        return theirs & Geometry<N>::Inner;
}

// Grows `from` along step D through the squares of `through`, doubling the
// distance each round (an occluded fill): afterwards it also holds every
// square of `through` that a run of them, at most `longest` long, joins to
// `from`.  A run of stones that can be captured is at most N - 2 long.
template <int N, int D, class Set, int longest = N - 2>
constexpr Set Fill(Set from, Set through) {
    from |= through & Shift<D>(from);
    if constexpr (longest > 1) {
        through &= Shift<D>(through);
        from |= through & Shift<2 * D>(from);
    }
    if constexpr (longest > 3) {
        through &= Shift<2 * D>(through);
        from |= through & Shift<4 * D>(from);
    }
    if constexpr (longest > 7) {
        through &= Shift<4 * D>(through);
        from |= through & Shift<8 * D>(from);
    }
    if constexpr (longest > 15) {
        through &= Shift<8 * D>(through);
        from |= through & Shift<16 * D>(from);
    }
    return from;
}

// The empty squares one step D past a run of `theirs` that starts next to a
// stone of `mine`: the moves that capture that run.
template <int N, int D, class Set>
constexpr Set MovesAlong(const Set& mine, const Set& theirs, const Set& empty) {
    const Set run = Runnable<N, D>(theirs);
    return Shift<D>(Fill<N, D>(mine, run) & run) & empty;
}

#if defined(REVERSI_STRONG_AVX2)
// Every square where the side with `mine` may play on one word of 8 by 8,
// the four steps to higher squares in the lanes of one vector and the four
// to lower ones in another: each run of the opponent's stones grows one
// step from ours, then two steps at a time over pairs of their stones, to
// the six a run may hold.  A quarter of the instructions of eight shifted
// fills, which the exact solver asks for at nearly every node.
inline Word MovesOnWord8(Word mine, Word theirs) {
    constexpr long long inner = 0x7E7E7E7E7E7E7E7Ell;  // off the first and last rows
    const __m256i step = _mm256_set_epi64x(7, 9, 8, 1);
    const __m256i twoSteps = _mm256_add_epi64(step, step);
    const __m256i ours = _mm256_set1_epi64x(static_cast<long long>(mine));
    // A run along a column may take any square, along the others the inner rows.
    const __m256i run = _mm256_and_si256(_mm256_set1_epi64x(static_cast<long long>(theirs)),
                                         _mm256_set_epi64x(inner, inner, -1, inner));
    const __m256i pairsUp = _mm256_and_si256(run, _mm256_sllv_epi64(run, step));
    const __m256i pairsDown = _mm256_and_si256(run, _mm256_srlv_epi64(run, step));
    __m256i up = _mm256_and_si256(run, _mm256_sllv_epi64(ours, step));
    __m256i down = _mm256_and_si256(run, _mm256_srlv_epi64(ours, step));
    up = _mm256_or_si256(up, _mm256_and_si256(run, _mm256_sllv_epi64(up, step)));
    down = _mm256_or_si256(down, _mm256_and_si256(run, _mm256_srlv_epi64(down, step)));
    for (int i = 0; i < 2; ++i) {
        up = _mm256_or_si256(up, _mm256_and_si256(pairsUp, _mm256_sllv_epi64(up, twoSteps)));
        down = _mm256_or_si256(down, _mm256_and_si256(pairsDown, _mm256_srlv_epi64(down, twoSteps)));
    }
    const __m256i both = _mm256_or_si256(_mm256_sllv_epi64(up, step), _mm256_srlv_epi64(down, step));
    const __m128i half = _mm_or_si128(_mm256_castsi256_si128(both), _mm256_extracti128_si256(both, 1));
    return static_cast<Word>(_mm_cvtsi128_si64(half) | _mm_extract_epi64(half, 1)) & ~(mine | theirs);
}
#endif

// Every square where the side with `mine` may play.  Not inlined: the
// search calls it from many places, on every board size, and inlining it
// everywhere makes the code far larger (and slower to compile) for no gain.
template <int N, class Set>
[[gnu::noinline]] Set LegalMoves(const Set& mine, const Set& theirs) {
#if defined(REVERSI_STRONG_AVX2)
    if constexpr (N == 8) return MovesOnWord8(mine, theirs);
#endif
    const Set empty = Geometry<N>::Full & ~(mine | theirs);
    return MovesAlong<N, 1>(mine, theirs, empty) | MovesAlong<N, -1>(mine, theirs, empty) |
           MovesAlong<N, N>(mine, theirs, empty) | MovesAlong<N, -N>(mine, theirs, empty) |
           MovesAlong<N, N + 1>(mine, theirs, empty) | MovesAlong<N, -(N + 1)>(mine, theirs, empty) |
           MovesAlong<N, N - 1>(mine, theirs, empty) | MovesAlong<N, -(N - 1)>(mine, theirs, empty);
}

// The stones a move on `square` turns along step D.
template <int N, int D, class Set>
constexpr Set FlipsAlong(const Set& mine, const Set& theirs, const Set& move) {
    const Set line = Fill<N, D>(move, Runnable<N, D>(theirs));
    return Any(Shift<D>(line) & mine) ? line & theirs : Set{};
}

// On one word, each direction from a square is a fixed mask (a ray), and
// the run it captures ends at the nearest square of the ray that is not the
// opponent's: the lowest such bit for a step up, the highest for a step
// down.  Finding it is one bit trick, with no loop.  The four rays that
// step up come first, then the four that step down, so that a vector of
// four words holds each half.
template <int N>
struct Rays {
    static_assert(N * N <= 64);
    alignas(32) static constexpr std::array<std::array<Word, 8>, N* N> Of = [] {
        std::array<std::array<Word, 8>, N * N> rays{};
        // In the words' own coordinates (bitboard.h), x along and y across:
        // the four steps to higher squares, then the four to lower ones.
        constexpr int dx[8] = {1, 0, 1, -1, -1, 0, -1, 1};
        constexpr int dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
        for (int s = 0; s < N * N; ++s)
            for (int d = 0; d < 8; ++d)
                for (int x = s % N + dx[d], y = s / N + dy[d]; x >= 0 && x < N && y >= 0 && y < N;
                     x += dx[d], y += dy[d])
                    rays[s][d] |= Word{1} << (y * N + x);
        return rays;
    }();
};

#if defined(REVERSI_STRONG_AVX2)
// The same, four rays at a time.  A step down has no vector instruction
// for the highest bit, so the stop is smeared down the word instead: what
// of the ray lies above the smear is the run.
template <int N>
inline Word FlipsOnWord(Word mine, Word theirs, int square) {
    const auto* ray = reinterpret_cast<const __m256i*>(Rays<N>::Of[square].data());
    const __m256i up = _mm256_load_si256(ray);
    const __m256i down = _mm256_load_si256(ray + 1);
    const __m256i ours = _mm256_set1_epi64x(static_cast<long long>(mine));
    const __m256i opponent = _mm256_set1_epi64x(static_cast<long long>(theirs));
    const __m256i zero = _mm256_setzero_si256();

    const __m256i stopUp = _mm256_andnot_si256(opponent, up);
    const __m256i nearestUp = _mm256_and_si256(stopUp, _mm256_sub_epi64(zero, stopUp));
    const __m256i missUp = _mm256_cmpeq_epi64(_mm256_and_si256(nearestUp, ours), zero);
    const __m256i runUp = _mm256_and_si256(_mm256_add_epi64(nearestUp, _mm256_set1_epi64x(-1)), up);
    const __m256i flipsUp = _mm256_andnot_si256(missUp, runUp);

    __m256i below = _mm256_andnot_si256(opponent, down);
    below = _mm256_or_si256(below, _mm256_srli_epi64(below, 1));
    below = _mm256_or_si256(below, _mm256_srli_epi64(below, 2));
    below = _mm256_or_si256(below, _mm256_srli_epi64(below, 4));
    below = _mm256_or_si256(below, _mm256_srli_epi64(below, 8));
    below = _mm256_or_si256(below, _mm256_srli_epi64(below, 16));
    below = _mm256_or_si256(below, _mm256_srli_epi64(below, 32));
    const __m256i nearestDown = _mm256_andnot_si256(_mm256_srli_epi64(below, 1), below);
    const __m256i missDown = _mm256_cmpeq_epi64(_mm256_and_si256(nearestDown, ours), zero);
    const __m256i flipsDown = _mm256_andnot_si256(_mm256_or_si256(missDown, below), down);

    const __m256i both = _mm256_or_si256(flipsUp, flipsDown);
    const __m128i half = _mm_or_si128(_mm256_castsi256_si128(both), _mm256_extracti128_si256(both, 1));
    return static_cast<Word>(_mm_cvtsi128_si64(half) | _mm_extract_epi64(half, 1));
}
#else
template <int N>
inline Word FlipsOnWord(Word mine, Word theirs, int square) {
    const auto& ray = Rays<N>::Of[square];
    Word flips = 0;
    for (int d = 0; d < 4; ++d) {
        const Word stop = ray[d] & ~theirs;
        const Word nearest = stop & (0 - stop);
        flips |= (nearest & mine) != 0 ? (nearest - 1) & ray[d] : 0;
    }
    for (int d = 4; d < 8; ++d) {
        const Word stop = ray[d] & ~theirs;
        const Word nearest = (Word{1} << 63 >> __builtin_clzll(stop | 1)) & stop;
        flips |= (nearest & mine) != 0 ? ray[d] & ~((nearest << 1) - 1) : 0;
    }
    return flips;
}
#endif

template <int N, class Set>
[[gnu::noinline]] Set FlipsOnWords(const Set& mine, const Set& theirs, int square) {
    const Set move = Geometry<N>::One(square);
    return FlipsAlong<N, 1>(mine, theirs, move) | FlipsAlong<N, -1>(mine, theirs, move) |
           FlipsAlong<N, N>(mine, theirs, move) | FlipsAlong<N, -N>(mine, theirs, move) |
           FlipsAlong<N, N + 1>(mine, theirs, move) | FlipsAlong<N, -(N + 1)>(mine, theirs, move) |
           FlipsAlong<N, N - 1>(mine, theirs, move) | FlipsAlong<N, -(N - 1)>(mine, theirs, move);
}

// The opponent's stones that a move of `mine` on `square` turns; none when
// the move is not legal.  On one word this is the solver's innermost work,
// and inlined.
template <int N, class Set>
inline Set Flips(const Set& mine, const Set& theirs, int square) {
    if constexpr (std::is_same_v<Set, Word>)
        return FlipsOnWord<N>(mine, theirs, square);
    else
        return FlipsOnWords<N>(mine, theirs, square);
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
