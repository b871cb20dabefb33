// The engine's working representation of a position, internal to engine/.
//
// The public state stays the 20 by 20 array of board.h.  The engine reads
// the squares in play into bit masks, two per line of the board: the N
// columns, the N rows and the 2N - 1 lines of each diagonal direction, bit
// k of a line being its square in column k (row k for a column).  A capture
// runs along one line, so a line's masks answer for all its squares at
// once: one addition carries a stone through a run of the opponent's
// stones, whatever its length, where walking square by square spends its
// time on large boards.  Stale cells of an earlier, larger game are never
// read, so they cannot show up in a line.
//
// Squares are numbered as geometry.h has it, x * N + y, so that going
// through a set of squares from the lowest number up visits them in the
// order in which the rules compare moves.
//
// Everything is a template on the board's side, so the tables are constants;
// WithSize (geometry.h) turns a run-time size into that constant.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "../board.h"
#include "../geometry.h"

namespace reversi::detail {

constexpr bool IsSide(Side side) { return side == Side::Black || side == Side::White; }

// A set of squares, one bit each.
template <int W>
struct SquareSet {
    std::array<Word, W> w{};

    constexpr void Add(int i) { w[i >> 6] |= Word{1} << (i & 63); }
    constexpr bool Any() const {
        Word any = 0;
        for (const Word word : w) any |= word;
        return any != 0;
    }
    constexpr int Count() const {
        int n = 0;
        for (const Word word : w) n += std::popcount(word);
        return n;
    }
    // Calls f(i) for every member, from the lowest up.
    template <class F>
    constexpr void ForEach(F&& f) const {
        for (int k = 0; k < W; ++k)
            for (Word bits = w[k]; bits != 0; bits &= bits - 1) f(k * 64 + std::countr_zero(bits));
    }
};

// The lines of a board of side N and where every square sits on them.
template <int N>
struct Lines : SquareNumbers<N> {
    using SquareNumbers<N>::Cells;
    using SquareNumbers<N>::Square;
    using SquareNumbers<N>::X;
    using SquareNumbers<N>::Y;
    using Set = SquareSet<(Cells + 63) / 64>;

    // Columns, rows, diagonals (x - y constant) and anti-diagonals (x + y
    // constant).  Each line takes N + 1 bits of a word, its last bit a guard
    // that is never set: an addition that carries through a run stops on it,
    // so as many lines as fit share a word and are treated together.
    static constexpr int Count = N + N + (2 * N - 1) + (2 * N - 1);
    static constexpr int LaneBits = N + 1;
    static constexpr int LanesPerWord = 64 / LaneBits;
    static constexpr int Words = (Count + LanesPerWord - 1) / LanesPerWord;
    // The words a position keeps: those, and empty ones up to a multiple of
    // four, so that the strong player can take them four at a time (two
    // where the processor has no wider vectors) with no leftover.
    static constexpr int StoredWords = (Words + 3) / 4 * 4;

    struct Spot {
        std::uint8_t word;
        std::uint8_t bit;
    };

    // Where each square sits in each of the four line families.
    static constexpr std::array<std::array<Spot, 4>, Cells> Where = [] {
        std::array<std::array<Spot, 4>, Cells> where{};
        const auto spot = [](int line, int position) {
            return Spot{static_cast<std::uint8_t>(line / LanesPerWord),
                        static_cast<std::uint8_t>(line % LanesPerWord * LaneBits + position)};
        };
        for (int x = 0; x < N; ++x)
            for (int y = 0; y < N; ++y)
                where[Square(x, y)] = {spot(x, y), spot(N + y, x), spot(2 * N + (x - y + N - 1), x),
                                       spot(2 * N + (2 * N - 1) + (x + y), x)};
        return where;
    }();

    // The square at each bit of each word, and the bits that are squares.
    static constexpr std::array<std::array<std::int16_t, 64>, Words> SquareAt = [] {
        std::array<std::array<std::int16_t, 64>, Words> at{};
        for (auto& word : at) word.fill(-1);
        for (int s = 0; s < Cells; ++s)
            for (const Spot spot : Where[s]) at[spot.word][spot.bit] = static_cast<std::int16_t>(s);
        return at;
    }();
    static constexpr std::array<Word, StoredWords> Full = [] {
        std::array<Word, StoredWords> full{};
        for (int s = 0; s < Cells; ++s)
            for (const Spot spot : Where[s]) full[spot.word] |= Word{1} << spot.bit;
        return full;
    }();
};

// Who a move is made for, seen from the side a position was read for.
enum Mover : bool { Them = false, Me = true };

constexpr Mover Other(Mover m) { return m == Me ? Them : Me; }

// A position, line by line: the occupied squares and, among them, the
// stones of one side, "mine" (the side it was read for).  The other side's
// stones are the occupied squares that are not mine, so turning a stone
// changes one bit of each of its lines, not two.
template <int N>
struct Position {
    using L = Lines<N>;
    std::array<Word, L::StoredWords> occupied{};
    std::array<Word, L::StoredWords> mine{};

