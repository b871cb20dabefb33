// Drives the game window as a player does, through real mouse presses and
// key strokes on the window, for the widget tests.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <memory>

#include "ui/BoardPicture.h"
#include "tests/ui/test_form.h"
#include "ui/Unit1.h"

namespace reversi::testing {

class WindowDriver : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TestForm>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QWindow* Handle() const { return form->windowHandle(); }
    QPoint InWindow(QWidget* w, QPoint p) const { return w->mapTo(form.get(), p); }

    void ClickPicture(QPoint pixel, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Handle(), button, {}, InWindow(form->Image1, pixel));
    }
    QPoint Middle(int x, int y) const {
        const BoardPicture* p = form->Image1;
        return {x * p->CellWidth() + p->CellWidth() / 2, y * p->CellHeight() + p->CellHeight() / 2};
    }
    QPoint Middle(Square s) const { return Middle(s.x, s.y); }
    void ClickSquare(int x, int y, Qt::MouseButton button = Qt::LeftButton) { ClickPicture(Middle(x, y), button); }
    void ClickSquare(Square s) { ClickSquare(s.x, s.y); }
    void Click(QWidget* w) { QTest::mouseClick(Handle(), Qt::LeftButton, {}, InWindow(w, w->rect().center())); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(Handle(), key, modifiers); }
    // Clicks into a box and types over its text, as a player does.
    void Type(QWidget* box, const QString& text) {
        Click(box);
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(Qt::Key_Backspace);
        for (QChar c : text) QTest::sendKeyEvent(QTest::Click, Handle(), Qt::Key_unknown, QString(c), {});
    }
    // A new board of `size` through the size box and the new-board button.
    void NewBoard(int size) {
        Type(form->SpinEdit1, QString::number(size));
        Click(form->Button1);
        form->captions.clear();
    }

    std::unique_ptr<TestForm> form;
};

}  // namespace reversi::testing
