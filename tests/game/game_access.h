// What the tests may do to a game model that a player cannot: put a
// position of their own on its board.
#pragma once

#include "game/game.h"

namespace reversi::testing {

struct GameAccess {
    // The board becomes `position`; the record, the history and the side
    // stay, so the next action starts from the position.
    static void SetPosition(Game& game, const Position& position) { game.position_ = position; }
};

}  // namespace reversi::testing
