// The window as a screen reader hears it, read through QAccessible: every
// control has a name, the boxes are named and labelled by the labels beside
// them, and the board says what is under its cursor and how the game stands,
// move after move.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "tests/support/position.h"
#include "ui/BoardPicture.h"
#include "ui/SpinEdit.h"
#include "tests/ui/window_driver.h"

namespace {

class Accessibility : public reversi::testing::WindowDriver {
protected:
    static QAccessibleInterface* Of(QObject* object) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
        EXPECT_NE(face, nullptr) << object->objectName().toStdString();
        return face;
    }
    static std::string Name(QObject* object) { return Of(object)->text(QAccessible::Name).toStdString(); }
    static std::string Description(QObject* object) { return Of(object)->text(QAccessible::Description).toStdString(); }
};

struct NameCase {
    const char* control;
    const char* name;
};

TEST_F(Accessibility, EveryControlIsNamedByItsTextOrItsLabel) {
    const NameCase cases[] = {
        {"Label1", "遊戲格數"},      {"SpinEdit1", "遊戲格數"},
        {"Button1", "產生空白盤面"}, {"SpinEdit2", "思考層數"},
        {"Button2", "讓電腦下子"},   {"CheckBox1", "追蹤"},
        {"Button3", "PASS"},         {"Button4", "電腦對戰(Server)"},
        {"Edit1", "對方主機IP"},     {"Button5", "電腦對戰(Client)"},
        {"CheckBox2", "電腦應手"},   {"Button6", "悔棋"},
        {"Button9", "貼上棋譜"},     {"Label5", "狀態"},
        {"Label6", "棋譜"},          {"Image1", "c3 黑子"},
        {"Button10", "棋局分析"},    {"Label7", "高手等級"},
        {"SpinEdit3", "高手等級"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.control);
        auto* control = form->findChild<QWidget*>(c.control);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(Name(control), c.name);
    }
    // Qt names a side box by its text on Linux, where the reader finds its
    // label through the relation below; its typing part has the label's name.
    EXPECT_EQ(form->ComboBox1->accessibleName(), "走方");
    EXPECT_EQ(Name(form->ComboBox1->lineEdit()), "走方");
    EXPECT_EQ(Name(form->SpinEdit2->UpButton()), "增加");
    EXPECT_EQ(Name(form->SpinEdit2->DownButton()), "減少");

    // The label is the box's label for the reader as well.
    const std::pair<QWidget*, QLabel*> labelled[] = {{form->SpinEdit1, form->Label1},
                                                     {form->ComboBox1, form->Label2},
                                                     {form->SpinEdit2, form->Label3},
                                                     {form->Edit1, form->Label4},
                                                     {form->SpinEdit3, form->Label7}};
    for (const auto& [box, label] : labelled) {
        const auto labels = Of(box)->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << label->text().toStdString();
        EXPECT_EQ(labels.front().first->object(), label);
    }

    // Nothing in the window is left without a name, the controls' own parts
    // included (the side box's list is a window of its own).
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (w->window() != form.get()) continue;
        SCOPED_TRACE(w->metaObject()->className() + (" " + w->objectName().toStdString()));
        EXPECT_FALSE(Name(w).empty());
    }
}

TEST_F(Accessibility, TheBoardSaysWhatIsUnderTheCursorAndHowTheGameStands) {
    form->Button1->setFocus();
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    QAccessibleInterface* board = Of(form->Image1);
    EXPECT_TRUE(board->state().focusable);
    EXPECT_TRUE(board->state().focused);
    EXPECT_EQ(Name(form->Image1), "c3 黑子");
    EXPECT_EQ(Description(form->Image1), "黑下  黑子：2  白子：2");

    struct Step {
        Qt::Key key;
        const char* name;
        const char* description;
        const char* record;
    };
    const Step steps[] = {
        {Qt::Key_Left, "b3 空格", "黑下  黑子：2  白子：2", "棋譜"},
        {Qt::Key_Down, "b4 空格，可下", "黑下  黑子：2  白子：2", "棋譜"},
        // Black plays b4, white answers on b3, where the cursor goes.
        {Qt::Key_Return, "b3 白子", "黑下  黑子：3  白子：3", "棋譜：Bb4 Wb3"},
        {Qt::Key_Right, "c3 白子", "黑下  黑子：3  白子：3", "棋譜：Bb4 Wb3"},
        {Qt::Key_Up, "c2 空格，可下", "黑下  黑子：3  白子：3", "棋譜：Bb4 Wb3"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Key(s.key);
        EXPECT_EQ(Name(form->Image1), s.name);
        EXPECT_EQ(Description(form->Image1), s.description);
        EXPECT_EQ(Name(form->Label6), s.record);
    }

    // Two players: the side box names the side the square is legal for.
    Click(form->CheckBox2);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Name(form->Image1), "c3 黑子") << "after a take-back, on the start square again";
    EXPECT_EQ(Description(form->Image1), "黑下  黑子：2  白子：2");
    Type(form->ComboBox1, "白");
    EXPECT_EQ(Description(form->Image1), "白下  黑子：2  白子：2");
    form->Image1->setFocus();
    Key(Qt::Key_Up);
    EXPECT_EQ(Name(form->Image1), "c2 空格，可下");
    Key(Qt::Key_Return);
    EXPECT_EQ(Name(form->Image1), "c2 白子") << "no answer: on the square just played";
    EXPECT_EQ(Description(form->Image1), "黑下  黑子：1  白子：4");
}

// Qt tells a screen reader of every change of a name or a description, so
// every move, however it is made, must change what the board says.
TEST_F(Accessibility, EveryMoveChangesWhatTheBoardSays) {
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"a click on b4", [this] { ClickSquare(1, 3); }},
        {"Up and Space on b2, from white's answer on b3",
         [this] {
             form->Image1->setFocus();
             Key(Qt::Key_Up);
             Key(Qt::Key_Space);
         }},
        {"the computer-moves button", [this] { Click(form->Button2); }},
    };
    for (const auto& [what, move] : moves) {
        SCOPED_TRACE(what);
        const std::string name = Name(form->Image1), description = Description(form->Image1);
        const std::string record = Name(form->Label6), cells = reversi::testing::Cells(form->Position());
        move();
        ASSERT_NE(reversi::testing::Cells(form->Position()), cells) << "no move was made";
        EXPECT_NE(Name(form->Image1), name);
        EXPECT_NE(Description(form->Image1), description);
        EXPECT_NE(Name(form->Label6), record);
    }
}

TEST_F(Accessibility, TheBoardGivesTheResultOnceTheGameIsOver) {
    form->SetUpPosition(reversi::testing::FromRows({"BB..", "B...", "....", "...."}));
    EXPECT_EQ(Description(form->Image1), "黑勝  黑子：3  白子：0");
}

}  // namespace
