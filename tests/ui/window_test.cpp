// The game window driven as a player drives it: real mouse presses and key
// strokes go through the window, and the tests read back the caption, the
// controls, the engine's board and the picture's pixels.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <string>

#include "engine/greedy.h"
#include "ui/BoardPicture.h"
#include "ui/SpinEdit.h"
#include "ui/Unit1.h"
#include "tests/support/position.h"
#include "tests/ui/window_driver.h"

// Failure messages show captions as text.
void PrintTo(const QString& s, std::ostream* out) { *out << '"' << s.toStdString() << '"'; }
// The separator closes one quote and opens the next, so a list of two prints as "a", "b". An empty
// list and a list of one empty string both print as "".
void PrintTo(const QStringList& list, std::ostream* out) { *out << '"' << list.join("\", \"").toStdString() << '"'; }
// Needed for streaming a QString after an EXPECT with <<. It stands outside the anonymous
// namespace because argument-dependent lookup searches the global one, where QString lives.
std::ostream& operator<<(std::ostream& out, const QString& s) { return out << s.toStdString(); }

namespace {

using reversi::testing::Cells;

// Tests that run several cases in one body call SetUp() again before each, and count on getting
// the starting board, empty captions and messages, and default controls.
class Window : public reversi::testing::WindowDriver {
protected:
    // Calls the timer's handler directly, so a test need not wait. With the interval of 100 ms,
    // ten ticks make one second of the clock.
    void Tick(int times) {
        for (int i = 0; i < times; ++i) form->Timer1Timer();
    }
    QString Caption() const { return form->windowTitle(); }
    // What the picture shows at the middle of every square, in the form of Cells.
    std::string Picture() const {
        const reversi::Position& engine = form->Position();
        std::string cells;
        // Rows outside, columns inside, each row closed by a slash: a 6 by 6 board gives 42
        // characters. The order has to match Cells, as the two strings are compared whole.
        for (int y = 0; y < engine.BoardSize(); ++y) {
            for (int x = 0; x < engine.BoardSize(); ++x) {
                const QColor c = form->Image1->Image().pixelColor(Middle(x, y));
                // The colours must match exactly. Anything but black, white or the yellow of an
                // empty square becomes '?', which fails the comparison with Cells instead of
                // passing for an empty square.
                cells += c == Qt::black ? 'B' : c == Qt::white ? 'W' : c == QColor(255, 255, 0) ? ' ' : '?';
            }
            cells += '/';
        }
        return cells;
    }
};

// ---- the window at start-up ----

struct ControlCase {
    const char* name;
    QRect geometry;
    const char* text;
    // Null skips the font checks altogether, as for the picture.
    const char* family;  // as the window asks for it
    int pixels;          // 0: the window's 8 points
};

TEST_F(Window, EveryControlSitsInPlaceWithItsTextAndFont) {
    const ControlCase controls[] = {
        {"Label1", {470, 8, 64, 15}, "遊戲格數", "細明體", 15},
        {"SpinEdit1", {560, 8, 81, 22}, "6", "MS Sans Serif", 0},
        {"Button1", {470, 40, 129, 30}, "產生空白盤面", "細明體", 13},
        {"Label2", {470, 90, 32, 15}, "走方", "細明體", 15},
        {"ComboBox1", {560, 90, 81, 21}, "黑", "MS Sans Serif", 0},
        {"Label3", {470, 130, 64, 15}, "思考層數", "細明體", 15},
        {"SpinEdit2", {560, 130, 73, 22}, "0", "MS Sans Serif", 0},
        {"Button2", {470, 170, 137, 30}, "讓電腦下子", "細明體", 13},
        {"CheckBox1", {470, 210, 57, 17}, "追蹤", "MS Sans Serif", 0},
        {"Button3", {470, 240, 129, 30}, "PASS", "MS Sans Serif", 13},
        {"Button4", {470, 360, 129, 30}, "電腦對戰(Server)", "細明體", 13},
        {"Label4", {470, 405, 70, 13}, "對方主機IP", "細明體", 13},
        {"Edit1", {470, 425, 137, 21}, "", "MS Sans Serif", 0},
        {"Button5", {470, 460, 137, 30}, "電腦對戰(Client)", "細明體", 13},
        {"Image1", {8, 8, 420, 480}, "", nullptr, 0},
        // Taking back, the record and two players, in the free space.
        {"CheckBox2", {540, 210, 80, 17}, "電腦應手", "MS Sans Serif", 0},
        {"Button6", {470, 285, 62, 30}, "悔棋", "細明體", 13},
        {"Button7", {537, 285, 62, 30}, "取消悔棋", "細明體", 13},
        {"Button8", {470, 320, 62, 30}, "複製棋譜", "細明體", 13},
        {"Button9", {537, 320, 62, 30}, "貼上棋譜", "細明體", 13},
        {"Label6", {8, 492, 420, 52}, "", "DejaVu Sans Mono", 13},
        // The strong player, beside 電腦應手.
        {"CheckBox3", {630, 210, 80, 17}, "高手", "MS Sans Serif", 0},
        // The analysis, beside 取消悔棋.
        {"Button10", {612, 285, 129, 30}, "棋局分析", "細明體", 13},
        // 高手's level, under it.
        {"Label7", {612, 246, 64, 15}, "高手等級", "細明體", 15},
        {"SpinEdit3", {680, 243, 60, 22}, "10", "MS Sans Serif", 0},
    };
    for (const ControlCase& c : controls) {
        SCOPED_TRACE(c.name);
        // The search goes through all descendants, so the parent check below is what proves that
        // the control sits directly on the window. A missing name ends the whole test, since the
        // lines after it use the pointer.
        auto* w = form->findChild<QWidget*>(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), form.get());
        EXPECT_EQ(w->geometry(), c.geometry);
        // Stays null for a widget that is none of the kinds below, such as Image1. A null QString
        // equals an empty one, so the table gives "" there.
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            text = edit->text();
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            text = combo->currentText();
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        if (!c.family) continue;
        EXPECT_EQ(w->font().family(), QString::fromUtf8(c.family));
        // A QFont sized in points reports a pixel size of -1, and the other way round, so each
        // control is asked only for the unit it was set in.
        if (c.pixels)
            EXPECT_EQ(w->font().pixelSize(), c.pixels);
        else
            EXPECT_EQ(w->font().pointSize(), 8);
        // The Ming family must come out as the Ming face installed for it.
        const QString resolved = QFontInfo(w->font()).family();
        // QFontInfo tells the font really used, not the one asked for. The other branch catches
        // the Ming face being substituted for fonts that did not ask for it.
        if (QString::fromUtf8(c.family) == "細明體")
            EXPECT_TRUE(resolved.startsWith("AR PL UMing")) << resolved;
        else
            EXPECT_FALSE(resolved.startsWith("AR PL UMing")) << resolved;
    }
}

