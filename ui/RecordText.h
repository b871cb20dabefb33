// The game record as the window shows it under the board: the moves in
// order, as many lines as there is room for, the newest always in view and
// the oldest giving way at the start with "…".
#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <functional>

#include "game/history.h"

// `count` moves, move(i) the text of the i-th, laid out in lines of at most
// `width` pixels, at most `lines` of them, one space between moves; the
// lines are joined with '\n'.  Only the moves that can be in view are
// asked for, so a record of a million moves shows as fast as a short one.
QString FitRecord(qsizetype count, const std::function<QString(qsizetype)>& move, const QFontMetrics& metrics,
                  int width, int lines);
QString FitRecord(const QStringList& moves, const QFontMetrics& metrics, int width, int lines);
// The moves of a game's record, laid out so.
QString FitRecord(const reversi::MoveHistory& history, const QFontMetrics& metrics, int width, int lines);