    // Every stone lies on four lines.
    int Stones() const { return Count(occupied) / 4; }
    int Mine() const { return Count(mine) / 4; }

    // Puts a stone, mine or not, on a square, whatever it held.
    void Put(int square, bool isMine) {
        for (const auto spot : L::Where[square]) {
            const Word bit = Word{1} << spot.bit;
            occupied[spot.word] |= bit;
            mine[spot.word] = isMine ? mine[spot.word] | bit : mine[spot.word] & ~bit;
        }
    }

private:
    static int Count(const std::array<Word, L::StoredWords>& words) {
        int n = 0;
        for (const Word w : words) n += std::popcount(w);
        return n;
    }
};

// Word w of the stones of the mover and of its opponent.
template <Mover M, int N>
std::pair<Word, Word> OwnAndOpp(const Position<N>& position, int w) {
    const Word theirs = position.occupied[w] ^ position.mine[w];
    if constexpr (M == Me)
        return {position.mine[w], theirs};
    else
        return {theirs, position.mine[w]};
}

// The stones of `side` as mine, and its opponent's, on the squares in play.
template <int N>
Position<N> Read(const Board& board, char side) {
    Position<N> position;
    const char opp = side == White ? Black : White;
    for (int x = 0; x < N; ++x)
        for (int y = 0; y < N; ++y) {
            const char cell = board[CellIndex(x, y)];
            if (cell == side || cell == opp) position.Put(Lines<N>::Square(x, y), cell == side);
        }
    return position;
}

// The length of the run of set bits just below bit b.
inline int RunBelow(Word bits, int b) { return std::countl_one((bits << 1) << (63 - b)); }

// The stones of `p` that a stone of `o` on bit b turns along one line: the
// run just below b and the run just above b, each when a stone of `o`
// closes it.  A run stops at the end of its line, on the guard bit or below
// bit 0, neither of which holds a stone.
inline Word Captured(Word o, Word p, int b) {
    // Without a branch: a run of length 0, or one nothing closes, gives an
    // empty mask.
    const int below = RunBelow(p, b);
    const Word closedBelow = ((o << 1) >> (b - below)) & 1;
    const int above = std::countr_one(p >> (b + 1));
    const Word closedAbove = (o >> (b + 1 + above)) & 1;
    return ((((Word{1} << below) - 1) << (b - below)) & (0 - closedBelow)) |
           ((((Word{1} << above) - 1) << (b + 1)) & (0 - closedAbove));
}

// What a stone of `side` on `square` would turn, straight from the array:
// one mask per family, over the square's line in that family.  Reading the
// four lines through one square costs far less than reading the whole
// board, for the questions about one square.
template <int N>
std::array<Word, 4> Turned(const Board& board, char side, int square) {
    using L = Lines<N>;
    const char opp = side == White ? Black : White;
    std::array<Word, 4> turned{};
    for (int f = 0; f < 4; ++f) {
        const auto spot = L::Where[square][f];
        const int first = spot.bit / L::LaneBits * L::LaneBits;
        Word o = 0, p = 0;
        for (int b = first; b < first + N; ++b) {
            const int s = L::SquareAt[spot.word][b];
            if (s < 0) continue;
            const char cell = board[CellIndex(L::X(s), L::Y(s))];
            o |= Word{cell == side} << b;
            p |= Word{cell == opp} << b;
        }
        turned[f] = Captured(o, p, spot.bit);
    }
    return turned;
}

// Puts a stone of the mover on `square`, whatever it held, and turns what it
// captures.
template <Mover M, int N>
void Place(Position<N>& position, int square) {
    using L = Lines<N>;
    // The stones to turn, as bits of the square's line in each family; all
    // are found before any is turned.
    std::array<Word, 4> turned{};
    const auto& where = L::Where[square];
    for (int f = 0; f < 4; ++f) {
        const auto [o, p] = OwnAndOpp<M>(position, where[f].word);
        turned[f] = Captured(o, p, where[f].bit);
    }
    // A turned stone stays occupied and changes sides: one flip of its bit in
    // `mine` on each of its four lines.
    for (int f = 0; f < 4; ++f)
        for (Word bits = turned[f]; bits != 0; bits &= bits - 1)
            for (const auto spot : L::Where[L::SquareAt[where[f].word][std::countr_zero(bits)]])
                position.mine[spot.word] ^= Word{1} << spot.bit;
    position.Put(square, M == Me);
}

}  // namespace reversi::detail
