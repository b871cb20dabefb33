// The trace over the board picture while 追蹤 is ticked: a mark on the
// square last played and, on every legal square of the side to move, the
// rating the computer gives it at the depth the window shows, the square
// the computer would choose highlighted.
//
// It is a transparent child laid over the picture and paints only itself:
// the picture's own image, which the game draws pixel by pixel, is never
// touched.  It lets every mouse press through to the picture and takes no
// focus.  It is worked out when it is painted, and only when the position,
// the side or the depth differ from the last time, so a hidden trace costs
// nothing and a shown one follows whatever redraws the board.  The ratings
// come from the engine's own Rating on a copy of the engine, so the game is
// never changed and the numbers cannot drift from what the computer plays.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "engine/board.h"

class BoardPicture;

class TraceOverlay : public QWidget {
    Q_OBJECT
public:
    // What the trace is worked out from, read from the window at each paint.
    struct Position {
        const reversi::Engine* engine;
        char side;
        int depth;
        std::optional<reversi::Square> lastPlayed;
    };
    struct Rated {
        reversi::Square square;
        int rating;
        friend bool operator==(const Rated&, const Rated&) = default;
    };

    // Lays itself over `picture`, hidden until shown.
    TraceOverlay(BoardPicture* picture, std::function<Position()> source);

    // What the last paint showed: the rated squares in scan order (x outer,
    // y inner), the highlighted one and the marked one.
    const std::vector<Rated>& Ratings() const { return ratings_; }
    std::optional<reversi::Square> Best() const { return best_; }
    std::optional<reversi::Square> LastPlayed() const { return lastPlayed_; }

public slots:
    // Something the trace depends on has changed: paint it again.
    void Refresh() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Works the ratings out again if the position, side or depth changed.
    void Follow(const Position& position);

    struct Key {
        reversi::Board cells;
        int size;
        char side;
        int depth;
        friend bool operator==(const Key&, const Key&) = default;
    };

    BoardPicture* picture_;
    std::function<Position()> source_;
    std::optional<Key> key_;
    std::vector<Rated> ratings_;
    std::optional<reversi::Square> best_;
    std::optional<reversi::Square> lastPlayed_;
};
