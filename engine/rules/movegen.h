// Move generation on the line representation of lines.h, internal to
// engine/: every legal square of the side to move at once, with what each
// captures, without walking from square to square.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "lines.h"

namespace reversi::detail {

// Captures per square, filled in by Moves for the moves it finds.  Not
// bytes: a store through a byte may alias anything, which keeps the compiler
// from holding counters in registers across it.
template <int N>
using FlipCounts = std::array<std::uint16_t, Lines<N>::Cells>;

// Lines with own stones o, opponent's p and empty squares e, bit by bit.
// Adding to p the starts of its runs that sit just above a stone of o
// carries each such run onto the bit above its end: where that is empty, it
// is a move capturing the run downwards.
inline Word Down(Word o, Word p, Word e) { return (((o << 1) & p) + p) & e; }
// Adding the starts of the runs just above an empty square carries them onto
// the bit above their end: where that is a stone of o, the empty square
// below the run is a move capturing it upwards.
inline Word Up(Word o, Word p, Word e) { return (((e << 1) & p) + p) & o; }

// Calls found(square, run) for every way the mover may capture: a legal
// square comes once for each direction in which it captures, with the length
// of the run it takes there.
template <Mover M, int N, class Found>
void ForEachCapture(const Position<N>& position, Found&& found) {
    using L = Lines<N>;
    std::array<Word, L::Words> down, up;
    for (int w = 0; w < L::Words; ++w) {
        const auto [o, p] = OwnAndOpp<M>(position, w);
        const Word e = L::Full[w] & ~position.occupied[w];
        down[w] = Down(o, p, e);
        up[w] = Up(o, p, e);
    }
    // Many words hold no move; listing the others first, without a branch
    // per word, saves mispredicted jumps.
    std::array<std::uint16_t, L::Words> busy;
    int busyCount = 0;
    for (int w = 0; w < L::Words; ++w) {
        busy[busyCount] = static_cast<std::uint16_t>(w);
        busyCount += (down[w] | up[w]) != 0;
    }
    for (int i = 0; i < busyCount; ++i) {
        const int w = busy[i];
        const Word p = OwnAndOpp<M>(position, w).second;
        // A move found downwards sits on its bit; one found upwards, on the
        // square below the run that ends under its bit.  The two kinds never
        // share a bit (an empty square, an own stone), so one pass takes both.
        const Word ups = up[w];
        for (Word bits = down[w] | ups; bits != 0; bits &= bits - 1) {
            const int b = std::countr_zero(bits);
            const int run = RunBelow(p, b);
            found(L::SquareAt[w][b - ((run + 1) & -static_cast<int>((ups >> b) & 1))], run);
        }
    }
}

// Every square where the mover may play.  With `flips` (all zero on entry),
// what each of them captures.
template <Mover M, int N>
typename Lines<N>::Set Moves(const Position<N>& position, FlipCounts<N>* flips = nullptr) {
    typename Lines<N>::Set moves;
    ForEachCapture<M>(position, [&](int square, int run) {
        moves.Add(square);
        if (flips != nullptr) (*flips)[square] += static_cast<std::uint16_t>(run);
    });
    return moves;
}

// Whether the mover has any move, without listing them.
template <Mover M, int N>
bool HasMove(const Position<N>& position) {
    using L = Lines<N>;
    Word any = 0;
    for (int w = 0; w < L::Words; ++w) {
        const auto [o, p] = OwnAndOpp<M>(position, w);
        const Word e = L::Full[w] & ~position.occupied[w];
        any |= Down(o, p, e) | Up(o, p, e);
    }
    return any != 0;
}

}  // namespace reversi::detail
