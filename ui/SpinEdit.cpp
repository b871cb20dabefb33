/*
 * A line edit that parses its text whenever its value is asked for, so no stored number has to be
 * kept in step with it. The arrow buttons and keys go through StepBy to SetValue, which does the
 * clamping; typed text stays as it is until a step or a move of the focus passes it there.
 */
#include "ui/SpinEdit.h"

#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>

#include "ui/FocusChange.h"

namespace {
// The bounds must fit in this too, since QLineEdit cuts longer text: 100 would show as 10.
constexpr int MaxCharacters = 2;
constexpr int ButtonWidth = 16;

QToolButton* MakeArrow(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // Pressing an arrow leaves the focus in the text, so that it does not set off focusOutEvent.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setCursor(Qt::ArrowCursor);
    return button;
}
}  // namespace

SpinEdit::SpinEdit(int minimum, int maximum, QWidget* parent)
    : QLineEdit(parent),
      minimum_(minimum),
      maximum_(maximum),
      up_(MakeArrow(Qt::UpArrow, this)),
      down_(MakeArrow(Qt::DownArrow, this)) {
    setMaxLength(MaxCharacters);
    setTextMargins(0, 0, ButtonWidth, 0);
    setFocusPolicy(Qt::StrongFocus);
    up_->setAccessibleName(QStringLiteral("增加"));
    down_->setAccessibleName(QStringLiteral("減少"));
    connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
    SetValue(minimum);
}

int SpinEdit::Value() const {
    bool ok = false;
    const int value = text().toInt(&ok);
    return ok ? value : minimum_;
}

int SpinEdit::ClampedValue() const { return std::clamp(Value(), minimum_, maximum_); }

void SpinEdit::SetValue(int value) {
    const QString shown = QString::number(std::clamp(value, minimum_, maximum_));
    // Compares text, not numbers, so "05" becomes "5". Skipping an equal text spares the cursor
    // position and the undo history, which setText resets.
    if (shown != text()) setText(shown);
}

// Steps from the unclamped value: with bounds 1 and 60, a typed 99 stepped down gives 98, shown as
// 60.
void SpinEdit::StepBy(int steps) { SetValue(Value() + steps); }

void SpinEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up: StepBy(1); break;
        case Qt::Key_Down: StepBy(-1); break;
        default: QLineEdit::keyPressEvent(event);
    }
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    // Only a move of the focus to another control counts: switching to
    // another window or opening a menu leaves the typed text alone.
    if (MovedToAnotherControl(*event)) SetValue(Value());
    QLineEdit::focusOutEvent(event);
}

void SpinEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(width() - ButtonWidth, 0, ButtonWidth, half);
    // The lower button takes the odd pixel: a height of 23 splits into 11 and 12.
    down_->setGeometry(width() - ButtonWidth, half, ButtonWidth, height() - half);
}
