// Taking back and redoing, the game record under the board with its copy
// and paste, and two players on one board, driven through the window as a
// player drives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <random>
#include <string>

#include "engine/greedy.h"
#include "engine/record.h"
#include "ui/Captions.h"
#include "ui/RecordText.h"
#include "ui/SpinEdit.h"
#include "ui/TraceOverlay.h"
#include "tests/support/position.h"
#include "tests/ui/window_driver.h"

namespace {

using reversi::Square;

using reversi::testing::Cells;
using reversi::testing::FromRows;
using reversi::testing::Text;

// Everything a take-back restores, as the window shows it.
struct Seen {
    std::string cells;
    QImage picture;
    std::string side;
    std::string lastPlayed;
    std::string record;
    std::string trace;
    std::string caption;
    // RecordedMoves() fills this in: -1 stands for a copied text that could not be read back as a
    // record, 0 for a board with no move yet.
    int moves;  // in the record

    // Everything but the caption, which follows its own rule.
    void ExpectSameGame(const Seen& other) const {
        // Each field is its own EXPECT, so one failing comparison still reports the others. Only
        // the picture carries a message of its own, since a QImage has no readable print.
        EXPECT_EQ(cells, other.cells);
        EXPECT_TRUE(picture == other.picture) << "the board picture differs";
        EXPECT_EQ(side, other.side);
        EXPECT_EQ(lastPlayed, other.lastPlayed);
        EXPECT_EQ(record, other.record);
        EXPECT_EQ(trace, other.trace);
    }
};

// Fixture for both suites of this file. Tests take a Seen before and after an action and compare
// the two, rather than spelling out whole boards.
class History : public reversi::testing::WindowDriver {
protected:
    // Collects the window's state into a Seen. The braces fill the fields by position, so their
    // order must follow the struct's. They are also evaluated left to right, which puts
    // RecordedMoves(), the one that presses the copy button, after everything else has been read.
    Seen Look() {
        QCoreApplication::processEvents();
        std::string trace;
        // The ratings, the best square and the mark are flattened into one string, so a difference
        // in any of them fails a single comparison and prints readably.
        for (const auto& r : form->Trace->Ratings()) trace += Text(r.square) + "=" + std::to_string(r.rating) + " ";
        trace += "best " + Text(form->Trace->Best()) + " mark " + Text(form->Trace->LastPlayed());
        return {Cells(form->Position()),
                form->Image1->Image(),
                form->ComboBox1->currentText().toStdString(),
                Text(form->Game().LastPlayed()),
                form->Label6->text().toStdString(),
                trace,
                form->windowTitle().toStdString(),
                RecordedMoves()};
    }

    // The moves in the record, as the copy button puts them on the clipboard;
    // the clipboard and the status line are left as they were.
    int RecordedMoves() {
        const QString kept = QGuiApplication::clipboard()->text();
        const QString status = form->Label5->text();
        // The handler is called directly, not clicked: a mouse press could move the focus, and
        // KeysWorkWhereverTheFocusIs calls Look() between keys that must reach the widget it
        // chose.
        form->Button8Click();
        const reversi::RecordReading reading = reversi::ReadRecord(QGuiApplication::clipboard()->text().toStdString());
        QGuiApplication::clipboard()->setText(kept);
        form->Label5->setText(status);
        return reading.record ? static_cast<int>(reading.record->moves.size()) : -1;
    }

    // The caption a kept position comes back with: the title before any
    // move, else the result of a game that is over, else the turn with a
    // fresh 30 seconds.
    std::string CaptionOnReturn(const Seen& seen) {
        // Only the moves and the side come from `seen`; the score is read from the board now in
        // the window. Call this only while the window shows the position `seen` was taken from, as
        // after a take-back or before the window is replaced.
        if (seen.moves == 0) return "黑白棋";
        const reversi::Score score = form->Position().GameResult();
        if (score.verdict != reversi::Verdict::GoesOn)
            return captions::Result(score.verdict, score.black, score.white).toStdString();
        const reversi::Side turn = seen.side == "白" ? reversi::Side::White : reversi::Side::Black;
        return captions::Status(turn, score.black, score.white, 30).toStdString();
    }

