// The match over real loopback sockets, each side played on a game model.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>

#include "engine/board.h"
#include "tests/net/match_support.h"
#include "tests/net/match_player.h"
#include "net/Match.h"
#include "net/ServerSocket.h"
#include "tests/net/unanswered_host.h"
#include "tests/net/version1_peer.h"

using namespace reversi;
using namespace reversi::testing;
using namespace reversi::net;

namespace {

// One program's side of a match over sockets, with no window: the match
// plays every move on the player's game model, its computer choosing ours,
// and the last status it showed is kept.
struct Table : MatchTable {
    explicit Table(int depth) : player(depth) {}
    const Position& Board() const { return player.game.Position(); }

    const Position& MatchEngine() const override { return Board(); }
    void BeginMatchGame(int size) override { player.Begin(size); }
    // Chooses at once and calls chosen before returning. The move is only picked here; the board
    // changes in PlayOwnMove.
    void ChooseOwnMove(Chosen chosen) override { chosen(ComputerChoice(player.game.Ask())); }
    // PlayPeer serves for both sides, as the game model keeps the side to move itself; true means
    // the game is over.
    bool PlayOwnMove(std::optional<Square> move) override { return player.PlayPeer(move); }
    bool PlayPeerMove(std::optional<Square> move) override { return player.PlayPeer(move); }
    void ShowMatchStatus(const MatchStatus& s) override { status = s; }

    MatchPlayer player;
    MatchStatus status;
    // This object as the interface a Match is built on. The Match plays through it, so a Table is
    // declared before its Match and outlives it.
    MatchTable& table = *this;
};

}  // namespace

TEST(Match, TwoProgramsPlayTheGameTheEnginePlaysAlone) {
    struct Case {
        int size, serverDepth, clientDepth;
        Side serverSide;
    };
    // Sizes 8, 6 and 12, with the server white, black and white. The two depths differ in every
    // case, so the engine's own game below must be given them the right way round.
    for (const Case c : {Case{8, 0, 2, Side::White}, Case{6, 3, 1, Side::Black}, Case{12, 1, 0, Side::White}}) {
        SCOPED_TRACE(c.size);
        Table serverTable(c.serverDepth), clientTable(c.clientDepth);
        Match serverMatch(serverTable.table), clientMatch(clientTable.table);
        serverMatch.SetMoveDelay(0);
        clientMatch.SetMoveDelay(0);
        ServerSocket server;
        server.Open(0);
        QObject::connect(&server, &ServerSocket::ClientConnect, [&](ClientConnection* connection) {
            char buffer[4];
            const int got = connection->ReceiveRaw(buffer, sizeof buffer);
            serverMatch.Serve(connection->Release(), QByteArray(buffer, got > 0 ? got : 0), c.size, c.serverSide);
        });
        bool serverDone = false, clientDone = false;
        // Connected before Join, so that neither signal can be missed.
        QObject::connect(&serverMatch, &Match::Finished, [&] { serverDone = true; });
        QObject::connect(&clientMatch, &Match::Finished, [&] { clientDone = true; });
        clientMatch.Join(QStringLiteral("127.0.0.1"), server.Port());
        ASSERT_TRUE(SpinUntil([&] { return serverDone && clientDone; }, 60000));
        EXPECT_EQ(serverTable.status.kind, MatchStatus::Finished);
        EXPECT_EQ(clientTable.status.kind, MatchStatus::Finished);
        const char black = c.serverSide == Side::Black ? 'S' : 'C';
        const Position alone = SelfPlay(c.size, black == 'S' ? c.serverDepth : c.clientDepth,
                                        black == 'S' ? c.clientDepth : c.serverDepth);
        // Holds only as long as the computer answers the same position at the same depth with the
        // same move; a random choice in the engine would break this comparison.
        EXPECT_EQ(serverTable.Board().Cells(), alone.Cells());
        EXPECT_EQ(clientTable.Board().Cells(), alone.Cells());
    }
}

