/*
 * Plots the judged moves of a game as scores from Black's side, one column a move, and lets the
 * player pick a move by mouse or keyboard. Reset fixes the number of moves and empties the
 * columns, and Add then fills them in any order, in as many batches as come; a move not judged yet
 * leaves a gap. Positions are worked out afresh from the widget's size, the number of moves and
 * the largest score, so a resize needs no bookkeeping. Move numbers count from 1, and 0 stands for
 * no move.
 */
#include "ui/ScoreGraph.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Room for the scores on the left and the move numbers below.
constexpr double LeftMargin = 34, RightMargin = 8, TopMargin = 8, BottomMargin = 18;
// The scale never shrinks below this, so that a quiet game looks quiet.
constexpr int LeastScale = 8;
constexpr double DotRadius = 3.5;
// Move numbers below the graph at least this far apart.
constexpr double LabelSpacing = 32;

// Here Mistake is a colour; the member of the same name on a MoveAnalysis is a judgement.
const QColor Ink(30, 60, 140), Mistake(200, 0, 0), Shade(215, 230, 250), Frame(150, 150, 150);

}  // namespace

// Strong focus lets both Tab and a click bring the focus here, without which the arrow keys would
// not arrive.
ScoreGraph::ScoreGraph(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(120);
}

// Must come before Add for a new game, since Add drops numbers beyond this count.
void ScoreGraph::Reset(std::size_t moves) {
    dots_.assign(moves, std::nullopt);
    largest_ = 0;
    selected_ = 0;
    update();
}

void ScoreGraph::Add(const std::vector<reversi::MoveAnalysis>& moves) {
    for (const reversi::MoveAnalysis& move : moves) {
        // Number 0 would wrap around in the subtraction below, and a larger number would write
        // past the end.
        if (move.number == 0 || move.number > dots_.size()) continue;
        dots_[move.number - 1] = Dot{move.ForBlack(), move.playedExact, move.Mistake()};
        // Only grows until Reset, so a move judged again with a smaller score does not shrink the
        // scale.
        largest_ = std::max(largest_, std::abs(move.ForBlack()));
    }
    update();
}

void ScoreGraph::Select(std::size_t number) {
    // A number past the last move clears the selection. MoveChosen is not emitted from here, so a
    // caller can follow the game without being answered by a signal.
    selected_ = number <= dots_.size() ? number : 0;
    update();
}

// Rounds up to a multiple of 4, which keeps half the scale even: 8 stays 8, while 9 gives 12 / 4 *
// 4 = 12.
int ScoreGraph::Scale() const { return std::max(LeastScale, (largest_ + 3) / 4 * 4); }

QRectF ScoreGraph::Plot() const {
    return QRectF(LeftMargin, TopMargin, width() - LeftMargin - RightMargin, height() - TopMargin - BottomMargin);
}

double ScoreGraph::ColumnWidth() const {
    // Without moves the division would be by zero.
    return dots_.empty() ? 0 : Plot().width() / static_cast<double>(dots_.size());
}

// The middle of the move's column: with columns 30 wide, move 1 lies 15 right of the plot's left
// edge and move 2 lies 45.
double ScoreGraph::X(std::size_t number) const {
    return Plot().left() + (static_cast<double>(number) - 0.5) * ColumnWidth();
}

double ScoreGraph::Y(int score) const {
    const QRectF plot = Plot();
    // Pixels count downwards, hence the minus. On a plot 160 high with scale 8, a score of +4 lies
    // 40 above the centre.
    return plot.center().y() - score * plot.height() / (2.0 * Scale());
}

std::optional<QPointF> ScoreGraph::PointOf(std::size_t number) const {
    if (number == 0 || number > dots_.size() || !dots_[number - 1]) return std::nullopt;
    return QPointF(X(number), Y(dots_[number - 1]->score));
}

std::size_t ScoreGraph::MoveAt(double x) const {
    const QRectF plot = Plot();
    if (dots_.empty() || x < plot.left() || x >= plot.right()) return 0;
    const auto column = static_cast<std::size_t>((x - plot.left()) / ColumnWidth());
    // Rounding in the division could give one column too many at the right edge, so the index is
    // capped before it becomes a number from 1.
    return std::min(column, dots_.size() - 1) + 1;
}

void ScoreGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Painted before the axes and dots so that the shade lies beneath them.
    if (selected_ > 0)
        painter.fillRect(QRectF(X(selected_) - ColumnWidth() / 2, Plot().top(), ColumnWidth(), Plot().height()), Shade);
    DrawAxes(painter);
    DrawDots(painter);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        // An outline one pixel wide reaches one pixel beyond its rectangle on the right and below,
        // so it is drawn one smaller to stay visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ScoreGraph::DrawAxes(QPainter& painter) const {
    const QRectF plot = Plot();
    painter.setPen(Frame);
    painter.drawRect(plot);
    painter.setPen(Qt::black);
    painter.drawLine(QPointF(plot.left(), Y(0)), QPointF(plot.right(), Y(0)));
    const QFontMetrics metrics = fontMetrics();
    const double ascent = metrics.ascent() / 2.0;
    for (const int score : {Scale(), 0, -Scale()}) {
        const QString text = score > 0 ? QStringLiteral("+%1").arg(score) : QString::number(score);
        painter.drawText(QPointF(plot.left() - 4 - metrics.horizontalAdvance(text), Y(score) + ascent - 1), text);
    }
    // A column width of zero or less would keep the search below from ever ending.
    if (dots_.empty() || ColumnWidth() <= 0) return;
    // Every move, every 2nd, 5th, 10th, 20th, 50th … as there is room.
    std::size_t every = 1;
    // With columns 5 wide, steps 1, 2 and 5 give 5, 10 and 25 pixels, all under 32; step 10 gives
    // 50 and is taken. The break leaves only the inner loop, and the outer condition then ends the
    // search.
    for (std::size_t decade = 1; every * ColumnWidth() < LabelSpacing; decade *= 10)
        for (const std::size_t factor : {1, 2, 5})
            if ((every = decade * factor) * ColumnWidth() >= LabelSpacing) break;
    for (std::size_t number = every; number <= dots_.size(); number += every) {
        const QString text = QString::number(number);
        painter.drawText(
            QPointF(X(number) - metrics.horizontalAdvance(text) / 2.0, plot.bottom() + metrics.ascent() + 2), text);
    }
}

void ScoreGraph::DrawDots(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    // The line joins moves judged one after another.
    QPainterPath line;
    bool joined = false;
    for (std::size_t number = 1; number <= dots_.size(); ++number) {
        const std::optional<QPointF> point = PointOf(number);
        if (!point) {
            // The next judged move starts a new stretch, so no line crosses a gap.
            joined = false;
        } else if (joined) {
            line.lineTo(*point);
        } else {
            line.moveTo(*point);
            joined = true;
        }
    }
    painter.setPen(QPen(Ink, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
    // Dots where there is room for them; a mistake's dot always.
    const double radius = std::min(DotRadius, ColumnWidth() / 2);
    for (std::size_t number = 1; number <= dots_.size(); ++number) {
        const std::optional<Dot>& dot = dots_[number - 1];
        if (!dot || (radius < 1.5 && !dot->mistake)) continue;
        const QColor colour = dot->mistake ? Mistake : Ink;
        painter.setPen(QPen(colour, 1.2));
        // A filled dot marks an exact score; a hollow one is filled white to hide the line behind
        // it.
        painter.setBrush(dot->exact ? QBrush(colour) : QBrush(Qt::white));
        const double r = std::max(radius, 1.5);
        painter.drawEllipse(*PointOf(number), r, r);
    }
}

void ScoreGraph::mousePressEvent(QMouseEvent* event) {
    const std::size_t number = MoveAt(event->position().x());
    if (number == 0) return QWidget::mousePressEvent(event);
    // Selecting first means the graph already holds the new move when a receiver of the signal
    // runs.
    Select(number);
    emit MoveChosen(number);
}

void ScoreGraph::keyPressEvent(QKeyEvent* event) {
    const std::size_t moves = dots_.size();
    switch (event->key()) {
        // With nothing selected this picks move 1, or 0 in an empty graph; at move 1 it stays
        // there.
        case Qt::Key_Left: return Select(selected_ > 1 ? selected_ - 1 : std::min<std::size_t>(1, moves));
        case Qt::Key_Right: return Select(std::min(selected_ + 1, moves));
        case Qt::Key_Home: return Select(std::min<std::size_t>(1, moves));
        case Qt::Key_End: return Select(moves);
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Arrow keys only move the shade; the choice is announced here.
            if (selected_ > 0) emit MoveChosen(selected_);
            return;
        default: QWidget::keyPressEvent(event);
    }
}
