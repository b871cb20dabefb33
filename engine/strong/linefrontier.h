// The frontier on the engine's lines (lineboard.h): the empty squares next
// to a side's stones, each counted once for every line along which it
// touches one.  That is the sum of one count per word, where finding the
// squares themselves would cost a look-up per bit.  A square touches along
// two lines on average, so the sum is halved to stay on the scale of
// WordBoard's count.
#pragma once

#include <array>

#include "../rules/lines.h"
#include "bitboard.h"
#include "wordblocks.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

template <int N>
struct LineFrontier {
    using L = detail::Lines<N>;
    using Position = detail::Position<N>;

    // The side to move's frontier: the empty squares next to the other
    // side's stones, where it may move later.
    static int Frontier(const Position& p) { return Frontiers(p)[0]; }
    // The frontier of each side: the side to move's (Frontier) and the
    // other's (the Frontier of Pass), in one pass over the words.
    static std::array<int, 2> Frontiers(const Position& p) {
        Block touchingTheirs{}, touchingMine{};
        for (int w = 0; w < L::StoredWords; w += BlockWords) {
            const Block occupied = Load(p.occupied, w), mine = Load(p.mine, w);
            touchingTheirs += Touching(occupied ^ mine, occupied, w);
            touchingMine += Touching(mine, occupied, w);
        }
        return {Sum8(touchingTheirs) / 2, Sum8(touchingMine) / 2};
    }

    // The count, not halved, of the empty squares next to the side to
    // move's stones: the Frontier after each of its moves starts from it
    // (After).
    static int FrontierBase(const Position& p) {
        Block touching{};
        for (int w = 0; w < L::StoredWords; w += BlockWords)
            touching += Touching(Load(p.mine, w), Load(p.occupied, w), w);
        return Sum8(touching);
    }
    // The Frontier of `next`, the position after a move from p that
    // changed only the words in `changed` (one bit each, besides the sides'
    // swap), from FrontierBase(p): those words counted again, a word at a
    // time, where counting every word would read back the whole position
    // just written.
    static int After(const Position& p, const Position& next, Word changed, int base) {
        int touching = base;
        for (; changed != 0; changed &= changed - 1) {
            const int w = __builtin_ctzll(changed);
            touching += TouchingIn(next.occupied[w] ^ next.mine[w], next.occupied[w], w) -
                        TouchingIn(p.mine[w], p.occupied[w], w);
        }
        return touching / 2;
    }

    // The empty squares next to `square`: its neighbours on its four lines.
    static int EmptyAround(const Position& p, int square) {
        int empty = 0;
        for (const auto spot : L::Where[square])
            empty += strong::Count(((L::Full[spot.word] & ~p.occupied[spot.word]) << 1 >> spot.bit) & 5);
        return empty;
    }

private:
    // The empty squares of word w next to `stones` along their lines.  A
    // guard bit is never empty, so nothing crosses from one line to the
    // next.
    static int TouchingIn(Word stones, Word occupied, int w) {
        return Count(((stones << 1) | (stones >> 1)) & L::Full[w] & ~occupied);
    }
    // The same for the block of words from w, as Counts8 has them.
    static Block Touching(Block stones, Block occupied, int w) {
        static_assert(L::StoredWords / BlockWords <= MostCounted && L::StoredWords % BlockWords == 0);
        return Counts8(((stones << 1) | (stones >> 1)) & Load(L::Full, w) & ~occupied);
    }
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
