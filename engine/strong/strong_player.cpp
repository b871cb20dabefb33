/*
 * Answers questions about a position from the opening book where it has the answer, and otherwise
 * from a search backend that is chosen once, in the constructor. Solve, Think, RateMoves and Judge
 * get the backend through For before they look at the book, so a bad side throws even where the
 * book could have replied. Think consults the book only at the strongest level; the levels below
 * go straight to a search of limited reach. RateInRounds calls RateMoves again and again with
 * growing budgets.
 */
#include "strong_player.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "../processors.h"
#include "backend.h"
#include "book_play.h"
#include "cpu.h"
#include "level.h"

namespace reversi {

namespace strong {

std::unique_ptr<Backend> MakeBackend([[maybe_unused]] StrongPlayer::Build build, std::size_t tableMegabytes,
                                     int threads) {
#ifdef REVERSI_STRONG_FAST
    // The processor is asked before anything in fast:: is called, since instructions it lacks
    // would end the program. A request for the portable build falls through to the return below.
    if (build == StrongPlayer::Build::Fastest && FastBuildRuns()) return fast::MakeBackend(tableMegabytes, threads);
#endif
    // Other processors, and builds for other architectures, where the fast
    // build is not made.
    return portable::MakeBackend(tableMegabytes, threads);
}

}  // namespace strong

// backend_ is built from threads_, which works because the class declares threads_ first: members
// are initialised in order of declaration. Zero or a negative count becomes the number of usable
// processors.
StrongPlayer::StrongPlayer(std::size_t tableMegabytes, int threads, Build build)
    : threads_(threads > 0 ? threads : UsableProcessors()),
      backend_(strong::MakeBackend(build, tableMegabytes, threads_)) {}

strong::Backend& StrongPlayer::For(Side side) {
    if (side != Side::Black && side != Side::White) throw std::invalid_argument("side must be black or white");
    return *backend_;
}

// Defined here because the header only declares Backend, and unique_ptr needs the complete type to
// delete it.
StrongPlayer::~StrongPlayer() = default;

namespace {

// The solved opening, for the boards it was made for.
const strong::OpeningBook* BookFor(const Position& position) {
    // Null means there is no book to ask, so callers test the pointer before using it.
    return position.BoardSize() == strong::BookBoardSize ? strong::ActiveBook() : nullptr;
}

}  // namespace

StrongAnswer StrongPlayer::Solve(const Position& position, Side side, const std::atomic<bool>* cancel) {
    strong::Backend& backend = For(side);
    if (const auto* book = BookFor(position))
        if (auto answer = strong::BookAnswer(*book, position, side)) return *answer;
    return backend.Solve(position, side, cancel);
}

StrongAnswer StrongPlayer::Think(const Position& position, Side side, std::chrono::milliseconds budget,
                                 const std::atomic<bool>* cancel, StrongLevel level) {
    if (level.level < StrongLevel::Weakest || level.level > StrongLevel::Strongest)
        throw std::invalid_argument("the level must be 1 to 10");
    strong::Backend& backend = For(side);
    if (level.level == StrongLevel::Strongest) {
        if (const auto* book = BookFor(position))
            if (auto answer = strong::BookAnswer(*book, position, side)) return *answer;
        return backend.Think(position, side, budget, cancel, {});
    }
    // Level 10 has returned above, so the index runs from 0 for level 1 to 8 for level 9.
    const strong::LevelPlay play = strong::LevelPlays[level.level - 1];
    // Without slack only the best move will do, so the moves need no separate scores.
    if (play.slack == 0) return backend.Think(position, side, budget, cancel, play.reach);

    // Every move judged alike, to pick among those near the best.
    const std::vector<StrongRating> ratings = backend.RateMoves(position, side, budget, cancel, play.reach);
    // This also protects front() and the remainder below, which would divide by zero with no
    // candidates.
    if (ratings.empty()) return backend.Think(position, side, budget, cancel, play.reach);  // a pass, or the end
    double best = ratings.front().score;
    for (const StrongRating& r : ratings) best = std::max(best, r.score);
    std::vector<StrongRating> near;
    // With a best score of 4 and a slack of 1.5, moves scoring 2.5 or more stay in.
    for (const StrongRating& r : ratings)
        if (r.score >= best - play.slack) near.push_back(r);
    std::vector<char> cells;
    for (int x = 0; x < position.BoardSize(); ++x)
        for (int y = 0; y < position.BoardSize(); ++y) cells.push_back(position.Cell(x, y));
    // The remainder keeps the index inside the list: 7 with three candidates takes near[1].
    const StrongRating& chosen = near[strong::PickNumber(level.seed, cells, Stone(side)) % near.size()];
    StrongAnswer answer;
    answer.kind = StrongAnswer::Kind::Move;
    answer.square = chosen.square;
    answer.score = chosen.score;
    answer.exact = chosen.exact;
    answer.depth = chosen.depth;
    // Depth 0 marks a move that was not searched, so its score is no finding.
    answer.complete = chosen.depth > 0;
    return answer;
}

std::vector<StrongRating> StrongPlayer::RateMoves(const Position& position, Side side, std::chrono::milliseconds budget,
                                                  const std::atomic<bool>* cancel) {
    strong::Backend& backend = For(side);
    const auto* book = BookFor(position);
    if (!book) return backend.RateMoves(position, side, budget, cancel, {});
    int known = 0;
    std::vector<StrongRating> ratings = strong::BookRatings(*book, position, side, known);
    // An empty list passes too, as 0 equals 0, and is returned without a search.
    if (known == static_cast<int>(ratings.size())) return ratings;
    // What the book leaves open, the search judges.
    ratings = backend.RateMoves(position, side, budget, cancel, {});
    // The search has replaced the whole list, so the book's scores must be put in after it.
    strong::WithBookScores(*book, position, side, ratings);
    return ratings;
}

namespace {

// A judgement of a position the book proves: its score, the moves the book
// proves, and the best line as far as the book goes.
std::optional<StrongJudgement> BookJudgement(const strong::OpeningBook& book, const Position& position, Side side) {
    const std::optional<StrongAnswer> answer = strong::BookAnswer(book, position, side);
    if (!answer) return std::nullopt;
    StrongJudgement judged;
    judged.score = answer->score;
    judged.exact = true;
    judged.depth = strong::EmptySquares(position);
    int known = 0;
    for (const StrongRating& rating : strong::BookRatings(book, position, side, known))
        if (rating.exact) judged.moves.push_back(rating);
    Position at = position;
    // The step runs after the body has updated both `at` and `side`, so each lookup is for the
    // player now to move.
    for (std::optional<StrongAnswer> next = answer; next && judged.line.size() < StrongJudgement::LineLength;
         next = strong::BookAnswer(book, at, side)) {
        judged.line.push_back(next->square);
        at = strong::After(at, side, next->square);
        side = Opponent(side);
        // If Black has moved and White cannot reply but Black can, a pass is noted and Black moves
        // again. A pass after the sixth move makes seven entries; the trim below removes it, as it
        // does any pass left at the end.
        if (!at.HasLegalMove(side) && at.HasLegalMove(Opponent(side))) {
            judged.line.push_back(std::nullopt);
            side = Opponent(side);
        }
    }
    while (!judged.line.empty() && !judged.line.back()) judged.line.pop_back();
    return judged;
}

}  // namespace

StrongJudgement StrongPlayer::Judge(const Position& position, Side side, const StrongEffort& effort,
                                    const std::atomic<bool>* cancel) {
    strong::Backend& backend = For(side);
    if (const auto* book = BookFor(position))
        if (auto judged = BookJudgement(*book, position, side)) return *std::move(judged);
    return backend.Judge(position, side, effort, cancel);
}

void StrongPlayer::RateInRounds(const Position& position, Side side, std::chrono::milliseconds total,
                                const RoundSeen& seen, const std::atomic<bool>* cancel,
                                std::chrono::milliseconds first) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + total;
    // With a total of 1000 ms and a first round of 200, the budgets are about 200, 400 and then
    // the 400 left.
    for (std::chrono::milliseconds round = first;; round *= 2) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        // At least one millisecond, so that a total of zero or less still gives one round.
        const auto budget = std::max(std::min(round, left), std::chrono::milliseconds(1));
        const std::vector<StrongRating> ratings = RateMoves(position, side, budget, cancel);
        // A cancelled round is dropped, so `seen` may never get a call with `last` true.
        if (cancel && cancel->load()) return;
        // all_of holds for an empty list, so a side with no move gets one call, marked last.
        const bool last = Clock::now() >= end || std::ranges::all_of(ratings, &StrongRating::exact);
        seen(ratings, last);
        if (last) return;
    }
}

}  // namespace reversi
