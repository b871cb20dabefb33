// The board played from the keyboard: the arrow keys move a cursor, Return,
// Enter and Space play its square exactly as a click on it does, and the
// cursor is drawn only while the keyboard is in use, so that a player who
// only uses the mouse sees the picture as it always was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "tests/support/position.h"
#include "ui/BoardPicture.h"
#include "ui/SpinEdit.h"
#include "tests/ui/window_driver.h"

namespace {

using reversi::Square;
using reversi::testing::Cells;

class Keyboard : public reversi::testing::WindowDriver {
protected:
    // Shift+Tab from the new-board button, which has the focus after a new
    // game, goes round the chain to the board, its last stop.
    void TabToTheBoard() {
        form->Button1->setFocus();
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(form->Image1->hasFocus());
    }
    // One key a character: l, r, u, d the arrows, '\n' Return, 'E' the
    // keypad's Enter, ' ' Space.
    void Press(const std::string& keys) {
        for (char c : keys) {
            switch (c) {
                case 'l': Key(Qt::Key_Left); break;
                case 'r': Key(Qt::Key_Right); break;
                case 'u': Key(Qt::Key_Up); break;
                case 'd': Key(Qt::Key_Down); break;
                case '\n': Key(Qt::Key_Return); break;
                case 'E': Key(Qt::Key_Enter, Qt::KeypadModifier); break;
                case ' ': Key(Qt::Key_Space); break;
                default: FAIL() << "no key for '" << c << "'";
            }
        }
    }
    // The picture as the screen shows it, and as the game drew it.
    QImage Screen() const { return form->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage Drawn() const { return form->Image1->Image().convertToFormat(QImage::Format_RGB32); }
    // The drawn picture with the cursor's frame inside square `s`, within
    // the picture's blue frame.
    QImage WithCursorOn(Square s) const {
        QImage image = Drawn();
        const int w = form->Image1->CellWidth(), h = form->Image1->CellHeight(), t = BoardPicture::CursorWidth;
        const QRect inside = QRect(s.x * w + 1, s.y * h + 1, w - 1, h - 1) & image.rect().adjusted(1, 1, -1, -1);
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (x < inside.left() + t || x > inside.right() - t || y < inside.top() + t || y > inside.bottom() - t)
                    image.setPixelColor(x, y, BoardPicture::CursorColour);
        return image;
    }

    // What a player sees of the game.
    struct Seen {
        std::string cells;
        QStringList captions;
        QStringList messages;
        QString side;
        QString record;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    Seen Look() const {
        return {Cells(form->Position()), form->captions, form->messages, form->ComboBox1->currentText(),
                form->Label6->text()};
    }
};

struct KeysCase {
    const char* what;
    int size;
    std::string keys;
    std::vector<Square> clicked;  // the squares the keys play
};

TEST_F(Keyboard, KeysPlayTheSameGameAsClicksOnTheSameSquares) {
    const KeysCase cases[] = {
        // The cursor starts on c3, the top-left of the centre four.
        {"a move and the computer's answer", 6, "ld\n", {{1, 3}}},
        {"the cursor follows the answer, on b3", 6, "ld\nu ", {{1, 3}, {1, 1}}},
        {"arrows stop at the edges", 6, "uuuuuuullllllllrrrdE", {{3, 1}}},
        {"the far corner, where black cannot play", 6, "rrrrrrrrrddddddddd\n", {{5, 5}}},
        {"the start square holds a stone", 6, "\n", {{2, 2}}},
        {"an odd board starts on b2", 5, "rr\n", {{3, 1}}},
        {"a larger board starts on d4", 8, "ru\n", {{4, 2}}},
    };
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.size != 6) NewBoard(c.size);
        TabToTheBoard();
        Press(c.keys);
        const Seen keyed = Look();
        EXPECT_TRUE(form->Image1->hasFocus());

        SetUp();
        if (c.size != 6) NewBoard(c.size);
        for (Square s : c.clicked) ClickSquare(s);
        EXPECT_EQ(keyed, Look()) << "keys: " << keyed.cells << " " << keyed.messages.size() << " message(s)"
                                 << ", clicks: " << Look().cells << " " << Look().messages.size();
        EXPECT_FALSE(keyed.captions.isEmpty() && keyed.messages.isEmpty()) << "the keys did nothing";
    }
}

TEST_F(Keyboard, TheCursorIsDrawnFromAnArrowKeyUntilAClickOrTheFocusLeaves) {
    TabToTheBoard();
    EXPECT_TRUE(Screen() == Drawn()) << "the focus alone draws nothing";
    Press("\n");
    ASSERT_EQ(form->messages, QStringList({"無法下這裡"}));
    EXPECT_TRUE(Screen() == Drawn()) << "only an arrow key shows the cursor";

    Press("r");
    EXPECT_TRUE(Screen() == WithCursorOn({3, 2}));

    ClickSquare(1, 3);  // white answers on b3
    EXPECT_TRUE(form->Image1->hasFocus());
    EXPECT_TRUE(Screen() == Drawn()) << "a click hides the cursor";

    Press("l");
    EXPECT_TRUE(Screen() == WithCursorOn({0, 2})) << "from the answer, one to the left";
    Press("\n");  // a2 captures nothing
    EXPECT_TRUE(Screen() == WithCursorOn({0, 2})) << "the message box leaves the cursor";

    Key(Qt::Key_Tab);
    EXPECT_TRUE(form->Button1->hasFocus());
    EXPECT_TRUE(Screen() == Drawn()) << "leaving the board hides the cursor";
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Screen() == Drawn()) << "coming back shows it only at the next arrow";
    Press("d");
    EXPECT_TRUE(Screen() == WithCursorOn({0, 3}));

