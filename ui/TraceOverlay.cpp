#include "ui/TraceOverlay.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/greedy.h"
#include "ui/BoardPicture.h"
#include "session/StrongThinker.h"

namespace {
const QColor RatingColour(0, 0, 160);
const QColor BestColour(220, 0, 0);
const QColor BestTint(255, 96, 96, 96);
const QColor LastPlayedColour(255, 0, 0);
const QColor LastPlayedRim(255, 255, 255);

// Numbers as large as a cell comfortably holds on small boards, shrunk until
// they fit on large ones, but never below what can still be read.
constexpr int LargestPixels = 16;
constexpr int SmallestPixels = 7;

// The strong player's memory for the hints: a few positions at a time need
// less than a whole game's thinking.
constexpr std::size_t HintTableMegabytes = 16;

// The inside of square (x, y), between its grid lines.
QRect CellInside(const BoardPicture& picture, reversi::Square s) {
    const int w = picture.CellWidth(), h = picture.CellHeight();
    return QRect(s.x * w + 1, s.y * h + 1, w - 1, h - 1);
}

// The font for `text` in a cell `inside`, from the widget's own family.
QFont NumberFont(QFont font, const QString& text, const QRect& inside) {
    int pixels = std::clamp(std::min(inside.width(), inside.height()) * 2 / 5, SmallestPixels, LargestPixels);
    font.setPixelSize(pixels);
    while (pixels > SmallestPixels && QFontMetrics(font).horizontalAdvance(text) > inside.width() - 2)
        font.setPixelSize(--pixels);
    return font;
}

}  // namespace

TraceOverlay::TraceOverlay(BoardPicture* picture) : QWidget(picture), picture_(picture) {
    setObjectName(QStringLiteral("Trace"));
    setGeometry(picture->rect());
    // A press on the trace is a press on the board, which decides where
    // the focus goes (it stays in a depth being typed, for one).
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

TraceOverlay::~TraceOverlay() = default;

void TraceOverlay::Follow(const reversi::Position& engine, reversi::Side side, int depth,
                          std::optional<reversi::Square> lastPlayed, Source source) {
    engine_ = &engine;
    side_ = side;
    depth_ = depth;
    lastPlayed_ = lastPlayed;
    source_ = source;
    if (!isVisible()) return;
    Rate();
    update();
}

void TraceOverlay::showEvent(QShowEvent*) { Rate(); }

// A hidden trace costs nothing: the strong player stops too, and starts
// again when the trace shows.
void TraceOverlay::hideEvent(QHideEvent*) {
    if (thinker_) thinker_->Cancel();
    strongAsked_ = false;
}

void TraceOverlay::Rate() {
    if (!engine_) return;
    if (source_ != Source::OwnPlayer) return RateStrong();
    if (strongAsked_) {
        thinker_->Cancel();
        strongAsked_ = false;
    }
    Key key{engine_->Cells(), engine_->BoardSize(), side_, depth_};
    if (rated_ == key) return;
    reversi::MoveRatings rated = reversi::greedy::RateMoves(*engine_, side_, depth_);
    ratings_ = std::move(rated.squares);
    best_ = rated.choice;
    rated_ = std::move(key);
}

void TraceOverlay::RateStrong() {
    Key key{engine_->Cells(), engine_->BoardSize(), side_, 0};
    if (strongRated_ != key) {
        // The scores of another position are wrong here, not merely old.
        if (thinker_) thinker_->Cancel();
        strongRated_ = std::move(key);
        strongAsked_ = strongSettled_ = false;
        strongRatings_.clear();
        strongBest_.reset();
    }
    if (strongSettled_) return;
    if (source_ == Source::StrongLater) {
        if (strongAsked_) thinker_->Cancel();
        strongAsked_ = false;
        return;
    }
    if (strongAsked_) return;
    if (!thinker_) thinker_ = std::make_unique<StrongThinker>(HintTableMegabytes);
    strongAsked_ = true;
    thinker_->Rate(*engine_, side_,
                   [this](const std::vector<reversi::StrongRating>& ratings, bool last) { ShowStrong(ratings, last); });
}

void TraceOverlay::ShowStrong(const std::vector<reversi::StrongRating>& ratings, bool last) {
    strongRatings_.clear();
    std::ranges::copy_if(ratings, std::back_inserter(strongRatings_),
                         [](const reversi::StrongRating& r) { return r.exact || r.depth > 0; });
    // The highest score, the first in the scan of equals.
    strongBest_.reset();
    const auto best =
        std::ranges::max_element(strongRatings_, [](const auto& a, const auto& b) { return a.score < b.score; });
    if (best != strongRatings_.end()) strongBest_ = best->square;
    strongSettled_ = last;
    strongAsked_ = !last;
    update();
}

QString TraceOverlay::ScoreText(const reversi::StrongRating& rating) {
    const long stones = std::lround(rating.score);
    QString text = (stones > 0 ? QStringLiteral("+") : QString()) + QString::number(stones);
    if (rating.exact) text += QLatin1Char('=');
    return text;
}

std::vector<TraceOverlay::Mark> TraceOverlay::Marks() const {
    std::vector<Mark> marks;
    if (source_ == Source::OwnPlayer) {
        for (const Rated& r : ratings_) marks.push_back({r.square, QString::number(r.rating), best_ == r.square});
    } else {
        for (const reversi::StrongRating& r : strongRatings_)
            marks.push_back({r.square, ScoreText(r), strongBest_ == r.square});
    }
    return marks;
}

void TraceOverlay::paintEvent(QPaintEvent*) {
    // Before the first grid there are no cells to write in.
    if (picture_->CellWidth() <= 0 || picture_->CellHeight() <= 0) return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& [square, text, best] : Marks()) {
        const QRect inside = CellInside(*picture_, square);
        QFont face = font();
        face.setBold(best);
        face = NumberFont(face, text, inside);
        // A tint rather than a frame, which would crowd the number in a
        // small cell.
        if (best) painter.fillRect(inside, BestTint);
        painter.setFont(face);
        painter.setPen(best ? BestColour : RatingColour);
        painter.drawText(inside, Qt::AlignCenter, text);
    }
    if (lastPlayed_ && engine_ && engine_->OnBoard(lastPlayed_->x, lastPlayed_->y)) {
        // A dot in the middle of the stone, ringed so that it shows on black
        // and on white alike.
        const QRect inside = CellInside(*picture_, *lastPlayed_);
        const qreal radius = std::max(3.0, std::min(inside.width(), inside.height()) / 7.0);
        painter.setPen(QPen(LastPlayedRim, 1));
        painter.setBrush(LastPlayedColour);
        painter.drawEllipse(QRectF(inside).center(), radius, radius);
    }
}
