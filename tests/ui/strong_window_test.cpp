// 高手 in the window: the strong player answers off the window's thread
// while the window goes on, whatever makes its answer pointless stops it,
// closing the window while it works is safe, its hints are exact near the
// end of the game, and over the network a window with it beats one without.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/greedy.h"
#include "engine/position_line.h"
#include "net/ServerSocket.h"
#include "tests/net/match_support.h"
#include "tests/support/position.h"
#include "tests/ui/test_form.h"
#include "ui/SpinEdit.h"
#include "session/StrongThinker.h"
#include "ui/TraceOverlay.h"
#include "tests/ui/window_driver.h"

using namespace std::chrono_literals;
using reversi::Position;
using reversi::Side;
using reversi::Square;
using reversi::testing::Cells;
using reversi::testing::SpinUntil;
using reversi::testing::TestForm;

namespace {

// The final difference in stones for `side` to move when both sides play
// perfectly, empty squares going to the winner: every line of play
// followed to its end.
int BruteForce(const Position& position, Side side, bool passed = false) {
    int best = INT_MIN;
    for (int x = 0; x < position.BoardSize(); ++x)
        for (int y = 0; y < position.BoardSize(); ++y)
            if (position.IsLegalMove(side, x, y)) {
                Position next = position;
                next.PlaceStone(side, x, y);
                best = std::max(best, -BruteForce(next, reversi::Opponent(side)));
            }
    if (best != INT_MIN) return best;
    if (!passed) return -BruteForce(position, reversi::Opponent(side), true);
    int mine = 0, theirs = 0, empty = 0;
    for (int x = 0; x < position.BoardSize(); ++x)
        for (int y = 0; y < position.BoardSize(); ++y) {
            const char c = position.Cell(x, y);
            mine += c == reversi::Stone(side);
            theirs += c == reversi::Stone(reversi::Opponent(side));
            empty += c == reversi::Empty;
        }
    const int difference = mine - theirs;
    return difference > 0 ? difference + empty : difference < 0 ? difference - empty : 0;
}

// Eight empty squares on the 6 by 6 board, black to move with five
// squares to choose from (the game's own player against itself, 24 plies).
Position Endgame() { return reversi::testing::FromRows({"W.WWW.", ".WBWW.", "BWWBWW", "BBWBWB", "BBBBB.", ".W.B.B"}); }

// Long enough that no answer comes by itself while a test looks.
constexpr auto Forever = 600000ms;

class StrongWindow : public reversi::testing::WindowDriver {
protected:
    void TickStrong(std::chrono::milliseconds thinkingTime) {
        form->SetThinkingTime(thinkingTime);
        Click(form->CheckBox3);
        ASSERT_TRUE(form->CheckBox3->isChecked());
    }
    // What the player sees of the game.
    std::string Look() const {
        return Cells(form->Position()) + " | " + form->windowTitle().toStdString() + " | " +
               form->ComboBox1->currentText().toStdString() + " | " + form->Label6->text().toStdString();
    }
    bool Answered() const { return !form->Thinking() && !form->Game().ComputerToMove(); }
};

TEST_F(StrongWindow, WhileItThinksTheBoardWaitsAndTheWindowGoesOn) {
    NewBoard(8);
    TickStrong(Forever);
    ClickSquare(2, 4);
    EXPECT_TRUE(form->Thinking());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("白下  黑子：4  白子：1  剩餘秒數：30"));
    const std::string thinking = Look();

    // A press on the board only says so, wherever it lands, and so do the
    // computer's button, PASS and a paste, each on its own; a size typed
    // is not a new board yet.
    QGuiApplication::clipboard()->setText(QStringLiteral("8 Bd3"));
    const std::vector<std::function<void()>> presses = {
        [&] { ClickSquare(4, 2); },
        [&] { ClickSquare(0, 0); },
        [&] { Click(form->Button2); },
        [&] { Click(form->Button3); },
        [&] { Click(form->Button9); },
        [&] {
            form->Image1->setFocus();
            Key(Qt::Key_Return);
        },
    };
    for (const auto& press : presses) {
        form->Label5->clear();
        press();
        EXPECT_EQ(Look(), thinking);
        EXPECT_TRUE(form->Thinking());
        EXPECT_EQ(form->Label5->text(), QStringLiteral("電腦思考中"));
    }
    Click(form->Button7);
    Type(form->SpinEdit1, "6");
    EXPECT_EQ(Look(), thinking);
    EXPECT_TRUE(form->Thinking()) << "取消悔棋 is grey, and a size is not yet a new board";
    EXPECT_TRUE(form->messages.isEmpty()) << "no message box while it thinks";
    EXPECT_TRUE(form->Button6->isEnabled()) << "悔棋 stops it";

