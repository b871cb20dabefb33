#include "game/analysis.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "engine/processors.h"
#include "game/analysis_calibration.h"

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

int Empties(const Position& position) {
    const Score count = position.GameResult();
    return position.BoardSize() * position.BoardSize() - count.black - count.white;
}

// Each thread has a table of its own: beyond a few, the memory they take
// costs more than the time they save.
constexpr int MostThreads = 8;

// The positions of a game to judge, each a board and the side to move, in
// the order they are first needed; judged by every thread that shares the
// work, the calling one included, each with a player and a table of its
// own, and handed to the calling thread as each is done.
class Judgements {
public:
    using Key = std::pair<std::size_t, Side>;

    Judgements(const Boards& boards, StrongEffort effort, std::size_t tableMegabytes, const std::atomic<bool>* cancel)
        : boards_(boards), effort_(effort), tableMegabytes_(tableMegabytes), cancel_(cancel) {}

    // Asks for the position, once.
    void Want(Key key) {
        if (index_.emplace(key, keys_.size()).second) keys_.push_back(key);
    }

    // Starts `helpers` threads beside the calling one; fewer where the
    // system has no more to give.
    void Start(int helpers) {
        done_.resize(keys_.size());
        for (int t = 0; t < helpers && t + 1 < static_cast<int>(keys_.size()); ++t) {
            try {
                threads_.emplace_back([this] { Help(); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }

    // Stops the helpers, in the middle of a search too, and waits for them.
    ~Judgements() {
        quit_ = true;
        changed_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }
    Judgements(const Judgements&) = delete;
    Judgements& operator=(const Judgements&) = delete;

    // The judgement of the position, judged by this thread if no other
    // has begun it; none once cancelled.  Throws what a helper's player threw.
    const StrongJudgement* Get(Key key) {
        const std::size_t wanted = index_.at(key);
        std::unique_lock lock(mutex_);
        while (!done_[wanted] && !Cancelled()) {
            if (next_ < keys_.size()) {
                const std::size_t job = next_++;
                lock.unlock();
                Run(job, mine_, cancel_);
                lock.lock();
            } else {
                changed_.wait_for(lock, std::chrono::milliseconds(20));
            }
            if (failure_) std::rethrow_exception(failure_);
        }
        // The helpers watch `quit_` alone: one flag is all a search watches.
        if (Cancelled()) quit_ = true;
        return Cancelled() ? nullptr : &*done_[wanted];
    }

private:
    bool Cancelled() const { return cancel_ && cancel_->load(); }

    void Help() {
        std::unique_ptr<StrongPlayer> player;
        std::unique_lock lock(mutex_);
        while (!quit_ && !failure_ && next_ < keys_.size()) {
            const std::size_t job = next_++;
            lock.unlock();
            try {
                Run(job, player, &quit_);
            } catch (...) {
                lock.lock();
                failure_ = std::current_exception();
                break;
            }
            lock.lock();
        }
        changed_.notify_all();
    }

    // Judges job `job` with `player`, made when first needed, until `stop`.
    void Run(std::size_t job, std::unique_ptr<StrongPlayer>& player, const std::atomic<bool>* stop) {
        if (!player) player = std::make_unique<StrongPlayer>(tableMegabytes_, 1);
        const auto [board, side] = keys_[job];
        StrongJudgement judged = player->Judge(boards_[board], side, effort_, stop);
        const std::lock_guard lock(mutex_);
        // A judgement cut short is never asked for: the work is over.
        done_[job] = std::move(judged);
        changed_.notify_all();
    }

    const Boards& boards_;
    const StrongEffort effort_;
    const std::size_t tableMegabytes_;
    const std::atomic<bool>* cancel_;
    std::vector<Key> keys_;
    std::map<Key, std::size_t> index_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::optional<StrongJudgement>> done_;
    std::size_t next_ = 0;  // the first job no thread has begun
    std::atomic<bool> quit_{false};
    std::exception_ptr failure_;
    std::unique_ptr<StrongPlayer> mine_;  // the calling thread's
    std::vector<std::thread> threads_;
};

}  // namespace

std::string LineText(const std::vector<std::optional<Square>>& line) {
    std::string text;
    for (const std::optional<Square>& square : line) text += (text.empty() ? "" : " ") + Named(square);
    return text;
}

std::string AnalysisLine(const MoveAnalysis& move) {
    std::string line = std::to_string(move.number) + ' ' + Stone(move.side) + ' ' + Named(move.move) + ' ' +
                       Signed(move.played) + ' ' + Named(move.best) + ' ' + Signed(move.bestScore) + ' ' +
                       std::to_string(move.Loss()) + ' ' + (move.Exact() ? "exact" : "estimate");
    if (move.Mistake()) line += " mistake " + LineText(move.line);
    if (move.Doubtful()) line += " doubtful";
    return line;
}

MoveAnalysis Judge(std::size_t number, const RecordedMove& move, bool hadMove, const StrongJudgement& before,
                   const StrongJudgement& after, int doubt) {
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
    if (move.square) {
        const auto rated = std::find_if(before.moves.begin(), before.moves.end(),
                                        [&](const StrongRating& r) { return r.square == *move.square; });
        if (rated != before.moves.end()) {
            // The search before it rated it beside every other move.
            judged.played = Stones(rated->score);
            judged.playedExact = rated->exact;
        } else if (before.exact) {
            // Not the proven best: no more than it.
            judged.played = std::min(judged.played, best);
        }
    }
    const bool asGood = move.square && judged.played >= best && judged.playedExact == before.exact;
    judged.best = asGood ? move.square : before.line.empty() ? std::nullopt : before.line.front();
    judged.bestScore = asGood ? judged.played : best;
    judged.bestExact = before.exact;
    judged.line = before.line;
    judged.doubt = judged.Exact() ? 0 : doubt;
    return judged;
}

int EstimateDoubt(int size, int empties) { return analysis::Doubt(size, empties); }

StrongEffort AnalysisEffort(int size, std::chrono::milliseconds thinking) {
    const double seconds = std::max<double>(static_cast<double>(thinking.count()), 1.0) / 1000.0;
    const analysis::Pace pace = analysis::PaceOf(size);
    StrongEffort effort;
    effort.nodes = static_cast<std::uint64_t>(std::max(1.0, pace.nodesASecond * seconds));
    // Each empty square more makes a solve about three times as long.
    effort.exactEmpties =
        std::max(0, pace.exactEmpties + static_cast<int>(std::lround(std::log(seconds) / std::log(3.0))));
    // Up to 5 by 5 the whole game is solved in a blink.
    if (size * size <= analysis::SolvedWhole) effort.exactEmpties = size * size;
    return effort;
}

void AnalyseGame(const GameRecord& record, const AnalysisSetting& setting,
                 const std::function<void(const MoveAnalysis&)>& analysed, const std::atomic<bool>* cancel) {
    const Boards boards(record);
    Judgements judgements(boards, AnalysisEffort(record.size, setting.thinking), setting.tableMegabytes, cancel);
    const auto before = [&](std::size_t i) { return std::pair(boards.Before(i), record.moves[i].side); };
    const auto after = [&](std::size_t i) { return std::pair(boards.Before(i + 1), Opponent(record.moves[i].side)); };
    for (std::size_t i = record.moves.size(); i-- > 0;) {
        judgements.Want(after(i));
        judgements.Want(before(i));
    }
    judgements.Start((setting.threads > 0 ? setting.threads : std::min(UsableProcessors(), MostThreads)) - 1);
    for (std::size_t i = record.moves.size(); i-- > 0;) {
        const StrongJudgement* judgedAfter = judgements.Get(after(i));
        const StrongJudgement* judgedBefore = judgements.Get(before(i));
        if (!judgedAfter || !judgedBefore) return;
        const RecordedMove& move = record.moves[i];
        const Position& position = boards[boards.Before(i)];
        analysed(Judge(i + 1, move, position.HasLegalMove(move.side), *judgedBefore, *judgedAfter,
                       EstimateDoubt(record.size, Empties(position))));
    }
}

}  // namespace reversi