// Foreign peers against a serving match: each is refused with its reason,
// the connection closes and the board keeps its last valid position.
TEST(Match, RefusesForeignPeersAndKeepsTheBoard) {
    struct Case {
        const char* name;
        QByteArray sends;
        bool closesAfter;
        Fault reason;
    };
    const QByteArray hello = AsQt(Ints({Magic, Version}));
    // The silent cases end when the patience of 300 ms runs out; the others end on the bytes or
    // the close itself. In the last two, the third number names the kind of player: X is refused,
    // while C is accepted, so there the fault lies in the second greeting, which follows the
    // peer's move without waiting for our answer.
    const Case cases[] = {
        {"garbage", QByteArray("GET / HTTP/1.0\r\n\r\n"), false, Fault::BadGreeting},
        {"nothing at all", {}, false, Fault::Silent},
        {"half a greeting", AsQt(Ints({Magic})), false, Fault::Silent},
        {"silent mid-game", hello + AsQt(Ints({2, 4})), false, Fault::Silent},
        {"closes mid-game", hello + AsQt(Ints({2, 4})), true, Fault::Dropped},
        {"illegal move", hello + AsQt(Ints({0, 0})), false, Fault::IllegalMove},
        {"too much", hello + AsQt(Ints({2, 4, 2, 4, 2, 4})), false, Fault::OutOfTurn},
        {"a player that is no player", AsQt(Ints({Magic, PlayersVersion, 'X'})), false, Fault::BadPlayer},
        {"a greeting again mid-game", AsQt(Ints({Magic, PlayersVersion, 'C', 2, 4, Magic, PlayersVersion, 'P'})), false,
         Fault::OutOfTurn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table(0);
        table.player.game.NewGame(6);
        Match match(table.table);
        match.SetMoveDelay(0);
        match.SetPatience(300);
        ServerSocket server;
        server.Open(0);
        // We play white, so the peer is black and has the first move. Nothing was read from the
        // connection beforehand, so Serve gets no bytes to start with.
        QObject::connect(&server, &ServerSocket::ClientConnect,
                         [&](ClientConnection* connection) { match.Serve(connection->Release(), {}, 8, Side::White); });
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
            // Size 8 shows that the match's game has replaced the one of size 6. The position is
            // noted before the peer aborts, to be compared after the match has ended.
            ASSERT_TRUE(SpinUntil(
                [&] { return table.Board().BoardSize() == 8 && table.player.game.SideToMove() == Side::Black; }));
            valid = table.Board().Cells();
            peer.abort();
        }
        ASSERT_TRUE(SpinUntil([&] { return done; }));
        // The whole status is compared, with the fields not named here at their defaults.
        EXPECT_EQ(table.status, (MatchStatus{.kind = MatchStatus::Aborted, .fault = c.reason}));
        EXPECT_FALSE(match.Active());
        if (c.closesAfter) {
            EXPECT_EQ(table.Board().Cells(), valid);
        } else {
            // Here the match has to close the connection; in the other branch the peer has done so
            // itself.
            ASSERT_TRUE(SpinUntil([&] { return peerClosed; }));
            // The peer's bad move was never played.
            int stones = 0;
            for (int x = 0; x < table.Board().BoardSize(); ++x)
                for (int y = 0; y < table.Board().BoardSize(); ++y) stones += table.Board().Cell(x, y) != Empty;
            EXPECT_LE(stones, 6) << "at most the peer's one valid move and our answer";
        }
    }
}

// A program of the first version still plays a computer's side of ours in
// both roles, a server of it after refusing our first greeting; a person at
// our side would outlast its patience, and is refused before any move.
TEST(Match, AVersionOnePeerPlaysOurComputerAndIsRefusedToOurPerson) {
    struct Case {
        const char* name;
        bool weServe;
        Player us;
        std::optional<Fault> refused;  // none: played to the end
    };
    const Case cases[] = {
        {"our computer serves", true, Player::Computer, std::nullopt},
        {"our computer joins", false, Player::Computer, std::nullopt},
        {"our person serves", true, Player::Person, Fault::OldPeer},
        {"our person joins", false, Player::Person, Fault::NoPersons},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table(1);
        Match match(table.table);
        match.SetMoveDelay(0);
        bool done = false;
        QObject::connect(&match, &Match::Finished, [&] { done = true; });
        Version1Peer old;
        ServerSocket server;
        if (c.weServe) {
            server.Open(0);
            QObject::connect(&server, &ServerSocket::ClientConnect, [&](ClientConnection* connection) {
                match.Serve(connection->Release(), {}, 6, Side::White, c.us);
            });
            old.Join(server.Port());
        } else {
            // Serve runs first, as an argument, and returns the port, so the old program is
            // already listening when Join starts.
            match.Join(QStringLiteral("127.0.0.1"), old.Serve(6, Side::White), c.us);
        }
        // A refusal is over when our match has finished; a game played out must also be over for
        // the old peer, whose board is compared below.
        ASSERT_TRUE(SpinUntil([&] { return done && (old.Done() || c.refused); }, 30000));
        if (c.refused) {
            EXPECT_EQ(table.status, (MatchStatus{.kind = MatchStatus::Aborted, .fault = *c.refused}));
            // Looks at the peer only when we joined: it must not have begun a game. When we serve,
            // whether it started is not checked; our own board of size 0 covers both roles, since
            // nothing else has set one up in this table.
            EXPECT_FALSE(old.Started() && !c.weServe) << "no game began";
            EXPECT_EQ(table.Board().BoardSize(), 0) << "no board was set up";
            continue;
        }
        EXPECT_EQ(table.status.kind, MatchStatus::Finished);
        EXPECT_TRUE(old.PlayedToTheEnd());
        // Each end kept its own board, so equal cells show that both arrived at the same position
        // by the moves they exchanged.
        EXPECT_EQ(table.Board().Cells(), old.Board().Cells());
        if (!c.weServe) {
            EXPECT_EQ(old.Connections(), 2) << "a refused greeting, then version 1";
        }
    }
}

