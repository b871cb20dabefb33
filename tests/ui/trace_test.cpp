// The 追蹤 option, driven through the window as a player drives it: the
// trace over the board shows the engine's own ratings and the computer's
// choice, follows the game, lets clicks through and never changes the board
// or its picture.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/greedy.h"
#include "engine/probe.h"
#include "tests/support/position.h"
#include "ui/BoardPicture.h"
#include "ui/SpinEdit.h"
#include "ui/TraceOverlay.h"
#include "ui/Unit1.h"
#include "tests/ui/window_driver.h"

namespace {

using reversi::Square;
using Ratings = std::vector<TraceOverlay::Rated>;

using reversi::testing::Text;

std::string Text(const Ratings& ratings) {
    std::string text;
    for (const auto& r : ratings) text += Text(r.square) + "=" + std::to_string(r.rating) + " ";
    return text;
}

// What the engine itself says of the position the window holds: every
// square Rating rates, in scan order, and the square ComputerMove plays.
struct EngineView {
    Ratings ratings;
    std::optional<Square> choice;
};

EngineView AskTheEngine(const reversi::Position& engine, reversi::Side side, int depth) {
    EngineView view;
    reversi::Position rater = engine, player = engine;
    for (int x = 0; x < engine.BoardSize(); ++x)
        for (int y = 0; y < engine.BoardSize(); ++y) {
            const std::optional<int> r = reversi::probe::Rating(rater, side, x, y, depth);
            EXPECT_EQ(r.has_value(), engine.IsLegalMove(side, x, y)) << Text(Square{x, y});
            if (r) view.ratings.push_back({{x, y}, *r});
        }
    view.choice = reversi::greedy::ComputerMove(player, side, depth);
    return view;
}

class Trace : public reversi::testing::WindowDriver {
protected:
    // Puts `engine`'s position on the window's board, as a test sets one up.
    void SetUpPosition(const reversi::Position& engine) { form->SetUpPosition(engine); }
    // Lets the window repaint what has changed, as it does when a handler
    // returns to the event loop; the trace shows what that paint drew.
    const TraceOverlay& Shown() {
        QCoreApplication::processEvents();
        return *form->Trace;
    }
    // The trace shows what the engine says for `side` at `depth`.
    void ExpectTheEnginesView(reversi::Side side, int depth) {
        const EngineView engine = AskTheEngine(form->Position(), side, depth);
        const reversi::Board before = form->Position().Cells();
        const TraceOverlay& trace = Shown();
        EXPECT_TRUE(trace.isVisible());
        EXPECT_EQ(Text(trace.Ratings()), Text(engine.ratings));
        EXPECT_EQ(Text(trace.Best()), Text(engine.choice));
        EXPECT_EQ(form->Position().Cells(), before) << "the trace changed the game";
    }
};

// The computer playing itself from the opening for `plies` plies.
reversi::Position PlayedOut(int size, int plies, int depth) {
    return reversi::testing::SelfPlay(size, depth, depth, plies);
}

struct PositionCase {
    const char* what;
    reversi::Position position;
    const char* side;   // as typed into the side box
    const char* depth;  // as typed into the depth box
    reversi::Side sideCode;
    int depthValue;
};

TEST_F(Trace, ShowsTheEnginesRatingsAndTheComputersChoice) {
    reversi::Position opening;
    opening.NewGame(6);
    const PositionCase cases[] = {
        {"opening, no look-ahead", opening, "黑", "0", reversi::Side::Black, 0},
        {"opening, look-ahead", opening, "黑", "1", reversi::Side::Black, 1},
        {"8 by 8 middle game, white, deep", PlayedOut(8, 17, 2), "白", "4", reversi::Side::White, 4},
        {"every square rates below zero", reversi::testing::EverySquareBelowZero(), "黑", "0", reversi::Side::Black, 0},
        {"20 by 20, deepest the box allows", PlayedOut(20, 30, 1), "黑", "10", reversi::Side::Black, 10},
        {"a depth typed below the range", PlayedOut(10, 9, 0), "白", "-3", reversi::Side::White, -3},
        {"a side the box does not list", PlayedOut(10, 10, 0), "x", "2", reversi::Side::Black, 2},
    };
    for (const PositionCase& c : cases) {
        SetUp();
        SCOPED_TRACE(c.what);
        Click(form->CheckBox1);
        SetUpPosition(c.position);
        Type(form->ComboBox1, QString::fromUtf8(c.side));
        Type(form->SpinEdit2, c.depth);
        ExpectTheEnginesView(c.sideCode, c.depthValue);
        ASSERT_FALSE(form->Trace->Ratings().empty());

        // The highlighted square is the one the computer then plays, and
        // the mark moves onto it.
        const std::optional<Square> best = form->Trace->Best();
        Click(form->Button2);
        EXPECT_EQ(Text(form->Game().LastPlayed()), Text(best));
        EXPECT_EQ(Text(Shown().LastPlayed()), Text(best));
    }
}

TEST_F(Trace, RatesWhatTheEngineWorkedOutByHandOnTheOpening) {
    Click(form->CheckBox1);
    // Four single captures on squares of no weight: 2 each, the first in
    // the scan chosen.
    EXPECT_EQ(Text(Shown().Ratings()), "(1,3)=2 (2,4)=2 (3,1)=2 (4,2)=2 ");
    EXPECT_EQ(Text(Shown().Best()), "(1,3)");
    EXPECT_EQ(Text(Shown().LastPlayed()), "none");

    SetUpPosition(reversi::testing::EverySquareBelowZero());
    EXPECT_EQ(Text(Shown().Ratings()), "(1,1)=-4 (1,6)=-2 ");
    EXPECT_EQ(Text(Shown().Best()), "(1,6)");
}

// One step of a game and the side and depth the trace then rates for.
struct Step {
    const char* what;
    std::function<void()> act;
    reversi::Side side;
    int depth;
};

TEST_F(Trace, FollowsMovesNewBoardsPassesAndChangesOfSideOrDepth) {
    using reversi::Side::Black;
    using reversi::Side::White;
    std::optional<Square> marked;  // the square last played
    // Where the computer answers for `side` once `player` has played,
    // worked out on a copy of the game; every position here has an answer.
    auto answer = [&](reversi::Side side, int depth, std::optional<Square> player = std::nullopt) {
        reversi::Position e = form->Position();
        if (player) e.PlaceStone(reversi::Opponent(side), player->x, player->y);
        return reversi::greedy::ComputerMove(e, side, depth).value();
    };
    const Step steps[] = {
        {"ticked", [&] { Click(form->CheckBox1); }, Black, 0},
        {"player's move and the computer's answer",
         [&] {
             marked = answer(White, 0, Square{1, 3});
             ClickSquare({1, 3});
         },
         Black, 0},
        {"depth typed", [&] { Type(form->SpinEdit2, "2"); }, Black, 2},
        {"depth stepped", [&] { QTest::keyClick(Handle(), Qt::Key_Up); }, Black, 3},
        {"side chosen", [&] { Type(form->ComboBox1, "白"); }, White, 3},
        {"pass with white to move: nothing played", [&] { Click(form->Button3); }, Black, 3},
        {"pass with black to move: the computer plays white",
         [&] {
             marked = answer(White, 3);
             Click(form->Button3);
         },
         Black, 3},
        {"the computer moves for black",
         [&] {
             marked = answer(Black, 3);
             Click(form->Button2);
         },
         White, 3},
        {"new board",
         [&] {
             NewBoard(8);
             marked.reset();
         },
         Black, 3},
        {"unticked and ticked again after a move",
         [&] {
             Click(form->CheckBox1);
             EXPECT_FALSE(Shown().isVisible());
             marked = answer(White, 3, Square{2, 4});
             ClickSquare({2, 4});
             Click(form->CheckBox1);
         },
         Black, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        ExpectTheEnginesView(s.side, s.depth);
        EXPECT_EQ(Text(form->Trace->LastPlayed()), Text(marked));
        EXPECT_TRUE(form->messages.isEmpty());
    }
}

// The first square in the scan where `side` may play on the window's board.
Square FirstLegal(const reversi::Position& engine, reversi::Side side) {
    for (int x = 0; x < engine.BoardSize(); ++x)
        for (int y = 0; y < engine.BoardSize(); ++y)
            if (engine.IsLegalMove(side, x, y)) return {x, y};
    ADD_FAILURE() << "no legal square";
    return {0, 0};
}

QImage Opaque(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

TEST_F(Trace, LeavesTheBoardsPictureAsItIs) {
    // The same game with the trace hidden and shown: the picture the game
    // draws is the same at every step, and so is the board.
    auto play = [&](bool traced) {
        SetUp();
        std::vector<QImage> pictures;
        auto keep = [&] {
            Shown();
            pictures.push_back(form->Image1->Image());
        };
        if (traced) {
            const QImage before = form->Image1->Image();
            Click(form->CheckBox1);
            Shown();
            EXPECT_EQ(form->Image1->Image(), before) << "ticking drew into the picture";
        }
        Type(form->SpinEdit2, "2");
        ClickSquare({1, 3});
        keep();
        Click(form->Button2);
        keep();
        Click(form->Button3);
        keep();
        NewBoard(20);
        keep();
        ClickSquare(FirstLegal(form->Position(), reversi::Side::Black));
        keep();
        EXPECT_EQ(form->Trace->isVisible(), traced);
        EXPECT_TRUE(form->messages.isEmpty());
        pictures.push_back(Opaque(form->Image1->grab().toImage()));
        return pictures;
    };
    const std::vector<QImage> hidden = play(false);
    const std::vector<QImage> shown = play(true);
    ASSERT_EQ(hidden.size(), shown.size());
    for (size_t i = 0; i + 1 < hidden.size(); ++i) EXPECT_TRUE(hidden[i] == shown[i]) << "step " << i;

    // On the screen, the trace lies over the picture while ticked, and
    // unticking leaves the picture alone again.
    EXPECT_TRUE(hidden.back() == Opaque(form->Image1->Image())) << "a hidden trace shows nothing";
    EXPECT_FALSE(shown.back() == Opaque(form->Image1->Image())) << "a shown trace shows nothing";
    Click(form->CheckBox1);
    EXPECT_TRUE(Opaque(form->Image1->grab().toImage()) == Opaque(form->Image1->Image()));
}

TEST_F(Trace, LetsClicksThroughToTheBoard) {
    Click(form->CheckBox1);
    Type(form->SpinEdit2, "3");
    const Square best = Shown().Best().value();
    ClickSquare(best);
    EXPECT_TRUE(form->messages.isEmpty());
    EXPECT_EQ(form->Position().Cell(best.x, best.y), reversi::Black);
    EXPECT_TRUE(form->Image1->hasFocus()) << "the press reached the board";
}

// What the trace draws, alone on a transparent image.
QImage Drawn(TraceOverlay& trace) {
    QImage image(trace.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    trace.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

TEST_F(Trace, WritesEachRatingInsideItsCellAndMarksTheLastMove) {
    for (int size : {4, 6, 13, 20}) {
        SetUp();
        SCOPED_TRACE(size);
        NewBoard(size);
        Type(form->SpinEdit2, "10");  // the largest numbers
        Click(form->CheckBox1);
        ClickSquare(FirstLegal(form->Position(), reversi::Side::Black));
        const TraceOverlay& trace = Shown();
        ASSERT_TRUE(trace.LastPlayed() && trace.Best());
        const QImage image = Drawn(*form->Trace);

        const int w = form->Image1->CellWidth(), h = form->Image1->CellHeight();
        std::map<std::pair<int, int>, int> ratings;
        for (const auto& r : trace.Ratings()) ratings[{r.square.x, r.square.y}] = r.rating;
        for (int x = 0; x * w < image.width(); ++x)
            for (int y = 0; y * h < image.height(); ++y) {
                SCOPED_TRACE(Text(Square{x, y}));
                const QRect cell(x * w, y * h, w, h);
                QRect drawn;
                bool red = false;
                for (int px = cell.left(); px <= cell.right() && px < image.width(); ++px)
                    for (int py = cell.top(); py <= cell.bottom() && py < image.height(); ++py) {
                        const QColor c = image.pixelColor(px, py);
                        if (c.alpha() == 0) continue;
                        drawn |= QRect(px, py, 1, 1);
                        red = red || (c.red() > 150 && c.green() < 80 && c.blue() < 80);
                    }
                const Square s{x, y};
                if (s == *trace.LastPlayed()) {
                    EXPECT_TRUE(red) << "the last move is not marked";
                    EXPECT_TRUE(drawn.contains(cell.center()));
                } else if (!ratings.count({x, y})) {
                    EXPECT_TRUE(drawn.isEmpty()) << "drawn on a square with no rating";
                } else if (s == *trace.Best()) {
                    EXPECT_TRUE(red) << "the best square is not highlighted";
                } else {
                    // The number, in a face still readable, inside its cell
                    // and centred across it.
                    ASSERT_FALSE(drawn.isEmpty()) << "no number for " << ratings[{x, y}];
                    EXPECT_FALSE(red);
                    EXPECT_GE(drawn.height(), 5);
                    EXPECT_GT(drawn.left(), cell.left());
                    EXPECT_LT(drawn.right(), cell.right());
                    EXPECT_GT(drawn.top(), cell.top());
                    EXPECT_LT(drawn.bottom(), cell.bottom());
                    EXPECT_LE(std::abs((drawn.left() - cell.left()) - (cell.right() - drawn.right())), 2);
                }
            }
    }
}

}  // namespace
