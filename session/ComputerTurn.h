// The computer's turn: everything between the game asking for the
// computer's move and that move being played, for the game at home and for
// our side of a match.
//
// One rule holds it together.  After every change of the game the session
// (session/GameSession.h) lets the turn follow the game: whenever the game
// waits for the computer's move (Game::ComputerToMove) and nothing is
// thinking over that very position, it asks; an answer is played only on
// the position it was asked about; and when the game no longer waits, or
// waits on another position, the thinking stops.  So whatever the player
// does (a click, a key, PASS, the computer's button, a paste, taking back,
// redoing, a new game, the side box, the depth, 高手 ticked or unticked,
// its level) leaves the computer either thinking over the position on the
// board or with nothing to answer.
//
// The game's own player answers at once: Follow() returns the answer's
// update for the session to apply next.  With 高手 the strong player thinks
// on a thread of its own while the window goes on, the caption names the
// side it thinks for, and its answer comes back later through the
// session's Apply.  An answer the game cannot play (a square it may not
// play, or a pass with a move at hand) is replaced by the game's own
// player's, so that the game never waits for an answer that will not come.
//
// No widget here: tests drive a game and a turn alone.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "game/game.h"
#include "session/StrongThinker.h"

namespace reversi::testing {
struct TurnAccess;
}

class ComputerTurn {
public:
    // Applies an update of the game the turn made later, once the strong
    // player has answered.
    using Apply = std::function<void(const reversi::Update&)>;
    // Told whenever the strong player starts or stops thinking.
    using ThinkingChanged = std::function<void()>;
    // Hands over a move for a match.
    using Chosen = std::function<void(std::optional<reversi::Square> move)>;

    static constexpr std::chrono::milliseconds DefaultThinkingTime{1000};
    // A match's peer gives up on a move after a while (30 seconds between
    // two copies of this game): our move comes well within that, however
    // long the strong player may otherwise think.
    static constexpr std::chrono::milliseconds MatchThinkingLimit{10000};

    // `tableMegabytes`: the strong player's memory of positions.
    ComputerTurn(reversi::Game& game, Apply apply, ThinkingChanged thinkingChanged, std::size_t tableMegabytes);

    // Asks, keeps thinking or stops, by the rule above, once `update` has
    // been shown; returns what asking changed at once (the game's own
    // player's move, or the caption of the side 高手 thinks for).
    reversi::Update Follow(const reversi::Update& update);

    // Whether 高手 plays for the computer; once the turn follows again, a
    // question thought over by the other player is asked again.
    void SetStrong(bool strong) { strong_ = strong; }
    bool Strong() const { return strong_; }
    // How strongly 高手 plays, 1 to 10; once the turn follows again, a
    // question thought over at another level is asked again.
    void SetLevel(int level);
    int Level() const { return level_; }
    void SetThinkingTime(std::chrono::milliseconds time) { thinkingTime_ = time; }
    std::chrono::milliseconds ThinkingTime() const { return thinkingTime_; }
    // Whether the strong player is at work on a move.
    bool Thinking() const { return thinker_.Busy(); }

    // Our move in a match, for the game's side to move: the game's own
    // player at once, or 高手 within the match's limit (`limit` or
    // MatchThinkingLimit, whichever is shorter).  Dropped if the game no
    // longer stands where it was asked.
    void ChooseMatchMove(const reversi::Question& question, Chosen chosen);
    void SetMatchLimit(std::chrono::milliseconds limit) { matchLimit_ = limit; }
    // The match is over: its move is no longer wanted.
    void StopMatchMove();

private:
    friend struct reversi::testing::TurnAccess;

    reversi::Update Ask(const reversi::Question& question);
    reversi::Update Answer(const reversi::Question& question, std::optional<reversi::Square> move);
    // Stops whatever the strong player was asked.
    void Drop();
    void Think(const reversi::Question& question, std::chrono::milliseconds budget, Chosen chosen);

    reversi::Game& game_;
    Apply apply_;
    ThinkingChanged thinkingChanged_;
    bool strong_ = false;
    int level_ = reversi::StrongLevel::Strongest;
    // Picks among the moves a low level finds nearly as good as the best:
    // a new one for each game on the board, so that games differ.
    std::uint64_t seed_;
    std::chrono::milliseconds thinkingTime_ = DefaultThinkingTime;
    std::chrono::milliseconds matchLimit_ = MatchThinkingLimit;
    // The game's question being thought over, and by which player.
    std::optional<reversi::Question> asked_;
    bool askedStrong_ = false;
    int askedLevel_ = 0;
    // A match move being thought over.
    bool matchAsked_ = false;
    // Last, so that it is stopped and joined before the rest goes.
    StrongThinker thinker_;
};