// A side played by a person is given a longer patience for its moves than
// a computer's; both programs apply it to that side alone.
TEST(Match, APersonsSideIsGivenTheLongerPatience) {
    for (const Player peer : {Player::Person, Player::Computer}) {
        SCOPED_TRACE(peer == Player::Person ? "a person" : "a computer");
        Table table(0);
        Match match(table.table);
        match.SetMoveDelay(0);
        // The two patiences are set so that the wait below falls between them: 900 ms is three
        // times 300 and well under 5000.
        match.SetPatience(300);
        match.SetPersonPatience(5000);
        bool done = false;
        QObject::connect(&match, &Match::Finished, [&] { done = true; });
        ServerSocket server;
        server.Open(0);
        QObject::connect(&server, &ServerSocket::ClientConnect,
                         [&](ClientConnection* connection) { match.Serve(connection->Release(), {}, 8, Side::White); });
        QTcpSocket client;
        client.connectToHost(QStringLiteral("127.0.0.1"), server.Port());
        ASSERT_TRUE(client.waitForConnected(5000));
        // The third number of the greeting tells us who plays the peer's side; that alone differs
        // between the two rounds.
        client.write(AsQt(Ints({Magic, PlayersVersion, static_cast<std::int32_t>(peer)})));
        // The peer, black, thinks three of a computer's patiences over its first move.
        Spin(900);
        if (peer == Player::Computer) {
            EXPECT_TRUE(done);
            EXPECT_EQ(table.status, (MatchStatus{.kind = MatchStatus::Aborted, .fault = Fault::Silent}));
            continue;
        }
        EXPECT_FALSE(done);
        client.write(AsQt(Ints({2, 4})));
        ASSERT_TRUE(SpinUntil([&] { return table.player.game.History().Recorded() == 2; }))
            << "the move is played, and our computer answers it";
        // After our answer it is the person's turn again, with the longer patience, so the match
        // goes on.
        EXPECT_FALSE(done);
    }
}

