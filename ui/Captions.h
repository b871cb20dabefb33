// The window captions that report a game: whose turn it is with the stone
// counts and the clock, or the result.  Plain functions of the numbers, so
// every caption the window writes is built here and nowhere else.
#pragma once

#include <QString>
#include <optional>

namespace captions {

inline const QString Title = QStringLiteral("黑白棋");
inline const QString BlackToMove = QStringLiteral("黑下");
inline const QString WhiteToMove = QStringLiteral("白下");

// "黑子：<black>  白子：<white>", the part every caption shares.
QString Counts(int black, int white);

// The turn label, the counts and, with `seconds`, the clock: the seconds
// left while there are any, "時間到" once they have run out.
QString Status(const QString& turnLabel, int black, int white, std::optional<int> seconds);

// The verdict, black or white has won or a draw, with the counts.
QString Result(char verdict, int black, int white);

}  // namespace captions
