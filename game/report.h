// What the game model tells the window, in no language: the caption, the
// status line, the message box and which parts of the game an action
// changed.  The window words each of them.
#pragma once

#include <cstddef>
#include <optional>

#include "engine/board.h"
#include "engine/record.h"

namespace reversi {

// What the side box holds: a side's name, or any other text, which is read
// as black.  The pass button tells black's name from other text.
enum class SideEntry : char { Black, White, Other };

constexpr Side SideOf(SideEntry entry) { return entry == SideEntry::White ? Side::White : Side::Black; }
constexpr SideEntry EntryOf(Side side) { return side == Side::White ? SideEntry::White : SideEntry::Black; }

// The window's caption.
struct Caption {
    enum class Kind {
        Title,        // the game's name: no game under way, and a silent clock
        Turn,         // `turn` is to move, with the counts and, when set, the seconds left
        Result,       // the game is over: `verdict`, with the counts
        ServerReady,  // the match server listens
    };
    Kind kind = Kind::Title;
    Side turn = Side::Black;
    Verdict verdict = Verdict::GoesOn;
    int black = 0;
    int white = 0;
    std::optional<int> seconds{};
    friend bool operator==(const Caption&, const Caption&) = default;
};

// What the status line says about the game.
struct Notice {
    enum class Kind {
        MatchInProgress,   // a move was tried while a match holds the board
        RecordCopied,      // the record went to the clipboard
        RecordPasted,      // a record of `size` with `moves` moves was pasted
        RecordRefused,     // a pasted text is not a record: `error` says why
        RecordTooLong,     // a pasted text over MaxRecordBytes was not read
        ComputerThinking,  // a move was tried while the computer works out its own
        WaitingForPeer,    // a move was tried in a match while the peer is to move
        CannotPass,        // PASS in a match, with a square to play
        MoveGone,          // the position before move `moves` of a game is no longer this game's
    };
    Kind kind = Kind::RecordCopied;
    int size = 0;
    std::size_t moves = 0;
    RecordError error{};
};

// The one thing the game says in a box the player must close.
enum class Message { CannotPlayHere };

// A move chosen for a match: a square, or none for a pass.
struct MatchMove {
    std::optional<Square> square;
};

// What an action changed, for the window to show again.
struct Update {
    enum Part : unsigned {
        Grid = 1 << 0,    // the board is drawn afresh: a new board, or one taken back
        Stones = 1 << 1,  // stones were placed or turned
        Size = 1 << 2,    // the board's size was set by the game, not by the size box
        Caption = 1 << 3,
        Side = 1 << 4,  // the side box
        Record = 1 << 5,
        History = 1 << 6,  // what can be taken back or redone
        Status = 1 << 7,   // the status line
        Clock = 1 << 8,    // the clock's timer may have to start
        Depth = 1 << 9,
        Replaced = 1 << 10,  // another game on the board: a new one, a paste or a match's
        // The player changed the game at home: a move, a pass, the
        // computer's button, a new board, a paste, taking back or redoing.
        Acted = 1 << 11,
    };
    unsigned parts = 0;
    std::optional<reversi::Message> message{};
    // The move our person chose in a match, for the match to play.
    std::optional<MatchMove> personMove{};

    bool Has(Part part) const { return (parts & part) != 0; }
};

}  // namespace reversi
