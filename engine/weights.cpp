#include "board.h"

#include "weights.h"

namespace reversi {

// Wide arithmetic, then the int's wrap-around, so that no v is undefined.
int Engine::PositionValue(int v, int x, int y) const {
    return static_cast<int>(static_cast<long long>(v) + detail::SquareWeight(boardSize_, x, y));
}

}  // namespace reversi
