/*
 * Builds the window's controls and passes results from the background search to them. Analyse
 * clears the table and graph and starts thinker_, whose callback, Judged, adds each batch to both
 * and then refreshes the labels and bar through ShowProgress. The table model is the source for
 * the progress count, the worst mistakes and the copied text. A choice on the graph or in the
 * table goes through Choose, which selects the move in both and emits MoveChosen.
 */
#include "ui/AnalysisWindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/AnalysisTable.h"
#include "ui/Fonts.h"
#include "ui/ScoreGraph.h"
#include "ui/WindowPlace.h"

namespace {

constexpr QSize WindowSize(600, 640);
// Beside the game window, with this much between them.
constexpr int Gap = 8;

}  // namespace

// The owner must not be null, as its screen and geometry are read to place the window. The model
// is a child of this window, so Qt deletes it.
AnalysisWindow::AnalysisWindow(QWidget* owner)
    : QWidget(owner, Qt::Window), table_(new AnalysisTable(this)), thinker_(TableMegabytes) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(Title);
    setFont(PixelFont(MingFamily, 13));
    resize(WindowSize);

    Label1 = new QLabel(this);
    ProgressBar1 = new QProgressBar(this);
    Graph1 = new ScoreGraph(this);
    Graph1->setFont(PixelFont(SansFamily, 11));
    Label2 = new QLabel(this);
    Label2->setWordWrap(true);
    Table1 = new QTableView(this);
    Table1->setModel(table_);
    Table1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table1->setSelectionMode(QAbstractItemView::SingleSelection);
    Table1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table1->verticalHeader()->hide();
    // The best line takes what room the numbers leave.
    Table1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Setting the mode of one column needs that column to exist, so this follows setModel; it also
    // follows the line above, which sets every column's mode.
    Table1->horizontalHeader()->setSectionResizeMode(AnalysisTable::Line, QHeaderView::Stretch);
    Button1 = new QPushButton(QStringLiteral("複製分析"), this);
    Button1->setAutoDefault(false);

    const std::pair<QWidget*, const char*> named[] = {{Label1, "Label1"}, {ProgressBar1, "ProgressBar1"},
                                                      {Graph1, "Graph1"}, {Label2, "Label2"},
                                                      {Table1, "Table1"}, {Button1, "Button1"}};
    for (const auto& [control, name] : named) control->setObjectName(QString::fromLatin1(name));
    ProgressBar1->setAccessibleName(QStringLiteral("分析進度"));
    Graph1->setAccessibleName(QStringLiteral("分數圖"));
    Graph1->setAccessibleDescription(QStringLiteral("每一步之後雙方都下最好時的子數差，黑方在上"));
    Table1->setAccessibleName(QStringLiteral("每一步的分析"));
    Button1->setAccessibleName(Button1->text());

    auto* progress = new QHBoxLayout;
    progress->addWidget(Label1);
    progress->addWidget(ProgressBar1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(progress);
    layout->addWidget(Graph1);
    layout->addWidget(Label2);
    layout->addWidget(Table1, 1);
    layout->addLayout(buttons);
    setTabOrder(Graph1, Table1);
    setTabOrder(Table1, Button1);

    connect(Graph1, &ScoreGraph::MoveChosen, this, &AnalysisWindow::Choose);
    // Rows count from 0 and moves from 1. The activated signal lets a row be chosen from the
    // keyboard as well as by a click.
    for (const auto signal : {&QAbstractItemView::clicked, &QAbstractItemView::activated})
        connect(Table1, signal, this, [this](const QModelIndex& index) { Choose(index.row() + 1); });
    connect(Button1, &QPushButton::clicked, this, &AnalysisWindow::Copy);
    installEventFilter(this);
    // The search for children is recursive, so it reaches the table's inner widgets too. It finds
    // just those that exist by now, so a control created later would need its own filter.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

    PlaceBesideOwner(owner);
    ShowProgress({});
}

// Members are destroyed before QWidget deletes its children, so thinker_ is gone while the table
// and graph its callback uses still exist.
AnalysisWindow::~AnalysisWindow() = default;

// Never over the game window, where a click meant for its board or its
// buttons would land here.  This window's frame is taken to be the game
// window's, which it is under the same window manager.
void AnalysisWindow::PlaceBesideOwner(const QWidget* owner) {
    const QScreen* screen = owner->screen();
    if (!screen) return;
    const QRect frame = owner->frameGeometry(), inside = owner->geometry();
    // The thickness of the frame on each side: a frame starting at 100 around contents starting at
    // 108 gives a left margin of 8.
    const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                           frame.bottom() - inside.bottom());
    // PlaceBeside is given outer sizes. With margins of 8 left, right and below and 31 above, 600
    // by 640 becomes 616 by 679.
    const QRect placed = PlaceBeside(frame, WindowSize.grownBy(margins), minimumSizeHint().grownBy(margins),
                                     screen->availableGeometry(), Gap);
    // Qt's resize takes the size without the frame and move the corner with it, so the margins
    // come off the size alone.
    resize(placed.size().shrunkBy(margins));
    move(placed.topLeft());
}

