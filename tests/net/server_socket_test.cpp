// The listening socket: what the first read of a connection finds, a port
// in use, and a machine without IPv6.
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <bit>
#include <cstddef>
#include <iterator>
#include <optional>

#include "tests/net/match_support.h"
#include "net/ServerSocket.h"

using namespace reversi::net;
using reversi::testing::SpinUntil;

namespace {

// From here on socket(AF_INET6, ...) fails as on a system built without
// IPv6.  False when the system lets no process filter its calls.
bool RefuseIPv6Sockets() {
    // A seccomp argument is 64 bits wide but a BPF load takes 32, so this is the offset of the low
    // half of the family argument. On a big-endian machine that half starts 4 bytes in; without
    // the 4 the load would find zeros and AF_INET6 would not match.
    constexpr std::size_t familyWord =
        offsetof(seccomp_data, args[0]) + (std::endian::native == std::endian::big ? 4 : 0);
    // Jumps count from the next instruction. A call other than socket skips 3 to the final ALLOW,
    // and a socket of another family skips 1 to the same place; adding or removing a statement
    // means recounting both.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_socket, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, familyWord),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_INET6, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAFNOSUPPORT),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // An unprivileged process may install a filter only once no-new-privs is set, so the order
    // matters. The filter then stays until the process ends.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace

TEST(ServerSocket, ShowsWhatTheFirstReadOfAConnectionFinds) {
    struct Case {
        const char* name;
        QByteArray sends;
        bool closes;
        int expected;
    };
    // The handler reads into 4 bytes: -1 stands for nothing to read yet, 0 for the end of the
    // stream, and eight bytes sent still give 4.
    const Case cases[] = {
        {"silent peer", {}, false, -1},
        {"peer that already closed", {}, true, 0},
        {"two bytes", "ab", false, 2},
        {"more than the buffer", "abcdefgh", false, 4},
    };
    ServerSocket server;
    server.Open(0);
    ASSERT_TRUE(server.Active());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<int> read;
        // The handler writes to this round's `read`, so it has to be disconnected before the round
        // ends.
        const auto link = QObject::connect(&server, &ServerSocket::ClientConnect, [&](ClientConnection* connection) {
            char buffer[4];
            read = connection->ReceiveRaw(buffer, sizeof buffer);
        });
        QTcpSocket peer;
        peer.connectToHost(QStringLiteral("127.0.0.1"), server.Port());
        ASSERT_TRUE(peer.waitForConnected(5000));
        if (!c.sends.isEmpty()) {
            peer.write(c.sends);
            peer.waitForBytesWritten(5000);
        }
        if (c.closes) peer.disconnectFromHost();
        // Give the bytes or the close time to arrive before the server looks.
        QDeadlineTimer settle(100);
        while (!settle.hasExpired()) QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers, 10);
        // The wait above leaves socket notifiers out, so a listener driven by them cannot report
        // the connection until the 100 ms are over.
        ASSERT_TRUE(SpinUntil([&] { return read.has_value(); }));
        EXPECT_EQ(*read, c.expected);
        QObject::disconnect(link);
    }
}

TEST(ServerSocket, APortInUseFailsInBindAndTheNextTryWorks) {
    ServerSocket first;
    first.Open(0);
    ServerSocket second;
    try {
        second.Open(first.Port());
        FAIL() << "a second socket listened on the same port";
    } catch (const SocketError& e) {
        EXPECT_EQ(e.Api(), "bind");
        EXPECT_EQ(e.Code(), EADDRINUSE);
        EXPECT_EQ(std::string(e.what()),
                  "Windows socket error: Address already in use (" + std::to_string(EADDRINUSE) + "), on API 'bind'");
    }
    EXPECT_FALSE(second.Active());
    // Taken while `first` still listens, since the port is needed after Close.
    const quint16 port = first.Port();
    first.Close();
    second.Open(port);
    EXPECT_TRUE(second.Active());
    second.Open(port);  // listening already: nothing changes
    EXPECT_EQ(second.Port(), port);
}

TEST(ServerSocket, WithoutIPv6ItListensOnIPv4Alone) {
    if (::prctl(PR_GET_SECCOMP, 0, 0, 0, 0) < 0) GTEST_SKIP() << "this system cannot filter system calls";
    // In a child process, so that the filter goes with it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells failures apart: 2 when the filter could not be installed, 1 when the
    // server is inactive or the peer cannot connect.
    EXPECT_EXIT(
        {
            if (!RefuseIPv6Sockets()) std::_Exit(2);
            ServerSocket server;
            server.Open(0);
            QTcpSocket peer;
            peer.connectToHost(QStringLiteral("127.0.0.1"), server.Port());
            std::_Exit(server.Active() && peer.waitForConnected(5000) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
