// The engine's working representation of a position, internal to engine/.
//
// The public state stays the 20 by 20 array of board.h.  The computer
// player reads the squares in play into bit masks, two per line of the
// board: the N columns, the N rows and the 2N - 1 lines of each diagonal
// direction, bit k of a line being its square in column k (row k for a
// column).  A capture runs along one line, so a line's masks answer for all
// its squares at once: one addition carries a stone through a run of the
// opponent's stones, whatever its length, where walking square by square
// spends its time on large boards.  Stale cells of an earlier, larger game
// are never read, so they cannot show up in a line.
//
// Squares are numbered in scan order, x * N + y (x outer, y inner), so that
// going through a set of squares from the lowest number up visits them in
// the order in which the rules compare moves.
//
// Everything is a template on the board's side, so the tables are constants.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "board.h"

namespace reversi::detail {

using Word = std::uint64_t;

// The positional weight of (x, y) on a board of side n; PositionValue adds
// it to its argument.  The corner (0, 0), the squares two along its row and
// column and the corners of an inner square score; the squares next to
// corners are punished.  The terms are independent, so on small boards
// several of them meet on one square.
constexpr int SquareWeight(int n, int x, int y) {
    const int h = n / 2;
    const auto either = [](int a, int p, int q) { return a == p || a == q; };
    int w = 0;
    if (x == 0 && y == 0) w += 10 + 5;
    if (either(x, h - 2, h + 1) && either(y, h - 2, h + 1)) w += 4;
    if (y == 0 && either(x, 1, n - 1)) w -= 4;
    if (x == 0 && either(y, 1, n - 1)) w -= 4;
    if (y == 0 && either(x, 2, n - 1)) w += 4;
    if (x == 0 && either(y, 2, n - 1)) w += 4;
    if (x == n - 1 && either(y, 2, n - 1)) w += 4;
    if (y == n - 2 && either(x, 1, n - 1)) w -= 6;
    if (y == 1 && either(x, 1, n - 1)) w -= 6;
    return w;
}

// Plies of greedy self-play in one stage of the look-ahead: a tenth of the
// board, rounded down to an even number so that each stage ends on the side
// that started it.
constexpr int PliesPerStage(int totalCells) { return ((totalCells / 10) / 2) * 2; }

// Plies a whole look-ahead of `depth` may play: depth + 1 stages, none for
// a negative depth.  Wide enough for any int depth.
constexpr long long LookAheadPlies(int totalCells, int depth) {
    return depth < 0 ? 0 : (static_cast<long long>(depth) + 1) * PliesPerStage(totalCells);
}

constexpr bool IsSide(char side) { return side == Black || side == White; }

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

template <int N>
struct Rules {
    static_assert(N >= MinBoardSize && N <= MaxBoardSize);
    static constexpr int Cells = N * N;
    using Set = SquareSet<(Cells + 63) / 64>;

    static constexpr int Square(int x, int y) { return x * N + y; }
    static constexpr int X(int square) { return square / N; }
    static constexpr int Y(int square) { return square % N; }

    // Columns, rows, diagonals (x - y constant) and anti-diagonals (x + y
    // constant).  Each line takes N + 1 bits of a word, its last bit a guard
    // that is never set: an addition that carries through a run stops on it,
    // so as many lines as fit share a word and are treated together.  The
    // words are an even number, padded with empty ones, so that the
    // compiler can take them two at a time with no leftover.
    static constexpr int Lines = N + N + (2 * N - 1) + (2 * N - 1);
    static constexpr int LaneBits = N + 1;
    static constexpr int LanesPerWord = 64 / LaneBits;
    static constexpr int LineWords = ((Lines + LanesPerWord - 1) / LanesPerWord + 1) / 2 * 2;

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
    static constexpr std::array<std::array<std::int16_t, 64>, LineWords> SquareAt = [] {
        std::array<std::array<std::int16_t, 64>, LineWords> at{};
        for (auto& word : at) word.fill(-1);
        for (int s = 0; s < Cells; ++s)
            for (const Spot spot : Where[s]) at[spot.word][spot.bit] = static_cast<std::int16_t>(s);
        return at;
    }();
    static constexpr std::array<Word, LineWords> Full = [] {
        std::array<Word, LineWords> full{};
        for (int s = 0; s < Cells; ++s)
            for (const Spot spot : Where[s]) full[spot.word] |= Word{1} << spot.bit;
        return full;
    }();

