// The game's two kinds of box: the message the player must close, centred
// on the screen, and the error box of a failed socket call.
#pragma once

#include <QMessageBox>
#include <QString>

// Shows `text` in a modal box with one OK button, centred on the screen, and
// waits until it is closed.
void ShowCentredMessage(const QString& title, const QString& text);

// Shows `text` in `box`, made on first use as a child of `parent`: one error
// box, reused rather than stacked, since failures can come quickly.
void ShowErrorBox(QMessageBox*& box, QWidget* parent, const QString& title, const QString& text);
