/*
 * Plays the two ends of a match conversation against each other in memory: the bytes one session
 * produces go straight to the other, with no socket between them. The client's Opening and the
 * server's Welcome come first, then moves in turn. Receive reports one event per call, so callers
 * repeat it with empty input until nothing is left. The later tests feed hand-made bytes to a
 * single session instead.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/board.h"
#include "net/protocol.h"
#include "tests/match_player.h"
#include "tests/position.h"

using namespace reversi;
using namespace reversi::net;

namespace {
using reversi::testing::Ints;
using reversi::testing::MatchPlayer;
using reversi::testing::SelfPlay;

// One side of a match as the window runs it: its game model and its end of
// the conversation.
struct Peer : MatchPlayer {
    Session session;

    // A client ignores size and serverSide, as it learns both from the welcome. The base class is
    // built first, so game exists when the session is given its position.
    Peer(bool server, int size, Side serverSide, int depth)
        : MatchPlayer(depth),
          session(server ? Session::ForServer(game.Position(), size, serverSide)
                         : Session::ForClient(game.Position())) {}

    Bytes Move() {
        // PlayOwn puts the move on our own board before Sent turns it into bytes; only after that
        // can game.Over() tell the session whether the move ended the game.
        Bytes out = session.Sent(PlayOwn());
        session.Played(game.Over());
        return out;
    }
    void Take(const Bytes& bytes) {
        // One delivery can hold several messages: the first call hands over the bytes, and the
        // calls with empty input draw out what still waits. A failed ASSERT leaves this function,
        // not the test that called it.
        for (Event step = session.Receive(bytes); step.kind != Event::Nothing; step = session.Receive({})) {
            ASSERT_NE(step.kind, Event::Failed) << int(step.fault);
            if (step.kind == Event::Started) Begin(session.Size());
            if (step.kind == Event::PeerMoved) session.Played(PlayPeer(step.move));
        }
    }
};
}  // namespace

TEST(Session, PlaysAWholeGameAsTheEngineAlone) {
    Peer server(true, 8, Side::White, 2);
    Peer client(false, 0, Side::Black, 0);
    client.Take({});
    server.Take(client.session.Opening());
    client.Take(server.session.Welcome());
    ASSERT_TRUE(client.session.Started());
    EXPECT_EQ(client.session.OurSide(), Side::Black);
    EXPECT_EQ(client.session.Size(), 8);

    while (!server.session.Over()) {
        // The server is picked whenever the client is not to move, so the assertion below checks
        // that it really has the turn before it plays.
        Peer& mover = client.session.OurTurn() ? client : server;
        Peer& other = &mover == &client ? server : client;
        ASSERT_TRUE(mover.session.OurTurn());
        other.Take(mover.Move());
    }
    EXPECT_TRUE(client.session.Over());
    // The client is black at depth 0 and the server white at depth 2, so self-play at those depths
    // must end on the same board.
    const Position alone = SelfPlay(8, 0, 2);
    EXPECT_EQ(server.game.Position().Cells(), alone.Cells());
    EXPECT_EQ(client.game.Position().Cells(), alone.Cells());
}

// Every way a peer can misbehave ends the conversation with its reason and
// never hands a move to the caller.
TEST(Session, RefusesAMisbehavingPeer) {
    struct Case {
        const char* name;
        bool asServer;  // the session under test serves; the peer is a client
        Bytes peerSends;
        Fault fault;
    };
    const Bytes hello = Ints({Magic, Version});
    // The first part is taken by value, so hello stays unchanged for the other rows.
    const auto then = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // In the last row (2, 4) is a legal move and is reported as one; (2, 2) then waits behind it
    // while the server has yet to answer, which makes it out of turn.
    const Case cases[] = {
        {"stranger", true, Bytes{'G', 'E', 'T', ' ', '/', ' '}, Fault::BadGreeting},
        {"wrong version", true, Ints({Magic, 2}), Fault::BadGreeting},
        {"welcome with size 3", false, Ints({Magic, Version, 3, 'B'}), Fault::BadSize},
        {"welcome with size 21", false, Ints({Magic, Version, 21, 'W'}), Fault::BadSize},
        {"welcome with a side X", false, Ints({Magic, Version, 8, 'X'}), Fault::BadSide},
        // The server under test plays white, so the client moves first.
        {"square off the board", true, then(hello, Ints({8, 0})), Fault::OffBoard},
        {"negative square", true, then(hello, Ints({-5, 3})), Fault::OffBoard},
        {"huge square", true, then(hello, Ints({0x7fffffff, 0})), Fault::OffBoard},
        {"illegal square", true, then(hello, Ints({0, 0})), Fault::IllegalMove},
        {"occupied square", true, then(hello, Ints({3, 3})), Fault::IllegalMove},
        {"pass with moves", true, then(hello, Ints({-1, -1})), Fault::FalsePass},
        {"half a pass", true, then(hello, Ints({-1, 5})), Fault::OffBoard},
        {"two moves at once", true, then(hello, Ints({2, 4, 2, 2})), Fault::OutOfTurn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position engine;
        engine.NewGame(8);
        Session session = c.asServer ? Session::ForServer(engine, 8, Side::White) : Session::ForClient(engine);
        const Board before = engine.Cells();
        Event step = session.Receive(c.peerSends);
        while (step.kind == Event::Started || step.kind == Event::PeerMoved) {
            if (step.kind == Event::PeerMoved) engine.PlaceStone(Side::Black, step.move->x, step.move->y);
            step = session.Receive({});
        }
        // The loop also ends on Nothing, so this catches a session that goes on waiting instead of
        // refusing.
        ASSERT_EQ(step.kind, Event::Failed);
        EXPECT_EQ(step.fault, c.fault);
        EXPECT_TRUE(session.Failed());
        EXPECT_EQ(session.Receive(hello).kind, Event::Nothing);  // nothing more is taken
        // The out-of-turn row has already played its legal first stone, so only the other rows
        // must leave the board untouched.
        if (c.fault != Fault::OutOfTurn) {
            EXPECT_EQ(engine.Cells(), before);
        }
    }
}

TEST(Session, WaitsForWholeMessagesByteByByte) {
    Position engine;
    engine.NewGame(6);
    Session server = Session::ForServer(engine, 6, Side::White);
    const Bytes bytes = [] {
        Bytes b = Ints({Magic, Version});
        const Bytes move = Ints({1, 3});
        b.insert(b.end(), move.begin(), move.end());
        return b;
    }();
    std::vector<Event::Kind> seen;
    for (const std::uint8_t byte : bytes)
        for (Event s = server.Receive(std::span(&byte, 1)); s.kind != Event::Nothing; s = server.Receive({}))
            seen.push_back(s.kind);
    EXPECT_EQ(seen, (std::vector<Event::Kind>{Event::Started, Event::PeerMoved}));
    // The test neither plays the stone nor calls Played, so reporting the peer's move is enough to
    // pass the turn.
    EXPECT_TRUE(server.OurTurn());
    // A byte while it is our turn is out of turn, however short.
    const std::uint8_t stray = 0;
    EXPECT_EQ(server.Receive(std::span(&stray, 1)).fault, Fault::OutOfTurn);
}
