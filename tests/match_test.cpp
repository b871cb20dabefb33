// The match over real loopback sockets, with tables that keep only a board.
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <bit>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>

#include "engine/board.h"
#include "match_support.h"
#include "net/Match.h"
#include "net/ServerSocket.h"
#include "unanswered_host.h"

using namespace reversi;
using namespace reversi::testing;
using namespace reversi::net;

namespace {

// A board with the turn flow of the window: the side to move alternates
// after every move or pass.
class Table : public MatchTable {
public:
    explicit Table(int depth) : depth_(depth) {}
    const Engine& MatchEngine() const override { return engine; }
    void BeginMatchGame(int size) override {
        engine.NewGame(size);
        toMove = Black;
    }
    MoveOutcome PlayOwnMove() override {
        // ComputerMove picks the move and plays it on the board for the side in toMove. It has to
        // run before Report(), which hands the turn to the other side.
        const auto move = engine.ComputerMove(toMove, depth_);
        return {move, Report()};
    }
    bool PlayPeerMove(std::optional<Square> move) override {
        // No move means a pass: no stone is placed, yet Report() below still hands the turn over.
        if (move) engine.PlaceStone(toMove, move->x, move->y);
        return Report();
    }
    void ShowMatchStatus(const QString& text) override { status = text; }