    // The clock counts on.
    for (int i = 0; i < 10; ++i) form->Timer1Timer();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("白下  黑子：4  白子：1  剩餘秒數：29"));
}

// Each way of making the answer pointless stops the thinking at once, and
// no answer lands afterwards; the computer is given little time, so that a
// thinking left running would answer while the test waits.
TEST_F(StrongWindow, WhatMakesItsAnswerPointlessStopsIt) {
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* board;  // the 8 by 8 board afterwards, rows 2 to 5
    };
    const char* const opening = "   BW   /   WB   /";
    const char* const played = "   BW   /  BBB   /";
    const Case cases[] = {
        {"悔棋", [&] { Click(form->Button6); }, opening},
        {"Ctrl+Z", [&] { Key(Qt::Key_Z, Qt::ControlModifier); }, opening},
        {"a new board", [&] { Click(form->Button1); }, opening},
        {"another side typed", [&] { Type(form->ComboBox1, QStringLiteral("黑")); }, played},
        {"the match server", [&] { form->Button4Click(); }, played},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.what);
        NewBoard(8);
        TickStrong(300ms);
        ClickSquare(2, 4);
        ASSERT_TRUE(form->Thinking());
        c.act();
        EXPECT_FALSE(form->Thinking());
        EXPECT_FALSE(form->Game().ComputerToMove());
        EXPECT_EQ(Cells(form->Position()).substr(27, 18), c.board);
        const std::string after = Look();
        reversi::testing::Spin(600);
        EXPECT_EQ(Look(), after) << "an answer came after all";
        EXPECT_NE(form->Label5->text(), QStringLiteral("電腦思考中"));
        EXPECT_TRUE(form->messages.isEmpty());
    }
}

// Taking back while it thinks, then redoing, puts back the move and asks
// again: the computer answers and the turn comes back to the player, with
// the buttons and with the keys, after a click and after PASS.
TEST_F(StrongWindow, ARedoOfAnInterruptedAnswerIsAnsweredAgain) {
    struct Case {
        const char* what;
        std::function<void()> act, undo, redo;
        const char* asked;  // the caption while it thinks again
    };
    const auto buttons = [&] { Click(form->Button6); };
    const auto keys = [&] { Key(Qt::Key_Z, Qt::ControlModifier); };
    const Case cases[] = {
        {"a click, 悔棋 and 取消悔棋", [&] { ClickSquare(4, 2); }, buttons, [&] { Click(form->Button7); },
         "白下  黑子：4  白子：1  剩餘秒數：30"},
        {"a click, Ctrl+Z and Ctrl+Y", [&] { ClickSquare(4, 2); }, keys, [&] { Key(Qt::Key_Y, Qt::ControlModifier); },
         "白下  黑子：4  白子：1  剩餘秒數：30"},
        {"PASS, 悔棋 and 取消悔棋", [&] { Click(form->Button3); }, buttons, [&] { Click(form->Button7); },
         "白下  黑子：2  白子：2"},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.what);
        NewBoard(8);
        TickStrong(300ms);
        c.act();
        ASSERT_TRUE(form->Thinking());
        const std::string record = form->Label6->text().toStdString();
        c.undo();
        EXPECT_FALSE(form->Thinking());
        EXPECT_EQ(form->Label6->text(), QString());
        c.redo();
        EXPECT_TRUE(form->Thinking()) << "the redo asks again";
        EXPECT_EQ(form->Label6->text().toStdString(), record);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.asked));
        ASSERT_TRUE(SpinUntil([&] { return Answered(); }));
        EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("黑")) << "the player keeps black";
        EXPECT_EQ(form->Game().History().Recorded(), 2u);
        EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("黑下")));
    }
}

