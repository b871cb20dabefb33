// A numeric spin box that reads its text as it stands.  Unlike QSpinBox it
// lets the player type a value outside its range (it holds at most two
// characters); the value is pulled to the nearest bound only when the box
// loses the focus to another control of the window.  Text that is not a
// number reads as the minimum, and is shown as the minimum on leaving.  The arrow buttons and the Up and Down keys
// step by 1 within the range.
#pragma once

#include <QLineEdit>

class QToolButton;

class SpinEdit : public QLineEdit {
    Q_OBJECT
public:
    SpinEdit(int minimum, int maximum, QWidget* parent = nullptr);

    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    // The text as it stands: possibly outside the range, the minimum when
    // the text is not a number.
    int Value() const;
    // The value pulled into the range.
    int ClampedValue() const;
    // Whether the text is what leaving the box would leave of it: a number
    // within the range, written as the box writes it.
    bool Settled() const { return text() == QString::number(ClampedValue()); }
    void SetValue(int value);
    void StepBy(int steps);

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int minimum_;
    int maximum_;
    QToolButton* up_;
    QToolButton* down_;
};
