// Where a second window of the program goes: beside the window it belongs
// to, on the same screen, so that neither covers the other.  Plain
// rectangles, so that every screen can be tried without one.
#pragma once

#include <QRect>
#include <QSize>

// The frame of a window that would like to be `wanted` (never less than
// `minimum`) beside the frame `owner`, `gap` pixels from it, within
// `screen`: to its right where the screen has room for it, else to its
// left, else below it, shrunk to the room where no side has room for it
// whole.  Only where no side has room even for `minimum` does it go over
// the owner, at the screen's right edge.
QRect PlaceBeside(const QRect& owner, QSize wanted, QSize minimum, const QRect& screen, int gap);