    static constexpr std::array<int, Cells> Weight = [] {
        std::array<int, Cells> weight{};
        for (int x = 0; x < N; ++x)
            for (int y = 0; y < N; ++y) weight[Square(x, y)] = SquareWeight(N, x, y);
        return weight;
    }();

    // A position, line by line: the occupied squares and, among them, the
    // stones of one side, "mine" (the side it was read for).  The other
    // side's stones are the occupied squares that are not mine, so turning
    // a stone changes one bit of each of its lines, not two.
    struct Position {
        std::array<Word, LineWords> occupied{};
        std::array<Word, LineWords> mine{};

        // Every stone lies on four lines.
        int Stones() const { return Count(occupied) / 4; }
        int Mine() const { return Count(mine) / 4; }

        // Puts a stone, mine or not, on a square, whatever it held.
        void Put(int square, bool isMine) {
            for (const Spot spot : Where[square]) {
                const Word bit = Word{1} << spot.bit;
                occupied[spot.word] |= bit;
                mine[spot.word] = isMine ? mine[spot.word] | bit : mine[spot.word] & ~bit;
            }
        }

    private:
        static int Count(const std::array<Word, LineWords>& words) {
            int n = 0;
            for (const Word w : words) n += std::popcount(w);
            return n;
        }
    };

    // The stones of `side` as mine, and its opponent's, on the squares in
    // play.
    static Position Read(const Board& board, char side) {
        Position position;
        const char opp = Opponent(side);
        for (int x = 0; x < N; ++x)
            for (int y = 0; y < N; ++y) {
                const char cell = board[CellIndex(x, y)];
                if (cell == side || cell == opp) position.Put(Square(x, y), cell == side);
            }
        return position;
    }

    // Word w of the stones of the side to move, mine when Mine, and of its
    // opponent.
    template <bool Mine>
    static std::pair<Word, Word> OwnAndOpp(const Position& position, int w) {
        const Word theirs = position.occupied[w] ^ position.mine[w];
        if constexpr (Mine)
            return {position.mine[w], theirs};
        else
            return {theirs, position.mine[w]};
    }

    // The length of the run of set bits just below bit b.
    static int RunBelow(Word bits, int b) { return std::countl_one((bits << 1) << (63 - b)); }

    // The stones of `p` that a stone of `o` on bit b turns along one line:
    // the run just below b and the run just above b, each when a stone of
    // `o` closes it.  A run stops at the end of its line, on the guard bit
    // or below bit 0, neither of which holds a stone.
    static Word Captured(Word o, Word p, int b) {
        // Without a branch: a run of length 0, or one nothing closes, gives
        // an empty mask.
        const int below = RunBelow(p, b);
        const Word closedBelow = ((o << 1) >> (b - below)) & 1;
        const int above = std::countr_one(p >> (b + 1));
        const Word closedAbove = (o >> (b + 1 + above)) & 1;
        return ((((Word{1} << below) - 1) << (b - below)) & (0 - closedBelow)) |
               ((((Word{1} << above) - 1) << (b + 1)) & (0 - closedAbove));
    }

    // What a stone of `side` on `square` would turn, straight from the
    // array: one mask per family, over the square's line in that family.
    // Reading the four lines through one square costs far less than reading
    // the whole board, for the questions about one square.
    static std::array<Word, 4> Turned(const Board& board, char side, int square) {
        const char opp = Opponent(side);
        std::array<Word, 4> turned{};
        for (int f = 0; f < 4; ++f) {
            const Spot spot = Where[square][f];
            const int first = spot.bit / LaneBits * LaneBits;
            Word o = 0, p = 0;
            for (int b = first; b < first + N; ++b) {
                const int s = SquareAt[spot.word][b];
                if (s < 0) continue;
                const char cell = board[CellIndex(X(s), Y(s))];
                o |= Word{cell == side} << b;
                p |= Word{cell == opp} << b;
            }
            turned[f] = Captured(o, p, spot.bit);
        }
        return turned;
    }

