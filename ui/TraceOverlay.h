// The trace over the board picture while 追蹤 is ticked: a mark on the
// square last played and, on every legal square of the side to move, the
// rating the computer gives it at the depth the window shows, the square
// the computer would choose highlighted.
//
// It is a transparent child laid over the picture and paints only itself:
// the picture's own image, which the game draws pixel by pixel, is never
// touched.  It lets every mouse press through to the picture and takes no
// focus.  The window tells it of every change of the board, the side or the
// depth; it asks the engine for the ratings and the choice then, only when
// one of them really differs from what it shows, and only while it is shown,
// so a hidden trace costs nothing.  Both come from the engine's own
// RateMoves, which leaves the game alone, so the numbers cannot drift from
// what the computer plays.
#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "engine/board.h"

class BoardPicture;

class TraceOverlay : public QWidget {
    Q_OBJECT
public:
    using Rated = reversi::RatedSquare;

    // Lays itself over `picture`, hidden until shown.
    explicit TraceOverlay(BoardPicture* picture);

    // What the trace is to show: the engine's board (which must outlive the
    // trace), `side` to move at `depth`, and the square last played.
    void Follow(const reversi::Engine& engine, reversi::Side side, int depth,
                std::optional<reversi::Square> lastPlayed);

    // What it shows: the rated squares in scan order (x outer, y inner), the
    // highlighted one and the marked one.
    const std::vector<Rated>& Ratings() const { return ratings_; }
    std::optional<reversi::Square> Best() const { return best_; }
    std::optional<reversi::Square> LastPlayed() const { return lastPlayed_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Asks the engine again if the board, side or depth changed.
    void Rate();

    struct Key {
        reversi::Board cells;
        int size;
        reversi::Side side;
        int depth;
        friend bool operator==(const Key&, const Key&) = default;
    };

    BoardPicture* picture_;
    const reversi::Engine* engine_ = nullptr;
    reversi::Side side_ = reversi::Side::Black;
    int depth_ = 0;
    std::optional<Key> rated_;
    std::vector<Rated> ratings_;
    std::optional<reversi::Square> best_;
    std::optional<reversi::Square> lastPlayed_;
};
