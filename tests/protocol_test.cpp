#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/board.h"
#include "net/protocol.h"

using namespace reversi;
using namespace reversi::net;

namespace {
Bytes Ints(std::initializer_list<std::int32_t> values) { return Encode(std::span(values.begin(), values.size())); }

// One side of a match on its own engine, as the window would run it.
struct Side {
    Engine engine;
    Session session;
    int depth;
    char toMove = Black;

    Side(bool server, int size, char serverSide, int d)
        : session(server ? Session::ForServer(engine, size, serverSide) : Session::ForClient(engine)), depth(d) {}

    bool Report() {
        toMove = Opponent(toMove);
        const bool over = engine.GameResult() != GoesOn;
        session.Played(over);
        return over;
    }
    Bytes Move() {
        const auto move = engine.ComputerMove(toMove, depth);
        Bytes out = session.Sent(move);
        Report();
        return out;
    }
    void Take(const Bytes& bytes) {
        for (Event step = session.Receive(bytes); step.kind != Event::Nothing; step = session.Receive({})) {
            ASSERT_NE(step.kind, Event::Failed) << Describe(step.fault);
            if (step.kind == Event::Started) engine.NewGame(session.Size());
            if (step.kind == Event::PeerMoved) {
                if (step.move) engine.PlaceStone(toMove, step.move->x, step.move->y);
                Report();
            }
        }
    }
};
}  // namespace

TEST(Session, PlaysAWholeGameAsTheEngineAlone) {
    Side server(true, 8, White, 2);
    Side client(false, 0, 0, 0);
    client.Take({});
    server.Take(client.session.Opening());
    client.Take(server.session.Welcome());
    ASSERT_TRUE(client.session.Started());
    EXPECT_EQ(client.session.OurSide(), Black);
    EXPECT_EQ(client.session.Size(), 8);

    Engine alone;
    alone.NewGame(8);
    char side = Black;
    while (!server.session.Over()) {
        Side& mover = client.session.OurTurn() ? client : server;
        Side& other = &mover == &client ? server : client;
        ASSERT_TRUE(mover.session.OurTurn());
        other.Take(mover.Move());
        alone.ComputerMove(side, side == Black ? 0 : 2);
        side = Opponent(side);
        if (alone.GameResult() != GoesOn) break;
    }
    EXPECT_TRUE(client.session.Over());
    EXPECT_EQ(server.engine.Cells(), alone.Cells());
    EXPECT_EQ(client.engine.Cells(), alone.Cells());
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
    const auto then = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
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
        Engine engine;
        engine.NewGame(8);
        Session session = c.asServer ? Session::ForServer(engine, 8, White) : Session::ForClient(engine);
        const Board before = engine.Cells();
        Event step = session.Receive(c.peerSends);
        while (step.kind == Event::Started || step.kind == Event::PeerMoved) {
            if (step.kind == Event::PeerMoved) engine.PlaceStone(Black, step.move->x, step.move->y);
            step = session.Receive({});
        }
        ASSERT_EQ(step.kind, Event::Failed);
        EXPECT_EQ(step.fault, c.fault);
        EXPECT_FALSE(Describe(step.fault).empty());
        EXPECT_TRUE(session.Failed());
        EXPECT_EQ(session.Receive(hello).kind, Event::Nothing);  // nothing more is taken
        if (c.fault != Fault::OutOfTurn) {
            EXPECT_EQ(engine.Cells(), before);
        }
    }
}

TEST(Session, WaitsForWholeMessagesByteByByte) {
    Engine engine;
    engine.NewGame(6);
    Session server = Session::ForServer(engine, 6, White);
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
    EXPECT_TRUE(server.OurTurn());
    // A byte while it is our turn is out of turn, however short.
    const std::uint8_t stray = 0;
    EXPECT_EQ(server.Receive(std::span(&stray, 1)).fault, Fault::OutOfTurn);
}
