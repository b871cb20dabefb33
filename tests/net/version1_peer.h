// A program of the match's first version, which knows no players: its
// computer plays its side at depth 0, it greets and welcomes in version 1
// to the byte, and as a server it closes at once on a greeting of any other
// version, as those programs do.  For the tests of today's programs against
// it, over real loopback sockets.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <optional>
#include <span>

#include "net/protocol.h"
#include "tests/net/match_player.h"

namespace reversi::testing {

class Version1Peer : public QObject {
public:
    Version1Peer() : player_(0) {}

    // Listens on a free port of the loopback for one match of `size`, its
    // computer playing `side`.
    quint16 Serve(int size, Side side) {
        size_ = size;
        side_ = side;
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections_;
                // One match at a time, as those programs play.
                if (socket_) {
                    socket->close();
                    continue;
                }
                Attach(socket);
            }
        });
        return server_.serverPort();
    }
    // Joins the server at `port` on the loopback.
    void Join(quint16 port) {
        auto* socket = new QTcpSocket(this);
        connect(socket, &QTcpSocket::connected, this, [this] {
            session_ = net::Session::ForClient(player_.game.Position(), net::Player::Computer, net::Version);
            Send(session_->Opening());
        });
        Attach(socket);
        socket->connectToHost(QHostAddress::LocalHost, port);
    }

    int Connections() const { return connections_; }
    bool Started() const { return session_ && session_->Started(); }
    // Whether its match is over, played to the end or broken off.
    bool Done() const { return done_; }
    bool PlayedToTheEnd() const { return done_ && session_ && session_->Over(); }
    const Position& Board() const { return player_.game.Position(); }

private:
    void Attach(QTcpSocket* socket) {
        socket_ = socket;
        connect(socket, &QTcpSocket::readyRead, this, [this] { Read(); });
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            if (session_) done_ = true;
            socket_ = nullptr;
        });
    }
    void Read() {
        if (!socket_) return;
        inbox_ += socket_->readAll();
        if (!session_) {
            // A server of version 1 reads the whole greeting and refuses
            // any version but its own.
            if (inbox_.size() < 8) return;
            if (inbox_.mid(4, 4) != QByteArray("\0\0\0\1", 4)) {
                socket_->disconnectFromHost();
                socket_ = nullptr;
                inbox_.clear();
                return;
            }
            session_ = net::Session::ForServer(player_.game.Position(), size_, side_);
        }
        const QByteArray bytes = std::exchange(inbox_, {});
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        for (net::Event e = session_->Receive(std::span(data, static_cast<std::size_t>(bytes.size())));
             e.kind != net::Event::Nothing && !session_->Over(); e = session_->Receive({})) {
            if (e.kind == net::Event::Failed) return Close();
            if (e.kind == net::Event::Started) {
                if (session_->IsServer()) Send(session_->Welcome());
                player_.Begin(session_->Size());
            }
            if (e.kind == net::Event::PeerMoved) session_->Played(player_.PlayPeer(e.move));
        }
        while (session_->OurTurn()) {
            const std::optional<Square> move = player_.PlayOwn();
            Send(session_->Sent(move));
            session_->Played(player_.game.Over());
        }
        if (session_->Over()) Close();
    }
    void Send(const net::Bytes& bytes) {
        if (socket_) socket_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    void Close() {
        done_ = true;
        if (socket_) socket_->disconnectFromHost();
    }

    MatchPlayer player_;
    QTcpServer server_;
    QPointer<QTcpSocket> socket_;
    QByteArray inbox_;
    std::optional<net::Session> session_;
    int size_ = 8;
    Side side_ = Side::White;
    int connections_ = 0;
    bool done_ = false;
};

}  // namespace reversi::testing