void AnalysisWindow::Open(const reversi::GameRecord& record, std::chrono::milliseconds budget) {
    Analyse(record, budget);
    show();
    raise();
    activateWindow();
}

void AnalysisWindow::Analyse(const reversi::GameRecord& record, std::chrono::milliseconds budget) {
    // Before the first record this holds too, 0 of 0 moves, which is why analysed_ is tested as
    // well.
    const bool complete = table_->Judged() == table_->Moves();
    // The same record is left alone while under way or fully judged, even if the budget differs.
    // One stopped halfway is neither, so it starts again from an empty table.
    if (analysed_ && record == record_ && (Working() || complete)) return;
    record_ = record;
    analysed_ = true;
    table_->Reset(record);
    Graph1->Reset(record.moves.size());
    // A range of nothing would make the bar a busy indicator.
    ProgressBar1->setRange(0, std::max(1, static_cast<int>(record.moves.size())));
    if (record.moves.empty()) {
        // Work on an earlier record may still be running, and its results do not belong in the
        // table just reset.
        thinker_.Cancel();
        return ShowProgress(QStringLiteral("棋譜裡沒有棋步"));
    }
    // The callback changes widgets, so it has to run on the GUI thread.
    thinker_.Analyse(record, budget,
                     [this](const std::vector<reversi::MoveAnalysis>& moves, bool last) { Judged(moves, last); });
    // Comes after the start, since ShowProgress asks Working() how to word the line on mistakes.
    ShowProgress(QStringLiteral("分析中…"));
}

void AnalysisWindow::Stop() {
    if (!Working()) return;
    thinker_.Cancel();
    ShowProgress(QStringLiteral("分析已停止"));
}

QString AnalysisWindow::Lines() const { return table_->Lines(); }

void AnalysisWindow::Judged(const std::vector<reversi::MoveAnalysis>& moves, bool last) {
    table_->Add(moves);
    Graph1->Add(moves);
    // Between batches the state text stays as it was, while the count and the worst mistakes are
    // brought up to date.
    if (!last) return ShowProgress(Label1->text());
    // The last batch need not complete the table: with 40 of 60 moves judged the work is reported
    // as stopped, not finished.
    ShowProgress(table_->Judged() == table_->Moves() ? QStringLiteral("分析完成") : QStringLiteral("分析已停止"));
}

void AnalysisWindow::ShowProgress(const QString& state) {
    // QProgressBar ignores a value outside its range, so Analyse sets the range before it calls
    // here.
    ProgressBar1->setValue(static_cast<int>(table_->Judged()));
    ProgressBar1->setFormat(QStringLiteral("%1 / %2").arg(table_->Judged()).arg(table_->Moves()));
    Label1->setText(state);
    Label1->setAccessibleName(state);
    const QString worst = table_->Worst();
    // With no mistake to name, the text is blank before any analysis, "not found yet" during the
    // work and "none" once it has ended, whether finished or stopped.
    Label2->setText(QStringLiteral("最大失誤：") + (!worst.isEmpty() ? worst
                                                    : !analysed_     ? QString()
                                                    : Working()      ? QStringLiteral("還沒找到")
                                                                     : QStringLiteral("沒有")));
    Label2->setAccessibleName(Label2->text());
}

void AnalysisWindow::Choose(std::size_t number) {
    // Numbers outside the record are dropped here, before the subtractions below turn them into
    // rows.
    if (number == 0 || number > table_->Moves()) return;
    Graph1->Select(number);
    // Selecting a row from code emits neither clicked nor activated, so this does not lead back
    // into Choose.
    Table1->selectRow(static_cast<int>(number) - 1);
    Table1->scrollTo(table_->index(static_cast<int>(number) - 1, 0));
    emit MoveChosen(number);
}

void AnalysisWindow::Copy() { QGuiApplication::clipboard()->setText(Lines()); }

void AnalysisWindow::closeEvent(QCloseEvent* event) {
    // The judged rows are kept, so opening the window again with a fully judged record shows them
    // without new work.
    Stop();
    QWidget::closeEvent(event);
}

bool AnalysisWindow::eventFilter(QObject* watched, QEvent* event) {
    // Returning true ends the key's journey here, so the focused control does not also put its own
    // text on the clipboard.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        Copy();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
