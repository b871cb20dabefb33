// 棋局分析 from the game window, offscreen: the second window's table, graph
// and copy after a short game, the game taken to the move chosen there, and
// the work stopped by closing the window or by another game, while the game
// window goes on.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/strong.h"
#include "game/analysis.h"
#include "tests/net/match_support.h"
#include "tests/support/position.h"
#include "ui/AnalysisTable.h"
#include "ui/AnalysisWindow.h"
#include "ui/WindowPlace.h"
#include "ui/ScoreGraph.h"
#include "ui/SpinEdit.h"
#include "tests/ui/window_driver.h"

using namespace std::chrono_literals;
using reversi::Square;
using reversi::testing::Cells;
using reversi::testing::Spin;
using reversi::testing::SpinUntil;

namespace {

// Long enough that an analysis does not end while a test looks.
constexpr auto Forever = 600000ms;

// An analysis line without its best move, which among moves of one score
// may be any of them.
QString WithoutBest(QString line) {
    QStringList fields = line.split(' ');
    if (fields.size() > 4) fields.removeAt(4);
    return fields.join(' ');
}

class Analysis : public reversi::testing::WindowDriver {
protected:
    // A whole game on a small board, black clicking its first legal square
    // (PASS where it has none) and the computer answering.
    void PlayAGame(int size) {
        NewBoard(size);
        for (int turn = 0; !form->Game().Over() && turn < size * size; ++turn) {
            const std::optional<Square> square = FirstLegal();
            square ? ClickSquare(*square) : Click(form->Button3);
        }
        ASSERT_TRUE(form->Game().Over());
    }
    std::optional<Square> FirstLegal() const {
        const reversi::Position& e = form->Position();
        for (int x = 0; x < e.BoardSize(); ++x)
            for (int y = 0; y < e.BoardSize(); ++y)
                if (e.IsLegalMove(form->SideToMove(), x, y)) return Square{x, y};
        return std::nullopt;
    }
    AnalysisWindow* Open() {
        Click(form->Button10);
        AnalysisWindow* window = form->Analysis();
        EXPECT_NE(window, nullptr);
        return window;
    }
    static bool Finished(AnalysisWindow* window) {
        return SpinUntil([&] { return !window->Working(); }, 120000);
    }
    // Presses on a window other than the game window.
    static void ClickIn(QWidget* widget, QPoint at) {
        QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, widget->mapTo(widget->window(), at));
    }
    static QString Cell(const AnalysisWindow* window, int row, AnalysisTable::Column column) {
        return window->Table1->model()->index(row, column).data().toString();
    }
    // The board after the first `plies` moves of `record`.
    static std::string Replayed(const reversi::GameRecord& record, std::size_t plies) {
        reversi::Position engine;
        engine.NewGame(record.size);
        for (std::size_t i = 0; i < plies; ++i)
            if (const auto& s = record.moves[i].square) engine.PlaceStone(record.moves[i].side, s->x, s->y);
        return Cells(engine);
    }
};

