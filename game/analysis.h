// The analysis of a game (棋局分析): for every move of its record, what
// the move scores for the side that played it and what the best move there
// would have scored, each with best play after it, in stones of final
// difference (empty squares going to the winner); exact where the strong
// player proves it within its time, else its estimate.  Plain C++, no Qt:
// the analysis window shows it and selfplay --analyse prints it.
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

#include "engine/board.h"
#include "engine/record.h"
#include "engine/strong.h"

namespace reversi {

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

    // Stones thrown away by the move; never below zero.
    int Loss() const { return bestScore > played ? bestScore - played : 0; }
    bool Exact() const { return playedExact && bestExact; }
    // The score after the move from black's side, as the graph shows it.
    int ForBlack() const { return side == Side::Black ? played : -played; }
    friend bool operator==(const MoveAnalysis&, const MoveAnalysis&) = default;
};

// A move that loses at least this many stones is a mistake worth showing.
inline constexpr int MistakeLoss = 4;

// One move a line, as selfplay --analyse prints it and the analysis window
// copies it: NUMBER SIDE MOVE PLAYED BEST BEST_SCORE LOSS KIND, as in
// "12 W c4 -2 d3 +2 4 estimate" or "31 B pass +6 pass +6 0 exact".
std::string AnalysisLine(const MoveAnalysis& move);

// What a search found in a position for the side to move: its best move
// (none when it must pass or the game is over) and the score.
struct Searched {
    std::optional<Square> best;
    double score = 0;
    bool exact = false;
};

// Judges a move from the search of the position before it, for its side,
// and of the position after it, for the other side.  `hadMove`: whether
// the side had a legal move there.  Two searches may disagree on what only
// estimates: a move the search before it chose, or one that scores at least
// as much, is the best; a proven score bounds the estimates below it.
MoveAnalysis Judge(std::size_t number, const RecordedMove& move, bool hadMove, const Searched& before,
                   const Searched& after);

// Analyses every move of `record`, the last first, handing each to
// `analysed` as soon as it is judged.  Each position of the game is searched
// once, by `player` within `budget` (sooner when it is solved), whichever
// moves it comes before or after.  Returns early, handing nothing more,
// once `cancel` is set.  Throws std::invalid_argument for a record whose
// stones the rules do not allow, before searching anything.
void AnalyseGame(const GameRecord& record, StrongPlayer& player, std::chrono::milliseconds budget,
                 const std::function<void(const MoveAnalysis&)>& analysed, const std::atomic<bool>* cancel = nullptr);

}  // namespace reversi
