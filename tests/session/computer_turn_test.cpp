// The computer's turn in a session without a window: sequences of a
// player's actions, some while the real strong player thinks, each ending
// with the computer having answered or having nothing to answer, and the
// side box, the record and the board agreeing.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/record.h"
#include "game/game.h"
#include "tests/net/match_support.h"
#include "tests/support/position.h"
#include "session/ComputerTurn.h"
#include "session/GameSession.h"

using namespace std::chrono_literals;
using reversi::Game;
using reversi::Side;
using reversi::SideEntry;
using reversi::Square;
using reversi::Update;

namespace reversi::testing {

// What the tests may do to a turn that nothing in the game can: lose the
// strong player's answer, as if its thread had ended without one.
struct TurnAccess {
    static void LoseAnswer(ComputerTurn& turn) { turn.thinker_.Cancel(); }
};

}  // namespace reversi::testing

namespace {

using reversi::testing::Cells;

// A game and its computer's turn in a session, as the window has them, the
// strong player thinking briefly.
struct Table {
    std::vector<reversi::Caption> captions;  // every caption shown, in order
    GameSession session{{.draw =
                             [this](const Update& u) {
                                 if (u.Has(Update::Caption)) captions.push_back(session.Game().Caption());
                             },
                         .message = [](reversi::Message) {},
                         .showStatus = [](const QString&) {},
                         .showError = [](const QString&) {},
                         .thinkingChanged = [] {},
                         .matchChanged = [] {}},
                        16};
    Game& game = session.Game();
    ComputerTurn& turn = session.Computer();

    explicit Table(int size) {
        turn.SetThinkingTime(100ms);
        session.SetStrong(true);
        Act(game.NewGame(size));
    }
    void Act(const Update& update) { session.Apply(update); }
    bool Settled() const { return !turn.Thinking() && !game.ComputerToMove(); }
    bool Settle() {
        return reversi::testing::SpinUntil([this] { return Settled(); }, 20000);
    }
    // The first square the side to move may play, in scan order.
    std::optional<Square> FirstLegal() const {
        for (int x = 0; x < game.Position().BoardSize(); ++x)
            for (int y = 0; y < game.Position().BoardSize(); ++y)
                if (game.IsLegal({x, y})) return Square{x, y};
        return std::nullopt;
    }
};

using Step = std::function<void(Table&)>;

const Step Click = [](Table& t) {
    if (const auto square = t.FirstLegal()) t.Act(t.game.Click(*square));
};
const Step Pass = [](Table& t) { t.Act(t.game.Pass()); };
const Step Ask = [](Table& t) { t.Act(t.game.AskComputer()); };
const Step TakeBack = [](Table& t) { t.Act(t.game.TakeBack()); };
const Step Redo = [](Table& t) { t.Act(t.game.Redo()); };
const Step Wait = [](Table& t) { ASSERT_TRUE(t.Settle()); };
const Step Tick = [](Table& t) { t.Act(t.game.Tick()); };
const Step LoseAnswer = [](Table& t) { reversi::testing::TurnAccess::LoseAnswer(t.turn); };
const auto Box = [](SideEntry side) { return Step([=](Table& t) { t.Act(t.game.ChooseSide(side)); }); };
const auto Strong = [](bool on) { return Step([=](Table& t) { t.session.SetStrong(on); }); };
const auto NewGame = [](int size) { return Step([=](Table& t) { t.Act(t.game.NewGame(size)); }); };
const auto Paste = [](const char* text) { return Step([=](Table& t) { t.Act(t.game.Paste(text)); }); };
const auto Depth = [](int depth) { return Step([=](Table& t) { t.Act(t.game.ChooseDepth(depth)); }); };
const auto Level = [](int level) { return Step([=](Table& t) { t.session.SetLevel(level); }); };

struct Sequence {
    const char* what;
    std::vector<Step> steps;
    // The moves of the record at the end, where the sequence decides them.
    std::optional<std::size_t> moves{};
    int size = 6;
    // The side box at the end when the sequence chose it; otherwise the
    // side after the last move of the record.
    std::optional<SideEntry> box{};
};

TEST(ComputerTurn, EverySequenceEndsAnsweredOrWithNothingToAnswer) {
    const Sequence sequences[] = {
        {"a click, answered", {Click, Wait, Click}, 4},
        {"PASS twice in a row, each answered", {Click, Wait, Pass, Wait, Pass}, 6},
        {"PASS twice in a row, at once", {Pass, Pass, Pass}, 2},
        {"PASS, clicks and a second PASS on 8 by 8", {Click, Wait, Pass, Wait, Click, Wait, Pass, Wait, Pass}, 10, 8},
        {"taken back while it thinks, then redone", {Click, TakeBack, Redo}, 2},
        {"PASS taken back while it thinks, then redone", {Pass, TakeBack, Redo}, 2},
        {"redone, taken back and redone again while it thinks", {Click, TakeBack, Redo, TakeBack, Redo}, 2},
        {"two actions taken back and redone", {Click, Wait, Click, TakeBack, TakeBack, Redo, Redo}, 4},
        {"everything taken back while it thinks", {Click, Wait, Click, TakeBack, TakeBack, TakeBack}, 0},
        {"the computer's button, then again while it thinks", {Ask, Ask, Wait, Click}, 3},
        {"PASS and the computer's button while it thinks", {Click, Pass, Ask}, 2},
        {"a paste while it thinks, then after", {Click, Paste("6 Bb4 Wb3"), Wait, Paste("6 Bb4")}, 1},
        {"a new board while it thinks", {Click, NewGame(8), Click}, 2},
        {"another side while it thinks", {Click, Box(SideEntry::Black)}, 1, 6, SideEntry::Black},
        {"white chosen, then a click: the computer answers for black", {Box(SideEntry::White), Click}, 2},
        {"another depth while it thinks", {Click, Depth(7)}, 2},
        {"高手 unticked while it thinks: the game's own player answers", {Click, Strong(false)}, 2},
        {"高手 ticked while nothing waits", {Strong(false), Click, Strong(true), Click}, 4},
        {"an answer lost: the next tick asks again", {Click, LoseAnswer, Tick}, 2},
        {"another level while it thinks, and at the lowest", {Click, Level(1), Wait, Click, Level(3)}, 4},
        {"on 20 by 20", {Click, Wait, Pass, Wait, Click, TakeBack, Redo}, 6, 20},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.what);
        Table t(s.size);
        for (const Step& step : s.steps) step(t);
        ASSERT_TRUE(t.Settle()) << "the computer neither answered nor stopped";
        EXPECT_FALSE(t.game.History().InAction()) << "no action is left half played";
        if (s.moves) {
            EXPECT_EQ(t.game.History().Recorded(), *s.moves) << reversi::FormatRecord(t.game.Record());
        }

        // The board is the record played out, and the box names the side
        // the record hands the turn to.
        const reversi::GameRecord record = t.game.Record();
        reversi::Position replayed;
        replayed.NewGame(record.size);
        for (const reversi::RecordedMove& move : record.moves)
            if (move.square) replayed.PlaceStone(move.side, move.square->x, move.square->y);
        EXPECT_EQ(Cells(t.game.Position()), Cells(replayed));
        const SideEntry box = s.box                  ? *s.box
                              : record.moves.empty() ? SideEntry::Black
                                                     : reversi::EntryOf(reversi::Opponent(record.moves.back().side));
        EXPECT_EQ(t.game.SideBox(), box) << reversi::FormatRecord(record);
    }
}

