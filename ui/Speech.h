// What a screen reader says where the window shows a picture or a bare
// text: the square under the board's cursor, the turn with the counts, and
// what the status line and the record are.  The controls with a text of
// their own are read by it.
#pragma once

#include <QString>

class QLabel;
class QWidget;

#include "engine/board.h"
#include "game/game.h"

namespace speech {

inline const QString StatusTitle = QStringLiteral("狀態");
inline const QString RecordTitle = QStringLiteral("棋譜");

// The square as the record names it, then what is on it: "d3 黑子",
// "a1 白子", "e6 空格，可下" where the side to move may play, "b2 空格"
// where it may not.
QString Square(const reversi::Game& game, reversi::Square square);

// Whose turn it is and the counts, as the caption words them, or the result
// once the game is over: "黑下  黑子：2  白子：2".
QString Position(const reversi::Game& game);

// A changing text with what it is: "棋譜：Bd3 Wc3", or "棋譜" while empty.
QString Titled(const QString& title, const QString& text);

// Shows `text` on a label and names it for the reader by `title` and what
// it now says.
void SetLabelText(QLabel* label, const QString& title, const QString& text);

// Names the board for the reader: the square under its cursor, and the
// turn with the counts.  Set only when they differ, since each setting
// tells the reader anew.
void SpeakBoard(QWidget* board, const reversi::Game& game, reversi::Square cursor);

}  // namespace speech