    // Replaces the clipboard's text for good, then presses the paste button with the mouse.
    void Paste(const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        Click(form->Button9);
    }

    // A new 4 by 4 board, then a position on it.
    void SetUpFour(const std::vector<std::string>& rows) {
        // The new board comes first so that the size box and the board agree on 4 before the rows
        // are laid on it.
        NewBoard(4);
        form->SetUpPosition(FromRows(rows));
    }
};

// One row of the take-back test: `setUp` leads to the position to come back to, and `act` is the
// single action that is taken back and redone.
struct ActionCase {
    const char* what;
    std::function<void()> setUp;
    std::function<void()> act;
};

using WindowTakeBack = History;

TEST_F(WindowTakeBack, RestoresWhatEachKindOfActionChangedAndRedoPutsItBack) {
    const auto nothing = [] {};
    // Black's click on (0, 0) turns every white stone: the game is over.
    const auto lastMove = [this] { SetUpFour({".WBB", "BBBB", "BBBB", "BBBB"}); };
    // The lambdas hold `this` and look up `form` when they run, so they act on the window the loop
    // has just made, not on the one that existed when the table was built.
    const ActionCase cases[] = {
        {"a click answered by the computer", nothing, [this] { ClickSquare(1, 3); }},
        {"a click that ends the game", lastMove, [this] { ClickSquare(0, 0); }},
        {"pass with white after the end",
         [&] {
             lastMove();
             ClickSquare(0, 0);
             Type(form->ComboBox1, "白");
         },
         [this] { Click(form->Button3); }},
        {"pass with black: the computer plays white", nothing, [this] { Click(form->Button3); }},
        {"pass with white",
         [this] {
             ClickSquare(1, 3);
             Type(form->ComboBox1, "白");
         },
         [this] { Click(form->Button3); }},
        {"the computer-moves button", [this] { ClickSquare(1, 3); }, [this] { Click(form->Button2); }},
        {"a click with two players on the board", [this] { Click(form->CheckBox2); }, [this] { ClickSquare(1, 3); }},
    };
    for (const ActionCase& c : cases) {
        // Replaces the window with a fresh one, so no case inherits the history, side or tick
        // boxes of the case before.
        SetUp();
        SCOPED_TRACE(c.what);
        Click(form->CheckBox1);  // the trace follows too
        Type(form->SpinEdit2, "1");
        c.setUp();
        const Seen before = Look();
        c.act();
        const Seen after = Look();
        // Without this, an action that did nothing would pass the comparisons below. The side is
        // included because a pass may leave every stone where it was.
        ASSERT_NE(before.cells + before.side, after.cells + after.side) << "the action changed nothing";
        EXPECT_TRUE(form->Button6->isEnabled());
        EXPECT_FALSE(form->Button7->isEnabled());

        // One press takes back the whole action: for a click that the computer answered, both
        // black's stone and white's reply.
        Click(form->Button6);
        const Seen back = Look();
        back.ExpectSameGame(before);
        // The caption is not compared with before.caption, because a position that comes back
        // starts a fresh 30 seconds.
        EXPECT_EQ(back.caption, CaptionOnReturn(before));
        EXPECT_TRUE(form->Button7->isEnabled());

        Click(form->Button7);
        const Seen again = Look();
        again.ExpectSameGame(after);
        EXPECT_EQ(again.caption, CaptionOnReturn(after));
        EXPECT_FALSE(form->Button7->isEnabled());
        EXPECT_TRUE(form->messages.isEmpty());
    }
}

TEST_F(WindowTakeBack, APastedRecordComesBackOneMoveAtATime) {
    // Two moves, then a third: black's first legal square after them.
    reversi::Position e;
    // The engine plays the same two moves as the text below: (1, 3) is b4 and (1, 2) is b3, as x
    // gives the column letter and y + 1 the row number.
    e.NewGame(6);
    e.PlaceStone(reversi::Side::Black, 1, 3);
    e.PlaceStone(reversi::Side::White, 1, 2);
    const reversi::RecordedMove third{reversi::Side::Black,
                                      reversi::greedy::RateMoves(e, reversi::Side::Black, 0).squares.front().square};
    const QString two = "6\nBb4 Wb3\n";
    // A record is the board size followed by the moves, each with its side's letter, so the third
    // move can simply be appended.
    const QString three = two + QString::fromStdString(reversi::MoveText(third));

    Paste(two);
    const Seen afterTwo = Look();
    ASSERT_EQ(afterTwo.moves, 2);
    Paste(three);
    const Seen afterThree = Look();
    ASSERT_EQ(afterThree.moves, 3);

    // Pasted moves are separate steps: one press goes from three moves to two, though all three
    // arrived in one paste.
    Click(form->Button6);
    const Seen back = Look();
    back.ExpectSameGame(afterTwo);
    EXPECT_EQ(back.caption, CaptionOnReturn(afterTwo));
    Click(form->Button7);
    Look().ExpectSameGame(afterThree);
    EXPECT_FALSE(form->Button7->isEnabled());
}

TEST_F(WindowTakeBack, AWholeGameGoesBackToTheOpeningAndForwardWithoutAskingTheComputer) {
    NewBoard(8);
    const Seen opening = Look();
    int actions = 0;
    while (!form->windowTitle().contains("勝") && !form->windowTitle().contains("平手")) {
        Click(form->Button2);
        // A game that never reached a result would loop for ever; the limit makes it fail instead.
        ASSERT_LT(++actions, 200);
    }
    const Seen end = Look();
    // Each press of the computer-moves button was one action, so the same number of take-backs
    // reaches the opening.
    for (int i = 0; i < actions; ++i) Key(Qt::Key_Z, Qt::ControlModifier);
    const Seen back = Look();
    back.ExpectSameGame(opening);
    EXPECT_EQ(back.caption, "黑白棋");
    EXPECT_FALSE(form->Button6->isEnabled());

    // Redo keeps what was played, whatever the depth says now.
    Type(form->SpinEdit2, "7");
    // Even turns use Ctrl+Shift+Z and odd ones Ctrl+Y, so both redo keys are shown to walk the
    // same history.
    for (int i = 0; i < actions; ++i) {
        if (i % 2)
            Key(Qt::Key_Y, Qt::ControlModifier);
        else
            Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    const Seen forward = Look();
    forward.ExpectSameGame(end);
    // The captions can be compared directly here: the game is over, so the caption is a result
    // without seconds.
    EXPECT_EQ(forward.caption, end.caption);
    EXPECT_FALSE(form->Button7->isEnabled());
}

TEST_F(WindowTakeBack, ANewActionDropsWhatCouldBeRedoneAndANewBoardDropsEverything) {
    ClickSquare(1, 3);
    Click(form->Button2);
    Click(form->Button6);
    ASSERT_TRUE(form->Button7->isEnabled());
    Click(form->Button3);
    EXPECT_FALSE(form->Button7->isEnabled());
    EXPECT_EQ(Look().moves, 4) << "two moves, black's pass and white's answer";

    NewBoard(6);
    EXPECT_FALSE(form->Button6->isEnabled());
    EXPECT_FALSE(form->Button7->isEnabled());
    EXPECT_EQ(form->Label6->text(), "");
}

// On boards over 11 squares the record names column l, which must not read
// as the digit 1: in the record's font the two are drawn differently.
TEST_F(WindowTakeBack, TheRecordsFontTellsLFromOne) {
    const auto drawn = [&](const QString& text) {
        QImage image(40, 40, QImage::Format_Grayscale8);
        image.fill(255);
        QPainter painter(&image);
        painter.setFont(form->Label6->font());
        painter.drawText(10, 30, text);
        return image;
    };
    const QImage l = drawn(QStringLiteral("l")), one = drawn(QStringLiteral("1"));
    // Counts pixels whose brightness differs by more than 96 of 255, so that faint differences at
    // the edges of the strokes do not count.
    int differing = 0;
    for (int y = 0; y < l.height(); ++y)
        for (int x = 0; x < l.width(); ++x)
            differing += std::abs(l.pixelColor(x, y).value() - one.pixelColor(x, y).value()) > 96;
    EXPECT_GE(differing, 8) << "l and 1 differ in " << differing << " pixels";
}

TEST_F(WindowTakeBack, KeysWorkWhereverTheFocusIs) {
    ClickSquare(1, 3);
    Click(form->Button2);
    // Typing gives the host box an undo history of its own, which Ctrl+Z could wrongly use while
    // the box has the focus.
    Type(form->Edit1, "10.0.0.1");
    const Seen end = Look();
    for (QWidget* w : {static_cast<QWidget*>(form->Edit1), static_cast<QWidget*>(form->SpinEdit2),
                       static_cast<QWidget*>(form->ComboBox1->lineEdit()), static_cast<QWidget*>(form->Button1),
                       static_cast<QWidget*>(form->CheckBox2), static_cast<QWidget*>(form->Image1)}) {
        SCOPED_TRACE(w->objectName().isEmpty() ? "ComboBox1" : w->objectName().toStdString());
        w->setFocus();
        const QString edit = form->Edit1->text();
        // The moves go 3, 2, 3, 2 and back to 3, so each widget starts from the same position as
        // the one before.
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Look().moves, 2);
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Look().moves, 3);
        Key(Qt::Key_Z, Qt::ControlModifier);
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        Look().ExpectSameGame(end);
        EXPECT_EQ(form->Edit1->text(), edit) << "the box's own undo ran";
    }
}