    // Puts a stone of the side to move (mine when Mine) on `square`,
    // whatever it held, and turns what it captures.
    template <bool Mine>
    static void Place(Position& position, int square) {
        // The stones to turn, as bits of the square's line in each family;
        // all are found before any is turned.
        std::array<Word, 4> turned{};
        const auto& where = Where[square];
        for (int f = 0; f < 4; ++f) {
            const auto [o, p] = OwnAndOpp<Mine>(position, where[f].word);
            turned[f] = Captured(o, p, where[f].bit);
        }
        // A turned stone stays occupied and changes sides: one flip of its
        // bit in `mine` on each of its four lines.
        for (int f = 0; f < 4; ++f)
            for (Word bits = turned[f]; bits != 0; bits &= bits - 1)
                for (const Spot spot : Where[SquareAt[where[f].word][std::countr_zero(bits)]])
                    position.mine[spot.word] ^= Word{1} << spot.bit;
        position.Put(square, Mine);
    }

    // Captures per square, filled in by Moves for the moves it finds.  Not
    // bytes: a store through a byte may alias anything, which keeps the
    // compiler from holding counters in registers across it.
    using FlipCounts = std::array<std::uint16_t, Cells>;

    // Lines with own stones o, opponent's p and empty squares e, bit by bit.
    // Adding to p the starts of its runs that sit just above a stone of o
    // carries each such run onto the bit above its end: where that is
    // empty, it is a move capturing the run downwards.
    static Word Down(Word o, Word p, Word e) { return (((o << 1) & p) + p) & e; }
    // Adding the starts of the runs just above an empty square carries them
    // onto the bit above their end: where that is a stone of o, the empty
    // square below the run is a move capturing it upwards.
    static Word Up(Word o, Word p, Word e) { return (((e << 1) & p) + p) & o; }

    // Calls found(square, run) for every way the side to move (mine when
    // Mine) may capture: a legal square comes once for each direction in
    // which it captures, with the length of the run it takes there.
    template <bool Mine, class Found>
    static void ForEachCapture(const Position& position, Found&& found) {
        std::array<Word, LineWords> down, up;
        for (int w = 0; w < LineWords; ++w) {
            const auto [o, p] = OwnAndOpp<Mine>(position, w);
            const Word e = Full[w] & ~position.occupied[w];
            down[w] = Down(o, p, e);
            up[w] = Up(o, p, e);
        }
        // Many words hold no move; listing the others first, without a
        // branch per word, saves mispredicted jumps.
        std::array<std::uint16_t, LineWords> busy;
        int busyCount = 0;
        for (int w = 0; w < LineWords; ++w) {
            busy[busyCount] = static_cast<std::uint16_t>(w);
            busyCount += (down[w] | up[w]) != 0;
        }
        for (int i = 0; i < busyCount; ++i) {
            const int w = busy[i];
            const Word p = OwnAndOpp<Mine>(position, w).second;
            // A move found downwards sits on its bit; one found upwards, on
            // the square below the run that ends under its bit.  The two
            // kinds never share a bit (an empty square, an own stone), so
            // one pass takes both.
            const Word ups = up[w];
            for (Word bits = down[w] | ups; bits != 0; bits &= bits - 1) {
                const int b = std::countr_zero(bits);
                const int run = RunBelow(p, b);
                found(SquareAt[w][b - ((run + 1) & -static_cast<int>((ups >> b) & 1))], run);
            }
        }
    }

    // Every square where the side to move (mine when Mine) may play.  With
    // `flips` (all zero on entry), what each of them captures.
    template <bool Mine>
    static Set Moves(const Position& position, FlipCounts* flips = nullptr) {
        Set moves;
        ForEachCapture<Mine>(position, [&](int square, int run) {
            moves.Add(square);
            if (flips != nullptr) (*flips)[square] += static_cast<std::uint16_t>(run);
        });
        return moves;
    }