// A character no font has is drawn as glyph 0, the empty box.
TEST_F(Window, NoTextIsDrawnAsEmptyBoxes) {
    QList<QPair<QString, QFont>> texts;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w)) texts.append({label->text(), w->font()});
        if (auto* button = qobject_cast<QAbstractButton*>(w)) texts.append({button->text(), w->font()});
    }
    // The label and button casts above do not reach the list entries of the combo box, so they are
    // added by hand.
    for (int i = 0; i < form->ComboBox1->count(); ++i)
        texts.append({form->ComboBox1->itemText(i), form->ComboBox1->font()});
    const QString captionsAndMessage = "黑白棋 黑下 白下 黑子：白子：剩餘秒數：時間到 黑勝 白勝 平手 無法下這裡";
    texts.append({captionsAndMessage, form->font()});
    for (const auto& [text, font] : texts) {
        // The layout picks fallback fonts as drawing would, so one text can yield several glyph
        // runs. The runs exist only after a line has been created, hence the begin, create and end
        // calls.
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns())
            for (quint32 glyph : run.glyphIndexes())
                EXPECT_NE(glyph, 0u) << text << " in " << run.rawFont().familyName();
    }
}

TEST_F(Window, StartsOnASixBySixBoardWithBlackToMove) {
    EXPECT_EQ(Caption(), "黑白棋");
    EXPECT_EQ(form->pos(), QPoint(30, 20));
    EXPECT_EQ(form->size(), QSize(750, 550));
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "fixed size";
    EXPECT_TRUE(form->ComboBox1->isEditable());
    EXPECT_EQ(form->ComboBox1->count(), 2);
    EXPECT_EQ(form->ComboBox1->itemText(0), "黑");
    EXPECT_EQ(form->ComboBox1->itemText(1), "白");
    EXPECT_FALSE(form->CheckBox1->isChecked());
    EXPECT_TRUE(form->CheckBox2->isChecked());
    EXPECT_FALSE(form->CheckBox3->isChecked());
    EXPECT_FALSE(form->SpinEdit3->isEnabled()) << "the level is 高手's";
    EXPECT_FALSE(form->Button6->isEnabled()) << "nothing to take back";
    EXPECT_FALSE(form->Button7->isEnabled()) << "nothing to redo";
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 100);
    // Columns count from 0 at the left and rows from 0 at the top: black stands on (2, 2) and (3,
    // 3), white on (3, 2) and (2, 3). The moves in the tests below start from this.
    EXPECT_EQ(Cells(form->Position()), "      /      /  BW  /  WB  /      /      /");
    EXPECT_EQ(Picture(), Cells(form->Position()));
}

