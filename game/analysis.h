// The analysis of a game (棋局分析): for every move of its record, what
// the move scores for the side that played it and what the best move there
// would have scored, each with best play after it, in stones of final
// difference (empty squares going to the winner).  Plain C++, no Qt: the
// analysis window shows it and selfplay --analyse prints it.
//
// Each position is judged by one search of the strong player that rates
// every legal move alike (StrongPlayer::Judge): the move played and the
// best one are scored by the same search, so that a move's loss is what it
// costs, not the difference between two searches.  The search's work is a
// count of nodes, not a time, and each position has a table of its own, so
// that one game analysed at one setting gets the same rows on every run,
// however busy the machine and however many cores share the work.  The
// ending is solved exactly; there the scores are proven.
//
// A record may hold what a strict game would not (a pass with a move at
// hand, one side twice in a row): each move is judged as played, against
// the best move of its side there, and the position after it as the rules
// go on, with the other side to move.  A pass may do better than every
// move; its loss is then nothing.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/record.h"
#include "engine/strong.h"

namespace reversi {

// A move that loses at least this many stones is a mistake worth showing.
inline constexpr int MistakeLoss = 4;

struct MoveAnalysis {
    std::size_t number = 0;  // from 1
    Side side = Side::Black;
    std::optional<Square> move;  // none: a pass
    // What the move scores for its side: the position after it with best
    // play from there.
    int played = 0;
    bool playedExact = false;
    // The best move there (none: a pass, the side having no move) and its
    // score; the played move itself wherever it is as good.
    std::optional<Square> best;
    int bestScore = 0;
    bool bestExact = false;
    // The best line there: the best move, then both sides' best replies (a
    // pass as none); empty where the side had to pass.
    std::vector<std::optional<Square>> line;
    // How far an estimate at this position may stray, in stones of loss:
    // what a search twenty times as long changed on positions of real
    // games with as many empty squares.  0 where the scores are proven.
    int doubt = 0;

    // Stones thrown away by the move; never below zero.
    int Loss() const { return bestScore > played ? bestScore - played : 0; }
    bool Exact() const { return playedExact && bestExact; }
    // A loss to believe: proven, or beyond what an estimate may stray.
    bool Believed() const { return Loss() > 0 && (Exact() || Loss() > doubt); }
    // A loss of MistakeLoss stones or more, believed.
    bool Mistake() const { return Loss() >= MistakeLoss && Believed(); }
    // As large a loss, but estimated, and within what an estimate may stray.
    bool Doubtful() const { return Loss() >= MistakeLoss && !Believed(); }
    // The score after the move from black's side, as the graph shows it.
    int ForBlack() const { return side == Side::Black ? played : -played; }
    friend bool operator==(const MoveAnalysis&, const MoveAnalysis&) = default;
};

// One move a line, as selfplay --analyse prints it and the analysis window
// copies it: NUMBER SIDE MOVE PLAYED BEST BEST_SCORE LOSS KIND, as in
// "12 W c4 -2 d3 +2 1 estimate" or "31 B pass +6 pass +6 0 exact"; a
// mistake then says "mistake" and its best line, as in
// "12 W c4 -2 d3 +6 8 exact mistake d3 e3 f4 pass c5", and a doubtful loss
// says "doubtful".
std::string AnalysisLine(const MoveAnalysis& move);
// The squares of a line, "d3 e3 pass c5".
std::string LineText(const std::vector<std::optional<Square>>& line);

// Judges a move from the judgement of the position before it, for its
// side, and of the position after it, for the other side.  `hadMove`:
// whether the side had a legal move there.  A move's score and the best
// are both the search's before it; only a pass, which that search does not
// rate, and a proven position, whose moves other than the best the solver
// does not prove, take the score of the position after it.  `doubt`: how
// far an estimate there may stray (MoveAnalysis::doubt).
MoveAnalysis Judge(std::size_t number, const RecordedMove& move, bool hadMove, const StrongJudgement& before,
                   const StrongJudgement& after, int doubt);

// How far the estimate of a position with `empties` empty squares, on a
// board of side `size`, may stray: measured (bench/analysis_bench.cpp).
int EstimateDoubt(int size, int empties);

// How hard the analysis looks at each position of a board of side `size`
// when 高手 takes `thinking` for a move: about as many nodes as one core of
// an ordinary machine searches in a fifth of that time, and the ending
// solved from as many empty squares as the solver proves in about as
// long.  At the default second a whole 8 by 8 game takes a few seconds on
// two cores, its last 20 moves exact.
StrongEffort AnalysisEffort(int size, std::chrono::milliseconds thinking);

struct AnalysisSetting {
    // 高手's time for a move, which chooses the effort (AnalysisEffort).
    std::chrono::milliseconds thinking{1000};
    // How many positions are judged at once; 0: one for each core this
    // process may run on, up to 8.  The rows do not depend on it.
    int threads = 0;
    // The table of each of them, which each position starts afresh.  The
    // rows do depend on it: the window and selfplay use this one.
    std::size_t tableMegabytes = 32;
};

// Analyses every move of `record`, the last first, handing each to
// `analysed` as soon as it is judged, on the calling thread.  Each position
// of the game is judged once, whichever moves it comes before or after.
// Returns early, handing nothing more, once `cancel` is set.  Throws
// std::invalid_argument for a record whose stones the rules do not allow,
// before searching anything, and what the strong player throws (no memory
// for a table, say) once the work has stopped.
void AnalyseGame(const GameRecord& record, const AnalysisSetting& setting,
                 const std::function<void(const MoveAnalysis&)>& analysed, const std::atomic<bool>* cancel = nullptr);

}  // namespace reversi
