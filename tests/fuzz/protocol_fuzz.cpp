// Feeds arbitrary bytes, cut at arbitrary places, to both ends of the match
// conversation, answering with real moves as the window would.  Nothing a
// peer sends may crash, hand over an illegal move or corrupt the board.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/board.h"
#include "engine/greedy.h"
#include "net/protocol.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    using namespace reversi;
    using namespace reversi::net;
    const bool server = data[0] & 1;
    Position engine;
    engine.NewGame(4 + data[1] % 7);
    // Who plays our side and the version a client greets in come from the
    // first byte too.
    const Player us = data[0] & 4 ? Player::Person : Player::Computer;
    Session session = server
                          ? Session::ForServer(engine, engine.BoardSize(), data[0] & 2 ? Side::Black : Side::White, us)
                          : Session::ForClient(engine, us, data[0] & 8 ? Version : PlayersVersion);
    Side toMove = Side::Black;
    std::size_t at = 2;
    while (at < size && !session.Failed() && !session.Over()) {
        // The first byte of each piece says how long it is, so that the
        // fuzzer learns to split messages across reads.
        const std::size_t length = std::min<std::size_t>(data[at] % 16, size - at - 1);
        const std::span<const std::uint8_t> piece(data + at + 1, length);
        at += 1 + length;
        for (Event e = session.Receive(piece); e.kind != Event::Nothing && !session.Over(); e = session.Receive({})) {
            if (e.kind == Event::Failed) {
                Check(session.Failed());
                break;
            }
            if (e.kind == Event::Started) {
                Check(session.Size() >= MinBoardSize && session.Size() <= MaxBoardSize);
                engine.NewGame(session.Size());
                toMove = Side::Black;
            }
            if (e.kind == Event::PeerMoved) {
                Check(toMove != session.OurSide());
                if (e.move) {
                    Check(engine.IsLegalMove(toMove, e.move->x, e.move->y));
                    engine.PlaceStone(toMove, e.move->x, e.move->y);
                }
                toMove = Opponent(toMove);
                session.Played(engine.GameResult().verdict != Verdict::GoesOn);
            }
            while (session.OurTurn()) {
                Check(toMove == session.OurSide());
                (void)session.Sent(reversi::greedy::ComputerMove(engine, toMove, 0));
                toMove = Opponent(toMove);
                session.Played(engine.GameResult().verdict != Verdict::GoesOn);
            }
        }
    }
    for (int x = 0; x < engine.BoardSize(); ++x)
        for (int y = 0; y < engine.BoardSize(); ++y) {
            const char c = engine.Cell(x, y);
            Check(c == Black || c == White || c == Empty);
        }
    return 0;
}