// With 高手 ticked its level box comes after it; unticked, it is greyed and
// skipped.
TEST_F(Window, TabVisitsTheControlsInOrderThenTheBoardAndSkipsLabels) {
    const QStringList controls = {"Button1", "ComboBox1", "SpinEdit1", "SpinEdit2", "Button2",   "Button3",
                                  "Button4", "Button5",   "Edit1",     "CheckBox1", "CheckBox2", "Button6",
                                  "Button7", "Button8",   "Button9",   "CheckBox3"};
    // A move, another and a take-back: both history buttons have something
    // to do, so neither is skipped.
    ClickSquare(1, 3);
    Click(form->Button2);
    Click(form->Button6);
    for (const bool strong : {false, true}) {
        SCOPED_TRACE(strong ? "高手" : "the game's own player");
        form->CheckBox3->setChecked(strong);
        // SpinEdit3 goes right after CheckBox3, the last of the common controls, giving 19 stops
        // with the box ticked and 18 without.
        const QStringList names =
            controls + (strong ? QStringList{"SpinEdit3", "Button10", "Image1"} : QStringList{"Button10", "Image1"});
        form->Button1->setFocus();
        // Focus may rest on a widget inside a control, so this climbs the parents to the first
        // listed name. An unlisted stop comes out as "(none)" and shows up in the failure.
        auto owner = [&](QWidget* w) {
            for (; w; w = w->parentWidget())
                if (names.contains(w->objectName())) return w->objectName();
            return QString("(none)");
        };
        ASSERT_EQ(owner(QApplication::focusWidget()), "Button1");
        QStringList visited;
        for (int i = 0; i < names.size(); ++i) {
            Key(Qt::Key_Tab);
            visited << owner(QApplication::focusWidget());
        }
        // One Tab for each name makes a full lap. The expected list is therefore turned by one
        // place: it begins with ComboBox1 and ends back on Button1.
        EXPECT_EQ(visited, names.mid(1) + names.mid(0, 1));
    }
}

// ---- turns ----

