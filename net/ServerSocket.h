// A listening TCP socket with the settings the match needs (all local
// addresses, a queue of 5, no blocking) and connections that can be read
// raw, with the socket call's own result: bytes read, 0 when the peer has
// closed, -1 when nothing has arrived yet.  Notifications come through the
// Qt event loop, so everything runs on the thread that owns the objects.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace reversi::net {

// A failed socket call, with the system's text and number and the call's
// name.  When the call failed on a fallback port, the port refused for lack
// of privilege and the one that then failed are kept too (0 otherwise), for
// the window to say why a second port was tried at all.
class SocketError : public std::runtime_error {
public:
    SocketError(int code, std::string api, std::uint16_t refusedPort = 0, std::uint16_t failedPort = 0);
    int Code() const { return code_; }
    const std::string& Api() const { return api_; }
    std::uint16_t RefusedPort() const { return refusedPort_; }
    std::uint16_t FailedPort() const { return failedPort_; }

private:
    int code_;
    std::string api_;
    std::uint16_t refusedPort_;
    std::uint16_t failedPort_;
};

// One accepted connection.  Owns its descriptor until Release().
class ClientConnection {
public:
    explicit ClientConnection(int fd) : fd_(fd) {}
    ~ClientConnection();
    ClientConnection(const ClientConnection&) = delete;
    ClientConnection& operator=(const ClientConnection&) = delete;

    // One non-blocking receive of at most `size` bytes: the count, 0 when
    // the peer has closed, -1 when nothing is there yet.  Any other failure
    // closes the connection and throws SocketError naming "recv".
    int ReceiveRaw(void* buffer, int size);
    bool Open() const { return fd_ >= 0; }
    void Close();
    // Hands the descriptor over (to a QTcpSocket) and forgets it.
    int Release();

private:
    int fd_;
};

class ServerSocket : public QObject {
    Q_OBJECT
public:
    static constexpr int Backlog = 5;

    explicit ServerSocket(QObject* parent = nullptr);
    ~ServerSocket() override;

    // Starts listening on every local address at `port` (0: any free port),
    // IPv6 and IPv4 alike, or IPv4 alone on a machine without IPv6.
    // Listening already, it changes nothing.  Throws SocketError naming the
    // call that failed; the socket is then not listening.
    void Open(quint16 port);
    // Listens at the first of `ports`, or where it may not listen there for
    // lack of privilege (EACCES), at the next, and so on; any other failure
    // ends the search.  A failure after the first port is thrown naming the
    // port refused and the one that failed.
    void Open(std::span<const std::uint16_t> ports);
    void Close();
    bool Active() const { return fd_ >= 0; }
    quint16 Port() const { return port_; }

signals:
    // A peer has been accepted.  Receivers that keep the connection take
    // it over with Release(); otherwise it is closed when the signal's
    // receivers have run.
    void ClientConnect(reversi::net::ClientConnection* connection);

private:
    void AcceptPending();

    int fd_ = -1;
    quint16 port_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace reversi::net
