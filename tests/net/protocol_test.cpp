/*
 * Drives both ends of a match conversation in memory, with no sockets: the bytes one Session
 * returns are handed straight to another's Receive. A conversation starts with the client's
 * Opening, which the server receives before its Welcome is asked for; moves then alternate until
 * the game is over. Receive reports one event per call, so callers repeat it with no bytes until
 * it answers Nothing. The whole-game test pairs each Session with a game model and compares the
 * final boards with SelfPlay, while the others feed hand-built bytes to sessions and check the
 * events, faults and replies.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/board.h"
#include "net/protocol.h"
#include "tests/net/match_player.h"
#include "tests/support/position.h"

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

    // The base is built before session, so game.Position() exists when the session is made. For a
    // client, size and serverSide are ignored, since it learns both from the welcome.
    Peer(bool server, int size, Side serverSide, int depth)
        : MatchPlayer(depth),
          session(server ? Session::ForServer(game.Position(), size, serverSide)
                         : Session::ForClient(game.Position())) {}

    // Plays on our own board first, then has the session turn that move into bytes. Played
    // follows, so the session learns whether this move ended the game, which the whole-game loop
    // needs in order to stop.
    Bytes Move() {
        Bytes out = session.Sent(PlayOwn());
        session.Played(game.Over());
        return out;
    }
    // One delivery can hold several events, so the bytes go in once and the rest is drawn out with
    // empty calls. A failed ASSERT in here returns only from Take, not from the test that called
    // it.
    void Take(const Bytes& bytes) {
        for (Event step = session.Receive(bytes); step.kind != Event::Nothing; step = session.Receive({})) {
            ASSERT_NE(step.kind, Event::Failed) << int(step.fault);
            // The game can begin only now that the size is agreed: the client was built with size
            // 0 and gets 8 from the welcome.
            if (step.kind == Event::Started) Begin(session.Size());
            if (step.kind == Event::PeerMoved) session.Played(PlayPeer(step.move));
        }
    }
};
}  // namespace

TEST(Session, PlaysAWholeGameAsTheEngineAlone) {
    Peer server(true, 8, Side::White, 2);
    Peer client(false, 0, Side::Black, 0);
    // A client that has heard nothing yet must take an empty delivery without failing.
    client.Take({});
    server.Take(client.session.Opening());
    client.Take(server.session.Welcome());
    ASSERT_TRUE(client.session.Started());
    EXPECT_EQ(client.session.OurSide(), Side::Black);
    EXPECT_EQ(client.session.Size(), 8);

    while (!server.session.Over()) {
        // The client's view alone picks the mover. If neither side thinks it is on turn, the
        // assertion below stops the test; if both do, the server refuses the client's bytes as out
        // of turn and Take fails.
        Peer& mover = client.session.OurTurn() ? client : server;
        Peer& other = &mover == &client ? server : client;
        ASSERT_TRUE(mover.session.OurTurn());
        other.Take(mover.Move());
    }
    EXPECT_TRUE(client.session.Over());
    // The depths follow the sides: the client played black at 0, the server white at 2.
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
        // The defaults let most rows stop at the fault; greeted matters only where asServer is
        // false.
        Player us = Player::Computer;
        std::int32_t greeted = Version;  // the version the client under test greets in
    };
    const Bytes hello = Ints({Magic, Version});
    const Bytes helloPerson = Ints({Magic, PlayersVersion, 'P'});
    // Takes its first argument by value, so hello and helloPerson stay intact for the rows that
    // reuse them.
    const auto then = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The stranger sends six bytes, fewer than the eight of the shortest greeting, so it has to be
    // refused before a whole greeting has come in. The sizes 3 and 21 are refused as numbers,
    // before any board is made from them.
    const Case cases[] = {
        {"stranger", true, Bytes{'G', 'E', 'T', ' ', '/', ' '}, Fault::BadGreeting},
        {"unknown version", true, Ints({Magic, 3, 'C'}), Fault::BadGreeting},
        {"version 0", true, Ints({Magic, 0}), Fault::BadGreeting},
        {"greeting naming no player", true, Ints({Magic, PlayersVersion, 'X'}), Fault::BadPlayer},
        {"greeting naming a player 0", true, Ints({Magic, PlayersVersion, 0}), Fault::BadPlayer},
        {"a version-1 client while a person plays here", true, hello, Fault::OldPeer, Player::Person},
        {"welcome naming no player", false, Ints({Magic, PlayersVersion, 8, 'B', 'Z'}), Fault::BadPlayer,
         Player::Computer, PlayersVersion},
        {"welcome of version 1 to a greeting of version 2", false, Ints({Magic, Version, 8, 'B'}), Fault::BadGreeting,
         Player::Computer, PlayersVersion},
        {"welcome of version 2 to a greeting of version 1", false, Ints({Magic, PlayersVersion, 8, 'B', 'C'}),
         Fault::BadGreeting},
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
        // No field says who plays once the game is on: a greeting sent
        // again, to play as a person now, is a move off the board, or bytes
        // out of turn.
        {"greeting again on its turn", true, then(helloPerson, helloPerson), Fault::OffBoard},
        {"greeting again after its move", true, then(helloPerson, then(Ints({2, 4}), helloPerson)), Fault::OutOfTurn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position engine;
        engine.NewGame(8);
        Session session =
            c.asServer ? Session::ForServer(engine, 8, Side::White, c.us) : Session::ForClient(engine, c.us, c.greeted);
        const Board before = engine.Cells();
        Event step = session.Receive(c.peerSends);
        // Steps past what is valid before the fault. For two moves at once that is Started, then
        // PeerMoved for (2, 4), which is placed as black; the next empty call must fail on (2, 2).
        // A session that merely waits ends the loop with Nothing and fails the assertion below.
        while (step.kind == Event::Started || step.kind == Event::PeerMoved) {
            if (step.kind == Event::PeerMoved) engine.PlaceStone(Side::Black, step.move->x, step.move->y);
            step = session.Receive({});
        }
        ASSERT_EQ(step.kind, Event::Failed);
        EXPECT_EQ(step.fault, c.fault);
        EXPECT_TRUE(session.Failed());
        EXPECT_EQ(session.Receive(hello).kind, Event::Nothing);  // nothing more is taken
        // The OutOfTurn rows open with a legal move that does change the board; in the others no
        // move may have been handed out.
        if (c.fault != Fault::OutOfTurn) {
            EXPECT_EQ(engine.Cells(), before);
        }
    }
}

// Version 1 is spoken exactly as before, to either side of it; version 2
// says who plays each side, and a version-1 peer is a computer.
TEST(Session, SpeaksVersionOneAsBeforeAndTellsWhoPlaysInVersionTwo) {
    Position engine;
    engine.NewGame(8);
    EXPECT_EQ(Session::ForClient(engine, Player::Computer, Version).Opening(), Ints({Magic, Version}));
    // With no version given, a client greets in version 2.
    EXPECT_EQ(Session::ForClient(engine, Player::Person).Opening(), Ints({Magic, PlayersVersion, 'P'}));

    struct Case {
        const char* name;
        Bytes greeting;
        Player server;
        Bytes welcome;
        Player peer;  // as the server sees the client
    };
    // The side in a welcome is the one the client is to play, so a server playing white sends 'B'.
    const Case cases[] = {
        {"version 1", Ints({Magic, Version}), Player::Computer, Ints({Magic, Version, 8, 'B'}), Player::Computer},
        {"version 2, computers", Ints({Magic, PlayersVersion, 'C'}), Player::Computer,
         Ints({Magic, PlayersVersion, 8, 'B', 'C'}), Player::Computer},
        {"version 2, a person serves", Ints({Magic, PlayersVersion, 'C'}), Player::Person,
         Ints({Magic, PlayersVersion, 8, 'B', 'P'}), Player::Computer},
        {"version 2, a person joins", Ints({Magic, PlayersVersion, 'P'}), Player::Computer,
         Ints({Magic, PlayersVersion, 8, 'B', 'C'}), Player::Person},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session server = Session::ForServer(engine, 8, Side::White, c.server);
        ASSERT_EQ(server.Receive(c.greeting).kind, Event::Started);
        EXPECT_EQ(server.Welcome(), c.welcome);
        EXPECT_EQ(server.Peer(), c.peer);
        // Two four-byte numbers make the 8 bytes of a version-1 greeting; the player in version 2
        // makes it 12. The client must greet in the same version, or it would refuse the welcome.
        const bool version1 = c.greeting.size() == 8;
        Session client = Session::ForClient(engine, c.peer, version1 ? Version : PlayersVersion);
        EXPECT_FALSE(client.Heard());
        ASSERT_EQ(client.Receive(server.Welcome()).kind, Event::Started);
        EXPECT_TRUE(client.Heard());
        EXPECT_EQ(client.Peer(), c.server);
        EXPECT_EQ(client.OurSide(), Side::Black);
    }
}

TEST(Session, WaitsForWholeMessagesByteByByte) {
    Position engine;
    engine.NewGame(6);
    Session server = Session::ForServer(engine, 6, Side::White);
    // Sixteen bytes: eight of greeting, then eight for black's opening move at (1, 3).
    const Bytes bytes = [] {
        Bytes b = Ints({Magic, Version});
        const Bytes move = Ints({1, 3});
        b.insert(b.end(), move.begin(), move.end());
        return b;
    }();
    std::vector<Event::Kind> seen;
    // Each call passes a single byte and earlier ones are never repeated, so the session itself
    // has to keep the unfinished message between calls.
    for (const std::uint8_t byte : bytes)
        for (Event s = server.Receive(std::span(&byte, 1)); s.kind != Event::Nothing; s = server.Receive({}))
            seen.push_back(s.kind);
    EXPECT_EQ(seen, (std::vector<Event::Kind>{Event::Started, Event::PeerMoved}));
    // The turn passes to us once the peer's move is reported, even though Played has not been
    // called here.
    EXPECT_TRUE(server.OurTurn());
    // A byte while it is our turn is out of turn, however short.
    const std::uint8_t stray = 0;
    EXPECT_EQ(server.Receive(std::span(&stray, 1)).fault, Fault::OutOfTurn);
}
