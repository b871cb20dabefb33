#include "ui/TraceOverlay.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "ui/BoardPicture.h"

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

void TraceOverlay::Follow(const reversi::Engine& engine, reversi::Side side, int depth,
                          std::optional<reversi::Square> lastPlayed) {
    engine_ = &engine;
    side_ = side;
    depth_ = depth;
    lastPlayed_ = lastPlayed;
    if (!isVisible()) return;
    Rate();
    update();
}

void TraceOverlay::showEvent(QShowEvent*) { Rate(); }

void TraceOverlay::Rate() {
    if (!engine_) return;
    Key key{engine_->Cells(), engine_->BoardSize(), side_, depth_};
    if (rated_ == key) return;
    reversi::MoveRatings rated = engine_->RateMoves(side_, depth_);
    ratings_ = std::move(rated.squares);
    best_ = rated.choice;
    rated_ = std::move(key);
}

void TraceOverlay::paintEvent(QPaintEvent*) {
    // Before the first grid there are no cells to write in.
    if (picture_->CellWidth() <= 0 || picture_->CellHeight() <= 0) return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Rated& r : ratings_) {
        const QRect inside = CellInside(*picture_, r.square);
        const QString text = QString::number(r.rating);
        const bool best = best_ == r.square;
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