// ---- the record ----

TEST_F(History, TheRecordShowsEveryStoneAndPassWithItsSide) {
    ClickSquare(1, 3);  // black b4; white answers b3
    EXPECT_EQ(form->Label6->text(), "Bb4 Wb3");
    Click(form->Button3);  // black passes; white plays
    // Only the start is compared, because white's square is the computer's choice.
    EXPECT_TRUE(form->Label6->text().startsWith("Bb4 Wb3 Bpass W")) << form->Label6->text().toStdString();
}

TEST_F(History, CopyThenPasteIntoAFreshWindowKeepsEverything) {
    // A fixed seed, used with % and no library distribution, deals the same games on every run.
    std::mt19937 dice(20261215);
    for (int size = 4; size <= 20; ++size) {
        SetUp();
        SCOPED_TRACE(size);
        NewBoard(size);
        // A game of clicks, passes and computer moves, played a while.
        for (int step = 0; step < size * size / 2 && !form->windowTitle().contains(QRegularExpression("勝|平手"));
             ++step) {
            // Of ten rolls, 0 passes, 1 and 2 let the computer move, and 3 to 9 click a random
            // legal square.
            const int roll = static_cast<int>(dice() % 10);
            if (roll == 0) {
                Click(form->Button3);
            } else if (roll < 3) {
                Click(form->Button2);
            } else {
                std::vector<Square> legal;
                const reversi::Position& e = form->Position();
                for (int x = 0; x < size; ++x)
                    for (int y = 0; y < size; ++y)
                        if (e.IsLegalMove(form->SideToMove(), x, y)) legal.push_back({x, y});
                // With no legal square the computer button is pressed instead; this also keeps the
                // % below from dividing by zero.
                if (legal.empty())
                    Click(form->Button2);
                else
                    ClickSquare(legal[dice() % legal.size()]);
            }
        }
        ASSERT_TRUE(form->messages.isEmpty());
        Click(form->Button8);
        // Look() uses the clipboard itself but puts the text back, so the record copied above is
        // still there for the paste.
        const Seen original = Look();
        // Worked out now, while the original board is in the window; SetUp() below replaces it.
        const std::string expectedCaption = CaptionOnReturn(original);

        SetUp();  // a fresh window
        Click(form->Button9);
        const Seen pasted = Look();
        EXPECT_EQ(pasted.cells, original.cells);
        EXPECT_TRUE(pasted.picture == original.picture);
        EXPECT_EQ(pasted.side, original.side);
        EXPECT_EQ(pasted.record, original.record);
        EXPECT_EQ(pasted.lastPlayed, original.lastPlayed);
        EXPECT_EQ(pasted.caption, expectedCaption);
        EXPECT_EQ(form->SpinEdit1->Value(), size);
        EXPECT_TRUE(form->Label5->text().contains(QString::number(original.moves)));

        // The pasted moves come back one by one, to the opening.
        for (int i = 0; i < original.moves; ++i) Click(form->Button6);
        EXPECT_EQ(Look().moves, 0);
        reversi::Position opening;
        opening.NewGame(size);
        EXPECT_EQ(Cells(form->Position()), Cells(opening));
        EXPECT_EQ(form->windowTitle().toStdString(), "黑白棋");
        EXPECT_FALSE(form->Button6->isEnabled());
    }
}