TEST_F(Analysis, AfterAShortGameTheTableTheGraphAndTheCopyShowEveryMoveJudged) {
    PlayAGame(4);
    const reversi::GameRecord record = form->Game().Record();
    AnalysisWindow* window = Open();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle(), "棋局分析");
    EXPECT_TRUE(form->isEnabled()) << "not modal";
    ASSERT_TRUE(Finished(window));

    // The same judgements as the analysis on its own: a 4 by 4 game is
    // solved throughout.
    std::vector<reversi::MoveAnalysis> judged(record.moves.size());
    reversi::AnalyseGame(record, {1000ms, 1, 16},
                         [&](const reversi::MoveAnalysis& row) { judged[row.number - 1] = row; });
    QStringList lines;
    for (const reversi::MoveAnalysis& row : judged) lines << WithoutBest(QString::fromStdString(AnalysisLine(row)));

    const auto* model = window->Table1->model();
    ASSERT_EQ(model->rowCount(), static_cast<int>(record.moves.size()));
    int mistakes = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        SCOPED_TRACE(row);
        const reversi::MoveAnalysis& move = judged[static_cast<std::size_t>(row)];
        EXPECT_EQ(Cell(window, row, AnalysisTable::Number), QString::number(row + 1));
        EXPECT_EQ(Cell(window, row, AnalysisTable::Side), move.side == reversi::Side::Black ? "黑" : "白");
        EXPECT_EQ(Cell(window, row, AnalysisTable::Loss), QString::number(move.Loss()));
        EXPECT_EQ(Cell(window, row, AnalysisTable::Kind), "精確");
        const bool mistake = move.Loss() >= reversi::MistakeLoss;
        mistakes += mistake;
        EXPECT_EQ(model->index(row, AnalysisTable::Move).data(Qt::BackgroundRole).isValid(), mistake)
            << "a mistake stands out, and nothing else";
        EXPECT_TRUE(window->Graph1->PointOf(static_cast<std::size_t>(row) + 1));
    }
    EXPECT_GT(mistakes, 0) << "the first legal square is not always the best";
    EXPECT_EQ(window->ProgressBar1->value(), window->ProgressBar1->maximum());
    EXPECT_EQ(window->Label1->text(), "分析完成");

    // The worst mistake is named first.
    const auto worst = std::max_element(judged.begin(), judged.end(), [](const auto& a, const auto& b) {
        return a.Loss() < b.Loss() || (a.Loss() == b.Loss() && a.number > b.number);
    });
    EXPECT_TRUE(window->Label2->text().startsWith(QStringLiteral("最大失誤：第 %1 步 ").arg(worst->number)))
        << window->Label2->text().toStdString();

    // 複製分析 and Ctrl+C copy the lines of selfplay --analyse.
    QGuiApplication::clipboard()->clear();
    ClickIn(window->Button1, window->Button1->rect().center());
    QStringList copied = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    for (QString& line : copied) line = WithoutBest(line);
    EXPECT_EQ(copied, lines);
    QGuiApplication::clipboard()->clear();
    window->Table1->setFocus();
    QTest::keyClick(window->Table1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), window->Lines()) << "the whole table, not the cell in focus";
}

TEST_F(Analysis, TheWindowShowsTheRowsSelfplayPrintsEveryTime) {
    // An 8 by 8 opening, estimated throughout, at a tenth of a second.
    form->SetThinkingTime(100ms);
    NewBoard(8);
    for (int turn = 0; turn < 3; ++turn) ClickSquare(*FirstLegal());
    const reversi::GameRecord record = form->Game().Record();
    AnalysisWindow* window = Open();
    ASSERT_TRUE(window && Finished(window));
    QString lines;
    for (const int threads : {1, 3}) {
        std::vector<reversi::MoveAnalysis> rows(record.moves.size());
        reversi::AnalyseGame(record, {100ms, threads},
                             [&](const reversi::MoveAnalysis& row) { rows[row.number - 1] = row; });
        QString these;
        for (const reversi::MoveAnalysis& row : rows) these += QString::fromStdString(AnalysisLine(row)) + '\n';
        if (threads > 1) {
            EXPECT_EQ(these, lines) << "on one thread and on three";
        }
        lines = these;
    }
    EXPECT_EQ(window->Lines(), lines) << "the best moves too";
}