TEST_F(Window, ClickPlaysTheMoveAndTheComputerAnswers) {
    // Column 1, row 3: the white stone on (2, 3) is caught against the black one on (3, 3), which
    // makes 4 to 1. White's answer turns one stone back, for 3 to 3.
    ClickSquare(1, 3);
    // The caption is overwritten by the answer within the same click, so the one after black's
    // move can only be read from the recorded list.
    EXPECT_EQ(form->captions,
              QStringList({"白下  黑子：4  白子：1  剩餘秒數：30", "黑下  黑子：3  白子：3  剩餘秒數：30"}));
    // Black took (2, 3); white answered on (1, 2), taking (2, 2).
    EXPECT_EQ(Cells(form->Position()), "      /      / WWW  / BBB  /      /      /");
    EXPECT_EQ(Picture(), Cells(form->Position()));
    EXPECT_EQ(form->ComboBox1->currentText(), "黑");
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_TRUE(form->messages.isEmpty());
}

TEST_F(Window, AnyMouseButtonPlays) {
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SetUp();
        // This is the opening move (1, 3) turned half round the board: black takes (3, 2) against
        // (2, 2), and the counts after the answer are again 3 to 3.
        ClickSquare(4, 2, button);
        EXPECT_EQ(Caption(), "黑下  黑子：3  白子：3  剩餘秒數：30") << "button " << int(button);
    }
}

TEST_F(Window, PlayerMovesForWhiteWhenTheBoxSaysWhite) {
    Type(form->ComboBox1, "白");
    ClickSquare(2, 1);
    // value(0) gives an empty string when nothing was recorded, so a refused click fails here
    // rather than reading past the list. White on (2, 1) takes (2, 2), hence 1 to 4.
    EXPECT_EQ(form->captions.value(0), "黑下  黑子：1  白子：4  剩餘秒數：30");
    EXPECT_EQ(Caption(), "白下  黑子：3  白子：3  剩餘秒數：30");
    EXPECT_EQ(form->ComboBox1->currentText(), "白");
    EXPECT_EQ(form->Position().Cell(2, 1), reversi::White);
}

struct RefusedCase {
    int size;
    QPoint pixel;
    const char* what;
};

TEST_F(Window, ClickWhereTheSideCannotPlayIsRefusedWithAMessage) {
    // Squares are whole pixels wide and high, so a strip can be left over. Size 8 gives 420 / 8 =
    // 52, and 8 * 52 = 416, so x 417 is outside. Size 9 gives 480 / 9 = 53, and 9 * 53 = 477, so y
    // 478 is below.
    const RefusedCase cases[] = {
        {6, {2 * 70 + 35, 2 * 80 + 40}, "occupied square"},
        {6, {35, 40}, "square that captures nothing"},
        {8, {417, 100}, "strip right of the grid"},
        {8, {419, 479}, "last pixel of the picture"},
        {9, {200, 478}, "strip below the grid"},
    };
    for (const RefusedCase& c : cases) {
        SetUp();
        SCOPED_TRACE(c.what);
        if (c.size != 6) NewBoard(c.size);
        // Taken after NewBoard, so that the comparison covers the click alone.
        const std::string before = Cells(form->Position());
        const QString caption = Caption();
        ClickPicture(c.pixel);
        EXPECT_EQ(form->messages, QStringList({"無法下這裡"}));
        EXPECT_EQ(Cells(form->Position()), before);
        EXPECT_EQ(Caption(), caption);
        EXPECT_EQ(form->ComboBox1->currentText(), "黑");
        EXPECT_TRUE(form->Timer1->isActive()) << "a click on the board starts the clock";
    }
}

TEST_F(Window, DoubleClickPlaysOnTheFirstPressAndIsRefusedOnTheSecond) {
    // The first press plays and is answered at once, so the second finds its square occupied. Two
    // captions, one for each side's move, show that the second press changed nothing.
    QTest::mouseDClick(Handle(), Qt::LeftButton, {}, InWindow(form->Image1, Middle(4, 2)));
    EXPECT_EQ(form->messages, QStringList({"無法下這裡"}));
    EXPECT_EQ(form->captions.size(), 2);
    EXPECT_EQ(Caption(), "黑下  黑子：3  白子：3  剩餘秒數：30");
}

