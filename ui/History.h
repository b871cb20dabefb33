// Taking back and redoing the player's actions.  An action (a move with the
// computer's answer, the computer's move, a pass, each move of a pasted
// record) is kept as the state it started from and the state it left, so
// taking it back and redoing it never asks the computer again.  Between two
// actions the player may change the side box; taking the later one back
// restores the box as it was when that action began.
#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/board.h"

// The game as the window shows it between two actions.
struct GameState {
    reversi::Engine engine;
    QString side;  // the side box's text
    std::optional<reversi::Square> lastPlayed;
    std::size_t recorded = 0;  // moves of the game record that led here
};

class History {
public:
    // A new game: nothing to take back or redo.
    void Clear() {
        actions_.clear();
        done_ = 0;
    }
    // An action was done; what could have been redone is dropped.
    void Push(GameState before, GameState after) {
        actions_.resize(done_);
        actions_.push_back({std::move(before), std::move(after)});
        done_ = actions_.size();
    }
    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < actions_.size(); }
    // The state before the last action done.  Only when CanUndo().
    const GameState& Undo() { return actions_[--done_].before; }
    // The state after the action last taken back.  Only when CanRedo().
    const GameState& Redo() { return actions_[done_++].after; }

private:
    struct Action {
        GameState before;
        GameState after;
    };
    std::vector<Action> actions_;
    std::size_t done_ = 0;
};
