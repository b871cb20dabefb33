// The two move generators side by side: the engine's (engine/perft.h), which
// keeps each line of the board as masks, and the strong player's bitboards
// (engine/strong/perft.h), counting the same move sequences from the start.
//
//   build/bench/perft_bench [DEPTH8] [DEPTH20]
//
// Defaults: depth 9 on 8 by 8 (3,005,288 sequences) and 5 on 20 by 20.
// Both run on one core, in the build for any x86-64.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/board.h"
#include "engine/perft.h"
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
    reversi::Position e;
    e.NewGame(N);
    typename G::Set black{}, white{};
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            if (e.Cell(x, y) == reversi::Stone(reversi::Side::Black)) black |= G::One(G::Square(x, y));
            if (e.Cell(x, y) == reversi::Stone(reversi::Side::White)) white |= G::One(G::Square(x, y));
        }
    std::uint64_t engine = 0, bitboards = 0;
    const double engineSeconds = Seconds([&] { engine = reversi::Perft(e, reversi::Side::Black, depth); });
    const double bitboardSeconds = Seconds([&] { bitboards = reversi::strong::BitboardPerft<N>(black, white, depth); });
    std::printf("%2d by %-2d depth %2d: %llu sequences; engine %.3f s, bitboards %.3f s (%.2fx)%s\n", N, N, depth,
                static_cast<unsigned long long>(engine), engineSeconds, bitboardSeconds,
                engineSeconds / bitboardSeconds, engine == bitboards ? "" : "  COUNTS DIFFER");
    return engine == bitboards;
}

}  // namespace

int main(int argc, char** argv) {
    const int depth8 = argc > 1 ? std::atoi(argv[1]) : 9;
    const int depth20 = argc > 2 ? std::atoi(argv[2]) : 5;
    const bool same = Compare<8>(depth8) & Compare<20>(depth20);
    return same ? 0 : 1;
}
