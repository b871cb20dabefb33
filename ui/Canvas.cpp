#include "ui/Canvas.h"

#include <algorithm>
#include <cstdlib>

Canvas::Canvas(QImage& image)
    : pixels_(reinterpret_cast<QRgb*>(image.bits())),
      stride_(static_cast<int>(image.bytesPerLine() / 4)),
      width_(image.width()),
      height_(image.height()) {
    Q_ASSERT(image.depth() == 32);
}

void Canvas::FillRect(int left, int top, int right, int bottom) {
    const int l = std::max(left, 0), t = std::max(top, 0);
    const int r = std::min(right, width_), b = std::min(bottom, height_);
    const QRgb colour = Brush.rgba();
    for (int y = t; y < b; ++y) std::fill(pixels_ + y * stride_ + l, pixels_ + y * stride_ + r, colour);
}

void Canvas::LineTo(int x, int y) {
    // Bresenham's walk from the current point, stopping one pixel short of
    // the end point.
    int cx = pen_.x(), cy = pen_.y();
    const int dx = std::abs(x - cx), dy = -std::abs(y - cy);
    const int sx = cx < x ? 1 : -1, sy = cy < y ? 1 : -1;
    int error = dx + dy;
    const QRgb colour = Pen.rgba();
    while (cx != x || cy != y) {
        Plot(cx, cy, colour);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            cx += sx;
        }
        if (twice <= dx) {
            error += dx;
            cy += sy;
        }
    }
    pen_ = QPoint(x, y);
}

void Canvas::Ellipse(int left, int top, int right, int bottom) {
    const int width = right - left, height = bottom - top;
    if (width <= 0 || height <= 0) return;
    // A pixel belongs to the ellipse when its centre lies inside it; measured
    // in doubled coordinates so that every quantity is a whole number.
    const long long a = width, b = height;  // the axes, twice the radii
    auto inside = [&](int x, int y) {
        if (x < left || x >= right || y < top || y >= bottom) return false;
        const long long u = 2LL * (x - left) + 1 - a;  // twice the offset from the centre
        const long long v = 2LL * (y - top) + 1 - b;
        return u * u * b * b + v * v * a * a <= a * a * b * b;
    };
    const QRgb pen = Pen.rgba(), brush = Brush.rgba();
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            if (!inside(x, y)) continue;
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            Plot(x, y, edge ? pen : brush);
        }
}
