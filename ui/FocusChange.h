// What a change of the focus means to a control that reacts to losing it.
#pragma once

#include <QFocusEvent>

// Whether the focus moved to another control of the window, rather than to
// another window (a message box over this one included) or to a menu, from
// which it comes back to where it was.
inline bool MovedToAnotherControl(const QFocusEvent& event) {
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}
