// The conversation of a match, with no sockets: bytes from the peer go in,
// checked moves and bytes for the peer come out.  Every value a peer sends
// is checked against the game before it is used.
//
// Messages are 32-bit signed integers in network byte order:
//   client -> server  greeting  Magic, Version[, client's player]
//   server -> client  welcome   Magic, Version, board size, client's side[, server's player]
//   either way        move      x, y     (a pass is -1, -1)
// Version 1 is the computers' match, with no player fields; version 2 adds
// who plays each side, a person or a computer.  A server answers in the
// version it was greeted in.  Black moves first; the sides alternate, a
// pass being a turn; the game ends when GameResult gives a verdict, and
// then both close.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/board.h"

namespace reversi::net {

inline constexpr std::int32_t Magic = 0x52565331;  // "RVS1"
// The computers' match, and the match that says who plays each side.
inline constexpr std::int32_t Version = 1;
inline constexpr std::int32_t PlayersVersion = 2;
inline constexpr std::int32_t PassCoordinate = -1;
// The match's own port.  Below 1024, so on Linux only a privileged
// process may listen on it (net.ipv4.ip_unprivileged_port_start).
inline constexpr std::uint16_t MatchPort = 1000;
// Where a server listens when it may not listen on MatchPort, and where a
// client that MatchPort refuses looks next; one fixed port, so that every
// copy of the game finds every other without being told.  11000 is MatchPort
// with a 1 before it, easy to remember and to open in a firewall, and it
// keeps clear of the ports other programs are likely to hold: above 1023,
// so anyone may listen on it; below 30000, so out of Linux's ephemeral range
// (32768-60999, where the system picks the local ports of outgoing
// connections) and of Kubernetes' NodePorts (30000-32767); not in Debian's
// /etc/services; and no common server or development tool defaults to it.
inline constexpr std::uint16_t FallbackPort = 11000;

using Bytes = std::vector<std::uint8_t>;

// Who plays a side: the program's computer or the person at its window,
// sent as 'C' or 'P'.  A version-1 peer is a computer.
enum class Player : std::int32_t { Computer = 'C', Person = 'P' };

Bytes Encode(std::span<const std::int32_t> values);

enum class Role { Server, Client };

// Why a conversation was broken off; the window has a message for each.
enum class Fault {
    None,
    BadGreeting,  // wrong magic or version
    BadSize,      // welcome names a size outside 4 to 20
    BadSide,      // welcome names a side that is not 'B' or 'W'
    BadPlayer,    // a greeting or welcome names a player that is not 'C' or 'P'
    OldPeer,      // a version-1 peer, whose patience a person at our side would outlast
    NoPersons,    // the server closed at our greeting of version 2, as a version-1 server does
    OffBoard,     // a square outside the board in play
    IllegalMove,  // a square where the peer's side may not play
    FalsePass,    // a pass while the peer has a legal square
    OutOfTurn,    // bytes while it is not the peer's turn, or after the end
    Silent,       // a message not complete within the patience
    Dropped,      // the connection closed before the game was over
};

struct Event {
    enum Kind { Nothing, Started, PeerMoved, Failed } kind = Nothing;
    std::optional<Square> move;  // PeerMoved: the square, or none for a pass
    Fault fault = Fault::None;   // Failed
};

// One side's view of a match.  The engine is the window's own: the session
// reads it to check the peer's moves and never changes it; the caller
// plays every move (its own and the checked ones of the peer) on it and
// tells the session of its own through Sent.
class Session {
public:
    // A server answers a greeting with this size and gives the client
    // the side opposite to `serverSide`; `us` plays the server's side.
    static Session ForServer(const Position& engine, int size, Side serverSide, Player us = Player::Computer);
    // A client greets in `version`: PlayersVersion, or Version to play a
    // version-1 server, which refuses any other (`us` must be a computer).
    static Session ForClient(const Position& engine, Player us = Player::Computer,
                             std::int32_t version = PlayersVersion);

    // The bytes a client opens with; nothing for a server.
    Bytes Opening() const;

    // Takes bytes from the peer and returns the next thing that happened;
    // call again with no bytes until it returns Nothing, since one read may
    // hold several messages.  After Failed the session takes nothing more.
    Event Receive(std::span<const std::uint8_t> bytes);

    // The reply a server owes a greeting (valid after Started).
    Bytes Welcome() const;

    // Records our own move (or pass) and returns the bytes that carry it.
    Bytes Sent(std::optional<Square> move);

    // Call after every move has been played on the engine: the game is over
    // once GameResult gives a verdict.
    void Played(bool gameOver) { over_ = gameOver; }

    bool IsServer() const { return role_ == Role::Server; }
    // Whether any byte has come from the peer.
    bool Heard() const { return heard_; }
    // The version spoken: the client's greeting's, once the server has it.
    std::int32_t Spoken() const { return version_; }
    Player Us() const { return us_; }
    // Who plays the peer's side, once started.
    Player Peer() const { return peer_; }
    bool Started() const { return started_; }
    bool Over() const { return over_; }
    bool Failed() const { return failed_; }
    bool OurTurn() const { return started_ && !over_ && toMove_ == ourSide_; }
    Side OurSide() const { return ourSide_; }
    int Size() const { return size_; }

private:
    Session(const Position& engine, Role role) : engine_(&engine), role_(role) {}
    std::optional<std::int32_t> Take();
    std::size_t Pending() const { return inbox_.size() - read_; }
    Event Fail(Fault fault);
    Event CheckPeerMove(std::int32_t x, std::int32_t y);
    Event Greet();
    std::int32_t Peek(std::size_t index) const;

    const Position* engine_;
    Role role_;
    Bytes inbox_;
    std::size_t read_ = 0;
    int size_ = 0;
    std::int32_t version_ = PlayersVersion;
    Player us_ = Player::Computer;
    Player peer_ = Player::Computer;
    bool heard_ = false;
    Side ourSide_ = Side::Black;
    Side toMove_ = Side::Black;
    bool started_ = false;
    bool over_ = false;
    bool failed_ = false;
};

}  // namespace reversi::net