// A size typed while it thinks is not a new board yet: the answer comes on
// the board being played, and 產生空白盤面 then makes the new one.
TEST_F(StrongWindow, ASizeTypedWhileItThinksLeavesItsAnswerComing) {
    NewBoard(8);
    TickStrong(300ms);
    ClickSquare(4, 2);
    ASSERT_TRUE(form->Thinking());
    Type(form->SpinEdit1, "6");
    EXPECT_TRUE(form->Thinking());
    ASSERT_TRUE(SpinUntil([&] { return Answered(); }));
    EXPECT_EQ(form->Position().BoardSize(), 8);
    EXPECT_EQ(form->Game().History().Recorded(), 2u);
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("黑下")));
    Click(form->Button1);
    EXPECT_EQ(form->Position().BoardSize(), 6);
}

// While it answers a PASS the caption names white, without the seconds
// that a pass leaves alone, from the start of a game as later.
TEST_F(StrongWindow, WhileItAnswersAPassTheCaptionNamesWhite) {
    NewBoard(8);
    TickStrong(Forever);
    Click(form->Button3);
    ASSERT_TRUE(form->Thinking());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("白下  黑子：2  白子：2"));
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("白"));

    // Unticking 高手 lets the game's own player answer at once.
    Click(form->CheckBox3);
    EXPECT_FALSE(form->Thinking());
    EXPECT_TRUE(Answered());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("黑下  黑子：1  白子：4"));
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("黑"));
}

// 高手's level box: greyed while 高手 is unticked; typed text read as it
// stands and pulled into 1 to 10 on leaving the box; and the level reaches
// the player.  In published endgame #3 only d1 wins (by 2): at level 10
// 高手 sees it through, at level 1 it looks one move ahead and plays
// another, whatever the game's seed.
TEST_F(StrongWindow, TheLevelBoxSetsHowStronglyItPlays) {
    EXPECT_FALSE(form->SpinEdit3->isEnabled());
    TickStrong(30000ms);
    EXPECT_TRUE(form->SpinEdit3->isEnabled());
    const std::pair<QString, QString> typed[] = {{"15", "10"}, {"0", "1"}, {"x", "1"}, {"7", "7"}};
    for (const auto& [text, left] : typed) {
        Type(form->SpinEdit3, text);
        EXPECT_EQ(form->SpinEdit3->text(), text);
        Key(Qt::Key_Tab);
        EXPECT_EQ(form->SpinEdit3->text(), left) << text.toStdString();
    }

    const auto ending = std::get<reversi::PositionLine>(
        reversi::ReadPositionLine("----OX----OOXX---OOOXX-XOOXXOOOOOXXOXXOOOXXXOOOOOXXXXOXO--OOOOOX X"));
    const Square d1{3, 0};
    form->SetUpPosition(ending.position);
    for (const auto& [level, best] : {std::pair{"1", false}, {"10", true}}) {
        SCOPED_TRACE(std::string("level ") + level);
        Type(form->SpinEdit3, level);
        Click(form->Button2);
        ASSERT_TRUE(SpinUntil([&] { return Answered(); }, 60000));
        const std::optional<Square> played = form->Game().LastPlayed();
        ASSERT_TRUE(played);
        EXPECT_EQ(*played == d1, best) << reversi::testing::Text(*played);
        Click(form->Button6);  // black to move again
        ASSERT_EQ(Cells(form->Position()), Cells(ending.position));
    }

    Click(form->CheckBox3);
    EXPECT_FALSE(form->SpinEdit3->isEnabled());
}

TEST_F(StrongWindow, AnswersAClickWithItsBestMoveNearTheEnd) {
    TickStrong(5000ms);
    form->SetUpPosition(Endgame());
    for (const Square black : {Square{0, 1}, Square{5, 4}}) {
        SCOPED_TRACE(reversi::testing::Text(black));
        form->SetUpPosition(Endgame());
        ClickSquare(black);
        ASSERT_TRUE(SpinUntil([&] { return Answered(); }));
        // White's answer leads to the best final difference white can get.
        Position clicked = Endgame();
        clicked.PlaceStone(Side::Black, black.x, black.y);
        const int best = BruteForce(clicked, Side::White);
        const std::optional<Square> white = form->Game().LastPlayed();
        ASSERT_TRUE(white && *white != black);
        Position answered = clicked;
        answered.PlaceStone(Side::White, white->x, white->y);
        EXPECT_EQ(-BruteForce(answered, Side::Black), best);
        EXPECT_EQ(Cells(form->Position()), Cells(answered));
        EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("黑"));
        // The click and the answer are taken back together.
        Click(form->Button6);
        EXPECT_EQ(Cells(form->Position()), Cells(Endgame()));
    }
}

