// The analysis window's graph of a game: the moves across, and down the
// side the score after each move with best play from there, in stones from
// black's side (black ahead above the zero line, white below), for every
// move judged so far.  A proven score is a filled dot, an estimate a hollow
// one; a mistake (MoveAnalysis::Mistake) is red.  A click chooses the
// move whose column it falls in; so do the arrow keys with Return.  The
// chosen move's column is shaded.
//
// Drawn here rather than with Qt's chart module: one line of dots, each a
// move to choose by its column, needs none of a chart's machinery, and that
// module, deprecated by Qt itself, would bring another library into the
// package for it.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <cstddef>
#include <optional>
#include <vector>

#include "game/analysis.h"

class ScoreGraph : public QWidget {
    Q_OBJECT
public:
    explicit ScoreGraph(QWidget* parent = nullptr);

    // A game of `moves` moves, none judged yet.
    void Reset(std::size_t moves);
    void Add(const std::vector<reversi::MoveAnalysis>& moves);
    // Shades the column of move `number` (0: none).
    void Select(std::size_t number);
    std::size_t Selected() const { return selected_; }

    // Where move `number`'s dot is drawn, once it is judged.
    std::optional<QPointF> PointOf(std::size_t number) const;
    // The move whose column holds `x`; 0 outside the graph.
    std::size_t MoveAt(double x) const;
    // The score at the top edge, and its opposite at the bottom.
    int Scale() const;

    QSize sizeHint() const override { return {560, 190}; }

signals:
    void MoveChosen(std::size_t number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Dot {
        int score;  // for black
        bool exact;
        bool mistake;
    };
    QRectF Plot() const;
    double ColumnWidth() const;
    double X(std::size_t number) const;
    double Y(int score) const;
    void DrawAxes(QPainter& painter) const;
    void DrawDots(QPainter& painter) const;

    std::vector<std::optional<Dot>> dots_;
    int largest_ = 0;  // the largest score either way among the dots
    std::size_t selected_ = 0;
};