struct SideCase {
    const char* typed;
    const char* caption;
    const char* boxAfter;
};

TEST_F(Window, ComputerMovesForTheSideTheBoxShows) {
    // Of these texts only 白 makes the computer play white; an unknown or empty one plays black.
    // Afterwards the box names the other side, ready for the next move.
    const SideCase cases[] = {
        {"黑", "白下  黑子：4  白子：1  剩餘秒數：30", "白"},
        {"白", "黑下  黑子：1  白子：4  剩餘秒數：30", "黑"},
        {"x", "白下  黑子：4  白子：1  剩餘秒數：30", "白"},
        {"", "白下  黑子：4  白子：1  剩餘秒數：30", "白"},
    };
    for (const SideCase& c : cases) {
        SetUp();
        SCOPED_TRACE(c.typed);
        Type(form->ComboBox1, QString::fromUtf8(c.typed));
        Click(form->Button2);
        EXPECT_EQ(Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form->ComboBox1->currentText(), QString::fromUtf8(c.boxAfter));
        EXPECT_TRUE(form->Timer1->isActive());
        EXPECT_EQ(Picture(), Cells(form->Position()));
    }
}

TEST_F(Window, PassWithBlackToMoveLetsTheComputerPlayWhite) {
    Click(form->Button3);
    // One caption, because only white moves: the turn goes to white and comes back to black. It
    // has no seconds, as the clock is not running.
    EXPECT_EQ(form->captions, QStringList({"黑下  黑子：1  白子：4"}));
    EXPECT_EQ(form->ComboBox1->currentText(), "黑");
    EXPECT_EQ(Picture(), Cells(form->Position()));
    EXPECT_FALSE(form->Timer1->isActive()) << "passing does not start the clock";
}

TEST_F(Window, NewBoardButtonStartsTheChosenSizeAndRestoresTheTitle) {
    // A move first, so that there is a changed caption, moved stones and a running clock for the
    // new board to deal with.
    ClickSquare(1, 3);
    Type(form->SpinEdit1, "8");
    Click(form->Button1);
    EXPECT_EQ(Caption(), "黑白棋");
    EXPECT_EQ(form->Position().BoardSize(), 8);
    EXPECT_EQ(Cells(form->Position()), "        /        /        /   BW   /   WB   /        /        /        /");
    EXPECT_EQ(Picture(), Cells(form->Position()));
    // 416 is 8 * 52, the right edge of the new grid. With squares 70 wide for size 6 the nearest
    // lines are at 350 and 420, so a leftover grid would not be black here.
    EXPECT_EQ(form->Image1->Image().pixelColor(416, 100), QColor(Qt::black)) << "grid redrawn for 8";
    EXPECT_EQ(form->ComboBox1->currentText(), "黑");
    EXPECT_TRUE(form->Timer1->isActive()) << "the clock is not stopped, only silent";
}

// ---- the spin boxes ----

struct SizeCase {
    const char* typed;
    int size;
    const char* shown;
};

TEST_F(Window, SizeBoxIsReadAsTypedAndPulledIntoRangeBeforeTheButtonActs) {
    // The range is 4 to 20, and text that is no number counts as 4. "123" becomes 12 because the
    // box keeps two characters, not because of the range.
    const SizeCase cases[] = {{"12", 12, "12"}, {"25", 20, "20"}, {"99", 20, "20"}, {"3", 4, "4"},
                              {"-5", 4, "4"},   {"ab", 4, "4"},   {"", 4, "4"},     {"123", 12, "12"}};
    for (const SizeCase& c : cases) {
        SetUp();
        SCOPED_TRACE(c.typed);
        Type(form->SpinEdit1, c.typed);
        // The click moves the focus out of the size box, which corrects its text before the
        // button's handler reads it.
        Click(form->Button1);
        EXPECT_EQ(form->Position().BoardSize(), c.size);
        EXPECT_EQ(form->SpinEdit1->text(), c.shown);
        EXPECT_EQ(form->Image1->CellWidth(), 420 / c.size);
    }
}