TEST(AnalysisRows, AMistakeShowsItsBestLineAndADoubtfulLossItsOwnMark) {
    // Four moves of an 8 by 8 game: a proven mistake, an estimated loss
    // beyond the estimate's error, one within it, and a move that loses
    // nothing.
    const reversi::GameRecord record = reversi::ReadRecord("8 Bc5 Wc6 Bd6 We6").record.value();
    const auto row = [&](std::size_t number, int played, int best, bool exact, int doubt) {
        reversi::MoveAnalysis move;
        move.number = number;
        move.side = record.moves[number - 1].side;
        move.move = record.moves[number - 1].square;
        move.played = played;
        move.bestScore = best;
        move.playedExact = move.bestExact = exact;
        move.best = reversi::Square{3, 2};
        move.line = {reversi::Square{3, 2}, std::nullopt, reversi::Square{4, 2}};
        move.doubt = doubt;
        return move;
    };
    AnalysisTable table;
    table.Reset(record);
    table.Add({row(1, -3, 5, true, 0), row(2, -2, 7, false, 6), row(3, 1, 6, false, 6), row(4, 2, 2, false, 6)});
    const auto cell = [&](int r, AnalysisTable::Column column, int role = Qt::DisplayRole) {
        return table.index(r, column).data(role);
    };
    EXPECT_EQ(table.headerData(AnalysisTable::Line, Qt::Horizontal).toString(), "最佳變化");
    EXPECT_EQ(cell(0, AnalysisTable::Line).toString(), "d3 pass e3") << "a mistake's best line";
    EXPECT_EQ(cell(1, AnalysisTable::Line).toString(), "d3 pass e3");
    EXPECT_EQ(cell(2, AnalysisTable::Line).toString(), "") << "no line where the loss is in doubt";
    EXPECT_EQ(cell(0, AnalysisTable::Loss).toString(), "8");
    EXPECT_EQ(cell(2, AnalysisTable::Loss).toString(), "5？") << "a doubtful loss is marked";
    EXPECT_FALSE(cell(2, AnalysisTable::Loss, Qt::ToolTipRole).toString().isEmpty()) << "saying why";
    const QVariant mistakeTint = cell(0, AnalysisTable::Move, Qt::BackgroundRole);
    const QVariant doubtTint = cell(2, AnalysisTable::Move, Qt::BackgroundRole);
    ASSERT_TRUE(mistakeTint.isValid() && doubtTint.isValid());
    EXPECT_EQ(cell(1, AnalysisTable::Move, Qt::BackgroundRole), mistakeTint) << "a believed estimate is a mistake";
    EXPECT_NE(doubtTint, mistakeTint) << "a doubtful loss is not shown as a mistake";
    EXPECT_FALSE(cell(3, AnalysisTable::Move, Qt::BackgroundRole).isValid());
    EXPECT_EQ(table.Worst(), "第 1 步 黑 c5 失 8 子；第 2 步 白 c6 失 9 子（估計）")
        << "the proven first, and no doubtful loss";
    EXPECT_EQ(table.Lines(),
              "1 B c5 -3 d3 +5 8 exact mistake d3 pass e3\n"
              "2 W c6 -2 d3 +7 9 estimate mistake d3 pass e3\n"
              "3 B d6 +1 d3 +6 5 estimate doubtful\n"
              "4 W e6 +2 d3 +2 0 estimate\n");
}

TEST_F(Analysis, ChoosingAMoveTakesTheGameToThePositionBeforeIt) {
    PlayAGame(4);
    const reversi::GameRecord record = form->Game().Record();
    AnalysisWindow* window = Open();
    ASSERT_TRUE(window && Finished(window));

    // A row: move 2 is the computer's answer, inside the click's action.
    const QModelIndex second = window->Table1->model()->index(1, 0);
    ClickIn(window->Table1->viewport(), window->Table1->visualRect(second).center());
    EXPECT_EQ(form->Game().Record().moves.size(), 1u);
    EXPECT_EQ(Cells(form->Position()), Replayed(record, 1));
    EXPECT_EQ(form->ComboBox1->currentText(), "白") << "the side of the move chosen";
    EXPECT_FALSE(form->Game().ComputerToMove()) << "the player may try another move there";
    EXPECT_TRUE(form->Button7->isEnabled()) << "and can redo what was played";
    EXPECT_EQ(window->Graph1->Selected(), 2u);

    // A point of the graph.
    const std::optional<QPointF> fourth = window->Graph1->PointOf(4);
    ASSERT_TRUE(fourth);
    ClickIn(window->Graph1, fourth->toPoint());
    EXPECT_EQ(Cells(form->Position()), Replayed(record, 3));
    EXPECT_EQ(window->Table1->currentIndex().row(), 3);

    // The keyboard: a row and Return.
    window->Table1->setFocus();
    window->Table1->setCurrentIndex(window->Table1->model()->index(0, 0));
    QTest::keyClick(window->Table1, Qt::Key_Return);
    EXPECT_EQ(Cells(form->Position()), Replayed(record, 0));
    EXPECT_EQ(form->ComboBox1->currentText(), "黑");

    // Another first move: the game is no longer the one analysed after it.
    const std::optional<Square> other = FirstLegal();
    ASSERT_TRUE(other);
    if (*other == record.moves[0].square) {
        // The same move again keeps the line; play elsewhere.
        const reversi::Position& e = form->Position();
        for (int x = e.BoardSize() - 1; x >= 0; --x)
            for (int y = e.BoardSize() - 1; y >= 0; --y)
                if (e.IsLegalMove(reversi::Side::Black, x, y) && Square{x, y} != *other) {
                    ClickSquare(x, y);
                    x = y = -1;
                }
    } else {
        ClickSquare(*other);
    }
    const std::string played = Cells(form->Position());
    ClickIn(window->Graph1, window->Graph1->PointOf(4)->toPoint());
    EXPECT_EQ(Cells(form->Position()), played);
    EXPECT_EQ(form->Label5->text(), "這盤棋已經不同，回不到第 4 步");
}

