// What the tests of the match over sockets share: running the event loop
// until something happens, messages as bytes, and the game the engine plays
// alone to compare a match with.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>

#include "engine/board.h"
#include "net/protocol.h"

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

inline QByteArray Ints(std::initializer_list<std::int32_t> values) {
    const net::Bytes b = net::Encode(std::span(values.begin(), values.size()));
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// The whole game of the computer against itself, each side at its depth.
inline Engine SelfPlay(int size, int blackDepth, int whiteDepth) {
    Engine e;
    e.NewGame(size);
    for (char side = Black; e.GameResult() == GoesOn; side = Opponent(side))
        e.ComputerMove(side, side == Black ? blackDepth : whiteDepth);
    return e;
}

// Whether this machine can listen on the IPv6 loopback, ::1.
inline bool HasIPv6Loopback() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHostIPv6);
}

}  // namespace reversi::testing
