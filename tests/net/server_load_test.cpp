// Load on a window in server mode over loopback: hundreds of connections
// at once and in a row, garbage, half-open and abruptly closed sockets,
// while the window plays a match.  The window must keep answering events,
// finish its game as if alone, and give back every descriptor it took.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "ui/SpinEdit.h"
#include "tests/ui/test_form.h"
#include "ui/Unit1.h"
#include "tests/net/match_support.h"

using namespace reversi;
using namespace reversi::testing;

namespace {

// The window's own clock runs, as in the program.
const reversi::testing::TestForm::Options RealClock{.realClock = true};

int OpenDescriptors() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++count;
        closedir(dir);
    }
    return count - 3;  // ".", ".." and the directory's own descriptor
}

// A peer of the load: a raw non-blocking socket that behaves in one of
// several bad ways.
enum class Manner { Garbage, HalfOpen, Abrupt, Polite };

int Connect(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    return fd;
}

// Returns whether the peer's socket is still open.
bool Misbehave(int fd, Manner manner, std::mt19937& random) {
    switch (manner) {
        case Manner::Garbage: {
            std::vector<char> bytes(1 + random() % 64);
            for (char& b : bytes) b = static_cast<char>(random());
            (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            return true;
        }
        case Manner::HalfOpen: return true;  // stays connected and says nothing until the end
        case Manner::Abrupt: {
            const linger reset{1, 0};  // close with a reset, not a goodbye
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            ::close(fd);
            return false;
        }
        case Manner::Polite: ::close(fd); return false;
    }
    return true;
}

}  // namespace

TEST(ServerLoad, AGameGoesOnUnderHundredsOfBadConnections) {
    constexpr int AtOnce = 300;
    constexpr int InARow = 300;
    std::mt19937 random(20261215);

    reversi::testing::TestForm server(RealClock), client(RealClock);
    server.SetMatchPace(40, 20000);  // slow enough that the load meets the game
    client.SetMatchPace(40, 20000);
    server.SpinEdit1->SetValue(10);
    server.SpinEdit2->SetValue(1);
    server.Button4Click();
    ASSERT_TRUE(server.ServerSocket1->Active());
    const quint16 port = server.ServerSocket1->Port();
    const int before = OpenDescriptors();

    // Counts timer ticks to show the window keeps answering events.
    int ticks = 0;
    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        ++ticks;
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    heartbeat.start(10);

    client.SetMatchPort(port);
    client.Edit1->setText(QStringLiteral("127.0.0.1"));
    client.Button5Click();
    ASSERT_TRUE(SpinUntil([&] { return server.MatchOn() && server.Position().BoardSize() == 10; }, 10000));

    std::vector<int> atOnce, stillOpen;
    for (int i = 0; i < AtOnce; ++i) atOnce.push_back(Connect(port));
    Spin(200);  // let the connections land
    int made = AtOnce;
    for (int fd : atOnce)
        if (Misbehave(fd, static_cast<Manner>(random() % 4), random)) stillOpen.push_back(fd);
    const auto oneAfterAnother = [&] {
        for (int i = 0; i < InARow; ++i) {
            const int fd = Connect(port);
            ++made;
            Spin(2);
            if (Misbehave(fd, static_cast<Manner>(random() % 4), random)) stillOpen.push_back(fd);
        }
    };
    oneAfterAnother();
    const int ticksUnderLoad = ticks;

    ASSERT_TRUE(SpinUntil([&] { return !server.MatchOn() && !client.MatchOn(); }, 120000));
    EXPECT_GT(ticksUnderLoad, 0);
    const Position alone = SelfPlay(10, 0, 1);
    EXPECT_EQ(server.Position().Cells(), alone.Cells());
    EXPECT_EQ(client.Position().Cells(), alone.Cells());
    EXPECT_EQ(server.Label5->text(), QStringLiteral("對戰結束"));

    // With no game on, each caller in turn may take the match and lose it.
    server.SetMatchPace(0, 300);
    oneAfterAnother();
    ASSERT_TRUE(SpinUntil([&] { return !server.MatchOn(); }, 10000));
    EXPECT_EQ(server.Position().Cells(), alone.Cells()) << "no stranger's move was played";

    // Close what the load left open; every descriptor comes back.
    for (int fd : stillOpen) ::close(fd);
    const bool returned = SpinUntil([&] { return OpenDescriptors() == before; }, 15000);
    const int after = OpenDescriptors();
    EXPECT_TRUE(returned) << "descriptors before " << before << ", after " << after;
    for (const QString& e : server.errors) EXPECT_TRUE(e.endsWith(QStringLiteral("on API 'recv'"))) << e.toStdString();
    std::printf(
        "load: %d connections, descriptors before %d after %d, %d heartbeats, longest gap %lld ms, "
        "%lld recv errors shown\n",
        made, before, after, ticks, static_cast<long long>(longestGap), static_cast<long long>(server.errors.size()));
}
