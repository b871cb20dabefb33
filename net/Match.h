// A match with another copy of the program over TCP, each side played by
// its program's computer or by the person at its window.  The match owns
// the connection and the conversation; its table (a MatchTable: the
// window's match host, session/MatchHost.h) owns the board, plays every
// move on it through the game model and chooses ours, so both windows go
// through their usual turn flow and captions.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/board.h"
#include "net/endpoint.h"
#include "net/protocol.h"

namespace reversi::net {

// Why a client could not reach its server: the usual reasons, and the
// system's own words (MatchStatus::error) for the rest.
enum class ConnectFailure { TimedOut, Refused, HostNotFound, NetworkUnreachable, HostUnreachable, NoPermission, Other };

// The reason for a failed attempt to connect, from the socket's error and
// its text, which alone tells apart the network's faults.
ConnectFailure ConnectFailureOf(QAbstractSocket::SocketError error, const QString& text);

// How the match goes, for the player's status line; the window words it.
struct MatchStatus {
    enum Kind {
        Waiting,        // a peer has connected; its greeting is awaited
        Started,        // we play `ourSide`, and `peer` plays the other
        Finished,       // the game was played to its end
        Aborted,        // the peer's `fault` ended the match
        NoHost,         // the client was given no host
        CannotConnect,  // `host` was not reached at the `ports` tried, for `failure` (`error` in the system's words)
        Busy,           // a further peer was turned away
        Uninvited,      // a peer was turned away: the player went on at home after the last match
        Stopped,        // we broke the match off
        Listening,      // the server listens at `ports`, not the match's own port
    };
    Kind kind = Stopped;
    Side ourSide = Side::Black;
    Player peer = Player::Computer;
    Fault fault = Fault::None;
    QString host{};
    ConnectFailure failure = ConnectFailure::TimedOut;
    QString error{};
    std::vector<std::uint16_t> ports{};
    friend bool operator==(const MatchStatus&, const MatchStatus&) = default;
};

// The game a match is played on: the window's, whose game model plays
// every move, ours and the peer's, through its usual turn flow.
class MatchTable {
public:
    virtual ~MatchTable() = default;
    virtual const Position& MatchEngine() const = 0;
    // Sets up a new game of `size`, black to move.
    virtual void BeginMatchGame(int size) = 0;
    // Has our move for the side to move (none: a pass) worked out by our
    // computer or chosen by our person, and handed to `chosen`: at once, or
    // later on this thread, while the match waits for it.
    using Chosen = std::function<void(std::optional<Square> move)>;
    virtual void ChooseOwnMove(Chosen chosen) = 0;
    // Plays our move and reports as usual; returns whether the game is over.
    virtual bool PlayOwnMove(std::optional<Square> move) = 0;
    // Plays the peer's checked move (none: a pass) and reports as usual;
    // returns whether the game is over.
    virtual bool PlayPeerMove(std::optional<Square> move) = 0;
    // How the match goes; replaces what was said before.
    virtual void ShowMatchStatus(const MatchStatus& status) = 0;
};

class Match : public QObject {
    Q_OBJECT
public:
    explicit Match(MatchTable& table, QObject* parent = nullptr);
    ~Match() override;

    // Serves an accepted connection: `received` holds what was already read
    // from it, `size` and `serverSide` set the game, `us` plays our side.
    void Serve(int descriptor, const QByteArray& received, int size, Side serverSide, Player us = Player::Computer);
    // Connects to a server, at each of the endpoint's ports in turn while
    // the host refuses the connection, all within the connect limit; a bad
    // or unreachable host ends in a status line naming the ports tried.  A
    // server that closes at our greeting without a word speaks version 1
    // only: a computer greets it again in version 1, a person gives up.
    void Join(const Endpoint& where, Player us = Player::Computer);
    void Join(const QString& host, quint16 port, Player us = Player::Computer) {
        Join(Endpoint{host.toStdString(), {port}}, us);
    }

    bool Active() const { return socket_ != nullptr; }
    // Breaks the match off from our side.
    void Stop() { End({.kind = MatchStatus::Stopped}); }
    // Pause before each of our computer's moves, so that a person can
    // follow the game.
    void SetMoveDelay(int ms) { moveDelay_ = ms; }
    // How long the peer may take over each of its messages, counted from
    // the moment we begin waiting for it, before we give up on it; a move of
    // a side a person plays may take longer.
    void SetPatience(int ms) { patience_ = ms; }
    void SetPersonPatience(int ms) { personPatience_ = ms; }
    // How long reaching the server may take: a host that drops every packet
    // would otherwise keep us trying for minutes.
    void SetConnectLimit(int ms) { connectLimit_ = ms; }

    static constexpr int DefaultMoveDelayMs = 300;
    static constexpr int DefaultPatienceMs = 30000;
    static constexpr int DefaultPersonPatienceMs = 600000;
    static constexpr int DefaultConnectLimitMs = 10000;

signals:
    void Finished();

private:
    void Attach(QTcpSocket* socket);
    void Consume(const QByteArray& bytes);
    void OurTurn();
    void PlayOwnMove(std::optional<Square> move);
    void Send(const Bytes& bytes);
    void End(const MatchStatus& status);
    void Abort(Fault fault) { End({.kind = MatchStatus::Aborted, .fault = fault}); }
    void WaitForPeer();
    void ConnectToNextPort();
    // After our greeting of version 2, a close without a word: the server
    // speaks version 1 only.  Greets it again in version 1 if a computer
    // plays our side; returns whether it did.
    bool GreetAgainInVersion1();

    MatchTable& table_;
    Endpoint server_;  // where a client connects
    std::size_t portsTried_ = 0;
    std::optional<Session> session_;
    QPointer<QTcpSocket> socket_;
    QTimer patienceTimer_;
    QTimer connectTimer_;
    int moveDelay_ = DefaultMoveDelayMs;
    int patience_ = DefaultPatienceMs;
    int personPatience_ = DefaultPersonPatienceMs;
    Player us_ = Player::Computer;
    int connectLimit_ = DefaultConnectLimitMs;
    bool ending_ = false;
};

}  // namespace reversi::net
