#include "game/history.h"

#include <algorithm>
#include <cstddef>

namespace reversi {

void MoveHistory::Clear() {
    plies_.clear();
    turned_.clear();
    actions_.clear();
    stones_.clear();
    recorded_ = turnedUsed_ = done_ = 0;
    open_ = false;
}

void MoveHistory::DropRedo() {
    plies_.resize(recorded_);
    turned_.resize(turnedUsed_);
    while (!stones_.empty() && stones_.back() >= recorded_) stones_.pop_back();
    if (!open_) actions_.resize(done_);
}

void MoveHistory::Play(Position& position, Side side, std::optional<Square> square) {
    DropRedo();
    Ply ply{side, -1, -1, 0};
    if (square) {
        // The stones turned are the squares of the board in play, other than
        // the one played, whose cell changes.
        const Board before = position.Cells();
        position.PlaceStone(side, square->x, square->y);
        const Board& after = position.Cells();
        for (int x = 0; x < position.BoardSize(); ++x)
            for (int y = 0; y < position.BoardSize(); ++y)
                if (before[CellIndex(x, y)] != after[CellIndex(x, y)] && Square{x, y} != *square) {
                    turned_.push_back(static_cast<std::uint16_t>(CellIndex(x, y)));
                    ++ply.turned;
                }
        stones_.push_back(static_cast<std::uint32_t>(plies_.size()));
        ply.x = static_cast<std::int8_t>(square->x);
        ply.y = static_cast<std::int8_t>(square->y);
    }
    plies_.push_back(ply);
    recorded_ = plies_.size();
    turnedUsed_ = turned_.size();
}

void MoveHistory::BeginAction(SideEntry side) {
    DropRedo();
    actions_.resize(done_);
    actions_.push_back({static_cast<std::uint32_t>(recorded_), side, side, Unanswered::No});
    done_ = actions_.size();
    open_ = true;
}

bool MoveHistory::EndAction(SideEntry side, Unanswered unanswered) {
    if (!open_) return false;
    open_ = false;
    // An action that played nothing leaves nothing to take back.
    if (actions_.back().firstPly == recorded_) {
        actions_.pop_back();
        done_ = actions_.size();
        return false;
    }
    actions_.back().after = side;
    actions_.back().unanswered = unanswered;
    return true;
}

SideEntry MoveHistory::Undo(Position& position) {
    const Action& action = actions_[--done_];
    while (recorded_ > action.firstPly) {
        const Ply& ply = plies_[--recorded_];
        if (ply.x < 0) continue;
        position.SetCell(ply.x, ply.y, Empty);
        const char theirs = Stone(Opponent(ply.side));
        for (std::size_t i = 0; i < ply.turned; ++i) {
            const int square = turned_[--turnedUsed_];
            position.SetCell(square / MaxBoardSize, square % MaxBoardSize, theirs);
        }
    }
    return action.before;
}

MoveHistory::Redone MoveHistory::Redo(Position& position) {
    const Action& action = actions_[done_++];
    const std::size_t end = done_ < actions_.size() ? actions_[done_].firstPly : plies_.size();
    for (; recorded_ < end; ++recorded_) {
        const Ply& ply = plies_[recorded_];
        if (ply.x >= 0) position.PlaceStone(ply.side, ply.x, ply.y);
        turnedUsed_ += ply.turned;
    }
    // Only the last action can be unanswered: it was taken back at once,
    // and any other action after that would have dropped it.
    if (action.unanswered != Unanswered::No) open_ = true;
    return {action.after, action.unanswered};
}

bool MoveHistory::CanReach(std::size_t plies) const {
    if (plies == recorded_) return true;
    return !actions_.empty() && plies >= actions_.front().firstPly && plies <= plies_.size();
}

void MoveHistory::SplitAt(std::size_t plies) {
    // The first action that begins after the position; the one before it
    // holds the position, unless it begins there.
    const auto next = std::upper_bound(actions_.begin(), actions_.end(), plies,
                                       [](std::size_t p, const Action& action) { return p < action.firstPly; });
    if (next == actions_.begin()) return;
    Action& holding = next[-1];
    const std::size_t end = next == actions_.end() ? plies_.size() : next->firstPly;
    if (holding.firstPly == plies || plies >= end) return;
    // Between the two parts the side box names the side to move after the
    // first, as it did while the action went on.
    const SideEntry between = EntryOf(Opponent(plies_[plies - 1].side));
    const Action second{static_cast<std::uint32_t>(plies), between, holding.after, holding.unanswered};
    holding.after = between;
    holding.unanswered = Unanswered::No;
    const std::size_t at = static_cast<std::size_t>(next - actions_.begin());
    actions_.insert(actions_.begin() + static_cast<std::ptrdiff_t>(at), second);
    if (done_ >= at) ++done_;
}

RecordedMove MoveHistory::Move(std::size_t i) const {
    const Ply& ply = plies_[i];
    if (ply.x < 0) return {ply.side, std::nullopt};
    return {ply.side, Square{ply.x, ply.y}};
}

std::vector<RecordedMove> MoveHistory::Moves() const {
    std::vector<RecordedMove> moves;
    moves.reserve(recorded_);
    for (std::size_t i = 0; i < recorded_; ++i) moves.push_back(Move(i));
    return moves;
}

std::optional<Square> MoveHistory::LastStone() const {
    for (std::size_t i = stones_.size(); i-- > 0;)
        if (stones_[i] < recorded_) return Square{plies_[stones_[i]].x, plies_[stones_[i]].y};
    return std::nullopt;
}

}  // namespace reversi
