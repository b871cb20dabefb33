#include "protocol.h"

#include "game/pass_rule.h"

namespace reversi::net {

namespace {
constexpr std::size_t IntBytes = 4;
constexpr std::size_t GreetingInts = 2;
constexpr std::size_t WelcomeInts = 4;
constexpr std::size_t MoveInts = 2;
}  // namespace

Bytes Encode(std::span<const std::int32_t> values) {
    Bytes out;
    out.reserve(values.size() * IntBytes);
    for (const std::int32_t v : values) {
        const auto u = static_cast<std::uint32_t>(v);
        out.push_back(static_cast<std::uint8_t>(u >> 24));
        out.push_back(static_cast<std::uint8_t>(u >> 16));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
        out.push_back(static_cast<std::uint8_t>(u));
    }
    return out;
}

Session Session::ForServer(const Position& engine, int size, Side serverSide) {
    Session s(engine, Role::Server);
    s.size_ = size;
    s.ourSide_ = serverSide == Side::White ? Side::White : Side::Black;
    return s;
}

Session Session::ForClient(const Position& engine) { return Session(engine, Role::Client); }

Bytes Session::Opening() const {
    if (role_ == Role::Server) return {};
    const std::int32_t greeting[] = {Magic, Version};
    return Encode(greeting);
}

Bytes Session::Welcome() const {
    const std::int32_t welcome[] = {Magic, Version, size_, Stone(Opponent(ourSide_))};
    return Encode(welcome);
}

Bytes Session::Sent(std::optional<Square> move) {
    toMove_ = Opponent(ourSide_);
    const std::int32_t values[] = {move ? move->x : PassCoordinate, move ? move->y : PassCoordinate};
    return Encode(values);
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
    inbox_.insert(inbox_.end(), bytes.begin(), bytes.end());

    if (!started_) {
        const std::size_t need = (role_ == Role::Server ? GreetingInts : WelcomeInts) * IntBytes;
        // A wrong magic number is refused as soon as it is complete, so a
        // stranger need not send a whole greeting to be turned away.
        if (Pending() >= IntBytes) {
            std::size_t at = read_;
            std::uint32_t magic = 0;
            for (std::size_t i = 0; i < IntBytes; ++i) magic = (magic << 8) | inbox_[at + i];
            if (static_cast<std::int32_t>(magic) != Magic) return Fail(Fault::BadGreeting);
        }
        if (Pending() < need) return {};
        Take();
        if (*Take() != Version) return Fail(Fault::BadGreeting);
        if (role_ == Role::Client) {
            const std::int32_t size = *Take();
            const std::int32_t side = *Take();
            if (size < MinBoardSize || size > MaxBoardSize) return Fail(Fault::BadSize);
            if (side != Black && side != White) return Fail(Fault::BadSide);
            size_ = size;
            ourSide_ = static_cast<Side>(side);
        }
        started_ = true;
        toMove_ = Side::Black;
        return Event{Event::Started, std::nullopt, Fault::None};
    }

    if (Pending() == 0) {
        inbox_.clear();
        read_ = 0;
        return {};
    }
    if (over_ || toMove_ == ourSide_) return Fail(Fault::OutOfTurn);
    if (Pending() < MoveInts * IntBytes) return {};
    const std::int32_t x = *Take();
    const std::int32_t y = *Take();
    return CheckPeerMove(x, y);
}

Event Session::CheckPeerMove(std::int32_t x, std::int32_t y) {
    const Side peer = Opponent(ourSide_);
    if (x == PassCoordinate && y == PassCoordinate) {
        if (!MayPass(Passer::Peer, *engine_, peer)) return Fail(Fault::FalsePass);
        toMove_ = ourSide_;
        return Event{Event::PeerMoved, std::nullopt, Fault::None};
    }
    if (!engine_->OnBoard(x, y)) return Fail(Fault::OffBoard);
    if (!engine_->IsLegalMove(peer, x, y)) return Fail(Fault::IllegalMove);
    toMove_ = ourSide_;
    return Event{Event::PeerMoved, Square{x, y}, Fault::None};
}

}  // namespace reversi::net
