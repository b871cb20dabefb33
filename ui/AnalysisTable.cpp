/*
 * Holds a copy of a game record beside a vector of judgements, one slot a move, and serves the two
 * to a Qt view as text and colours. Reset empties the slots, Add fills them in whatever order
 * results arrive, and data reads both through Text and ToolTip. A row is the move's number less
 * one throughout. Lines and Worst read the slots directly and pass over the empty ones, so they
 * work while the analysis is still running.
 */
#include "ui/AnalysisTable.h"

#include <QColor>
#include <QStringList>
#include <algorithm>
#include <cstdlib>

#include "ui/Messages.h"

namespace {

constexpr int Shown = 3;  // mistakes named above the table

// A mistake's row is tinted, its loss in red; a doubtful loss's in amber,
// and marked.
const QColor MistakeTint(255, 214, 214);
const QColor MistakeText(170, 0, 0);
const QColor DoubtTint(255, 240, 200);
const QColor DoubtText(140, 90, 0);
const QString DoubtMark = QStringLiteral("？");

QString SideName(reversi::Side side) { return messages::SideName(reversi::EntryOf(side)); }

QString Named(const std::optional<reversi::Square>& square) {
    return square ? QString::fromStdString(reversi::SquareName(*square)) : QStringLiteral("pass");
}

// QString::number gives a positive score no sign, so it is written by hand: 4 becomes "+4", -4
// becomes "-4" and 0 becomes "+0".
QString Signed(int score) {
    return (score < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(std::abs(score));
}

}  // namespace

AnalysisTable::AnalysisTable(QObject* parent) : QAbstractTableModel(parent) {}

void AnalysisTable::Reset(const reversi::GameRecord& record) {
    // The row count changes here, so views must be told to drop their indexes. record_ and judged_
    // change together, as Text uses one row number for both.
    beginResetModel();
    record_ = record;
    judged_.assign(record.moves.size(), std::nullopt);
    count_ = 0;
    endResetModel();
}

void AnalysisTable::Add(const std::vector<reversi::MoveAnalysis>& moves) {
    if (moves.empty()) return;
    // The range starts inside out, so the first accepted row sets both ends: with 60 slots, moves
    // 58 and 55 are rows 57 and 54, and the range ends as 54 to 57.
    std::size_t first = judged_.size(), last = 0;
    for (const reversi::MoveAnalysis& move : moves) {
        // A number of 0 wraps round to a huge row, so the test below drops it along with numbers
        // past the end.
        const std::size_t row = move.number - 1;
        if (row >= judged_.size()) continue;
        // A move judged again replaces its slot without being counted twice; the window compares
        // this count with Moves() to tell whether the analysis is complete.
        if (!judged_[row]) ++count_;
        judged_[row] = move;
        first = std::min(first, row);
        last = std::max(last, row);
    }
    if (first <= last) emit dataChanged(index(static_cast<int>(first), 0), index(static_cast<int>(last), Columns - 1));
}

QString AnalysisTable::Lines() const {
    QString lines;
    for (const auto& move : judged_)
        if (move) lines += QString::fromStdString(reversi::AnalysisLine(*move)) + '\n';
    return lines;
}

QString AnalysisTable::Worst() const {
    // The pointers lead into judged_, which nothing changes before the return.
    std::vector<const reversi::MoveAnalysis*> lost;
    for (const auto& move : judged_)
        if (move && move->Believed()) lost.push_back(&*move);
    // A proven loss first: the search's estimates run on a rougher scale
    // than the final count, and where an estimate meets a proven score (the
    // first moves the solver reaches) their difference says little.
    const auto worse = [](const reversi::MoveAnalysis* a, const reversi::MoveAnalysis* b) {
        // An exact loss of 4 comes before an estimated 10. Equal losses of one kind go by move
        // number, so the earlier is named first.
        if (a->Exact() != b->Exact()) return a->Exact();
        if (a->Loss() != b->Loss()) return a->Loss() > b->Loss();
        return a->number < b->number;
    };
    // With fewer than Shown losses all of them are named; with none the result is empty, which the
    // window words for itself.
    const std::size_t shown = std::min<std::size_t>(Shown, lost.size());
    std::partial_sort(lost.begin(), lost.begin() + static_cast<std::ptrdiff_t>(shown), lost.end(), worse);
    QStringList named;
    for (std::size_t i = 0; i < shown; ++i) {
        const reversi::MoveAnalysis& move = *lost[i];
        named << QStringLiteral("第 %1 步 %2 %3 失 %4 子%5")
                     .arg(move.number)
                     .arg(SideName(move.side), Named(move.move))
                     .arg(move.Loss())
                     .arg(move.Exact() ? QString() : QStringLiteral("（估計）"));
    }
    return named.join(QStringLiteral("；"));
}

// The table is flat: a valid parent is a cell, and cells have no children.
int AnalysisTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(judged_.size());
}

