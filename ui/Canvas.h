// A small pixel-exact drawing layer over a QImage, with the conventions the
// board picture relies on: a line covers its start point but not its end
// point, a rectangle or ellipse from (left, top) to (right, bottom) covers
// the pixels up to but not including right and bottom, and nothing is
// antialiased.  QPainter draws both end points of a line and blends the
// edges of ellipses, so the board is drawn here pixel by pixel instead.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRgb>

// Draws on a 32-bit image (QImage::Format_RGB32 or ARGB32), straight into
// its pixels: a board of 400 stones is drawn in well under a millisecond.
class Canvas {
public:
    explicit Canvas(QImage& image);

    QColor Pen = Qt::black;
    QColor Brush = Qt::white;

    // Fills the pixels from (left, top) up to (right, bottom) with the brush.
    void FillRect(int left, int top, int right, int bottom);
    void MoveTo(int x, int y) { pen_ = QPoint(x, y); }
    // Draws with the pen from the current point to (x, y), leaving (x, y)
    // itself undrawn, and makes (x, y) the current point.
    void LineTo(int x, int y);
    // An ellipse inside the rectangle from (left, top) up to (right, bottom),
    // filled with the brush and outlined one pixel wide with the pen.
    void Ellipse(int left, int top, int right, int bottom);

private:
    void Plot(int x, int y, QRgb colour) {
        if (x >= 0 && x < width_ && y >= 0 && y < height_) pixels_[y * stride_ + x] = colour;
    }

    QRgb* pixels_;
    int stride_;  // in pixels
    int width_;
    int height_;
    QPoint pen_;
};
