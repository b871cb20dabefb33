// The window captions, worded from what the game model says: whose turn it
// is with the stone counts and the clock, the result, the title, or the
// match server's announcement.  Every caption the window writes is built
// here and nowhere else.
#pragma once

#include <QString>
#include <optional>

#include "engine/board.h"
#include "game/report.h"

namespace captions {

inline const QString Title = QStringLiteral("黑白棋");
inline const QString BlackToMove = QStringLiteral("黑下");
inline const QString WhiteToMove = QStringLiteral("白下");
inline const QString ServerReady = QStringLiteral("電腦對戰(SERVER)準備好了");

// "黑子：<black>  白子：<white>", the part every caption shares.
QString Counts(int black, int white);

// The turn label of `turn`, the counts and, with `seconds`, the clock: the
// seconds left while there are any, "時間到" once they have run out.
QString Status(reversi::Side turn, int black, int white, std::optional<int> seconds);

// The verdict, black or white has won or a draw, with the counts.
QString Result(reversi::Verdict verdict, int black, int white);

// The caption the game model holds, in words.
QString Text(const reversi::Caption& caption);

}  // namespace captions
