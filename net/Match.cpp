#include "Match.h"

#include <QStringList>
#include <span>
#include <unistd.h>

namespace reversi::net {

namespace status {
QString Waiting() { return QStringLiteral("對方已連線，等待對方打招呼"); }
QString Started(char ourSide) {
    return QStringLiteral("對戰開始，本機執%1").arg(ourSide == White ? QStringLiteral("白") : QStringLiteral("黑"));
}
QString Finished() { return QStringLiteral("對戰結束"); }
QString Aborted(const QString& reason) { return QStringLiteral("對戰中止：%1").arg(reason); }
QString NoHost() { return QString::fromStdString(Describe(EndpointFault::NoHost)); }
QString CannotConnect(const QString& host, std::span<const std::uint16_t> tried, const QString& reason) {
    QStringList ports;
    for (const std::uint16_t port : tried) ports << QString::number(port);
    return QStringLiteral("無法連線到 %1：%2（試過連接埠 %3）").arg(host, reason, ports.join(QStringLiteral("、")));
}
QString TimedOut() { return QStringLiteral("連線逾時"); }
QString Busy() { return QStringLiteral("已有對戰進行中，拒絕另一個連線"); }
QString Silent() { return QStringLiteral("對方太久沒有回應"); }
QString Dropped() { return QStringLiteral("對方中斷連線"); }
QString Stopped() { return QStringLiteral("已停止連線"); }
QString Listening(quint16 port) { return QStringLiteral("本機在連接埠 %1 等待對方連線").arg(port); }
}  // namespace status

Match::Match(MatchTable& table, QObject* parent) : QObject(parent), table_(table) {
    patienceTimer_.setSingleShot(true);
    connect(&patienceTimer_, &QTimer::timeout, this, [this] { End(status::Aborted(status::Silent())); });
    connectTimer_.setSingleShot(true);
}

Match::~Match() {
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

void Match::Serve(int descriptor, const QByteArray& received, int size, char serverSide) {
    session_ = Session::ForServer(table_.MatchEngine(), size, serverSide);
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(descriptor);
        table_.ShowMatchStatus(status::Aborted(status::Dropped()));
        emit Finished();
        return;
    }
    Attach(socket);
    table_.ShowMatchStatus(status::Waiting());
    WaitForPeer();
    Consume(received);
}

void Match::Join(const Endpoint& where) {
    const QString name = QString::fromStdString(where.host).trimmed();
    server_ = {name.toStdString(), where.ports};
    if (name.isEmpty() || where.ports.empty()) {
        table_.ShowMatchStatus(status::NoHost());
        emit Finished();
        return;
    }
    const auto cannotConnect = [this, name](const QString& reason) {
        End(status::CannotConnect(name, std::span(server_.ports).first(portsTried_), reason));
    };
    session_ = Session::ForClient(table_.MatchEngine());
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
        cannotConnect(socket_->errorString());
    });
    connect(&connectTimer_, &QTimer::timeout, this, [cannotConnect] { cannotConnect(status::TimedOut()); });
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
        End(session_ && session_->Over() ? status::Finished() : status::Aborted(status::Dropped()));
    });
}

void Match::Consume(const QByteArray& bytes) {
    if (ending_ || !session_) return;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    Event step = session_->Receive(std::span(data, static_cast<std::size_t>(bytes.size())));
    bool completed = false;
    while (step.kind != Event::Nothing) {
        switch (step.kind) {
            case Event::Failed: End(status::Aborted(QString::fromStdString(Describe(step.fault)))); return;
            case Event::Started:
                if (session_->IsServer()) Send(session_->Welcome());
                table_.BeginMatchGame(session_->Size());
                table_.ShowMatchStatus(status::Started(session_->OurSide()));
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
        End(status::Finished());
    } else if (session_->OurTurn()) {
        patienceTimer_.stop();
        QTimer::singleShot(moveDelay_, this, &Match::OurTurn);
    } else {
        WaitForPeer();
    }
}

void Match::OurTurn() {
    if (ending_ || !socket_ || !session_->OurTurn()) return;
    const MoveOutcome outcome = table_.PlayOwnMove();
    Send(session_->Sent(outcome.move));
    session_->Played(outcome.gameOver);
    if (outcome.gameOver)
        End(status::Finished());
    else
        WaitForPeer();
}

void Match::Send(const Bytes& bytes) {
    if (socket_ && !bytes.empty())
        socket_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void Match::WaitForPeer() {
    if (!ending_) patienceTimer_.start(patience_);
}

void Match::End(const QString& text) {
    if (ending_) return;
    ending_ = true;
    patienceTimer_.stop();
    connectTimer_.stop();
    table_.ShowMatchStatus(text);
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
