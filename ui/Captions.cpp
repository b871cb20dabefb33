/*
 * Turns game state into caption text: Text picks a builder by the caption's kind, and Status and
 * Result each put their own head before Counts.
 */
#include "ui/Captions.h"

namespace captions {

namespace {
const QString Gap = QStringLiteral("  ");
}

QString Counts(int black, int white) {
    return QStringLiteral("黑子：") + QString::number(black) + Gap + QStringLiteral("白子：") + QString::number(white);
}

QString Status(reversi::Side turn, int black, int white, std::optional<int> seconds) {
    QString caption = (turn == reversi::Side::White ? WhiteToMove : BlackToMove) + Gap + Counts(black, white);
    // No value means no clock at all, while zero or less means time has run out: Black to move at
    // 2 to 2 with 30 seconds gives "黑下  黑子：2  白子：2  剩餘秒數：30".
    if (!seconds) return caption;
    if (*seconds <= 0) return caption + Gap + QStringLiteral("時間到");
    return caption + Gap + QStringLiteral("剩餘秒數：") + QString::number(*seconds);
}

// Any verdict that is neither side's win reads as a draw.
QString Result(reversi::Verdict verdict, int black, int white) {
    const QString head = verdict == reversi::Verdict::BlackWins   ? QStringLiteral("黑勝")
                         : verdict == reversi::Verdict::WhiteWins ? QStringLiteral("白勝")
                                                                  : QStringLiteral("平手");
    return head + Gap + Counts(black, white);
}

QString Text(const reversi::Caption& caption) {
    using Kind = reversi::Caption::Kind;
    switch (caption.kind) {
        case Kind::Title: return Title;
        case Kind::Turn: return Status(caption.turn, caption.black, caption.white, caption.seconds);
        case Kind::Result: return Result(caption.verdict, caption.black, caption.white);
        case Kind::ServerReady: return ServerReady;
    }
    // Reached only by a kind outside the cases above; without it the function would end with no
    // value.
    return Title;
}

}  // namespace captions
