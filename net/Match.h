// A computer-against-computer match with another copy of the program over
// TCP.  The match owns the connection and the conversation; the window (a
// MatchTable) owns the board and plays every move on it, so both windows go
// through their usual turn flow and captions.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/board.h"
#include "net/endpoint.h"
#include "net/protocol.h"

namespace reversi::net {

struct MoveOutcome {
    std::optional<Square> move;  // none: a pass
    bool gameOver = false;
};

class MatchTable {
public:
    virtual ~MatchTable() = default;
    virtual const Engine& MatchEngine() const = 0;
    // Sets up a new game of `size`, black to move.
    virtual void BeginMatchGame(int size) = 0;
    // Lets the computer move for the side to move, then reports as usual.
    virtual MoveOutcome PlayOwnMove() = 0;
    // Plays the peer's checked move (none: a pass) and reports as usual;
    // returns whether the game is over.
    virtual bool PlayPeerMove(std::optional<Square> move) = 0;
    // A line for the player about the match; replaces the previous one.
    virtual void ShowMatchStatus(const QString& text) = 0;
};

class Match : public QObject {
    Q_OBJECT
public:
    explicit Match(MatchTable& table, QObject* parent = nullptr);
    ~Match() override;

    // Serves an accepted connection: `received` holds what was already read
    // from it, `size` and `serverSide` set the game.
    void Serve(int descriptor, const QByteArray& received, int size, char serverSide);
    // Connects to a server, at each of the endpoint's ports in turn while
    // the host refuses the connection, all within the connect limit; a bad
    // or unreachable host ends in a status line naming the ports tried.
    void Join(const Endpoint& where);
    void Join(const QString& host, quint16 port) { Join(Endpoint{host.toStdString(), {port}}); }

    bool Active() const { return socket_ != nullptr; }
    // Breaks the match off from our side, with a line for the player.
    void Stop(const QString& status) { End(status); }
    // Pause before each of our moves, so that a person can follow the game.
    void SetMoveDelay(int ms) { moveDelay_ = ms; }
    // How long the peer may take over each of its messages, counted from
    // the moment we begin waiting for it, before we give up on it.
    void SetPatience(int ms) { patience_ = ms; }
    // How long reaching the server may take: a host that drops every packet
    // would otherwise keep us trying for minutes.
    void SetConnectLimit(int ms) { connectLimit_ = ms; }

    static constexpr int DefaultMoveDelayMs = 300;
    static constexpr int DefaultPatienceMs = 30000;
    static constexpr int DefaultConnectLimitMs = 10000;

signals:
    void Finished();

private:
    void Attach(QTcpSocket* socket);
    void Consume(const QByteArray& bytes);
    void OurTurn();
    void Send(const Bytes& bytes);
    void End(const QString& status);
    void WaitForPeer();
    void ConnectToNextPort();

    MatchTable& table_;
    Endpoint server_;  // where a client connects
    std::size_t portsTried_ = 0;
    std::optional<Session> session_;
    QPointer<QTcpSocket> socket_;
    QTimer patienceTimer_;
    QTimer connectTimer_;
    int moveDelay_ = DefaultMoveDelayMs;
    int patience_ = DefaultPatienceMs;
    int connectLimit_ = DefaultConnectLimitMs;
    bool ending_ = false;
};

// The player's texts for the match.
namespace status {
QString Waiting();
QString Started(char ourSide);
QString Finished();
QString Aborted(const QString& reason);
QString NoHost();
QString CannotConnect(const QString& host, std::span<const std::uint16_t> tried, const QString& reason);
QString TimedOut();
QString Busy();
QString Silent();
QString Dropped();
QString Stopped();
QString Listening(quint16 port);
}  // namespace status

}  // namespace reversi::net
