// The game's record and what taking back and redoing need of it.
//
// Every stone and pass is kept as it was played, in four bytes, with the
// squares its stone turned; an action of the player's (a move with the
// computer's answer, the computer's move, a pass, each move of a pasted
// record) is a run of them, with the side box as the action found and left
// it.  Taking an action back lifts its stones and turns back what they
// turned; redoing plays its stones again.  So a game of any length costs a
// few bytes a move, and neither ever asks the computer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/board.h"
#include "engine/record.h"
#include "game/report.h"

namespace reversi {

// Whether an action still waits for the computer's answer: one taken back
// while the computer was thinking over it does, and a redo of it asks again,
// with the clock's fresh 30 seconds or without them (after a pass).
enum class Unanswered : std::uint8_t { No, Clocked, Unclocked };

class MoveHistory {
public:
    // A new game: nothing recorded, nothing to take back or redo.
    void Clear();

    // A stone (placed on `position`, with its captures) or a pass of `side`,
    // recorded.  What could have been redone is dropped.
    void Play(Position& position, Side side, std::optional<Square> square);

    // An action of the player's begins with the side box as it stands, or
    // ends with the side box as it leaves it; the moves played between are
    // taken back together.  Moves played outside an action (a match's)
    // are recorded but cannot be taken back.
    // EndAction returns whether the action played anything, and so is kept;
    // `unanswered` says whether it ends still waiting for the computer.
    void BeginAction(SideEntry side);
    bool EndAction(SideEntry side, Unanswered unanswered = Unanswered::No);
    bool InAction() const { return open_; }

    bool CanUndo() const { return done_ > 0 && !open_; }
    bool CanRedo() const { return done_ < actions_.size() && !open_; }
    // Takes the last action back on `position`; returns the side box it
    // began with.  Only when CanUndo().
    SideEntry Undo(Position& position);
    // Plays the action last taken back again; returns the side box it left
    // and whether it waits for the computer's answer, in which case it is
    // open again, for the answer to join it.  Only when CanRedo().
    struct Redone {
        SideEntry side;
        Unanswered unanswered;
    };
    Redone Redo(Position& position);

    // Whether taking back and redoing reach the position after the first
    // `plies` moves of the line: it is the position, or an action leads to
    // it (a match's moves cannot be taken back).
    bool CanReach(std::size_t plies) const;
    // Splits the action that the position after `plies` moves falls inside
    // (a move and the computer's answer) in two, so that taking back and
    // redoing stop there; each part is then an action of its own.  Nothing
    // when an action begins or ends there.  Not while an action is open.
    void SplitAt(std::size_t plies);

    // The moves that led to the position, oldest first.
    std::size_t Recorded() const { return recorded_; }
    // The game's line: those moves and after them the ones that could be
    // redone.  Move(i) reads any move of it.
    std::size_t LineLength() const { return plies_.size(); }
    RecordedMove Move(std::size_t i) const;
    std::vector<RecordedMove> Moves() const;
    // The square of the last stone among them.
    std::optional<Square> LastStone() const;

private:
    // A stone or a pass: the side, the square (x < 0 for a pass) and how
    // many squares it turned, which sit in turned_ after those of the moves
    // before it.
    struct Ply {
        Side side;
        std::int8_t x;
        std::int8_t y;
        std::uint8_t turned;
    };
    struct Action {
        std::uint32_t firstPly;
        SideEntry before;
        SideEntry after;
        Unanswered unanswered;
    };
    void DropRedo();

    std::vector<Ply> plies_;
    std::vector<std::uint16_t> turned_;  // squares as x * MaxBoardSize + y
    std::vector<Action> actions_;
    // The plies that placed a stone, by index: at most a board's squares,
    // so the last stone is found at once however many passes follow it.
    std::vector<std::uint32_t> stones_;
    std::size_t recorded_ = 0;    // plies that led to the position
    std::size_t turnedUsed_ = 0;  // entries of turned_ those plies use
    std::size_t done_ = 0;        // actions that led to the position
    bool open_ = false;
};

}  // namespace reversi
