#include "session/MatchHost.h"

#include <QByteArray>
#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <utility>

#include "net/endpoint.h"
#include "ui/Messages.h"

using reversi::net::Match;
using reversi::net::MatchStatus;

MatchHost::MatchHost(reversi::Game& game, ComputerTurn& computer, Window window, QObject* parent)
    : QObject(parent),
      game_(game),
      computer_(computer),
      window_(std::move(window)),
      listener_(new reversi::net::ServerSocket(this)) {}

void MatchHost::Listen() {
    try {
        listener_->Open(ports_);
    } catch (const reversi::net::SocketError& error) {
        return window_.showError(messages::Text(error));
    }
    if (client_) client_->Stop();
    waiting_ = true;
    // Worth telling whenever it is not the port the match is known by.
    if (listener_->Port() != reversi::net::MatchPort)
        ShowMatchStatus({.kind = MatchStatus::Listening, .ports = {listener_->Port()}});
    window_.apply(game_.ServerListening());
}

void MatchHost::Join(const QString& hostText) {
    if (On()) return window_.showStatus(messages::Text(reversi::Notice{reversi::Notice::Kind::MatchInProgress}));
    const reversi::net::EndpointReading server = reversi::net::ReadEndpoint(hostText.toStdString(), ports_);
    if (server.fault != reversi::net::EndpointFault::None) return window_.showStatus(messages::Text(server.fault));
    const reversi::net::Player us = Us();
    Start(client_)->Join(server.endpoint, us);
}

std::optional<int> MatchHost::Accept(reversi::net::ClientConnection* connection, int size) {
    char buffer[4];
    int received = 0;
    try {
        received = connection->ReceiveRaw(buffer, sizeof buffer);
    } catch (const reversi::net::SocketError& error) {
        window_.showError(messages::Text(error));
        return std::nullopt;
    }
    // One match at a time, and only when asked for; a connection not taken
    // is closed on return, and the game at home stays as it is.
    if (On()) {
        ShowMatchStatus({.kind = MatchStatus::Busy});
    } else if (!waiting_) {
        ShowMatchStatus({.kind = MatchStatus::Uninvited});
    } else if (received != 0) {  // 0: gone before it said anything
        const reversi::net::Player us = Us();
        Start(served_)->Serve(connection->Release(), QByteArray(buffer, std::max(received, 0)), size,
                              game_.SideToMove(), us);
    }
    return received;
}

void MatchHost::Follow(const reversi::Update& update) {
    if (update.Has(reversi::Update::Acted) && !On()) waiting_ = false;
    if (!update.personMove || !personChosen_) return;
    // The match plays it from the event loop, as it plays the peer's, once
    // this update is done with.
    QMetaObject::invokeMethod(
        this, [chosen = std::exchange(personChosen_, nullptr), move = update.personMove->square] { chosen(move); },
        Qt::QueuedConnection);
}

Match* MatchHost::Start(QPointer<Match>& slot) {
    auto* match = new Match(*this, this);
    slot = match;
    match->SetMoveDelay(pace_.moveDelayMs);
    match->SetPatience(pace_.patienceMs);
    match->SetPersonPatience(pace_.personPatienceMs);
    match->SetConnectLimit(pace_.connectLimitMs);
    // Our computer's moves come well within the peer's patience, which we
    // take to be our own.
    computer_.SetMatchLimit(std::chrono::milliseconds(pace_.patienceMs / 3));
    connect(match, &Match::Finished, this, &MatchHost::Finished);
    window_.apply(game_.SetInMatch(true, Us() == reversi::net::Player::Person));
    window_.matchChanged();
    return match;
}

void MatchHost::Finished() {
    auto* match = qobject_cast<Match*>(sender());
    if (match == client_) client_ = nullptr;
    if (match == served_) served_ = nullptr;
    if (match) match->deleteLater();
    // Our move in a match that has ended is no longer wanted.
    personChosen_ = nullptr;
    computer_.StopMatchMove();
    if (!On()) window_.apply(game_.SetInMatch(false));
    window_.matchChanged();
}

void MatchHost::BeginMatchGame(int size) { window_.apply(game_.BeginMatchGame(size)); }

void MatchHost::ChooseOwnMove(Chosen chosen) {
    if (!game_.PersonPlays()) return computer_.ChooseMatchMove(game_.Ask(), std::move(chosen));
    personChosen_ = std::move(chosen);
    window_.apply(game_.AwaitPersonMove());
}

void MatchHost::ShowMatchStatus(const MatchStatus& status) { window_.showStatus(messages::Text(status)); }

bool MatchHost::Play(std::optional<reversi::Square> move) {
    window_.apply(game_.PlayMatchMove(move));
    return game_.Over();
}