TEST_F(Analysis, ClosingItOrAnotherGameStopsItWhileTheGameWindowGoesOn) {
    form->SetThinkingTime(Forever);
    NewBoard(8);
    ClickSquare(2, 4);
    AnalysisWindow* window = Open();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Working());
    EXPECT_EQ(window->Label1->text(), "分析中…");

    // The game window answers a click at once.
    const std::size_t before = form->Game().Record().moves.size();
    const std::optional<Square> square = FirstLegal();
    ASSERT_TRUE(square);
    ClickSquare(*square);
    EXPECT_EQ(form->Game().Record().moves.size(), before + 2) << "the click and the computer's answer";
    EXPECT_TRUE(window->Working()) << "the analysis goes on with the game it was given";

    window->close();
    EXPECT_FALSE(window->Working());
    EXPECT_EQ(window->Label1->text(), "分析已停止");

    // Opened again, it analyses the game as it now stands; another game
    // stops it, whether new or pasted.
    Open();
    EXPECT_TRUE(window->Working());
    EXPECT_EQ(window->Record(), form->Game().Record());
    Click(form->Button1);
    EXPECT_FALSE(window->Working());
    Open();
    ASSERT_TRUE(window->Working() || window->Record().moves.empty());
    ClickSquare(*FirstLegal());
    Open();
    EXPECT_TRUE(window->Working());
    QGuiApplication::clipboard()->setText("6 Bb4");
    Click(form->Button9);
    EXPECT_FALSE(window->Working());
    EXPECT_EQ(form->Game().Record().moves.size(), 1u);

    // The game window goes while it works: safe.
    ClickSquare(*FirstLegal());
    Open();
    ASSERT_TRUE(window->Working());
    Spin(50);
    form.reset();
}

}  // namespace

// The analysis window's frame beside the game window's (750 by 550 at 30,
// 20, as the program places it), on screens of common sizes: never over
// it, on the screen, whole where there is room and shrunk to the room
// where there is not.
TEST(AnalysisPlace, BesideTheGameWindowOnTheScreenNeverOverIt) {
    const QRect game(30, 20, 750, 550);
    const QSize wanted(600, 640), minimum(380, 400);
    const struct {
        const char* what;
        QRect screen;
        QRect owner;
        QRect placed;
    } cases[] = {
        {"room to the right", {0, 0, 1600, 900}, game, {788, 20, 600, 640}},
        {"1280 by 800: the room to the right, narrower", {0, 0, 1280, 800}, game, {788, 20, 492, 640}},
        {"1366 by 768: to the right, narrower", {0, 0, 1366, 768}, game, {788, 20, 578, 640}},
        {"the game window on the right: to its left", {0, 0, 1600, 900}, {900, 100, 750, 550}, {292, 100, 600, 640}},
        {"a tall screen: below", {0, 0, 800, 1300}, game, {30, 578, 600, 640}},
        {"a second screen to the right of the first",
         {1920, 0, 1280, 1024},
         {1950, 20, 750, 550},
         {2708, 20, 492, 640}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect placed = PlaceBeside(c.owner, wanted, minimum, c.screen, 8);
        EXPECT_EQ(placed, c.placed);
        EXPECT_FALSE(placed.intersects(c.owner));
        EXPECT_TRUE(c.screen.contains(placed));
    }
    // No room anywhere: on the screen all the same, at its right edge.
    const QRect small(0, 0, 800, 600);
    EXPECT_TRUE(small.contains(PlaceBeside(game, wanted, minimum, small, 8)));
}