    Engine engine;
    char toMove = Black;
    QString status;

private:
    // Ends a turn for both kinds of move: changes the side to move, then returns true once the
    // engine's result is anything but GoesOn. Call it exactly once per move or pass, or toMove no
    // longer matches the side whose stone comes next.
    bool Report() {
        toMove = Opponent(toMove);
        return engine.GameResult() != GoesOn;
    }
    int depth_;
};

// From here on socket(AF_INET6, ...) fails as on a system built without
// IPv6.  False when the system lets no process filter its calls.
bool RefuseIPv6Sockets() {
    // The filter reads 32-bit words, while a system call argument is 64 bits wide. The address
    // family is in the low half of args[0], at its start on a little-endian machine and 4 bytes
    // further on a big-endian one.
    constexpr std::size_t familyWord =
        offsetof(seccomp_data, args[0]) + (std::endian::native == std::endian::big ? 4 : 0);
    // Jump counts are taken from the following instruction. When the call is not socket(), the
    // first test skips 3 and lands on the last line, ALLOW; when the family is not AF_INET6, the
    // second skips 1 and lands there too. What falls through both fails with EAFNOSUPPORT. An
    // instruction added in between changes these counts.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_socket, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, familyWord),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_INET6, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAFNOSUPPORT),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // Without no_new_privs the kernel refuses a filter from a process that lacks CAP_SYS_ADMIN, so
    // it is set first, and the filter is tried only if that worked. An installed filter cannot be
    // taken away again: it stays until the process ends.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace

// Reads once inside the ClientConnect handler and compares the raw result: -1 when nothing has
// arrived, 0 when the peer has closed, otherwise the number of bytes, never more than the buffer
// holds.
TEST(ServerSocket, ShowsWhatTheFirstReadOfAConnectionFinds) {
    struct Case {
        const char* name;
        QByteArray sends;
        bool closes;
        int expected;
    };
    const Case cases[] = {
        {"silent peer", {}, false, -1},
        {"peer that already closed", {}, true, 0},
        {"two bytes", "ab", false, 2},
        {"more than the buffer", "abcdefgh", false, 4},
    };
    ServerSocket server;
    // Port 0 lets the system choose a free port, which Port() then gives, so the test does not
    // depend on a fixed number.
    server.Open(0);
    ASSERT_TRUE(server.Active());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty until the handler has run. A plain int could not show that, as both -1 and 0 are
        // results a case expects.
        std::optional<int> read;
        // The handler holds a reference to this round's read, while the server outlives the round.
        // The link is kept so that the handler can be disconnected at the end; otherwise the next
        // connection would also call the old one.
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
        // The loop above left socket notifiers out, so the server has not yet noticed the
        // connection. Here it does, and the handler's read meets whatever has arrived by now.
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
    // Read while the socket is still open, since the port is needed after Close() to show that the
    // second socket, after its failure, can open the same one.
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
    // The child's exit code tells what happened: 0 when the server is active and an IPv4 peer
    // connects, 1 when either fails, 2 when the filter could not be set. Only 0 passes. The
    // threadsafe style starts the test program afresh for the child, so main() and this test run
    // there again up to this statement.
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

TEST(Match, TwoProgramsPlayTheGameTheEnginePlaysAlone) {
    struct Case {
        int size, serverDepth, clientDepth;
        char serverSide;
    };
    for (const Case c : {Case{8, 0, 2, White}, Case{6, 3, 1, Black}, Case{12, 1, 0, White}}) {
        SCOPED_TRACE(c.size);
        Table serverTable(c.serverDepth), clientTable(c.clientDepth);
        Match serverMatch(serverTable), clientMatch(clientTable);
        serverMatch.SetMoveDelay(0);
        clientMatch.SetMoveDelay(0);
        ServerSocket server;
        server.Open(0);
        QObject::connect(&server, &ServerSocket::ClientConnect, [&](ClientConnection* connection) {
            // Up to four bytes of the client's greeting may be taken off the socket here. They go
            // to Serve with the connection, so none are lost; a result of 0 or -1 becomes an empty
            // array.
            char buffer[4];
            const int got = connection->ReceiveRaw(buffer, sizeof buffer);
            serverMatch.Serve(connection->Release(), QByteArray(buffer, got > 0 ? got : 0), c.size, c.serverSide);
        });
        bool serverDone = false, clientDone = false;
        QObject::connect(&serverMatch, &Match::Finished, [&] { serverDone = true; });
        QObject::connect(&clientMatch, &Match::Finished, [&] { clientDone = true; });
        clientMatch.Join(QStringLiteral("127.0.0.1"), server.Port());
        ASSERT_TRUE(SpinUntil([&] { return serverDone && clientDone; }, 60000));
        EXPECT_EQ(serverTable.status, status::Finished());
        EXPECT_EQ(clientTable.status, status::Finished());
        const char black = c.serverSide == Black ? 'S' : 'C';
        // SelfPlay takes black's depth first. In the first case the server plays white at depth 0
        // and the client black at depth 2, so this is SelfPlay(8, 2, 0).
        const Engine alone = SelfPlay(c.size, black == 'S' ? c.serverDepth : c.clientDepth,
                                      black == 'S' ? c.clientDepth : c.serverDepth);
        EXPECT_EQ(serverTable.engine.Cells(), alone.Cells());
        EXPECT_EQ(clientTable.engine.Cells(), alone.Cells());
    }
}

// Foreign peers against a serving match: each is refused with its reason,
// the connection closes and the board keeps its last valid position.
TEST(Match, RefusesForeignPeersAndKeepsTheBoard) {
    struct Case {
        const char* name;
        QByteArray sends;
        bool closesAfter;
        QString reason;
    };
    const QByteArray hello = Ints({Magic, Version});
    // The three moves of the last case are sent together, so the second does not wait for our
    // answer to the first: that puts it out of turn.
    const Case cases[] = {
        {"garbage", QByteArray("GET / HTTP/1.0\r\n\r\n"), false, QString::fromStdString(Describe(Fault::BadGreeting))},
        {"nothing at all", {}, false, status::Silent()},
        {"half a greeting", Ints({Magic}), false, status::Silent()},
        {"silent mid-game", hello + Ints({2, 4}), false, status::Silent()},
        {"closes mid-game", hello + Ints({2, 4}), true, status::Dropped()},
        {"illegal move", hello + Ints({0, 0}), false, QString::fromStdString(Describe(Fault::IllegalMove))},
        {"too much", hello + Ints({2, 4, 2, 4, 2, 4}), false, QString::fromStdString(Describe(Fault::OutOfTurn))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table(0);
        // A board of size 6 stands before the match, so size 8 below proves that the match has set
        // up its own.
        table.engine.NewGame(6);
        Match match(table);
        match.SetMoveDelay(0);
        match.SetPatience(300);
        ServerSocket server;
        server.Open(0);
        QObject::connect(&server, &ServerSocket::ClientConnect,
                         [&](ClientConnection* connection) { match.Serve(connection->Release(), {}, 8, White); });
        bool done = false;
        QObject::connect(&match, &Match::Finished, [&] { done = true; });
        QTcpSocket peer;
        bool peerClosed = false;
        QObject::connect(&peer, &QTcpSocket::disconnected, [&] { peerClosed = true; });
        peer.connectToHost(QStringLiteral("127.0.0.1"), server.Port());
        ASSERT_TRUE(peer.waitForConnected(5000));
        peer.write(c.sends);
        peer.flush();
        Board valid{};
        if (c.closesAfter) {
            ASSERT_TRUE(SpinUntil([&] { return table.engine.BoardSize() == 8 && table.toMove == Black; }));
            valid = table.engine.Cells();
            peer.abort();
        }
        ASSERT_TRUE(SpinUntil([&] { return done; }));
        EXPECT_EQ(table.status, status::Aborted(c.reason));
        EXPECT_FALSE(match.Active());
        if (c.closesAfter) {
            EXPECT_EQ(table.engine.Cells(), valid);
        } else {
            ASSERT_TRUE(SpinUntil([&] { return peerClosed; }));
            // The peer's bad move was never played.
            int stones = 0;
            // Four stones start the game; one move by the peer and one answer by us make six.
            for (int x = 0; x < table.engine.BoardSize(); ++x)
                for (int y = 0; y < table.engine.BoardSize(); ++y) stones += table.engine.Cell(x, y) != Empty;
            EXPECT_LE(stones, 6) << "at most the peer's one valid move and our answer";
        }
    }
}

TEST(Match, AnEmptyOrUnreachableHostIsReported) {
    Table table(0);
    {
        Match match(table);
        match.Join(QStringLiteral("   "), 1);
        EXPECT_EQ(table.status, status::NoHost());
        EXPECT_FALSE(match.Active());
    }
    ServerSocket closed;
    // Opening and closing a socket yields a port number on which nothing listens any more, so the
    // connection is refused.
    closed.Open(0);
    const quint16 port = closed.Port();
    closed.Close();
    Match match(table);
    bool done = false;
    QObject::connect(&match, &Match::Finished, [&] { done = true; });
    match.Join(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(SpinUntil([&] { return done; }));
    EXPECT_TRUE(table.status.startsWith(QStringLiteral("無法連線到 127.0.0.1："))) << table.status.toStdString();
}

// A peer that sends its message a byte at a time, every byte well within
// the patience, is given up on once the patience has run from the moment
// the wait for that message began, in both roles and for every message.
TEST(Match, APeerThatTricklesItsMessageIsGivenUpOnePatienceAfterTheWaitBegan) {
    constexpr int Patience = 800;
    const QByteArray hello = Ints({Magic, Version});
    const QByteArray welcome = Ints({Magic, Version, 8, White});  // the peer serving plays black
    struct Case {
        const char* name;
        bool weServe;
        QByteArray atOnce, trickled;
    };
    const Case cases[] = {
        {"greeting to a server", true, {}, hello},
        {"move to a server", true, hello, Ints({2, 4})},
        {"welcome to a client", false, {}, welcome},
        {"move to a client", false, welcome, Ints({2, 4})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table(0);
        Match match(table);
        match.SetMoveDelay(0);
        match.SetPatience(Patience);
        bool done = false;
        QObject::connect(&match, &Match::Finished, [&] { done = true; });
        ServerSocket server;
        QTcpServer listener;
        QTcpSocket caller;
        QTcpSocket* peer = &caller;
        if (c.weServe) {
            server.Open(0);
            QObject::connect(&server, &ServerSocket::ClientConnect,
                             [&](ClientConnection* connection) { match.Serve(connection->Release(), {}, 8, White); });
            caller.connectToHost(QStringLiteral("127.0.0.1"), server.Port());
            ASSERT_TRUE(caller.waitForConnected(5000));
        } else {
            ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
            match.Join(QStringLiteral("127.0.0.1"), listener.serverPort());
            ASSERT_TRUE(SpinUntil([&] { return listener.hasPendingConnections(); }));
            peer = listener.nextPendingConnection();
            ASSERT_TRUE(SpinUntil([&] { return peer->bytesAvailable() >= hello.size(); }));
        }
        peer->write(c.atOnce);
        int sent = 0;
        QTimer trickle;
        // The match closes the connection when it gives up, so the state is checked; sent then
        // counts only bytes written while the peer was still connected.
        QObject::connect(&trickle, &QTimer::timeout, [&] {
            if (peer->state() == QAbstractSocket::ConnectedState && sent < c.trickled.size())
                peer->write(c.trickled.mid(sent++, 1));
        });
        trickle.start(Patience / 4);
        ASSERT_TRUE(SpinUntil([&] { return done; }));
        EXPECT_EQ(table.status, status::Aborted(status::Silent()));
        EXPECT_GE(sent, 2) << "given up on before the patience ran out";
        EXPECT_LT(sent, c.trickled.size()) << "the trickled bytes bought the peer more time";
    }
}

// A host that drops every packet is reported as unreachable once the
// attempt to connect has run out of time, not as a silent peer.
TEST(Match, AHostThatDropsPacketsIsReportedAtTheConnectLimit) {
    SilentHost host;
    if (!host.Unavailable().empty())
        GTEST_SKIP() << "cannot make a host that drops packets here: " << host.Unavailable();
    Table table(0);
    Match match(table);
    // Set far above the 5 seconds waited below: were the connection attempt timed by the patience,
    // the test would fail.
    match.SetPatience(60000);
    match.SetConnectLimit(300);
    bool done = false;
    QObject::connect(&match, &Match::Finished, [&] { done = true; });
    const QString address = QString::fromLatin1(SilentHost::Address);
    host.Inside([&] { match.Join(address, MatchPort); });
    EXPECT_TRUE(match.Active()) << table.status.toStdString();
    ASSERT_TRUE(SpinUntil([&] { return done; }, 5000));
    EXPECT_EQ(table.status, status::CannotConnect(address, std::vector<std::uint16_t>{MatchPort}, status::TimedOut()));
}

int main(int argc, char** argv) {
    // Sockets and timers need the application object, so it exists before any test runs.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