int AnalysisTable::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Columns; }

// Indexes without a check, so the caller must keep row in range, as data does. The first switch
// needs the record alone; the columns after it stay blank until the move is judged.
QString AnalysisTable::Text(std::size_t row, int column) const {
    const reversi::RecordedMove& recorded = record_.moves[row];
    switch (column) {
        case Number: return QString::number(row + 1);
        case Side: return SideName(recorded.side);
        case Move: return Named(recorded.square);
        default: break;
    }
    const std::optional<reversi::MoveAnalysis>& move = judged_[row];
    if (!move) return {};
    switch (column) {
        case Played: return Signed(move->played);
        case Best: return Named(move->best);
        case BestScore: return Signed(move->bestScore);
        case Loss: return QString::number(move->Loss()) + (move->Doubtful() ? DoubtMark : QString());
        case Kind: return move->Exact() ? QStringLiteral("精確") : QStringLiteral("估計");
        case Line: return move->Mistake() ? QString::fromStdString(reversi::LineText(move->line)) : QString();
        default: return {};
    }
}

QString AnalysisTable::ToolTip(std::size_t row) const {
    const std::optional<reversi::MoveAnalysis>& move = judged_[row];
    if (!move || !move->Doubtful()) return {};
    return QStringLiteral("估計的誤差可達 %1 子，未必是失誤").arg(move->doubt);
}

QVariant AnalysisTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const std::size_t row = static_cast<std::size_t>(index.row());
    // An unjudged move is neither, so its row keeps the view's own colours: an empty QVariant
    // leaves the choice to the view.
    const bool mistake = judged_[row] && judged_[row]->Mistake();
    const bool doubtful = judged_[row] && judged_[row]->Doubtful();
    switch (role) {
        case Qt::DisplayRole: return Text(row, index.column());
        case Qt::ToolTipRole: return ToolTip(row);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(index.column() == Kind   ? Qt::AlignCenter
                                       : index.column() == Line ? Qt::AlignLeft | Qt::AlignVCenter
                                                                : Qt::AlignRight | Qt::AlignVCenter);
        // A mistake takes precedence over a doubt, here and in the text colour below.
        case Qt::BackgroundRole: return mistake ? QVariant(MistakeTint) : doubtful ? QVariant(DoubtTint) : QVariant();
        case Qt::ForegroundRole:
            if (index.column() != Loss) return {};
            return mistake ? QVariant(MistakeText) : doubtful ? QVariant(DoubtText) : QVariant();
        default: return {};
    }
}

QVariant AnalysisTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    // In the order of the Column enum, which indexes it; a new column needs its heading at the
    // same place.
    static const QString headers[Columns] = {
        QStringLiteral("步"),   QStringLiteral("方"),   QStringLiteral("棋步"),
        QStringLiteral("得分"), QStringLiteral("最佳"), QStringLiteral("最佳得分"),
        QStringLiteral("損失"), QStringLiteral("種類"), QStringLiteral("最佳變化")};
    return section >= 0 && section < Columns ? headers[section] : QVariant();
}
