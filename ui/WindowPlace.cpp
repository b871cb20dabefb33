#include "ui/WindowPlace.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// `size` at `at`, slid along the free axis into `screen`.
QRect Within(QPoint at, QSize size, const QRect& screen) {
    const int x = std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    const int y = std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return {QPoint(x, y), size};
}

}  // namespace

QRect PlaceBeside(const QRect& owner, QSize wanted, QSize minimum, const QRect& screen, int gap) {
    wanted = wanted.expandedTo(minimum);
    // The free room on each side, in the order they are tried.
    const std::array<QRect, 3> rooms = {
        QRect(QPoint(owner.right() + 1 + gap, screen.top()), screen.bottomRight()),
        QRect(screen.topLeft(), QPoint(owner.left() - 1 - gap, screen.bottom())),
        QRect(QPoint(screen.left(), owner.bottom() + 1 + gap), screen.bottomRight()),
    };
    const auto fits = [](const QRect& room, QSize size) {
        return room.width() >= size.width() && room.height() >= size.height();
    };
    // Next to the owner, level with its top (right and left) or its left
    // (below), as far as the room allows.
    const auto place = [&](std::size_t side, QSize size) {
        const QRect& room = rooms[side];
        const QPoint at = side == 0   ? QPoint(room.left(), owner.top())
                          : side == 1 ? QPoint(room.right() + 1 - size.width(), owner.top())
                                      : QPoint(owner.left(), room.top());
        return Within(at, size, room);
    };
    for (std::size_t side = 0; side < rooms.size(); ++side)
        if (fits(rooms[side], wanted)) return place(side, wanted);
    for (std::size_t side = 0; side < rooms.size(); ++side)
        if (fits(rooms[side], minimum)) return place(side, wanted.boundedTo(rooms[side].size()));
    return Within(QPoint(screen.right() + 1 - wanted.width(), owner.top()), wanted.boundedTo(screen.size()), screen);
}
