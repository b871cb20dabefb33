#include "ui/Captions.h"

#include "engine/board.h"

namespace captions {

namespace {
const QString Gap = QStringLiteral("  ");
}

QString Counts(int black, int white) {
    return QStringLiteral("黑子：") + QString::number(black) + Gap + QStringLiteral("白子：") + QString::number(white);
}

QString Status(const QString& turnLabel, int black, int white, std::optional<int> seconds) {
    QString caption = turnLabel + Gap + Counts(black, white);
    if (!seconds) return caption;
    if (*seconds <= 0) return caption + Gap + QStringLiteral("時間到");
    return caption + Gap + QStringLiteral("剩餘秒數：") + QString::number(*seconds);
}

QString Result(char verdict, int black, int white) {
    const QString head = verdict == reversi::Black   ? QStringLiteral("黑勝")
                         : verdict == reversi::White ? QStringLiteral("白勝")
                                                     : QStringLiteral("平手");
    return head + Gap + Counts(black, white);
}

}  // namespace captions
