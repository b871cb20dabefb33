// The strong computer player: a deep search and an exact endgame solver, on
// every board size, beside the game's own computer player (which it leaves
// exactly as it is).
//
//   reversi::StrongPlayer player;
//   const auto answer = player.Think(engine, reversi::Side::Black, std::chrono::milliseconds(1000));
//
// Scores are from the view of the side to move, in stones of final
// difference, empty squares going to the winner.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "../board.h"

namespace reversi {

namespace strong {
class Backend;
}

struct StrongAnswer {
    enum class Kind { Move, Pass, GameOver };
    Kind kind = Kind::GameOver;
    Square square{};  // the move, when kind is Move
    // Exact: the final difference with perfect play.  Otherwise the
    // search's estimate of it.
    double score = 0;
    bool exact = false;
    int depth = 0;  // plies searched; the number of empties when exact
    std::uint64_t nodes = 0;
    // False when it was stopped before it knew anything; the move is then
    // still legal, but a guess.
    bool complete = true;
};

// One move's score, from the view of the side that plays it.
struct StrongRating {
    Square square;
    double score = 0;    // stones of final difference
    bool exact = false;  // proven; otherwise the search's estimate
    int depth = 0;       // plies searched; the empties when exact; 0 when not searched
    friend bool operator==(const StrongRating&, const StrongRating&) = default;
};

// How much work judging one position takes (StrongPlayer::Judge): a count
// of nodes and of empty squares rather than a time, so that it is the same
// work, with the same answer, on any machine however busy.
struct StrongEffort {
    // Searched one ply deeper at a time, every move alike, to about this
    // many nodes, ending where an even number of squares is left empty at
    // the leaves: on a game's positions, one side to move at every leaf.
    std::uint64_t nodes = 0;
    // Solved exactly with at most this many empty squares.
    int exactEmpties = 0;
};

// Every legal move of a position judged by one search.
struct StrongJudgement {
    // Every legal move in scan order (x outer, y inner), each searched to
    // one depth; when the position is solved, only its best move, proven
    // (moves that a symmetry maps onto it too), the others being known
    // only to score no more.  None when the side must pass or the game is
    // over.
    std::vector<StrongRating> moves;
    // The position's score for the side to move: its best move's, or after
    // a pass the opponent's turned round, or the final difference.
    double score = 0;
    bool exact = false;
    // The best line: the best move, then both sides' best replies (a pass
    // as none), up to LineLength moves long.
    std::vector<std::optional<Square>> line;
    static constexpr std::size_t LineLength = 6;
    int depth = 0;  // plies searched; the empties when exact
    std::uint64_t nodes = 0;
    bool complete = true;  // false when cancelled before anything was known
};

// How strongly the strong player plays.  Level 10 is its full strength;
// each level below searches fewer plies and solves a shorter ending, and
// the lowest now and then play a move nearly as good as the best instead
// of it, picked by `seed`: one seed a game, so that games differ, while a
// question asked twice in one game gets the same answer.
struct StrongLevel {
    static constexpr int Weakest = 1;
    static constexpr int Strongest = 10;
    int level = Strongest;
    std::uint64_t seed = 0;
};

class StrongPlayer {
public:
    // Which build of the search to run: the fastest this processor can run,
    // or the one that runs anywhere (for comparing the two).
    enum class Build { Fastest, Portable };

    // A transposition table of about `tableMegabytes`, kept from one
    // question to the next, and `threads` searching at once (0: one for each
    // processor this process may use, engine/processors.h).
    explicit StrongPlayer(std::size_t tableMegabytes = 64, int threads = 0, Build build = Build::Fastest);
    ~StrongPlayer();
    StrongPlayer(const StrongPlayer&) = delete;
    StrongPlayer& operator=(const StrongPlayer&) = delete;

    // The best move for `side` and the exact final difference, however long
    // that takes, unless `cancel` is set first.  Throws
    // std::invalid_argument for a side that is neither of the two, and
    // std::logic_error when no game has been set up.
    StrongAnswer Solve(const Position& position, Side side, const std::atomic<bool>* cancel = nullptr);

    // The move to play at `level` within `budget`, sooner when the position
    // is solved, the level searches no further or `cancel` is set.  Throws
    // std::invalid_argument for a level outside 1 to 10.
    StrongAnswer Think(const Position& position, Side side, std::chrono::milliseconds budget,
                       const std::atomic<bool>* cancel = nullptr, StrongLevel level = {});

    // Every legal move of `side` with its score, each searched on its own,
    // in scan order (x outer, y inner): exact where the solver finished
    // within `budget`, else the deepest estimate.  Empty when `side` has no
    // move.  For showing the player what each square is worth.
    std::vector<StrongRating> RateMoves(const Position& position, Side side, std::chrono::milliseconds budget,
                                        const std::atomic<bool>* cancel = nullptr);

    // Every legal move of `side` judged by one search at `effort`, on the
    // calling thread alone with a table that starts empty: the same
    // question always gets the same answer, whatever the machine's load,
    // its cores or what was asked before.  For judging a game's moves.
    // Where the opening book proves the position, its exact scores (and
    // the moves it proves) stand instead.
    StrongJudgement Judge(const Position& position, Side side, const StrongEffort& effort,
                          const std::atomic<bool>* cancel = nullptr);

    // The scores of RateMoves as a player watching them wants them: a first
    // round of `first`, then rounds of twice the time, each handed to
    // `seen` as it ends, until every score is exact, `total` has gone or
    // `cancel` is set; `last` marks the final round handed over.
    using RoundSeen = std::function<void(const std::vector<StrongRating>& ratings, bool last)>;
    static constexpr std::chrono::milliseconds FirstRound{200};
    void RateInRounds(const Position& position, Side side, std::chrono::milliseconds total, const RoundSeen& seen,
                      const std::atomic<bool>* cancel = nullptr, std::chrono::milliseconds first = FirstRound);

    // How many threads search at once.
    int Threads() const { return threads_; }

private:
    // The search, after checking the side: throws for a side that is
    // neither of the two.
    strong::Backend& For(Side side);

    int threads_;
    // The fast build where the processor runs it, else the one for any.
    std::unique_ptr<strong::Backend> backend_;
};

}  // namespace reversi
