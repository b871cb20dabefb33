// The strong player (engine/strong.h) at work off the window's thread: the
// move to play within a budget, the score of every legal square, worked
// out again and again with longer budgets until each is exact, or the
// analysis of a whole game (game/analysis.h).  What it
// finds is handed back on the window's thread, and only while it is still
// wanted: a new request or Cancel() drops whatever the one before would
// still have handed in.
//
// Each thinker keeps one strong player, made on its thread when first
// needed (a window that never asks for one costs nothing), and asks it one
// thing at a time.  The window keeps one for its moves, the trace one for
// its hints and the analysis window one for its analysis, so that none
// waits for another.
#pragma once

#include <QObject>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/board.h"
#include "engine/record.h"
#include "engine/strong.h"
#include "game/analysis.h"
#include "session/BackgroundThread.h"

class StrongThinker : public QObject {
    Q_OBJECT
public:
    // A move, or none for a pass (or when the game is over).
    using Moved = std::function<void(std::optional<reversi::Square> move)>;
    // The scores so far; `last` when no better ones will follow.
    using Rated = std::function<void(const std::vector<reversi::StrongRating>& ratings, bool last)>;

    // Moves of a game judged, as they come; `last` when no more will.
    using Analysed = std::function<void(const std::vector<reversi::MoveAnalysis>& moves, bool last)>;

    // The first round of rating and the time all rounds together may take.
    static constexpr std::chrono::milliseconds FirstRound{200};
    static constexpr std::chrono::milliseconds RatingTime{5000};

    // `tableMegabytes`: the strong player's memory of positions.
    explicit StrongThinker(std::size_t tableMegabytes, QObject* parent = nullptr);
    ~StrongThinker() override;

    // The move for `side` within `budget`, played at `level`.
    void Think(const reversi::Position& position, reversi::Side side, std::chrono::milliseconds budget,
               reversi::StrongLevel level, Moved moved);
    // Every legal square of `side` with its score in stones: a quick first
    // round, then rounds of twice the time until every score is exact or
    // RatingTime has gone.
    void Rate(const reversi::Position& position, reversi::Side side, Rated rated);
    // Every move of `record` judged, the last first, as deep as 高手's
    // `budget` for a move chooses, on every core, each with a table of
    // `tableMegabytes`; handed back a few at a time, so that the moves of an
    // ending solved in a blink come in one go rather than one event each.
    void Analyse(const reversi::GameRecord& record, std::chrono::milliseconds budget, Analysed analysed);
    static constexpr std::chrono::milliseconds HandingInterval{100};
    // Stops what was asked; nothing more of it is handed back.
    void Cancel();
    // Whether something asked is still to be handed back.
    bool Busy() const { return busy_; }

private:
    // On the worker's thread only.
    reversi::StrongPlayer& Player();
    // Hands `hand` over on the window's thread if request `request` is still
    // the one wanted.
    void HandBack(unsigned request, bool last, std::function<void()> hand);
    unsigned Begin();

    const std::size_t tableMegabytes_;
    std::unique_ptr<reversi::StrongPlayer> player_;
    unsigned request_ = 0;  // the request wanted; any other is dropped
    bool busy_ = false;
    // Last, so that it is joined before the player it uses goes.
    BackgroundThread thread_;
};
