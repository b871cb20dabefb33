// A game at the window, without the window: the game model, the computer's
// turn and the matches over the network, and the one way a change of the
// game reaches the screen, the computer and the match.
//
// Every change, whoever makes it (the player's action, the clock, 高手's
// answer, the peer's move), is applied once, in one order: the view draws
// it, then the computer's turn follows the game, then the match does, and
// last the message box, if the change has one.  The view only draws: what
// it sets on its controls never comes back as an action of its own.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>

#include "game/game.h"
#include "session/ComputerTurn.h"
#include "session/MatchHost.h"

class GameSession {
public:
    // What the session asks of the window it is shown in.
    struct View {
        std::function<void(const reversi::Update&)> draw;  // shows what changed, and only that
        std::function<void(reversi::Message)> message;     // the modal box
        std::function<void(const QString&)> showStatus;    // the status line, for the match
        std::function<void(const QString&)> showError;     // a failed socket call
        std::function<void()> thinkingChanged;             // 高手 began or stopped thinking
        std::function<void()> matchChanged;                // a match began or ended
    };

    // `tableMegabytes`: the strong player's memory of positions.
    GameSession(View view, std::size_t tableMegabytes);

    reversi::Game& Game() { return game_; }
    const reversi::Game& Game() const { return game_; }
    ComputerTurn& Computer() { return computer_; }
    const ComputerTurn& Computer() const { return computer_; }
    MatchHost& Match() { return match_; }
    const MatchHost& Match() const { return match_; }

    // Shows what a change of the game changed; the computer's turn and the
    // match follow.
    void Apply(reversi::Update update);

    // 高手 ticked or unticked, and its level: the computer's turn follows.
    void SetStrong(bool strong);
    void SetLevel(int level);

private:
    View view_;
    reversi::Game game_;
    // After the game, so that its thinking is stopped and joined before the
    // game goes.
    ComputerTurn computer_;
    MatchHost match_;
};
