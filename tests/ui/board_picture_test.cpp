// The board picture, read pixel by pixel: grid lines, frame, discs and the
// mapping of a pixel to a square.
#include <gtest/gtest.h>

#include <QColor>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "ui/BoardPicture.h"

namespace reversi {
void PrintTo(const Square& s, std::ostream* out) { *out << "(" << s.x << ", " << s.y << ")"; }
}  // namespace reversi

namespace {

const QColor Yellow(255, 255, 0);
const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Blue(0, 0, 255);

QString Name(const QColor& c) {
    if (c == Yellow) return "yellow";
    if (c == Black) return "black";
    if (c == White) return "white";
    if (c == Blue) return "blue";
    return c.name();
}

struct Drawn {
    explicit Drawn(int size, bool stones = true) {
        engine.NewGame(size);
        picture.DrawGrid(size);
        if (stones) picture.DrawStones(engine);
    }
    QString At(int x, int y) const { return Name(picture.Image().pixelColor(x, y)); }
    reversi::Position engine;
    BoardPicture picture;
};

// A colour expected at a place on a board of some size: a pixel of the
// grid, or the middle of a square's disc.
struct ColourCase {
    int size;
    int x, y;
    const char* colour;
};

void PrintTo(const ColourCase& c, std::ostream* out) {
    *out << "size " << c.size << " at " << c.x << "," << c.y << " " << c.colour;
}

class GridPixels : public ::testing::TestWithParam<ColourCase> {};
TEST_P(GridPixels, HaveTheirColour) {
    const ColourCase& c = GetParam();
    Drawn board(c.size, false);
    EXPECT_EQ(board.At(c.x, c.y), c.colour) << "size " << c.size << " pixel " << c.x << "," << c.y;
}

INSTANTIATE_TEST_SUITE_P(
    Board, GridPixels,
    ::testing::Values(
        // 8: cells of 52 by 60; the last vertical line at 416, then two
        // yellow columns and the frame; no horizontal line at 480.
        ColourCase{8, 52, 100, "black"}, ColourCase{8, 51, 100, "yellow"}, ColourCase{8, 53, 100, "yellow"},
        ColourCase{8, 416, 100, "black"}, ColourCase{8, 417, 100, "yellow"}, ColourCase{8, 418, 100, "yellow"},
        ColourCase{8, 419, 100, "blue"}, ColourCase{8, 0, 100, "blue"}, ColourCase{8, 100, 0, "blue"},
        ColourCase{8, 100, 60, "black"}, ColourCase{8, 100, 59, "yellow"}, ColourCase{8, 100, 478, "yellow"},
        ColourCase{8, 100, 479, "blue"}, ColourCase{8, 415, 60, "black"}, ColourCase{8, 417, 60, "yellow"},
        // 9: the grid ends at 414 by 477; each line stops short of its end
        // point, so the grid's outer corner stays yellow.
        ColourCase{9, 414, 476, "black"}, ColourCase{9, 413, 477, "black"}, ColourCase{9, 414, 477, "yellow"},
        ColourCase{9, 415, 100, "yellow"}, ColourCase{9, 100, 478, "yellow"}, ColourCase{9, 46, 0, "blue"},
        // 6: the grid fills the picture; lines run into the frame.
        ColourCase{6, 70, 1, "black"}, ColourCase{6, 70, 478, "black"}, ColourCase{6, 70, 479, "blue"},
        ColourCase{6, 1, 80, "black"}, ColourCase{6, 418, 80, "black"}, ColourCase{6, 419, 80, "blue"},
        ColourCase{6, 0, 0, "blue"}, ColourCase{6, 419, 479, "blue"}, ColourCase{6, 69, 79, "yellow"},
        // 20: cells of 21 by 24.
        ColourCase{20, 21, 5, "black"}, ColourCase{20, 20, 5, "yellow"}, ColourCase{20, 22, 5, "yellow"},
        ColourCase{20, 399, 5, "black"}, ColourCase{20, 418, 5, "yellow"}, ColourCase{20, 5, 456, "black"},
        ColourCase{20, 5, 478, "yellow"}));

TEST(BoardPicture, UsesOnlyItsFourColours) {
    for (int size : {4, 6, 7, 8, 9, 13, 20}) {
        Drawn board(size);
        QSet<QRgb> seen;
        const QImage& image = board.picture.Image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(seen, (QSet<QRgb>{Yellow.rgb() & 0xFFFFFF, Black.rgb() & 0xFFFFFF, White.rgb() & 0xFFFFFF,
                                    Blue.rgb() & 0xFFFFFF}))
            << "size " << size << ": antialiasing or a stray colour";
    }
}

class Discs : public ::testing::TestWithParam<ColourCase> {};

// A disc fills the cell less 2 pixels on each side, with its right and
// bottom edges exclusive: 17 by 20 pixels in a 21 by 24 cell.  It is an
// outlined ellipse: black rim, the stone's colour inside, yellow corners.
TEST_P(Discs, SitInsideTheirCellsInset) {
    const ColourCase& c = GetParam();
    Drawn board(c.size);
    const int cw = board.picture.CellWidth(), ch = board.picture.CellHeight();
    const QImage& image = board.picture.Image();
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    // The cell without its grid lines.
    for (int y = c.y * ch + 1; y < (c.y + 1) * ch; ++y)
        for (int x = c.x * cw + 1; x < (c.x + 1) * cw; ++x)
            if (image.pixelColor(x, y) != Yellow) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    EXPECT_EQ(left, c.x * cw + 2);
    EXPECT_EQ(top, c.y * ch + 2);
    EXPECT_EQ(right - left + 1, cw - 4) << "disc width";
    EXPECT_EQ(bottom - top + 1, ch - 4) << "disc height";
    const int midX = (left + right) / 2, midY = (top + bottom) / 2;
    EXPECT_EQ(board.At(midX, midY), c.colour);
    EXPECT_EQ(board.At(left, midY), "black") << "rim";
    EXPECT_EQ(board.At(right, midY), "black") << "rim";
    EXPECT_EQ(board.At(midX, top), "black") << "rim";
    EXPECT_EQ(board.At(left + 1, midY), c.colour);
    EXPECT_EQ(board.At(left, top), "yellow") << "corner of an ellipse";
}

INSTANTIATE_TEST_SUITE_P(Board, Discs,
                         ::testing::Values(ColourCase{6, 2, 2, "black"}, ColourCase{6, 3, 2, "white"},
                                           ColourCase{8, 3, 3, "black"}, ColourCase{8, 4, 3, "white"},
                                           ColourCase{20, 9, 9, "black"}, ColourCase{20, 9, 10, "white"},
                                           ColourCase{4, 1, 2, "white"}));

TEST(BoardPicture, RedrawingStonesShowsCapturedStonesTurned) {
    Drawn board(6);
    board.engine.PlaceStone(reversi::Side::Black, 4, 2);  // turns (3, 2)
    board.picture.DrawStones(board.engine);
    EXPECT_EQ(board.At(3 * 70 + 35, 2 * 80 + 40), "black");
    EXPECT_EQ(board.At(4 * 70 + 35, 2 * 80 + 40), "black");
}

struct HitCase {
    int size;
    int px, py;
    int x, y;
};

void PrintTo(const HitCase& c, std::ostream* out) { *out << "size " << c.size << " pixel " << c.px << "," << c.py; }

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, MapsAPixelToItsSquare) {
    const HitCase& c = GetParam();
    Drawn board(c.size);
    EXPECT_EQ(board.picture.SquareAt(c.px, c.py), (reversi::Square{c.x, c.y}))
        << "size " << c.size << " pixel " << c.px << "," << c.py;
}

