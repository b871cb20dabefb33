#include "ServerSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTimer>

namespace reversi::net {

namespace {
std::string ErrorText(int code, const std::string& api) {
    char text[512];
    std::snprintf(text, sizeof text, "Windows socket error: %s (%d), on API '%s'", std::strerror(code), code,
                  api.c_str());
    return text;
}
}  // namespace

SocketError::SocketError(int code, std::string api)
    : std::runtime_error(ErrorText(code, api)), code_(code), api_(std::move(api)) {}

ClientConnection::~ClientConnection() { Close(); }

void ClientConnection::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int ClientConnection::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

int ClientConnection::ReceiveRaw(void* buffer, int size) {
    if (fd_ < 0) throw SocketError(EBADF, "recv");
    ssize_t got;
    do {
        got = ::recv(fd_, buffer, static_cast<size_t>(size < 0 ? 0 : size), MSG_DONTWAIT);
    } while (got < 0 && errno == EINTR);
    if (got >= 0) return static_cast<int>(got);
    const int code = errno;
    if (code == EAGAIN || code == EWOULDBLOCK) return -1;
    Close();
    throw SocketError(code, "recv");
}

ServerSocket::ServerSocket(QObject* parent) : QObject(parent) {}

ServerSocket::~ServerSocket() { Close(); }

void ServerSocket::Close() {
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    port_ = 0;
}

void ServerSocket::Open(quint16 port) {
    if (Active()) return;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) throw SocketError(errno, "socket");
    const auto fail = [fd](const char* api) {
        const int code = errno;
        ::close(fd);
        throw SocketError(code, api);
    };
    // Let a restarted program listen again while old connections linger
    // in TIME_WAIT; a port that another socket listens on still fails.
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) fail("bind");
    if (::listen(fd, Backlog) < 0) fail("listen");
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    fd_ = fd;
    port_ = ntohs(address.sin_port);
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &ServerSocket::AcceptPending);
}

void ServerSocket::AcceptPending() {
    // Take every connection waiting in the queue; each gets its own signal.
    while (fd_ >= 0) {
        const int client = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors: the queue stays readable, so pause the
                // notifier briefly rather than spin on it.
                notifier_->setEnabled(false);
                QTimer::singleShot(100, this, [this] {
                    if (notifier_) notifier_->setEnabled(true);
                });
            }
            return;
        }
        ClientConnection connection(client);
        emit ClientConnect(&connection);
    }
}

}  // namespace reversi::net
