#include "board.h"

namespace reversi {

// The computer's liking for a square: the corner (0, 0), the squares two
// along its row and column and the corners of an inner square score; the
// squares next to corners are punished.  The terms are independent, so on
// small boards several of them meet on one square.
int Engine::PositionValue(int v, int x, int y) const {
    const int n = boardSize_;
    const int h = n / 2;
    const auto either = [](int a, int p, int q) { return a == p || a == q; };
    if (x == 0 && y == 0) v += 10 + 5;
    if (either(x, h - 2, h + 1) && either(y, h - 2, h + 1)) v += 4;
    if (y == 0 && either(x, 1, n - 1)) v -= 4;
    if (x == 0 && either(y, 1, n - 1)) v -= 4;
    if (y == 0 && either(x, 2, n - 1)) v += 4;
    if (x == 0 && either(y, 2, n - 1)) v += 4;
    if (x == n - 1 && either(y, 2, n - 1)) v += 4;
    if (y == n - 2 && either(x, 1, n - 1)) v -= 6;
    if (y == 1 && either(x, 1, n - 1)) v -= 6;
    return v;
}

}  // namespace reversi
