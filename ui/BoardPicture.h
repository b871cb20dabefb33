// The board picture: a 420 by 480 image that keeps what is drawn on it, the
// grid and the discs drawn on that image, and the mapping of a pixel to a
// square.  It takes no focus, so a click on it leaves the focus (and any
// half-typed value in a spin box) where it was.
#pragma once

#include <QImage>
#include <QWidget>

#include "engine/board.h"

class BoardPicture : public QWidget {
    Q_OBJECT
public:
    static constexpr int PictureWidth = 420;
    static constexpr int PictureHeight = 480;

    explicit BoardPicture(QWidget* parent = nullptr);

    // Paints an empty board of `size` squares a side and fixes the cell size.
    void DrawGrid(int size);
    // Paints a disc for every stone of the board in play.
    void DrawStones(const reversi::Engine& engine);
    // The square under pixel (x, y) of the picture, by the cell size of the
    // last DrawGrid; it may lie off the board (the strip right of or below
    // the grid).
    reversi::Square SquareAt(int x, int y) const;

    const QImage& Image() const { return image_; }
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    int GridWidth() const { return gridWidth_; }
    int GridHeight() const { return gridHeight_; }

signals:
    // Any mouse button pressed on the picture, at pixel (x, y).
    void MouseDown(Qt::MouseButton button, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage image_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int gridWidth_ = 0;
    int gridHeight_ = 0;
};