    // Whether the side to move (mine when Mine) has any move, without
    // listing them.
    template <bool Mine>
    static bool HasMove(const Position& position) {
        Word any = 0;
        for (int w = 0; w < LineWords; ++w) {
            const auto [o, p] = OwnAndOpp<Mine>(position, w);
            const Word e = Full[w] & ~position.occupied[w];
            any |= Down(o, p, e) | Up(o, p, e);
        }
        return any != 0;
    }

    // One greedy ply of the look-ahead for the side to move (mine when
    // Mine): the best rating among its moves, twice the captures plus the
    // weight, is added to `total` for my side and subtracted for the other,
    // and the move is played.  Returns false for a pass: no move rates above
    // 0.  `flips` is all zero on entry and left so.
    template <bool Mine>
    static bool GreedyPly(Position& position, FlipCounts& flips, long long& total) {
        std::array<std::int16_t, Cells> squares;
        int count = 0;
        ForEachCapture<Mine>(position, [&](int square, int run) {
            squares[count] = static_cast<std::int16_t>(square);
            count += flips[square] == 0;
            flips[square] += static_cast<std::uint16_t>(run);
        });
        // The squares come in no particular order, so among equal ratings
        // the lowest square number, the first in scan order, wins: the
        // best key, rating above square number turned round, picks both at
        // once and needs no branch.  Keys below Rated belong to ratings of 0
        // or less, which no move is played for.
        constexpr int Rated = 1024;
        static_assert(Cells < Rated);
        int bestKey = Rated - 1;
        for (int i = 0; i < count; ++i) {
            const int square = squares[i];
            const int r = 2 * flips[square] + Weight[square];
            flips[square] = 0;
            bestKey = std::max(bestKey, r * Rated + (Rated - 1 - square));
        }
        const int best = bestKey < Rated ? 0 : bestKey / Rated;
        const int choice = bestKey < Rated ? -1 : Rated - 1 - bestKey % Rated;
        total += Mine ? best : -best;
        if (choice < 0) return false;
        Place<Mine>(position, choice);
        return true;
    }

    // The look-ahead: my side plays `square`, then both sides play their
    // greedy best for at most `plies` plies, the other side first.  Once
    // both sides have passed in a row the position can no longer change and
    // every ply left would add nothing, so the walk stops there.
    static long long LookAhead(Position position, int square, long long start, long long plies) {
        Place<true>(position, square);
        FlipCounts flips{};
        long long total = start;
        int passesInARow = 0;
        for (long long ply = 0; ply < plies && passesInARow < 2; ++ply) {
            const bool moved =
                ply % 2 == 0 ? GreedyPly<false>(position, flips, total) : GreedyPly<true>(position, flips, total);
            passesInARow = moved ? 0 : passesInARow + 1;
        }
        return total;
    }
};

// Calls f with the board side as a compile-time constant.
template <class F>
decltype(auto) WithSize(int n, F&& f) {
    switch (n) {
        case 4: return f(std::integral_constant<int, 4>{});
        case 5: return f(std::integral_constant<int, 5>{});
        case 6: return f(std::integral_constant<int, 6>{});
        case 7: return f(std::integral_constant<int, 7>{});
        case 8: return f(std::integral_constant<int, 8>{});
        case 9: return f(std::integral_constant<int, 9>{});
        case 10: return f(std::integral_constant<int, 10>{});
        case 11: return f(std::integral_constant<int, 11>{});
        case 12: return f(std::integral_constant<int, 12>{});
        case 13: return f(std::integral_constant<int, 13>{});
        case 14: return f(std::integral_constant<int, 14>{});
        case 15: return f(std::integral_constant<int, 15>{});
        case 16: return f(std::integral_constant<int, 16>{});
        case 17: return f(std::integral_constant<int, 17>{});
        case 18: return f(std::integral_constant<int, 18>{});
        case 19: return f(std::integral_constant<int, 19>{});
        case 20: return f(std::integral_constant<int, 20>{});
    }
    throw std::logic_error("no game has been set up");
}

}  // namespace reversi::detail