    // In the last column and row the picture's blue frame stays whole.
    Press("rrrrrdd");
    EXPECT_TRUE(Screen() == WithCursorOn({5, 5}));
    EXPECT_EQ(Screen().pixelColor(419, 450), QColor(0, 0, 255));
    EXPECT_EQ(Screen().pixelColor(400, 479), QColor(0, 0, 255));
}

// Where the window is not the active one (under X without a window
// manager, say) the focus moves between its controls without focus events;
// the cursor goes all the same, and a window over it leaves it.
TEST_F(Keyboard, TheCursorGoesWithTheFocusWhileAnotherWindowIsActive) {
    TabToTheBoard();
    Press("r");
    ASSERT_TRUE(form->Image1->CursorShown());
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(form->Image1->CursorShown()) << "another window leaves the cursor";
    form->Button8->setFocus();
    EXPECT_FALSE(form->Image1->CursorShown()) << "the board's window gave its focus to a button";
}

TEST_F(Keyboard, AKeyHeldDownPlaysOnce) {
    TabToTheBoard();
    Press("ld");  // b4, where black may play
    const std::string before = Cells(form->Position());
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(form->Image1, &repeat);
    EXPECT_EQ(Cells(form->Position()), before) << "a repeat of the key is not a press";
    EXPECT_TRUE(form->messages.isEmpty());
    Press("\n");
    EXPECT_NE(Cells(form->Position()), before);
}

TEST_F(Keyboard, AGamePlayedWithTheMouseLooksAsItAlwaysHas) {
    // Clicks from a button, from the board itself, on squares that cannot be
    // played and on the strip beside an 8 by 8 grid: the screen shows the
    // picture the game drew and nothing else.
    NewBoard(8);
    for (int turn = 0; turn < 8; ++turn) {
        SCOPED_TRACE(turn);
        if (turn % 3 == 0) Click(form->Button2);
        const reversi::Position& engine = form->Position();
        std::optional<Square> legal;
        for (int x = 0; x < 8 && !legal; ++x)
            for (int y = 0; y < 8 && !legal; ++y)
                if (engine.IsLegalMove(form->SideToMove(), x, y)) legal = Square{x, y};
        ClickPicture(turn % 2 ? QPoint(418, 100) : Middle(3, 3));
        if (legal) ClickSquare(*legal);
        EXPECT_TRUE(Screen() == Drawn());
        EXPECT_FALSE(form->Image1->CursorShown());
    }
    EXPECT_GE(form->messages.size(), 8);
}

struct FocusCase {
    const char* control;
    const char* typed;  // nullptr: a click on the control
    bool boardTakesFocus;
};

TEST_F(Keyboard, AClickGivesTheBoardTheFocusUnlessASpinBoxWouldChange) {
    const FocusCase cases[] = {
        {"Button2", nullptr, true}, {"Edit1", "10.0.0.1", true}, {"SpinEdit2", "3", true},
        {"SpinEdit2", "99", false}, {"SpinEdit2", "05", false},  {"SpinEdit1", "x", false},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + (c.typed ? c.typed : "clicked"));
        SetUp();
        auto* control = form->findChild<QWidget*>(c.control);
        ASSERT_NE(control, nullptr);
        auto* box = qobject_cast<QLineEdit*>(control);
        if (c.typed)
            Type(control, QString::fromUtf8(c.typed));
        else
            Click(control);
        const QString typed = box ? box->text() : QString();
        ClickSquare(1, 3);
        EXPECT_EQ(form->Image1->hasFocus(), c.boardTakesFocus);
        if (box) {
            EXPECT_EQ(box->text(), typed) << "the click changed the box";
        }
        EXPECT_FALSE(form->Image1->CursorShown());
    }
}

}  // namespace