// A whole game on 4 by 4, each move played as soon as the computer's
// answer shows, passing whenever black has no square, ends in a result.
TEST(ComputerTurn, AWholeGameWithPassesPlaysToItsEnd) {
    Table t(4);
    for (int turn = 0; turn < 40 && !t.game.Over(); ++turn) {
        if (t.FirstLegal())
            Click(t);
        else
            Pass(t);
        ASSERT_TRUE(t.Settle()) << reversi::FormatRecord(t.game.Record());
    }
    EXPECT_TRUE(t.game.Over());
    EXPECT_EQ(t.game.Caption().kind, reversi::Caption::Kind::Result);
}

// While it thinks the caption names the side it thinks for; the game's own
// player answers at once and never shows that caption.
TEST(ComputerTurn, TheCaptionNamesTheSideItThinksFor) {
    Table t(8);
    t.turn.SetThinkingTime(600000ms);
    t.Act(t.game.Pass());
    ASSERT_TRUE(t.turn.Thinking());
    EXPECT_EQ(t.game.Caption().kind, reversi::Caption::Kind::Turn);
    EXPECT_EQ(t.game.Caption().turn, Side::White);
    EXPECT_FALSE(t.game.Caption().seconds) << "a pass leaves the seconds alone";

    Table own(8);
    own.turn.SetStrong(false);
    own.Act(own.game.Pass());
    EXPECT_TRUE(own.Settled());
    ASSERT_FALSE(own.captions.empty());
    for (const reversi::Caption& c : own.captions) EXPECT_NE(c.turn, Side::White);
}

// A match move: within the match's limit however long 高手 may think, and
// dropped if the game has moved on.
TEST(ComputerTurn, AMatchMoveComesWithinTheMatchLimit) {
    Table t(8);
    t.turn.SetThinkingTime(600000ms);
    t.turn.SetMatchLimit(200ms);
    std::optional<std::optional<Square>> chosen;
    t.turn.ChooseMatchMove(t.game.Ask(), [&](std::optional<Square> move) { chosen = move; });
    ASSERT_TRUE(reversi::testing::SpinUntil([&] { return chosen.has_value(); }, 20000));
    ASSERT_TRUE(*chosen);
    EXPECT_TRUE(t.game.IsLegal(**chosen));

    chosen.reset();
    t.turn.ChooseMatchMove(t.game.Ask(), [&](std::optional<Square> move) { chosen = move; });
    t.turn.StopMatchMove();
    EXPECT_FALSE(t.turn.Thinking());
    reversi::testing::Spin(400);
    EXPECT_FALSE(chosen) << "a match that has ended takes no move";
}

}  // namespace
