// What the tests of the match over sockets share: running the event loop
// until something happens, and messages as a socket's bytes.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>

#include "net/protocol.h"
#include "tests/net/match_player.h"
#include "tests/support/position.h"

namespace reversi::testing {

// Runs the event loop until `done` holds; false if it never does.
inline bool SpinUntil(const std::function<bool()>& done, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs the event loop for a while, whatever happens.
inline void Spin(int ms) {
    SpinUntil([] { return false; }, ms);
}

// Bytes of the conversation, as a socket writes them.
inline QByteArray AsQt(const net::Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// Whether this machine can listen on the IPv6 loopback, ::1.
inline bool HasIPv6Loopback() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHostIPv6);
}

}  // namespace reversi::testing
