// When a side may pass, which depends on who passes.  The one place this is
// decided: the game model asks it for the player's PASS, for the passes of
// a pasted record and for a person's PASS in a match, the match's
// conversation for its peer's passes.
#pragma once

#include "engine/board.h"

namespace reversi {

enum class Passer {
    Player,  // the PASS button, for the side in the side box
    Record,  // a pass in a record being pasted
    Match,   // either side of a network match, a person or a program
};

// The player may pass at any time, even with a move at hand (the side box
// lets the player choose who moves anyway), and a record replays what the
// player did, so its passes stand too.  A match is played by the strict
// rule its protocol demands: a side passes only when it has no legal square.
inline bool MayPass(Passer who, const Position& position, Side side) {
    return who != Passer::Match || !position.HasLegalMove(side);
}

}  // namespace reversi
