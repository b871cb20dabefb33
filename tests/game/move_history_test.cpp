// The game's record on its own (game/history.h), without the game or the
// window: what taking back and redoing do to a position, and what the
// record then holds.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "engine/board.h"
#include "game/history.h"

using namespace reversi;

namespace {

// A random legal move of `side`, or none when it must pass.
std::optional<Square> AnyMove(const Position& e, Side side, std::mt19937_64& dice) {
    std::vector<Square> legal;
    for (int x = 0; x < e.BoardSize(); ++x)
        for (int y = 0; y < e.BoardSize(); ++y)
            if (e.IsLegalMove(side, x, y)) legal.push_back({x, y});
    if (legal.empty()) return std::nullopt;
    return legal[dice() % legal.size()];
}

// Whole games of actions of one or two moves each, taken back to the start
// and redone to the end: every step gives back exactly the position, the
// side box and the record it had.
TEST(MoveHistory, TakesBackAndRedoesWholeGamesExactly) {
    std::mt19937_64 dice(11);
    for (const int size : {4, 7, 10}) {
        Position e;
        e.NewGame(size);
        MoveHistory history;
        struct Step {
            Board cells;
            std::vector<RecordedMove> moves;
        };
        std::vector<Step> steps{{e.Cells(), {}}};
        Side side = Side::Black;
        while (e.GameResult().verdict == Verdict::GoesOn) {
            history.BeginAction(EntryOf(side));
            for (int ply = 0; ply < 2 && e.GameResult().verdict == Verdict::GoesOn; ++ply) {
                history.Play(e, side, AnyMove(e, side, dice));
                side = Opponent(side);
            }
            ASSERT_TRUE(history.EndAction(EntryOf(side)));
            steps.push_back({e.Cells(), history.Moves()});
        }
        for (std::size_t i = steps.size() - 1; i > 0; --i) {
            ASSERT_TRUE(history.CanUndo());
            history.Undo(e);
            ASSERT_EQ(e.Cells(), steps[i - 1].cells) << size << ", action " << i;
            ASSERT_EQ(history.Moves(), steps[i - 1].moves);
        }
        EXPECT_FALSE(history.CanUndo());
        for (std::size_t i = 1; i < steps.size(); ++i) {
            ASSERT_TRUE(history.CanRedo());
            history.Redo(e);
            ASSERT_EQ(e.Cells(), steps[i].cells) << size << ", action " << i;
            ASSERT_EQ(history.Moves(), steps[i].moves);
        }
        EXPECT_FALSE(history.CanRedo());
    }
}

TEST(MoveHistory, KeepsTheSideBoxEachActionFoundAndLeft) {
    Position e;
    e.NewGame(6);
    MoveHistory history;
    history.BeginAction(SideEntry::Other);
    history.Play(e, Side::Black, Square{2, 1});
    ASSERT_TRUE(history.EndAction(SideEntry::White));
    history.Undo(e);
    EXPECT_EQ(history.Redo(e).side, SideEntry::White);
    EXPECT_EQ(history.Undo(e), SideEntry::Other);
}

TEST(MoveHistory, ANewMoveDropsWhatCouldHaveBeenRedone) {
    Position e;
    e.NewGame(6);
    MoveHistory history;
    for (const Square s : {Square{2, 1}, Square{1, 1}}) {
        history.BeginAction(SideEntry::Black);
        history.Play(e, history.Recorded() % 2 == 0 ? Side::Black : Side::White, s);
        history.EndAction(SideEntry::Black);
    }
    history.Undo(e);
    ASSERT_TRUE(history.CanRedo());
    history.BeginAction(SideEntry::White);
    history.Play(e, Side::White, Square{3, 1});
    history.EndAction(SideEntry::Black);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Moves(), (std::vector<RecordedMove>{{Side::Black, Square{2, 1}}, {Side::White, Square{3, 1}}}));
}

TEST(MoveHistory, WhatCannotBeTakenBack) {
    Position e;
    e.NewGame(6);
    MoveHistory history;
    // An action that played nothing is not kept.
    history.BeginAction(SideEntry::Black);
    EXPECT_FALSE(history.EndAction(SideEntry::Black));
    EXPECT_FALSE(history.CanUndo());
    // Nor are moves outside an action (a match's), though they are recorded.
    history.Play(e, Side::Black, Square{2, 1});
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Recorded(), 1u);
    // Nor an action still open.
    history.BeginAction(SideEntry::White);
    history.Play(e, Side::White, Square{1, 1});
    EXPECT_TRUE(history.InAction());
    EXPECT_FALSE(history.CanUndo());
    history.EndAction(SideEntry::Black);
    EXPECT_TRUE(history.CanUndo());
    history.Clear();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Recorded(), 0u);
}

// The last stone is found behind any number of passes, and goes with the
// move taken back.
TEST(MoveHistory, FindsTheLastStoneBehindPasses) {
    Position e;
    e.NewGame(6);
    MoveHistory history;
    EXPECT_FALSE(history.LastStone());
    history.BeginAction(SideEntry::Black);
    history.Play(e, Side::Black, Square{2, 1});
    history.EndAction(SideEntry::White);
    history.BeginAction(SideEntry::White);
    for (int i = 0; i < 1000; ++i) history.Play(e, i % 2 == 0 ? Side::White : Side::Black, std::nullopt);
    history.EndAction(SideEntry::White);
    EXPECT_EQ(history.LastStone(), (Square{2, 1}));
    EXPECT_EQ(history.Move(history.Recorded() - 1), (RecordedMove{Side::Black, std::nullopt}));
    history.Undo(e);
    history.Undo(e);
    EXPECT_FALSE(history.LastStone());
}

}  // namespace
