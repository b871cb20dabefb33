// The analysis of a game as the analysis window's table shows it: a row
// for each move of the record, its number, side and move there from the
// start and the rest filled in as the move is judged.  A mistake of
// MistakeLoss stones or more stands out in red, with the best line there;
// a loss as large that an estimate may owe to its error stands out in
// amber, marked doubtful.  It also words the worst mistakes and writes the
// lines 複製分析 copies, those of selfplay --analyse.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/record.h"
#include "game/analysis.h"

class AnalysisTable : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Side, Move, Played, Best, BestScore, Loss, Kind, Line, Columns };

    explicit AnalysisTable(QObject* parent = nullptr);

    // The moves of `record`, none judged yet.
    void Reset(const reversi::GameRecord& record);
    void Add(const std::vector<reversi::MoveAnalysis>& moves);

    std::size_t Moves() const { return judged_.size(); }
    std::size_t Judged() const { return count_; }
    // Move `number`, from 1, once judged.
    const std::optional<reversi::MoveAnalysis>& At(std::size_t number) const { return judged_[number - 1]; }
    // The judged moves, one a line, in the order of the game.
    QString Lines() const;
    // The three largest losses among the judged moves, as
    // "第 23 步 白 b7 失 12 子", the proven ones before the estimated; an
    // estimated loss only beyond the estimate's error.
    QString Worst() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString Text(std::size_t row, int column) const;
    QString ToolTip(std::size_t row) const;

    reversi::GameRecord record_;
    std::vector<std::optional<reversi::MoveAnalysis>> judged_;
    std::size_t count_ = 0;
};
