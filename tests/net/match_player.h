// What the tests of the match conversation share, with no sockets: messages
// as bytes, and one program's side of a match as the window plays it, the
// game model at its depth.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

#include "game/game.h"
#include "net/protocol.h"

namespace reversi::testing {

inline net::Bytes Ints(std::initializer_list<std::int32_t> values) {
    return net::Encode(std::span(values.begin(), values.size()));
}

// One program of a match: a game model whose computer plays at `depth`.
struct MatchPlayer {
    explicit MatchPlayer(int depth) { game.ChooseDepth(depth); }

    void Begin(int size) { game.BeginMatchGame(size); }
    // Our computer's move, played; returns it.
    std::optional<Square> PlayOwn() {
        const std::optional<Square> move = ComputerChoice(game.Ask());
        game.PlayMatchMove(move);
        return move;
    }
    // The peer's checked move, played; returns whether the game is over.
    bool PlayPeer(std::optional<Square> move) {
        game.PlayMatchMove(move);
        return game.Over();
    }

    Game game;
};

}  // namespace reversi::testing