// The window goes while the strong player works, over a move or over the
// hints: it is stopped and joined, with nothing left behind (the sanitizers
// watch this).
TEST(StrongWindowClosing, WhileItThinksIsSafe) {
    struct Case {
        const char* what;
        bool trace;
        std::function<void(TestForm&)> start;
    };
    const Case cases[] = {
        // Away from the 6 by 6 opening, which its book answers at once.
        {"over a move", false,
         [](TestForm& f) {
             f.SetUpPosition(reversi::testing::SelfPlay(8, 1, 1, 4));
             f.Button2Click();
         }},
        {"over the hints of a 20 by 20 board", true,
         [](TestForm& f) { f.SetUpPosition(reversi::testing::SelfPlay(20, 1, 1, 40)); }},
        {"over a move with the trace waiting", true,
         [](TestForm& f) {
             f.SetUpPosition(reversi::testing::SelfPlay(8, 1, 1, 4));
             f.Button2Click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = std::make_unique<TestForm>();
        form->show();
        form->SetThinkingTime(Forever);
        form->CheckBox3->setChecked(true);
        form->CheckBox1->setChecked(c.trace);
        c.start(*form);
        reversi::testing::Spin(50);
        EXPECT_TRUE(form->Thinking() || c.trace);
        form.reset();
    }
}

TEST_F(StrongWindow, TheTraceShowsTheExactScoreOfEverySquareNearTheEnd) {
    Click(form->CheckBox1);
    TickStrong(5000ms);
    form->SetUpPosition(Endgame());
    for (const Side side : {Side::Black, Side::White}) {
        SCOPED_TRACE(static_cast<char>(side));
        if (side == Side::White) Type(form->ComboBox1, QStringLiteral("白"));
        const TraceOverlay& trace = *form->Trace;
        ASSERT_TRUE(SpinUntil([&] { return trace.StrongSettled(); }));
        std::string expected, shown;
        int best = INT_MIN;
        std::optional<Square> choice;
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 6; ++y) {
                if (!Endgame().IsLegalMove(side, x, y)) continue;
                Position next = Endgame();
                next.PlaceStone(side, x, y);
                const int score = -BruteForce(next, reversi::Opponent(side));
                expected +=
                    reversi::testing::Text(Square{x, y}) + (score > 0 ? "+" : "") + std::to_string(score) + "= ";
                if (score > best) best = score, choice = Square{x, y};
            }
        for (const reversi::StrongRating& r : trace.StrongRatings())
            shown += reversi::testing::Text(r.square) + TraceOverlay::ScoreText(r).toStdString() + " ";
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(reversi::testing::Text(trace.StrongBest()), reversi::testing::Text(choice));
    }

    // Unticked, the trace shows the game's own ratings again.
    Click(form->CheckBox3);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Trace->Ratings(), reversi::greedy::RateMoves(Endgame(), Side::White, 0).squares);
}

// The board the window opens on is solved: from the first move the four
// hints are the proven -4 (white wins 20 to 16), at once.
TEST_F(StrongWindow, TheTraceShowsTheSolvedOpeningFromTheFirstMove) {
    Click(form->CheckBox1);
    TickStrong(1000ms);
    const TraceOverlay& trace = *form->Trace;
    ASSERT_TRUE(SpinUntil([&] { return trace.StrongSettled(); }));
    ASSERT_EQ(trace.StrongRatings().size(), 4u);
    for (const reversi::StrongRating& r : trace.StrongRatings())
        EXPECT_EQ(TraceOverlay::ScoreText(r).toStdString(), "-4=") << reversi::testing::Text(r.square);
}

