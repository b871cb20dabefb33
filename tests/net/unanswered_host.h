// Places a connection attempt never hears back from, for the tests of how
// long a client tries to reach a server.  A listening socket that merely
// never accepts will not do: the system completes the handshake for it.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if_tun.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTcpSocket>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace reversi::testing {

// A listening socket on loopback with a full queue: the system drops every
// further connection request to it, as a host behind a firewall would.
class FullQueue {
public:
    FullQueue() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 0) != 0) return;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // A queue of 0 still holds one connection; this one fills it.
        filler_.connectToHost(QStringLiteral("127.0.0.1"), port_);
        filler_.waitForConnected(5000);
    }
    ~FullQueue() { ::close(fd_); }
    FullQueue(const FullQueue&) = delete;
    FullQueue& operator=(const FullQueue&) = delete;

    bool Ready() const { return filler_.state() == QAbstractSocket::ConnectedState; }
    quint16 Port() const { return port_; }

private:
    int fd_ = -1;
    quint16 port_ = 0;
    QTcpSocket filler_;
};

// An address that drops every packet sent to it: in a network namespace of
// this thread's own, it is routed to a tunnel device that nobody reads.
// Making one takes the rights to create a namespace and /dev/net/tun;
// Unavailable() says what was missing.  Nothing outlives the test: the
// namespace and the device go when the last socket in them closes, and
// with the process at the latest.
class SilentHost {
public:
    static constexpr const char* Address = "198.51.100.7";  // a range for documentation

    SilentHost() {
        home_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        if (home_ < 0) {
            why_ = Failure("open /proc/thread-self/ns/net");
            return;
        }
        if (::unshare(CLONE_NEWNET) != 0) {
            why_ = Failure("unshare(CLONE_NEWNET)");
            return;
        }
        own_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        why_ = own_ < 0 ? Failure("open the new namespace") : AddDevice();
        Enter(home_);
    }
    ~SilentHost() {
        for (const int fd : {tun_, own_, home_})
            if (fd >= 0) ::close(fd);
    }
    SilentHost(const SilentHost&) = delete;
    SilentHost& operator=(const SilentHost&) = delete;

    // Empty when the host is there.
    const std::string& Unavailable() const { return why_; }

    // Runs `action` in the namespace, so that the sockets it opens belong
    // there and stay there.
    template <typename Action>
    void Inside(Action&& action) {
        Enter(own_);
        struct Back {
            SilentHost* host;
            ~Back() { host->Enter(host->home_); }
        } back{this};
        action();
    }

private:
    static std::string Failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

    // A thread left in the wrong network would spoil every later test.
    static void Enter(int ns) {
        if (::setns(ns, CLONE_NEWNET) != 0) std::abort();
    }

    std::string AddDevice() {
        tun_ = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
        if (tun_ < 0) return Failure("open /dev/net/tun");
        ifreq request{};
        std::strncpy(request.ifr_name, "silent0", IFNAMSIZ - 1);
        request.ifr_flags = IFF_TUN | IFF_NO_PI;
        if (::ioctl(tun_, TUNSETIFF, &request) != 0) return Failure("TUNSETIFF");
        const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        auto& address = reinterpret_cast<sockaddr_in&>(request.ifr_addr);
        address.sin_family = AF_INET;
        std::string why;
        // The device's own address, with a /24 route through it to Address.
        ::inet_pton(AF_INET, "198.51.100.1", &address.sin_addr);
        if (::ioctl(control, SIOCSIFADDR, &request) != 0) why = Failure("SIOCSIFADDR");
        ::inet_pton(AF_INET, "255.255.255.0", &address.sin_addr);
        if (why.empty() && ::ioctl(control, SIOCSIFNETMASK, &request) != 0) why = Failure("SIOCSIFNETMASK");
        request.ifr_flags = IFF_UP;
        if (why.empty() && ::ioctl(control, SIOCSIFFLAGS, &request) != 0) why = Failure("SIOCSIFFLAGS");
        ::close(control);
        return why;
    }

    int home_ = -1;
    int own_ = -1;
    int tun_ = -1;
    std::string why_;
};

}  // namespace reversi::testing
