// The record under the board, laid out in the room it has.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QStringList>
#include <optional>

#include "engine/record.h"
#include "ui/RecordText.h"

namespace {

using reversi::Square;

TEST(RecordText, KeepsTheNewestMovesInViewAndGivesWayAtTheStart) {
    QFont font("細明體");
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    QStringList moves;
    // Sides alternate and every seventh entry is a pass; i = 3 gives White at {3, 1}. The moves
    // need not be playable, as only their text is laid out.
    for (int i = 0; i < 400; ++i) {
        const reversi::RecordedMove move{i % 2 ? reversi::Side::White : reversi::Side::Black,
                                         i % 7 == 6 ? std::nullopt : std::optional(Square{i % 20, i * 7 % 20})};
        moves << QString::fromStdString(reversi::MoveText(move));
    }
    // From nothing at all to far more than two lines can hold, so both the whole record and the
    // shortened one are met.
    for (const int count : {0, 1, 5, 30, 60, 400}) {
        SCOPED_TRACE(count);
        const QStringList some = moves.mid(0, count);
        const QString text = FitRecord(some, metrics, 420, 2);
        const QStringList lines = text.split('\n');
        EXPECT_LE(lines.size(), 2);
        for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), 420) << line.toStdString();
        // An empty list has no last move to look for below.
        if (count == 0) {
            EXPECT_EQ(text, "");
            continue;
        }
        EXPECT_TRUE(text.endsWith(some.last()));
        // A line break stands where a space would, so undoing it lets the text be compared move by
        // move.
        const QString shown = QString(text).replace('\n', ' ');
        // The ellipsis and the space after it are the two characters dropped by mid(2). The rest
        // must equal the same number of moves from the end of the list, with no gap.
        if (shown.startsWith("…")) {
            // What is shown is the newest moves, as many as fit.
            const QStringList tail = shown.mid(2).split(' ');
            EXPECT_EQ(tail, some.mid(some.size() - tail.size()));
        } else {
            // Reached when nothing was left out, which the longest list must never manage.
            EXPECT_LT(count, 400) << "four hundred moves cannot fit in two lines";
            EXPECT_EQ(shown, some.join(' '));
        }
    }
}

}  // namespace
