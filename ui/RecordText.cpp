#include "ui/RecordText.h"

#include <algorithm>
#include <vector>

namespace {

const QString Ellipsis = QStringLiteral("…");

// Lays out `words` greedily into lines of `width`; false when they need more
// than `lines` lines.  A word wider than a line takes a line of its own.
bool Layout(const std::vector<QString>& words, const std::vector<int>& widths, int space, int width, int lines,
            QString* text) {
    QString out;
    int used = 0, line = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i == 0 || used + space + widths[i] > width) {
            if (++line > lines) return false;
            if (i > 0) out += QLatin1Char('\n');
            used = widths[i];
        } else {
            out += QLatin1Char(' ');
            used += space + widths[i];
        }
        out += words[i];
    }
    *text = out;
    return true;
}

}  // namespace

QString FitRecord(const QStringList& moves, const QFontMetrics& metrics, int width, int lines) {
    return FitRecord(
        moves.size(), [&](qsizetype i) { return moves[i]; }, metrics, width, lines);
}

QString FitRecord(qsizetype count, const std::function<QString(qsizetype)>& move, const QFontMetrics& metrics,
                  int width, int lines) {
    if (count == 0) return QString();
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    // A move has at least three characters (a side and a square), so only
    // the last so many moves can ever be in view, and a long game costs no
    // more to show than a short one.
    int thinnest = metrics.horizontalAdvance(QLatin1Char('B'));
    for (const QChar c : QStringLiteral("BWabcdefghijklmnopqrstuvwxyz0123456789"))
        thinnest = std::min(thinnest, metrics.horizontalAdvance(c));
    const int narrowest = std::max(3 * thinnest - 3, 1);  // less a little for kerning
    const qsizetype room = lines * ((width + space) / (narrowest + space) + 1);
    const qsizetype first = std::max<qsizetype>(0, count - room);
    std::vector<QString> moves;
    std::vector<int> widths;
    for (qsizetype i = first; i < count; ++i) {
        moves.push_back(move(i));
        widths.push_back(metrics.horizontalAdvance(moves.back()));
    }
    const int ellipsis = metrics.horizontalAdvance(Ellipsis);
    // The fewest moves dropped from the start, "…" standing for them, that
    // leave the rest in `lines` lines.
    for (qsizetype dropped = first; dropped < count; ++dropped) {
        std::vector<QString> words;
        std::vector<int> wordWidths;
        if (dropped > 0) {
            words.push_back(Ellipsis);
            wordWidths.push_back(ellipsis);
        }
        for (qsizetype i = dropped; i < count; ++i) {
            words.push_back(moves[static_cast<std::size_t>(i - first)]);
            wordWidths.push_back(widths[static_cast<std::size_t>(i - first)]);
        }
        QString text;
        if (Layout(words, wordWidths, space, width, lines, &text)) return text;
    }
    return Ellipsis + QLatin1Char(' ') + moves.back();
}

QString FitRecord(const reversi::MoveHistory& history, const QFontMetrics& metrics, int width, int lines) {
    return FitRecord(
        static_cast<qsizetype>(history.Recorded()),
        [&](qsizetype i) {
            return QString::fromStdString(reversi::MoveText(history.Move(static_cast<std::size_t>(i))));
        },
        metrics, width, lines);
}
