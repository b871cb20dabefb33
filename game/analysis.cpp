#include "game/analysis.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace reversi {

namespace {

std::string Signed(int score) { return (score < 0 ? "-" : "+") + std::to_string(std::abs(score)); }

std::string Named(const std::optional<Square>& square) { return square ? SquareName(*square) : "pass"; }

int Stones(double score) { return static_cast<int>(std::lround(score)); }

// The boards of a game: the opening, then one for each stone placed, passes
// sharing the board before them, so that a record of a million passes
// costs no more than its stones.
class Boards {
public:
    explicit Boards(const GameRecord& record) {
        boards_.emplace_back().NewGame(record.size);
        for (const RecordedMove& move : record.moves) {
            before_.push_back(boards_.size() - 1);
            if (!move.square) continue;
            Position next = boards_.back();
            if (!next.IsLegalMove(move.side, move.square->x, move.square->y))
                throw std::invalid_argument("the record holds a move the rules do not allow");
            next.PlaceStone(move.side, move.square->x, move.square->y);
            boards_.push_back(next);
        }
        before_.push_back(boards_.size() - 1);
    }

    // The board before move i, from 0; the last one after every move.
    std::size_t Before(std::size_t i) const { return before_[i]; }
    const Position& operator[](std::size_t board) const { return boards_[board]; }

private:
    std::vector<Position> boards_;
    std::vector<std::size_t> before_;
};

}  // namespace

std::string AnalysisLine(const MoveAnalysis& move) {
    return std::to_string(move.number) + ' ' + Stone(move.side) + ' ' + Named(move.move) + ' ' + Signed(move.played) +
           ' ' + Named(move.best) + ' ' + Signed(move.bestScore) + ' ' + std::to_string(move.Loss()) + ' ' +
           (move.Exact() ? "exact" : "estimate");
}

MoveAnalysis Judge(std::size_t number, const RecordedMove& move, bool hadMove, const Searched& before,
                   const Searched& after) {
    MoveAnalysis judged;
    judged.number = number;
    judged.side = move.side;
    judged.move = move.square;
    judged.played = -Stones(after.score);
    judged.playedExact = after.exact;
    if (!hadMove) {
        // A pass was all the side could do.
        judged.bestScore = judged.played;
        judged.bestExact = judged.playedExact;
        return judged;
    }
    const int best = Stones(before.score);
    const bool chosen = move.square && move.square == before.best;
    if (before.exact && move.square) {
        // The best is proven, and no move does better: the chosen one
        // scores exactly that.  (A pass may.)
        if (chosen) judged.playedExact = true;
        judged.played = chosen ? best : std::min(judged.played, best);
    }
    const bool asGood =
        move.square && (chosen || (before.exact ? judged.playedExact && judged.played == best : judged.played >= best));
    judged.best = asGood ? move.square : before.best;
    judged.bestScore = asGood ? judged.played : best;
    judged.bestExact = before.exact;
    return judged;
}

void AnalyseGame(const GameRecord& record, StrongPlayer& player, std::chrono::milliseconds budget,
                 const std::function<void(const MoveAnalysis&)>& analysed, const std::atomic<bool>* cancel) {
    const Boards boards(record);
    std::map<std::pair<std::size_t, Side>, Searched> searched;
    // A side with no move passes: its position is the other side's, which
    // is searched once for both.
    const auto search = [&](auto& self, std::size_t board, Side side) -> Searched {
        if (const auto known = searched.find({board, side}); known != searched.end()) return known->second;
        const Position& position = boards[board];
        Searched found;
        if (!position.HasLegalMove(side) && position.HasLegalMove(Opponent(side))) {
            const Searched reply = self(self, board, Opponent(side));
            found = {std::nullopt, -reply.score, reply.exact};
        } else {
            const StrongAnswer answer = player.Think(position, side, budget, cancel);
            found = {answer.kind == StrongAnswer::Kind::Move ? std::optional(answer.square) : std::nullopt,
                     answer.score, answer.exact};
        }
        if (!(cancel && cancel->load())) searched.emplace(std::pair(board, side), found);
        return found;
    };
    for (std::size_t i = record.moves.size(); i-- > 0;) {
        const RecordedMove& move = record.moves[i];
        const Searched after = search(search, boards.Before(i + 1), Opponent(move.side));
        const Searched before = search(search, boards.Before(i), move.side);
        if (cancel && cancel->load()) return;
        analysed(Judge(i + 1, move, boards[boards.Before(i)].HasLegalMove(move.side), before, after));
    }
}

}  // namespace reversi
