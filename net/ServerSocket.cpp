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

SocketError::SocketError(int code, std::string api, std::uint16_t refusedPort, std::uint16_t failedPort)
    : std::runtime_error(ErrorText(code, api)),
      code_(code),
      api_(std::move(api)),
      refusedPort_(refusedPort),
      failedPort_(failedPort) {}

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

namespace {
// Listens at `port` on every local address of `family`.  An IPv6 socket
// takes IPv4 peers too, as mapped addresses.  Returns -1 for IPv6 on a
// machine without it; throws SocketError naming the call that failed.
int ListenOn(int family, quint16 port) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (family == AF_INET6 && errno == EAFNOSUPPORT) return -1;
        throw SocketError(errno, "socket");
    }
    const auto fail = [fd](const char* api) {
        const int code = errno;
        ::close(fd);
        throw SocketError(code, api);
    };
    // Let a restarted program listen again while old connections linger
    // in TIME_WAIT; a port that another socket listens on still fails.
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_storage address{};
    socklen_t length = 0;
    if (family == AF_INET6) {
        const int no = 0;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof no);
        auto& any = reinterpret_cast<sockaddr_in6&>(address);
        any.sin6_family = AF_INET6;
        any.sin6_addr = in6addr_any;
        any.sin6_port = htons(port);
        length = sizeof any;
    } else {
        auto& any = reinterpret_cast<sockaddr_in&>(address);
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        any.sin_port = htons(port);
        length = sizeof any;
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) < 0) {
        // IPv6 present but without a usable address.
        if (family == AF_INET6 && errno == EADDRNOTAVAIL) {
            ::close(fd);
            return -1;
        }
        fail("bind");
    }
    if (::listen(fd, ServerSocket::Backlog) < 0) fail("listen");
    return fd;
}

quint16 LocalPort(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                               : reinterpret_cast<sockaddr_in&>(address).sin_port);
}
}  // namespace

void ServerSocket::Open(quint16 port) {
    if (Active()) return;
    // One socket for both families where the machine has IPv6.
    int fd = ListenOn(AF_INET6, port);
    if (fd < 0) fd = ListenOn(AF_INET, port);
    fd_ = fd;
    port_ = LocalPort(fd);
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &ServerSocket::AcceptPending);
}

void ServerSocket::Open(std::span<const std::uint16_t> ports) {
    if (ports.empty()) throw SocketError(EINVAL, "bind");
    for (std::size_t i = 0; i < ports.size(); ++i) {
        try {
            Open(ports[i]);
            return;
        } catch (const SocketError& error) {
            const bool refused = error.Code() == EACCES && error.Api() == "bind";
            if (refused && i + 1 < ports.size()) continue;
            if (i == 0) throw;
            throw SocketError(error.Code(), error.Api(), ports[0], ports[i]);
        }
    }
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
