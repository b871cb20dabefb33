// The second window, 棋局分析: the analysis of the game in the record
// (game/analysis.h), worked out by the strong player on a thread of its own
// from the last move backwards, so that the exact scores of the ending come
// first, and shown as it comes: a progress bar, the graph of the scores,
// the worst mistakes and a table of the moves.
//
// It is not modal, and it knows nothing of the game: it is handed a record
// and says which move the player chose, on the graph or in the table; the
// game window then goes to the position before that move.  複製分析 and
// Ctrl+C copy the table as text, the lines of selfplay --analyse.  Closing
// it stops the work; the game window stops it too when another game takes
// the board.
#pragma once

#include <QString>
#include <QWidget>
#include <chrono>
#include <cstddef>
#include <vector>

#include "engine/record.h"
#include "game/analysis.h"
#include "session/StrongThinker.h"

class AnalysisTable;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class ScoreGraph;

class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own that goes with `owner`, which it keeps clear of.
    explicit AnalysisWindow(QWidget* owner);
    ~AnalysisWindow() override;

    // Analyses `record`, each position as deep as 高手's `budget` for a
    // move chooses; a record already analysed, or under way, is left as it
    // is.
    void Analyse(const reversi::GameRecord& record, std::chrono::milliseconds budget);
    // The same, with the window brought up in front, taking the focus.
    void Open(const reversi::GameRecord& record, std::chrono::milliseconds budget);
    // Stops the work; what is known stays.
    void Stop();
    bool Working() const { return thinker_.Busy(); }
    const reversi::GameRecord& Record() const { return record_; }
    // The judged moves as 複製分析 copies them.
    QString Lines() const;

    QLabel* Label1;  // how the work goes
    QProgressBar* ProgressBar1;
    ScoreGraph* Graph1;
    QLabel* Label2;  // the worst mistakes
    QTableView* Table1;
    QPushButton* Button1;  // 複製分析

    static inline const QString Title = QStringLiteral("棋局分析");
    // The memory of positions of each core's search, which each position
    // starts afresh, so that its verdict is the same every time: the one
    // selfplay --analyse uses too, so that both give the same rows.
    static constexpr std::size_t TableMegabytes = reversi::AnalysisSetting{}.tableMegabytes;

signals:
    // The player chose move `number` (from 1) of the record.
    void MoveChosen(std::size_t number);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Ctrl+C copies the table wherever the focus is in the window, the
    // table's own copy of one cell included.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceBesideOwner(const QWidget* owner);
    void Judged(const std::vector<reversi::MoveAnalysis>& moves, bool last);
    void Choose(std::size_t number);
    void Copy();
    void ShowProgress(const QString& state);

    reversi::GameRecord record_;
    bool analysed_ = false;  // record_ has been or is being analysed
    AnalysisTable* table_;
    StrongThinker thinker_;
};