TEST_F(History, ARecordThatIsNotSoundChangesNothingAndSaysWhy) {
    struct Case {
        const char* text;
        const char* mentions;  // in the message
    };
    // Each text fails in its own way. In "6 Bb4 Bb4" the size is item 1, so the repeated move is
    // item 3; g is the seventh column, off a board of 6; a1 is on the board, but black turns
    // nothing there.
    const Case cases[] = {
        {"", "剪貼簿"},        {"x", "「x」"},           {"21 Bb4", "「21」"},
        {"6\nBz9", "「Bz9」"}, {"6 Bb4 Bb4", "第 3 項"}, {"6 Ba1", "「Ba1」"},
        {"6 Bg1", "「Bg1」"},  {"6 Xd3", "「Xd3」"},     {"6 Bb4 W", "「W」"},
    };
    // A move and a changed side give the refused paste something to lose; on an untouched window a
    // reset would go unnoticed.
    ClickSquare(1, 3);
    Type(form->ComboBox1, "白");
    const Seen before = Look();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Paste(QString::fromUtf8(c.text));
        const Seen after = Look();
        after.ExpectSameGame(before);
        EXPECT_EQ(after.caption, before.caption);
        EXPECT_TRUE(form->Label5->text().contains(QString::fromUtf8(c.mentions))) << form->Label5->text().toStdString();
        EXPECT_TRUE(form->Button6->isEnabled()) << "the history stays";
    }
}