INSTANTIATE_TEST_SUITE_P(Board, HitTest,
                         ::testing::Values(HitCase{6, 0, 0, 0, 0}, HitCase{6, 69, 79, 0, 0}, HitCase{6, 70, 80, 1, 1},
                                           HitCase{6, 419, 479, 5, 5}, HitCase{8, 415, 10, 7, 0},
                                           HitCase{8, 416, 10, 8, 0}, HitCase{8, 419, 479, 8, 7},
                                           HitCase{9, 414, 477, 9, 9}, HitCase{20, 419, 479, 19, 19}));

TEST(BoardPicture, TakesTheFocusFromTheTabChainButNotFromAClickByItself) {
    BoardPicture picture;
    EXPECT_EQ(picture.focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(picture.size(), QSize(420, 480));
}

// The contrast of two colours as the accessibility guidelines (WCAG) reckon
// it, from 1 (none) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(BoardPicture, TheCursorStandsOutFromTheBoardAndFromBothStones) {
    // 3 to 1, what the guidelines ask of the outline of a control; the
    // picture's blue frame would fail on a black stone.
    EXPECT_LT(Contrast(Blue, Black), 3.0);
    for (const QColor& ground : {Yellow, Black, White})
        EXPECT_GE(Contrast(BoardPicture::CursorColour, ground), 3.0) << Name(ground).toStdString();
}

}  // namespace
