// The window's matches over the network, from the server button or the
// client button to the match's end: the listening socket, the match under
// way (as a client, or served to a peer who connected), and the board it is
// played on.  Every move of a match, ours and the peer's, is played by the
// game model as any other move is, and applied by the session.
//
// Our side is played by whoever 電腦應手 names when the match starts: our
// computer (ticked), through the computer's turn, with 高手 if ticked; or
// the person at the window (unticked), whose press on the board or PASS
// the game model takes on our turn, in the update that Follow() is given.
//
// The listener, once open, listens until the program ends, but a peer that
// connects is let in only while the window waits for a match: from a press
// of the server button until the player acts at home.  A match's end leaves
// it waiting, so that programs can play match after match against one
// server; a peer that comes once the player has acted at home is turned
// away, and the status line says how to let it in.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/game.h"
#include "net/Match.h"
#include "net/ServerSocket.h"
#include "session/ComputerTurn.h"

class MatchHost : public QObject, private reversi::net::MatchTable {
    Q_OBJECT
public:
    // What a match asks of the window it is played in.
    struct Window {
        std::function<void(const reversi::Update&)> apply;  // a change of the game
        std::function<void(const QString&)> showStatus;     // the status line
        std::function<void(const QString&)> showError;      // a failed socket call
        std::function<void()> matchChanged;                 // a match began or ended
    };

    MatchHost(reversi::Game& game, ComputerTurn& computer, Window window, QObject* parent = nullptr);

    // The listening socket, which the window names and whose connections
    // it is told of.
    reversi::net::ServerSocket* Listener() const { return listener_; }
    bool On() const { return client_ || served_; }
    reversi::net::Match* ClientMatch() const { return client_; }
    reversi::net::Match* ServedMatch() const { return served_; }

    // The server button: listens, or keeps listening, on the first port it
    // may (an error box if it may not), and any match we joined stops.
    void Listen();
    // The client button: joins the server the host box names.
    void Join(const QString& hostText);
    // A peer connected to the listener: a match on a board of `size` while
    // we wait for one and none is on.  Returns what the first read of it
    // gave (bytes, 0 when it had gone, -1 when nothing had come yet), or
    // nothing when the read failed (an error box).
    std::optional<int> Accept(reversi::net::ClientConnection* connection, int size);
    // Whether a peer that connects now starts a match.
    bool Waiting() const { return waiting_; }
    // Follows a change of the game once it is shown: hands the move our
    // person chose to the match, and an action at home ends the wait for a
    // match.
    void Follow(const reversi::Update& update);

    // The ports the server tries and a client tries at a bare host.
    void SetPorts(std::vector<std::uint16_t> ports) { ports_ = std::move(ports); }
    // The pause before each of our computer's moves, how long a silent
    // peer is waited for (a person's side longer), how long reaching a
    // server may take.
    struct Pace {
        int moveDelayMs = reversi::net::Match::DefaultMoveDelayMs;
        int patienceMs = reversi::net::Match::DefaultPatienceMs;
        int personPatienceMs = reversi::net::Match::DefaultPersonPatienceMs;
        int connectLimitMs = reversi::net::Match::DefaultConnectLimitMs;
    };
    void SetPace(const Pace& pace) { pace_ = pace; }

private:
    // The match's view of the game.
    const reversi::Position& MatchEngine() const override { return game_.Position(); }
    void BeginMatchGame(int size) override;
    void ChooseOwnMove(Chosen chosen) override;
    bool PlayOwnMove(std::optional<reversi::Square> move) override { return Play(move); }
    bool PlayPeerMove(std::optional<reversi::Square> move) override { return Play(move); }
    void ShowMatchStatus(const reversi::net::MatchStatus& status) override;

    bool Play(std::optional<reversi::Square> move);
    // A match of ours begins, held in `slot`, with whoever 電腦應手 names
    // at our side.
    reversi::net::Match* Start(QPointer<reversi::net::Match>& slot);
    void Finished();
    reversi::net::Player Us() const {
        return game_.ComputerAnswers() ? reversi::net::Player::Computer : reversi::net::Player::Person;
    }

    reversi::Game& game_;
    ComputerTurn& computer_;
    Window window_;
    reversi::net::ServerSocket* listener_;
    QPointer<reversi::net::Match> client_;
    QPointer<reversi::net::Match> served_;
    std::vector<std::uint16_t> ports_{reversi::net::MatchPort, reversi::net::FallbackPort};
    Pace pace_;
    // Where the move our person chooses goes.
    Chosen personChosen_;
    bool waiting_ = false;
};
