// A match played on a game model: every move of the match, ours and the
// peer's, is played by the model as any other move is, and whoever shows
// the game (the window) is told what changed and how the match goes.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "game/game.h"
#include "net/Match.h"

class GameTable : public reversi::net::MatchTable {
public:
    using Show = std::function<void(const reversi::Update&)>;
    using ShowStatus = std::function<void(const reversi::net::MatchStatus&)>;

    GameTable(reversi::Game& game, Show show, ShowStatus showStatus)
        : game_(game), show_(std::move(show)), showStatus_(std::move(showStatus)) {}

    const reversi::Engine& MatchEngine() const override { return game_.Position(); }
    void BeginMatchGame(int size) override { show_(game_.BeginMatchGame(size)); }
    reversi::net::MoveOutcome PlayOwnMove() override {
        const std::optional<reversi::Square> move = reversi::ComputerChoice(game_.Ask());
        return {move, Play(move)};
    }
    bool PlayPeerMove(std::optional<reversi::Square> move) override { return Play(move); }
    void ShowMatchStatus(const reversi::net::MatchStatus& status) override { showStatus_(status); }

private:
    bool Play(std::optional<reversi::Square> move) {
        show_(game_.PlayMatchMove(move));
        return game_.Over();
    }

    reversi::Game& game_;
    Show show_;
    ShowStatus showStatus_;
};