// ---- two players ----

TEST_F(History, TwoPlayersShareTheBoardWhenTheComputerDoesNotAnswer) {
    // The box starts ticked, so this click turns the computer's answers off.
    Click(form->CheckBox2);
    ASSERT_FALSE(form->CheckBox2->isChecked());
    ClickSquare(1, 3);
    // The opening has two stones a side. Black's b4 adds one and turns one, giving 4 to 1; white's
    // b3 then does the same, giving 3 to 3.
    EXPECT_EQ(form->windowTitle().toStdString(), "白下  黑子：4  白子：1  剩餘秒數：30");
    EXPECT_EQ(form->ComboBox1->currentText(), "白");
    ClickSquare(1, 2);  // white's own move
    EXPECT_EQ(form->windowTitle().toStdString(), "黑下  黑子：3  白子：3  剩餘秒數：30");
    Click(form->Button3);  // black passes to white; nobody plays
    // After a pass the caption carries no seconds.
    EXPECT_EQ(form->windowTitle().toStdString(), "白下  黑子：3  白子：3");
    EXPECT_EQ(form->ComboBox1->currentText(), "白");
    // Two passes in a row do not end the game: the caption still names a side to move.
    Click(form->Button3);
    EXPECT_EQ(form->windowTitle().toStdString(), "黑下  黑子：3  白子：3");
    EXPECT_EQ(form->Label6->text(), "Bb4 Wb3 Bpass Wpass");
    Click(form->Button2);  // the computer still moves when asked
    EXPECT_EQ(form->ComboBox1->currentText(), "白");
    // Four entries from before, passes included, and the computer's one move; it does not go on to
    // answer itself.
    EXPECT_EQ(Look().moves, 5);
}

}  // namespace
