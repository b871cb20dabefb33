// The board picture: a 420 by 480 image that keeps what is drawn on it, the
// grid and the discs drawn on that image, and the mapping of a pixel to a
// square.
//
// It is also the board for the keyboard: in the tab chain, it has a cursor
// that the arrow keys move and that Return, Enter or Space plays.  The
// cursor is drawn over the image, never into it, and only once an arrow key
// has been pressed: a press of the mouse or the focus moving to another
// control of the window hides it again, so a player who uses the mouse sees
// the picture alone.  A click does not take the focus by itself; the window gives it
// (see TForm1::Image1MouseDown).
#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "engine/board.h"

class QWindow;

class BoardPicture : public QWidget {
    Q_OBJECT
public:
    static constexpr int PictureWidth = 420;
    static constexpr int PictureHeight = 480;
    // The keyboard cursor: a frame this wide inside the square's grid lines,
    // in a red that stands out from the yellow board and from both stones.
    static constexpr int CursorWidth = 3;
    static constexpr QColor CursorColour{230, 0, 0};

    explicit BoardPicture(QWidget* parent = nullptr);
    // Leaves the window's focus: ~QWidget clears the focus, which the
    // window announces, and by then this is no longer a BoardPicture.
    ~BoardPicture() override;

    // Paints an empty board of `size` squares a side and fixes the cell size.
    void DrawGrid(int size);
    // Paints a disc for every stone of the board in play.
    void DrawStones(const reversi::Position& engine);
    // The square under pixel (x, y) of the picture, by the cell size of the
    // last DrawGrid; it may lie off the board (the strip right of or below
    // the grid).
    reversi::Square SquareAt(int x, int y) const;

    // The square the keyboard plays, always on the board.
    reversi::Square Cursor() const { return cursor_; }
    // Whether the cursor is drawn: from an arrow key to the next mouse press
    // or until the focus moves to another control.
    bool CursorShown() const { return cursorShown_; }
    // Puts the cursor on `square` (the window's choice: the stone last
    // played); it stays drawn if it was.
    void PlaceCursor(reversi::Square square);

    const QImage& Image() const { return image_; }
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    int GridWidth() const { return gridWidth_; }
    int GridHeight() const { return gridHeight_; }

signals:
    // Any mouse button pressed on the picture, at pixel (x, y).
    void MouseDown(Qt::MouseButton button, int x, int y);
    // Return, Enter or Space pressed on the board, the cursor on `square`.
    void KeyDown(reversi::Square square);
    // An arrow key moved the cursor to `square`, or PlaceCursor did.
    void CursorMoved(reversi::Square square);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowCursor(bool shown);
    // The window's focus moved to `object`.
    void FocusMoved(QObject* object);

    QImage image_;
    int size_ = 0;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    int gridWidth_ = 0;
    int gridHeight_ = 0;
    reversi::Square cursor_{0, 0};
    bool cursorShown_ = false;
    // The window whose focus the cursor follows.
    QPointer<QWindow> window_;
};