TEST_F(Window, DepthTypedOutOfRangeReachesTheComputerThroughABoardClick) {
    ClickSquare(1, 3);  // white answers on (1, 2)
    Type(form->SpinEdit2, "99");

    // Black's (0, 1) is answered differently at depth 99 than at 10.
    reversi::Position deep = form->Position(), capped = form->Position();
    // The copies are played ahead of the window. ComputerMove has to put its answer on the
    // position it is given, as deep is later compared with the window's board after both moves.
    deep.PlaceStone(reversi::Side::Black, 0, 1);
    capped.PlaceStone(reversi::Side::Black, 0, 1);
    const auto deepAnswer = reversi::greedy::ComputerMove(deep, reversi::Side::White, 99);
    const auto cappedAnswer = reversi::greedy::ComputerMove(capped, reversi::Side::White, 10);
    ASSERT_TRUE(deepAnswer && cappedAnswer);
    // Guards the test itself: if both depths chose the same square, a depth wrongly cut to 10
    // would go unnoticed.
    ASSERT_NE(*deepAnswer, *cappedAnswer) << "the position no longer tells the depths apart";

    ClickSquare(0, 1);
    EXPECT_EQ(Cells(form->Position()), Cells(deep));
    EXPECT_EQ(form->SpinEdit2->text(), "99") << "the click leaves the focus in the box being typed into";
    EXPECT_TRUE(form->SpinEdit2->hasFocus());

    Key(Qt::Key_Tab);
    EXPECT_EQ(form->SpinEdit2->text(), "10") << "pulled into range on leaving the box";
}

TEST_F(Window, ArrowsStepByOneWithinTheRange) {
    SpinEdit* depth = form->SpinEdit2;
    Click(depth);
    // Starts from 0, so the last two presses must be held at 10. Below, nine clicks down from 7
    // likewise stop at 0.
    for (int i = 0; i < 12; ++i) Key(Qt::Key_Up);
    EXPECT_EQ(depth->text(), "10");
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Down);
    EXPECT_EQ(depth->text(), "7");
    for (int i = 0; i < 9; ++i) QTest::mouseClick(depth->DownButton(), Qt::LeftButton);
    EXPECT_EQ(depth->text(), "0");
    QTest::mouseClick(depth->UpButton(), Qt::LeftButton);
    EXPECT_EQ(depth->text(), "1");
    Type(depth, "99");
    // The step is taken from the typed number and the result pulled into range: 99 to 98 to 10.
    // Pulling in first would give 9.
    Key(Qt::Key_Down);
    EXPECT_EQ(depth->text(), "10");
    Type(depth, "x");
    Key(Qt::Key_Up);
    EXPECT_EQ(depth->text(), "1") << "text that is no number counts as the minimum";
    EXPECT_TRUE(depth->hasFocus()) << "the arrow buttons leave the focus in the box";
}

// ---- the move clock ----

// The clock's rules are the game model's (game_test.cpp); the window ticks
// it and writes what it says.
TEST_F(Window, TheTimerTicksTheClockIntoTheCaption) {
    ClickSquare(1, 3);
    Tick(10);
    EXPECT_EQ(Caption(), "黑下  黑子：3  白子：3  剩餘秒數：29");
    // With the ten before, 300 ticks or 30 seconds have passed since the move. The stone counts
    // stay, and the time-out text takes the place of the seconds.
    Tick(290);
    EXPECT_EQ(Caption(), "黑下  黑子：3  白子：3  時間到");
}

}  // namespace
