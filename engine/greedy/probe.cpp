#include "probe.h"

#include <stdexcept>

#include "lookahead.h"
#include "weights.h"

namespace reversi::probe {

using detail::Lines;

// Wide arithmetic, then the int's wrap-around, so that no v is undefined.
int PositionValue(const Position& engine, int v, int x, int y) {
    return static_cast<int>(static_cast<long long>(v) + detail::SquareWeight(engine.BoardSize(), x, y));
}

int LookAhead(const Position& engine, Side side, int x, int y, int start, int depth) {
    if (!engine.OnBoard(x, y)) throw std::out_of_range("square off the board");
    if (!detail::IsSide(side)) throw std::invalid_argument("side must be black or white");
    const int size = engine.BoardSize();
    return WithSize(size, [&](auto n) {
        // Wide arithmetic, then the int's wrap-around, so that no start is
        // undefined.
        return static_cast<int>(detail::LookAhead(detail::Read<n>(engine.Cells(), Stone(side)), Lines<n>::Square(x, y),
                                                  start, detail::LookAheadPlies(size * size, depth)));
    });
}

std::optional<int> Rating(const Position& engine, Side side, int x, int y, int depth) {
    const int n = engine.CountFlips(side, x, y);
    if (n <= 0) return std::nullopt;
    const int s = PositionValue(engine, n, x, y) + n;
    if (depth <= 0) return s;
    return static_cast<int>(static_cast<long long>(n) + LookAhead(engine, side, x, y, s, depth));
}

}  // namespace reversi::probe
