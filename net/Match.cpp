#include "Match.h"

#include <QCoreApplication>

#include <span>
#include <unistd.h>

namespace reversi::net {

ConnectFailure ConnectFailureOf(QAbstractSocket::SocketError error, const QString& text) {
    switch (error) {
        case QAbstractSocket::ConnectionRefusedError: return ConnectFailure::Refused;
        case QAbstractSocket::SocketTimeoutError: return ConnectFailure::TimedOut;
        case QAbstractSocket::HostNotFoundError: return ConnectFailure::HostNotFound;
        case QAbstractSocket::SocketAccessError: return ConnectFailure::NoPermission;
        case QAbstractSocket::NetworkError: break;
        default: return ConnectFailure::Other;
    }
    // The socket names these faults of the network by one code, and tells
    // them apart only in its words, which it translates as it writes them.
    const auto says = [&](const char* words) {
        return text == QCoreApplication::translate("QNativeSocketEngine", words);
    };
    if (says("Network unreachable")) return ConnectFailure::NetworkUnreachable;
    if (says("Host unreachable")) return ConnectFailure::HostUnreachable;
    if (says("Connection timed out")) return ConnectFailure::TimedOut;
    return ConnectFailure::Other;
}

Match::Match(MatchTable& table, QObject* parent) : QObject(parent), table_(table) {
    patienceTimer_.setSingleShot(true);
    connect(&patienceTimer_, &QTimer::timeout, this, [this] { Abort(Fault::Silent); });
    connectTimer_.setSingleShot(true);
}

Match::~Match() {
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

void Match::Serve(int descriptor, const QByteArray& received, int size, Side serverSide, Player us) {
    us_ = us;
    session_ = Session::ForServer(table_.MatchEngine(), size, serverSide, us);
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(descriptor);
        table_.ShowMatchStatus({.kind = MatchStatus::Aborted, .fault = Fault::Dropped});
        emit Finished();
        return;
    }
    Attach(socket);
    table_.ShowMatchStatus({.kind = MatchStatus::Waiting});
    WaitForPeer();
    Consume(received);
}

void Match::Join(const Endpoint& where, Player us) {
    us_ = us;
    const QString name = QString::fromStdString(where.host).trimmed();
    server_ = {name.toStdString(), where.ports};
    if (name.isEmpty() || where.ports.empty()) {
        table_.ShowMatchStatus({.kind = MatchStatus::NoHost});
        emit Finished();
        return;
    }
    // The ports tried so far, and why the last one failed.
    const auto cannotConnect = [this, name](ConnectFailure failure, const QString& error) {
        End({.kind = MatchStatus::CannotConnect,
             .host = name,
             .failure = failure,
             .error = error,
             .ports = {server_.ports.begin(), server_.ports.begin() + static_cast<std::ptrdiff_t>(portsTried_)}});
    };
    session_ = Session::ForClient(table_.MatchEngine(), us);
    auto* socket = new QTcpSocket(this);
    connect(socket, &QTcpSocket::connected, this, [this] {
        connectTimer_.stop();
        Send(session_->Opening());
        WaitForPeer();
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, cannotConnect](QAbstractSocket::SocketError error) {
        if (!socket_ || socket_->state() == QAbstractSocket::ConnectedState || session_->Started()) return;
        // A host that refuses one port may be listening on the next, the
        // fallback port.  The socket reports the error before it is done
        // with the attempt, so the next one starts from the event loop.
        if (error == QAbstractSocket::ConnectionRefusedError && portsTried_ < server_.ports.size()) {
            QTimer::singleShot(0, this, &Match::ConnectToNextPort);
            return;
        }
        const QString text = socket_->errorString();
        cannotConnect(ConnectFailureOf(error, text), text);
    });
    connect(&connectTimer_, &QTimer::timeout, this,
            [cannotConnect] { cannotConnect(ConnectFailure::TimedOut, QString()); });
    Attach(socket);
    connectTimer_.start(connectLimit_);
    ConnectToNextPort();
}

void Match::ConnectToNextPort() {
    if (ending_ || !socket_ || portsTried_ >= server_.ports.size()) return;
    const quint16 port = server_.ports[portsTried_++];
    socket_->abort();  // done with the refused attempt, if it was not yet
    socket_->connectToHost(QString::fromStdString(server_.host), port);
}

void Match::Attach(QTcpSocket* socket) {
    socket_ = socket;
    connect(socket, &QTcpSocket::readyRead, this, [this] {
        if (socket_) Consume(socket_->readAll());
    });
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        // The last move may arrive together with the close.
        if (socket_) Consume(socket_->readAll());
        if (ending_) return;
        if (session_ && session_->Over())
            End({.kind = MatchStatus::Finished});
        else if (!GreetAgainInVersion1())
            Abort(Fault::Dropped);
    });
}

