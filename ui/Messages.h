// The player's texts beside the captions: the message box, the status line
// under the match buttons (the record's copy and paste, why a record was
// refused, how a match goes) and the sides' names in the side box.  The
// engine, the game model and the match speak in codes; this is where they
// are put into words.
#pragma once

#include <QString>

#include "engine/record.h"
#include "game/report.h"
#include "net/Match.h"
#include "net/ServerSocket.h"
#include "net/endpoint.h"
#include "net/protocol.h"

namespace messages {

inline const QString BlackName = QStringLiteral("黑");
inline const QString WhiteName = QStringLiteral("白");

// The side box's text as the game reads it, and a side's name.
reversi::SideEntry SideEntryOf(const QString& text);
QString SideName(reversi::SideEntry side);

QString Text(reversi::Message message);
QString Text(const reversi::Notice& notice);
// "棋譜第 3 項「Bz9」有誤：…", or "剪貼簿裡沒有棋譜" (ui/RecordMessage.h).
QString Text(const reversi::RecordError& error);
QString Text(reversi::net::Fault fault);
QString Text(const reversi::net::MatchStatus& status);
QString Text(reversi::net::EndpointFault fault);
// Why a client could not connect; the system's own text for a rare reason.
QString Text(reversi::net::ConnectFailure failure, const QString& systemText);
// The system's error, and why a second port was tried when one was.
QString Text(const reversi::net::SocketError& error);

}  // namespace messages
