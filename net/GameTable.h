// A match played on a game model: every move of the match, ours and the
// peer's, is played by the model as any other move is, and whoever shows
// the game (the window) is told what changed and how the match goes.  Our
// move is chosen by whoever shows the game (the game's own player, or the
// strong one off the window's thread) and played when it comes.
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
    // Works out the move for a question and hands it to `chosen`, at once
    // or later on this thread.
    using Choose = std::function<void(const reversi::Question&, Chosen chosen)>;

    // The game's own player, at once.
    static void OwnChoice(const reversi::Question& question, const Chosen& chosen) {
        chosen(reversi::ComputerChoice(question));
    }

    GameTable(reversi::Game& game, Show show, ShowStatus showStatus, Choose choose = OwnChoice)
        : game_(game), show_(std::move(show)), showStatus_(std::move(showStatus)), choose_(std::move(choose)) {}

    const reversi::Position& MatchEngine() const override { return game_.Position(); }
    void BeginMatchGame(int size) override { show_(game_.BeginMatchGame(size)); }
    void ChooseOwnMove(Chosen chosen) override { choose_(game_.Ask(), std::move(chosen)); }
    bool PlayOwnMove(std::optional<reversi::Square> move) override { return Play(move); }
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
    Choose choose_;
};
