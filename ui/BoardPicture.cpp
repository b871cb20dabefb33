#include "ui/BoardPicture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

#include "ui/Canvas.h"

namespace {
const QColor Yellow(255, 255, 0);
const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Blue(0, 0, 255);
}  // namespace

BoardPicture::BoardPicture(QWidget* parent)
    : QWidget(parent), image_(PictureWidth, PictureHeight, QImage::Format_RGB32) {
    image_.fill(White);
    setFixedSize(PictureWidth, PictureHeight);
    // Tab reaches the board; a click gives it the focus through the window.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardPicture::DrawGrid(int size) {
    Canvas canvas(image_);
    canvas.Pen = Yellow;
    canvas.Brush = Yellow;
    canvas.FillRect(0, 0, PictureWidth, PictureHeight);

    canvas.Pen = Black;
    const int width = image_.width(), height = image_.height();
    size_ = size;
    cellWidth_ = width / size;
    cellHeight_ = height / size;
    gridWidth_ = cellWidth_ * size;
    gridHeight_ = cellHeight_ * size;
    // No line at 0: the frame below stands there.
    for (int i = 1; i <= size; ++i) {
        canvas.MoveTo(i * cellWidth_, 0);
        canvas.LineTo(i * cellWidth_, gridHeight_);
        canvas.MoveTo(0, i * cellHeight_);
        canvas.LineTo(gridWidth_, i * cellHeight_);
    }

    canvas.Pen = Blue;
    canvas.MoveTo(0, 0);
    canvas.LineTo(0, height - 1);
    canvas.LineTo(width - 1, height - 1);
    canvas.LineTo(width - 1, 0);
    canvas.LineTo(0, 0);
    update();
}

void BoardPicture::DrawStones(const reversi::Position& engine) {
    Canvas canvas(image_);
    canvas.Pen = Black;
    const int size = engine.BoardSize();
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            const char cell = engine.Cell(x, y);
            if (cell == reversi::White)
                canvas.Brush = White;
            else if (cell == reversi::Black)
                canvas.Brush = Black;
            else
                continue;
            canvas.Ellipse(x * cellWidth_ + 2, y * cellHeight_ + 2, (x + 1) * cellWidth_ - 2,
                           (y + 1) * cellHeight_ - 2);
        }
    update();
}

reversi::Square BoardPicture::SquareAt(int x, int y) const {
    // Before the first DrawGrid there is no cell size: nothing is on the board.
    if (cellWidth_ <= 0 || cellHeight_ <= 0) return {-1, -1};
    // Rounded towards minus infinity, so that a pixel left of or above the
    // picture can never land on column or row 0.
    auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    return {floorDiv(x, cellWidth_), floorDiv(y, cellHeight_)};
}

void BoardPicture::PlaceCursor(reversi::Square square) {
    const int last = std::max(size_ - 1, 0);
    square = {std::clamp(square.x, 0, last), std::clamp(square.y, 0, last)};
    if (square == cursor_) return;
    cursor_ = square;
    if (cursorShown_) update();
    emit CursorMoved(cursor_);
}

void BoardPicture::ShowCursor(bool shown) {
    if (shown == cursorShown_) return;
    cursorShown_ = shown;
    update();
}

void BoardPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
    if (!cursorShown_ || size_ <= 0) return;
    // Inside the grid lines of the square and the picture's blue frame, over
    // the rim of its stone.
    const QRect inside =
        QRect(cursor_.x * cellWidth_ + 1, cursor_.y * cellHeight_ + 1, cellWidth_ - 1, cellHeight_ - 1) &
        rect().adjusted(1, 1, -1, -1);
    const int w = CursorWidth;
    painter.fillRect(inside.x(), inside.y(), inside.width(), w, CursorColour);
    painter.fillRect(inside.x(), inside.bottom() - w + 1, inside.width(), w, CursorColour);
    painter.fillRect(inside.x(), inside.y(), w, inside.height(), CursorColour);
    painter.fillRect(inside.right() - w + 1, inside.y(), w, inside.height(), CursorColour);
}

void BoardPicture::mousePressEvent(QMouseEvent* event) {
    ShowCursor(false);
    const QPoint at = event->position().toPoint();
    emit MouseDown(event->button(), at.x(), at.y());
}

void BoardPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a double click as this event alone,
    // with no press event of its own; it is a press like any other.
    mousePressEvent(event);
}

void BoardPicture::keyPressEvent(QKeyEvent* event) {
    // The keypad's keys count as the others; any other modifier leaves the
    // key to the window (Ctrl+Z and the like).
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return QWidget::keyPressEvent(event);
    const auto step = [this](int dx, int dy) {
        ShowCursor(true);
        PlaceCursor({cursor_.x + dx, cursor_.y + dy});
    };
    switch (event->key()) {
        case Qt::Key_Left: step(-1, 0); break;
        case Qt::Key_Right: step(1, 0); break;
        case Qt::Key_Up: step(0, -1); break;
        case Qt::Key_Down: step(0, 1); break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // A click plays once, and so does a key held down: its repeats
            // would answer each message box with another.
            if (!event->isAutoRepeat()) emit KeyDown(cursor_);
            break;
        default: QWidget::keyPressEvent(event);
    }
}

void BoardPicture::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window's own account of its focus, rather than focus events:
    // where the window is not the active one (under X without a window
    // manager, say) the focus moves between its controls without any.  A
    // message box or a menu is a window of its own and leaves it alone.
    QWindow* handle = window()->windowHandle();
    if (!handle || handle == window_) return;
    window_ = handle;
    connect(handle, &QWindow::focusObjectChanged, this, &BoardPicture::FocusMoved);
}

// Taking the picture apart, QWidget's destructor hands the window's focus
// on, which the window reports: by then there is no picture to tell.
BoardPicture::~BoardPicture() {
    if (window_) disconnect(window_, nullptr, this, nullptr);
}

void BoardPicture::FocusMoved(QObject* object) {
    if (object != this) ShowCursor(false);
}
