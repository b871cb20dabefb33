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
//
// With 高手 ticked the numbers are the strong player's instead: for every
// legal square, the final difference in stones that playing there leads to
// (signed, from the side to move's view), "=" after those the search has
// proven, and its choice highlighted.  They are worked out off the window's
// thread, first quickly, then again with more time until they are exact;
// they show as they come, and a change of the board or the side drops them.
// While the computer thinks over its own move they wait, so as not to slow
// it down.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "engine/board.h"
#include "engine/greedy.h"
#include "engine/strong.h"

class BoardPicture;
class StrongThinker;

class TraceOverlay : public QWidget {
    Q_OBJECT
public:
    using Rated = reversi::RatedSquare;

    // Whose numbers: the game's own player at the depth, the strong
    // player's, or the strong player's once the computer has moved.
    enum class Source { OwnPlayer, Strong, StrongLater };

    // Lays itself over `picture`, hidden until shown.
    explicit TraceOverlay(BoardPicture* picture);
    ~TraceOverlay() override;

    // What the trace is to show: the engine's board (which must outlive the
    // trace), `side` to move at `depth`, and the square last played.
    void Follow(const reversi::Position& engine, reversi::Side side, int depth,
                std::optional<reversi::Square> lastPlayed, Source source = Source::OwnPlayer);

    // What it shows: the rated squares in scan order (x outer, y inner), the
    // highlighted one and the marked one.
    const std::vector<Rated>& Ratings() const { return ratings_; }
    std::optional<reversi::Square> Best() const { return best_; }
    std::optional<reversi::Square> LastPlayed() const { return lastPlayed_; }
    // The strong player's scores shown, in scan order, and its choice among
    // them; empty until the first arrive.  Squares not searched yet are not
    // among them.
    const std::vector<reversi::StrongRating>& StrongRatings() const { return strongRatings_; }
    std::optional<reversi::Square> StrongBest() const { return strongBest_; }
    // Whether the strong player's scores are as good as they will get.
    bool StrongSettled() const { return strongSettled_; }
    // A score as written on its square: "+4", "-2", "0", and "+4=" once exact.
    static QString ScoreText(const reversi::StrongRating& rating);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Asks the engine again if the board, side or depth changed.
    void Rate();
    // Asks the strong player if the board or the side changed, or drops
    // what it asked.
    void RateStrong();
    void ShowStrong(const std::vector<reversi::StrongRating>& ratings, bool last);
    struct Mark {
        reversi::Square square;
        QString text;
        bool best;
    };
    std::vector<Mark> Marks() const;

    struct Key {
        reversi::Board cells;
        int size;
        reversi::Side side;
        int depth;
        friend bool operator==(const Key&, const Key&) = default;
    };

    BoardPicture* picture_;
    const reversi::Position* engine_ = nullptr;
    reversi::Side side_ = reversi::Side::Black;
    int depth_ = 0;
    std::optional<Key> rated_;
    std::vector<Rated> ratings_;
    std::optional<reversi::Square> best_;
    std::optional<reversi::Square> lastPlayed_;

    Source source_ = Source::OwnPlayer;
    // The position the strong player's scores are for (the depth plays no
    // part), and whether they have been asked for.
    std::optional<Key> strongRated_;
    bool strongAsked_ = false;
    bool strongSettled_ = false;
    std::vector<reversi::StrongRating> strongRatings_;
    std::optional<reversi::Square> strongBest_;
    std::unique_ptr<StrongThinker> thinker_;
};