// A search that fails (here: asked about a board never set up) still
// answers, with the game's own player's move and no hints, and the thinker
// goes on to the next question.
TEST(StrongThinkerFailing, AnswersAndGoesOn) {
    StrongThinker thinker(1);
    std::optional<std::optional<Square>> answer;
    thinker.Think(Position{}, Side::Black, 50ms, {}, [&](std::optional<Square> move) { answer = move; });
    ASSERT_TRUE(SpinUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
    std::optional<bool> settled;
    thinker.Rate(Position{}, Side::Black, [&](const std::vector<reversi::StrongRating>& ratings, bool last) {
        EXPECT_TRUE(ratings.empty());
        settled = last;
    });
    ASSERT_TRUE(SpinUntil([&] { return settled.has_value(); }));
    EXPECT_TRUE(*settled);

    answer.reset();
    thinker.Think(Endgame(), Side::Black, 50ms, {}, [&](std::optional<Square> move) { answer = move; });
    ASSERT_TRUE(SpinUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(*answer);
    EXPECT_TRUE(Endgame().IsLegalMove(Side::Black, (*answer)->x, (*answer)->y));
}

TEST(StrongTrace, WritesAScoreAsAWholeNumberOfStonesAndMarksTheExactOnes) {
    struct Case {
        double score;
        bool exact;
        const char* text;
    };
    for (const Case c : {Case{4, true, "+4="}, Case{-2, false, "-2"}, Case{0, true, "0="}, Case{-0.4, false, "0"},
                         Case{2.6, false, "+3"}, Case{-36, true, "-36="}}) {
        EXPECT_EQ(TraceOverlay::ScoreText({{0, 0}, c.score, c.exact, 1}).toStdString(), c.text);
    }
}

// Two whole games over loopback, 高手 on one side only, each time on the
// other colour: 高手 wins both, in well under a second a move.
// A whole match over loopback between two windows, played to its end.
void PlayMatch(TestForm& server, TestForm& client) {
    server.Button4Click();
    ASSERT_TRUE(server.ServerSocket1->Active());
    client.SetMatchPort(server.ServerSocket1->Port());
    client.Edit1->setText(QStringLiteral("127.0.0.1"));
    client.Button5Click();
    ASSERT_TRUE(SpinUntil([&] { return server.MatchOn(); }));
    ASSERT_TRUE(SpinUntil([&] { return !server.MatchOn() && !client.MatchOn(); }, 120000));
    EXPECT_EQ(server.Label5->text(), QStringLiteral("對戰結束"));
    EXPECT_EQ(client.Label5->text(), QStringLiteral("對戰結束"));
}

TEST(StrongWindowMatch, AWindowWithItBeatsOneWithout) {
    for (const bool strongServes : {true, false}) {
        SCOPED_TRACE(strongServes ? "高手 serves, white" : "高手 joins, black");
        TestForm server({.realClock = true}), client({.realClock = true});
        server.SetMatchPace(0, 5000);
        client.SetMatchPace(0, 5000);
        TestForm& strong = strongServes ? server : client;
        strong.SetThinkingTime(150ms);
        strong.CheckBox3->setChecked(true);
        (strongServes ? client : server).SpinEdit2->SetValue(2);
        server.SpinEdit1->SetValue(8);
        server.show();
        client.show();
        PlayMatch(server, client);  // the server plays white
        EXPECT_EQ(Cells(server.Position()), Cells(client.Position()));
        const reversi::Verdict verdict = server.Position().GameResult().verdict;
        EXPECT_EQ(verdict, strongServes ? reversi::Verdict::WhiteWins : reversi::Verdict::BlackWins)
            << server.windowTitle().toStdString();
    }
}

// However long 高手 may think at home, a match move comes well within the
// peer's patience: with a thinking time forty times that patience the
// match still plays to its end.
TEST(StrongWindowMatch, ALongThinkingTimeStaysWithinThePeersPatience) {
    TestForm server({.realClock = true}), client({.realClock = true});
    for (TestForm* form : {&server, &client}) {
        // A patience of 3 s leaves a move of 1 s room for a machine busy
        // with other work.
        form->SetMatchPace(0, 3000);
        form->SetThinkingTime(120000ms);
        form->CheckBox3->setChecked(true);
        form->show();
    }
    PlayMatch(server, client);
    EXPECT_NE(server.Position().GameResult().verdict, reversi::Verdict::GoesOn);
}

}  // namespace