TEST(Match, AnEmptyOrUnreachableHostIsReported) {
    Table table(0);
    {
        // This match ends with its block, before a second one takes the same table. The blank host
        // is reported within Join itself, with no event loop run.
        Match match(table.table);
        match.Join(QStringLiteral("   "), 1);
        EXPECT_EQ(table.status.kind, MatchStatus::NoHost);
        EXPECT_FALSE(match.Active());
    }
    ServerSocket closed;
    closed.Open(0);
    const quint16 port = closed.Port();
    closed.Close();
    Match match(table.table);
    bool done = false;
    QObject::connect(&match, &Match::Finished, [&] { done = true; });
    match.Join(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(SpinUntil([&] { return done; }));
    EXPECT_EQ(table.status.kind, MatchStatus::CannotConnect);
    EXPECT_EQ(table.status.host, QStringLiteral("127.0.0.1"));
    // A time-out leaves the error text empty, as the last test expects, so a text here tells a
    // refused connection from one that ran out of time.
    EXPECT_FALSE(table.status.error.isEmpty()) << "the system's reason, not a time-out";
}

// A peer that sends its message a byte at a time, every byte well within
// the patience, is given up on once the patience has run from the moment
// the wait for that message began, in both roles and for every message.
TEST(Match, APeerThatTricklesItsMessageIsGivenUpOnePatienceAfterTheWaitBegan) {
    // One byte goes out each 200 ms, so about four leave within the 800 ms, fewer than any of
    // these messages has. Were the patience started anew by each byte, the whole message would get
    // through.
    constexpr int Patience = 800;
    const QByteArray hello = AsQt(Ints({Magic, Version}));
    // The peer serving plays black.
    const QByteArray welcome = AsQt(Ints({Magic, PlayersVersion, 8, White, static_cast<int>(Player::Computer)}));
    struct Case {
        const char* name;
        bool weServe;
        QByteArray atOnce, trickled;
    };
    // What goes at once brings the match to the wait in question; then only the message it waits
    // for trickles. Where the first part is empty, the very first wait is the one tested.
    const Case cases[] = {
        {"greeting to a server", true, {}, hello},
        {"move to a server", true, hello, AsQt(Ints({2, 4}))},
        {"welcome to a client", false, {}, welcome},
        {"move to a client", false, welcome, AsQt(Ints({2, 4}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table(0);
        Match match(table.table);
        match.SetMoveDelay(0);
        match.SetPatience(Patience);
        bool done = false;
        QObject::connect(&match, &Match::Finished, [&] { done = true; });
        ServerSocket server;
        QTcpServer listener;
        QTcpSocket caller;
        // The socket that trickles: the caller when we serve, otherwise the one the listener
        // accepts, which the listener owns.
        QTcpSocket* peer = &caller;
        if (c.weServe) {
            server.Open(0);
            QObject::connect(&server, &ServerSocket::ClientConnect, [&](ClientConnection* connection) {
                match.Serve(connection->Release(), {}, 8, Side::White);
            });
            caller.connectToHost(QStringLiteral("127.0.0.1"), server.Port());
            ASSERT_TRUE(caller.waitForConnected(5000));
        } else {
            ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
            match.Join(QStringLiteral("127.0.0.1"), listener.serverPort());
            ASSERT_TRUE(SpinUntil([&] { return listener.hasPendingConnections(); }));
            peer = listener.nextPendingConnection();
            // The peer answers only once our greeting is in; its bytes are counted, not read.
            ASSERT_TRUE(SpinUntil([&] { return peer->bytesAvailable() >= hello.size(); }));
        }
        peer->write(c.atOnce);
        int sent = 0;
        QTimer trickle;
        QObject::connect(&trickle, &QTimer::timeout, [&] {
            if (peer->state() == QAbstractSocket::ConnectedState && sent < c.trickled.size())
                peer->write(c.trickled.mid(sent++, 1));
        });
        trickle.start(Patience / 4);
        ASSERT_TRUE(SpinUntil([&] { return done; }));
        EXPECT_EQ(table.status, (MatchStatus{.kind = MatchStatus::Aborted, .fault = Fault::Silent}));
        EXPECT_GE(sent, 2) << "given up on before the patience ran out";
        EXPECT_LT(sent, c.trickled.size()) << "the trickled bytes bought the peer more time";
    }
}

// A host that drops every packet is reported as unreachable once the
// attempt to connect has run out of time, not as a silent peer.
TEST(Match, AHostThatDropsPacketsIsReportedAtTheConnectLimit) {
    SilentHost host;
    // Unavailable() is empty when the host could be made, otherwise it gives the reason.
    if (!host.Unavailable().empty())
        GTEST_SKIP() << "cannot make a host that drops packets here: " << host.Unavailable();
    Table table(0);
    Match match(table.table);
    match.SetPatience(60000);
    match.SetConnectLimit(300);
    bool done = false;
    QObject::connect(&match, &Match::Finished, [&] { done = true; });
    const QString address = QString::fromLatin1(SilentHost::Address);
    // Only Join runs through Inside; the wait for its outcome happens outside, in the ordinary
    // event loop.
    host.Inside([&] { match.Join(address, MatchPort); });
    // Join must come back with the attempt still pending; a failure at once would be a different
    // error from the time-out wanted here.
    EXPECT_TRUE(match.Active()) << table.status.error.toStdString();
    ASSERT_TRUE(SpinUntil([&] { return done; }, 5000));
    // No error text is given: that is how a time-out differs from a failure the system reports.
    EXPECT_EQ(table.status, (MatchStatus{.kind = MatchStatus::CannotConnect, .host = address, .ports = {MatchPort}}));
}

int main(int argc, char** argv) {
    // Created before the tests, which run an event loop and use sockets. It keeps a reference to
    // argc, which lives as long as main.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
