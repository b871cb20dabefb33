/*
 * Runs one side of the conversation as a state machine over a byte buffer. Receive appends what
 * arrives and passes it to Greet until the match has started, then to CheckPeerMove, taking at
 * most one message per call. The peer's moves are judged on the caller's engine, so each move must
 * be played there before the next is received. Once Fail has run, Receive ignores further input.
 */
#include "protocol.h"

#include <array>

#include "game/pass_rule.h"

namespace reversi::net {

namespace {
constexpr std::size_t IntBytes = 4;
constexpr std::size_t MoveInts = 2;
// The opening messages in ints: version 2 adds the sender's player.
constexpr std::size_t GreetingInts(std::int32_t version) { return version == Version ? 2 : 3; }
constexpr std::size_t WelcomeInts(std::int32_t version) { return version == Version ? 4 : 5; }

std::optional<Player> PlayerOf(std::int32_t value) {
    if (value == static_cast<std::int32_t>(Player::Computer)) return Player::Computer;
    if (value == static_cast<std::int32_t>(Player::Person)) return Player::Person;
    return std::nullopt;
}
}  // namespace

Bytes Encode(std::span<const std::int32_t> values) {
    Bytes out;
    out.reserve(values.size() * IntBytes);
    for (const std::int32_t v : values) {
        // Shifting the unsigned form puts the high byte first whatever the sign: 1000 becomes 00
        // 00 03 E8, and -1 becomes FF FF FF FF.
        const auto u = static_cast<std::uint32_t>(v);
        out.push_back(static_cast<std::uint8_t>(u >> 24));
        out.push_back(static_cast<std::uint8_t>(u >> 16));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
        out.push_back(static_cast<std::uint8_t>(u));
    }
    return out;
}

Session Session::ForServer(const Position& engine, int size, Side serverSide, Player us) {
    Session s(engine, Role::Server);
    s.size_ = size;
    s.ourSide_ = serverSide == Side::White ? Side::White : Side::Black;
    s.us_ = us;
    return s;
}

// A version other than Version becomes PlayersVersion. The engine is kept by pointer and must
// outlive the session.
Session Session::ForClient(const Position& engine, Player us, std::int32_t version) {
    Session s(engine, Role::Client);
    s.us_ = us;
    s.version_ = version == Version ? Version : PlayersVersion;
    return s;
}

Bytes Session::Opening() const {
    if (role_ == Role::Server) return {};
    if (version_ == Version) return Encode(std::array{Magic, Version});
    return Encode(std::array{Magic, PlayersVersion, static_cast<std::int32_t>(us_)});
}

Bytes Session::Welcome() const {
    // The field names the receiver's side: a server playing Black sends White.
    const std::int32_t side = Stone(Opponent(ourSide_));
    if (version_ == Version) return Encode(std::array{Magic, Version, size_, side});
    return Encode(std::array{Magic, PlayersVersion, size_, side, static_cast<std::int32_t>(us_)});
}

Bytes Session::Sent(std::optional<Square> move) {
    // Until this runs, a move arriving from the peer during our turn is OutOfTurn.
    toMove_ = Opponent(ourSide_);
    const std::int32_t values[] = {move ? move->x : PassCoordinate, move ? move->y : PassCoordinate};
    return Encode(values);
}

// Reads the int at `index` beyond read_ without consuming it; the caller must have checked Pending
// first. With read_ 0, index 1 covers bytes 4 to 7.
std::int32_t Session::Peek(std::size_t index) const {
    std::uint32_t u = 0;
    for (std::size_t i = 0; i < IntBytes; ++i) u = (u << 8) | inbox_[read_ + index * IntBytes + i];
    return static_cast<std::int32_t>(u);
}

std::optional<std::int32_t> Session::Take() {
    if (Pending() < IntBytes) return std::nullopt;
    std::uint32_t u = 0;
    for (std::size_t i = 0; i < IntBytes; ++i) u = (u << 8) | inbox_[read_ + i];
    read_ += IntBytes;
    return static_cast<std::int32_t>(u);
}

Event Session::Fail(Fault fault) {
    failed_ = true;
    inbox_.clear();
    read_ = 0;
    return Event{Event::Failed, std::nullopt, fault};
}

Event Session::Receive(std::span<const std::uint8_t> bytes) {
    if (failed_) return {};
    if (!bytes.empty()) heard_ = true;
    inbox_.insert(inbox_.end(), bytes.begin(), bytes.end());
    if (!started_) return Greet();

    if (Pending() == 0) {
        inbox_.clear();
        read_ = 0;
        return {};
    }
    // Leftover bytes count too: if one read brings two moves, the first is accepted, and a further
    // call before Sent finds the second and fails.
    if (over_ || toMove_ == ourSide_) return Fail(Fault::OutOfTurn);
    if (Pending() < MoveInts * IntBytes) return {};
    const std::int32_t x = *Take();
    const std::int32_t y = *Take();
    return CheckPeerMove(x, y);
}

// The greeting a server waits for, or the welcome a client waits for.
// Each field is refused as soon as it is complete, so that a stranger need
// not send a whole message to be turned away.
Event Session::Greet() {
    // Peek leaves the bytes in place, so a greeting cut short is examined again from its start on
    // the next call.
    if (Pending() < IntBytes) return {};
    if (Peek(0) != Magic) return Fail(Fault::BadGreeting);
    if (Pending() < 2 * IntBytes) return {};
    const std::int32_t version = Peek(1);
    // A server speaks the version it is greeted in; a welcome must be in
    // the version the client greeted in.
    const bool known = role_ == Role::Server ? version == Version || version == PlayersVersion : version == version_;
    if (!known) return Fail(Fault::BadGreeting);
    // In version 2 a server waits for 3 ints (12 bytes) and a client for 5 (20 bytes). Past this
    // test each Take below finds a value.
    const std::size_t need = role_ == Role::Server ? GreetingInts(version) : WelcomeInts(version);
    if (Pending() < need * IntBytes) return {};
    Take();
    Take();
    version_ = version;
    if (role_ == Role::Client) {
        const std::int32_t size = *Take();
        const std::int32_t side = *Take();
        if (size < MinBoardSize || size > MaxBoardSize) return Fail(Fault::BadSize);
        // Tested before the cast, so ourSide_ only takes one of the two known values.
        if (side != Black && side != White) return Fail(Fault::BadSide);
        size_ = size;
        ourSide_ = static_cast<Side>(side);
    }
    peer_ = Player::Computer;
    if (version == PlayersVersion) {
        const std::optional<Player> peer = PlayerOf(*Take());
        if (!peer) return Fail(Fault::BadPlayer);
        peer_ = *peer;
    }
    // A version-1 peer gives up on a move after half a minute, which a
    // person at our side would often need.
    if (version == Version && us_ == Player::Person) return Fail(Fault::OldPeer);
    started_ = true;
    // A server playing White may already hold the client's first move behind the greeting; the
    // next Receive takes it.
    toMove_ = Side::Black;
    return Event{Event::Started, std::nullopt, Fault::None};
}

Event Session::CheckPeerMove(std::int32_t x, std::int32_t y) {
    const Side peer = Opponent(ourSide_);
    // Both must be -1 for a pass; a pair such as -1, 3 goes on to the board test.
    if (x == PassCoordinate && y == PassCoordinate) {
        if (!MayPass(Passer::Match, *engine_, peer)) return Fail(Fault::FalsePass);
        toMove_ = ourSide_;
        return Event{Event::PeerMoved, std::nullopt, Fault::None};
    }
    if (!engine_->OnBoard(x, y)) return Fail(Fault::OffBoard);
    if (!engine_->IsLegalMove(peer, x, y)) return Fail(Fault::IllegalMove);
    toMove_ = ourSide_;
    return Event{Event::PeerMoved, Square{x, y}, Fault::None};
}

}  // namespace reversi::net
