// The move generators side by side: the engine's (engine/rules/perft.h),
// which keeps each line of the board as masks, the strong player's words of
// bits, and the board its search plays on for the size (engine/strong/
// board_for.h: the words up to 8 by 8, the engine's lines above, through
// the search's own moves and play), counting the same move sequences from
// the start.
//
//   build/bench/perft_bench [DEPTH8] [DEPTH20]
//
// Defaults: depth 9 on 8 by 8 (3,005,288 sequences) and 5 on 20 by 20.
// All run on one core, in the build for any x86-64.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/board.h"
#include "engine/perft.h"
#include "engine/strong/board_for.h"
#include "engine/strong/perft.h"

namespace {

using Clock = std::chrono::steady_clock;

template <class F>
double Seconds(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <int N>
bool Compare(int depth) {
    using G = reversi::strong::Geometry<N>;
    using B = reversi::strong::BoardFor<N>;
    reversi::Position e;
    e.NewGame(N);
    typename G::Set black{}, white{};
    typename B::Position board{};
    for (int x = 0; x < N; ++x)
        for (int y = 0; y < N; ++y) {
            const char cell = e.Cell(x, y);
            if (cell == reversi::Empty) continue;
            (cell == reversi::Black ? black : white) |= G::One(G::Square(x, y));
            B::Put(board, B::Square(x, y), cell == reversi::Black);
        }
    std::uint64_t engine = 0, words = 0, search = 0;
    const double engineSeconds = Seconds([&] { engine = reversi::Perft(e, reversi::Side::Black, depth); });
    const double wordSeconds = Seconds([&] { words = reversi::strong::BitboardPerft<N>(black, white, depth); });
    const double searchSeconds = Seconds([&] { search = reversi::strong::BoardPerft<B>(board, depth); });
    std::printf(
        "%2d by %-2d depth %2d: %llu sequences; engine %.3f s, words %.3f s (%.2fx), the search's board %.3f s "
        "(%.2fx)%s\n",
        N, N, depth, static_cast<unsigned long long>(engine), engineSeconds, wordSeconds, engineSeconds / wordSeconds,
        searchSeconds, engineSeconds / searchSeconds, engine == words && engine == search ? "" : "  COUNTS DIFFER");
    return engine == words && engine == search;
}

}  // namespace

int main(int argc, char** argv) {
    const int depth8 = argc > 1 ? std::atoi(argv[1]) : 9;
    const int depth20 = argc > 2 ? std::atoi(argv[2]) : 5;
    const bool same = Compare<8>(depth8) & Compare<20>(depth20);
    return same ? 0 : 1;
}