bool Match::GreetAgainInVersion1() {
    if (!session_ || session_->IsServer() || session_->Started() || session_->Heard() ||
        session_->Spoken() != PlayersVersion)
        return false;
    if (us_ == Player::Person) {
        Abort(Fault::NoPersons);
        return true;
    }
    session_ = Session::ForClient(table_.MatchEngine(), Player::Computer, Version);
    patienceTimer_.stop();
    connectTimer_.start(connectLimit_);
    --portsTried_;  // the same port again
    QTimer::singleShot(0, this, &Match::ConnectToNextPort);
    return true;
}

void Match::Consume(const QByteArray& bytes) {
    if (ending_ || !session_) return;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    Event step = session_->Receive(std::span(data, static_cast<std::size_t>(bytes.size())));
    bool completed = false;
    while (step.kind != Event::Nothing) {
        switch (step.kind) {
            case Event::Failed: Abort(step.fault); return;
            case Event::Started:
                if (session_->IsServer()) Send(session_->Welcome());
                table_.BeginMatchGame(session_->Size());
                table_.ShowMatchStatus(
                    {.kind = MatchStatus::Started, .ourSide = session_->OurSide(), .peer = session_->Peer()});
                break;
            case Event::PeerMoved: session_->Played(table_.PlayPeerMove(step.move)); break;
            case Event::Nothing: break;
        }
        completed = true;
        // Whatever a peer sends after the last move is of no interest.
        if (session_->Over()) break;
        step = session_->Receive({});
    }
    // Part of a message leaves the wait as it was: the peer's time runs
    // from the moment we began waiting for the message, so a peer that
    // trickles bytes cannot hold the match.
    if (!completed) return;
    if (session_->Over()) {
        End({.kind = MatchStatus::Finished});
    } else if (session_->OurTurn()) {
        patienceTimer_.stop();
        // A person waits for no one: the board is theirs at once.
        QTimer::singleShot(us_ == Player::Person ? 0 : moveDelay_, this, &Match::OurTurn);
    } else {
        WaitForPeer();
    }
}

void Match::OurTurn() {
    if (ending_ || !socket_ || !session_->OurTurn()) return;
    table_.ChooseOwnMove([match = QPointer<Match>(this)](std::optional<Square> move) {
        if (match) match->PlayOwnMove(move);
    });
}

// A move chosen for a match that has ended meanwhile is not played.
void Match::PlayOwnMove(std::optional<Square> move) {
    if (ending_ || !socket_ || !session_->OurTurn()) return;
    const bool gameOver = table_.PlayOwnMove(move);
    Send(session_->Sent(move));
    session_->Played(gameOver);
    if (gameOver)
        End({.kind = MatchStatus::Finished});
    else
        WaitForPeer();
}

void Match::Send(const Bytes& bytes) {
    if (socket_ && !bytes.empty())
        socket_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void Match::WaitForPeer() {
    // A person thinks longer than a program; their side is given a
    // patience of its own, once the greeting has told who plays it.
    const bool person = session_ && session_->Started() && session_->Peer() == Player::Person;
    if (!ending_) patienceTimer_.start(person ? personPatience_ : patience_);
}

void Match::End(const MatchStatus& status) {
    if (ending_) return;
    ending_ = true;
    patienceTimer_.stop();
    connectTimer_.stop();
    table_.ShowMatchStatus(status);
    if (QTcpSocket* socket = socket_) {
        socket_ = nullptr;
        socket->disconnect(this);
        // An attempt still under way has nothing to deliver; left alone it
        // would go on trying to connect only to close.
        if (socket->state() == QAbstractSocket::HostLookupState || socket->state() == QAbstractSocket::ConnectingState)
            socket->abort();
        // Our last move must reach the peer: the socket closes once its
        // buffer is written and is freed only then.
        // It outlives the match, but not a peer that never reads.
        socket->setParent(nullptr);
        socket->flush();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(5000, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        socket->disconnectFromHost();
        if (socket->state() == QAbstractSocket::UnconnectedState) socket->deleteLater();
    }
    emit Finished();
}

}  // namespace reversi::net
