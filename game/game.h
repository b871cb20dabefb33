// The game model: one game as the window shows it, with no window.  It owns
// the board, the side to move (as the side box holds it), the record with
// its take-back and redo, the caption, the move clock and what the status
// line says, and it has one operation per thing a player (or a match) does.
// Each operation returns what it changed; the window then shows what the
// model holds.  Plain C++, no Qt, so it is tested on its own.
//
// Every stone and pass, whoever plays it (a click, the computer, a peer in
// a match), goes through one step, Ply: record it, hand the turn over,
// count the stones and write the caption.
//
// The computer's move is asked and answered in two halves: an action that
// lets the computer move leaves a Question (ComputerToMove), which
// ComputerChoice answers from the question alone, on any thread, and
// PlayComputerMove plays the answer as the rest of the same action.  A
// click answered by the computer is thus "play the click", then "the
// computer plays its square".
//
// The answer may take a while (the strong player thinks off the window's
// thread): until it comes, the question stands and the game holds still.
// A press on the board, the computer's button, PASS and a paste only say
// that the computer is thinking, and whatever makes the answer pointless
// withdraws the question: taking back (which takes back the action it was
// answering too, and a redo of which asks again), a new game, another side
// in the side box, a match.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/board.h"
#include "engine/record.h"
#include "game/clock.h"
#include "game/history.h"
#include "game/report.h"

namespace reversi {

namespace testing {
struct GameAccess;
}

// Everything the computer's choice of a move depends on.
struct Question {
    Position position;
    Side side;
    int depth;
};

// The square the computer plays, or none when it has no legal square.  A
// pure function of the question.
std::optional<Square> ComputerChoice(const Question& question);

class Game {
public:
    // A pasted text longer than this is refused before it is read.
    static constexpr std::size_t MaxRecordBytes = 10 << 20;

    // ---- what the window shows ----
    const reversi::Position& Position() const { return position_; }
    SideEntry SideBox() const { return side_; }
    Side SideToMove() const { return SideOf(side_); }
    int Depth() const { return depth_; }
    bool ComputerAnswers() const { return computerAnswers_; }
    const reversi::Caption& Caption() const { return caption_; }
    // The square of the last stone placed by either side; none in a new game.
    std::optional<Square> LastPlayed() const { return lastPlayed_; }
    // The last stone placed or, in a game without one, the top-left of the
    // four centre stones: where the eye, and the board's cursor, rest.
    Square LastPlayedOrCentre() const { return lastPlayed_.value_or(CentreSquare(position_.BoardSize())); }
    // Whether the side to move may play `square`.
    bool IsLegal(Square square) const { return position_.IsLegalMove(SideToMove(), square.x, square.y); }
    const MoveHistory& History() const { return history_; }
    GameRecord Record() const { return {position_.BoardSize(), history_.Moves()}; }
    // While the computer thinks, taking back withdraws the action it answers.
    bool CanTakeBack() const { return !inMatch_ && (awaited_ || history_.CanUndo()); }
    bool CanRedo() const { return !inMatch_ && history_.CanRedo(); }
    bool InMatch() const { return inMatch_; }
    const std::optional<reversi::Notice>& Notice() const { return notice_; }
    const MoveClock& Clock() const { return clock_; }
    // Whether the game is over.
    bool Over() const { return position_.GameResult().verdict != Verdict::GoesOn; }
    // What the computer would be asked now: the side to move at the depth.
    Question Ask() const { return {position_, SideToMove(), depth_}; }
    // What the computer is to answer, while an action waits for its move.
    std::optional<Question> ComputerToMove() const;

    // ---- the player's actions ----
    // A new board of `size` (4 to 20), black to move, under the title.
    Update NewGame(int size);
    // A press on `square` of the board, on or off it.
    Update Click(Square square);
    // The computer is to move for the side to move.
    Update AskComputer();
    // The PASS button.
    Update Pass();
    Update TakeBack();
    Update Redo();
    // A text from the clipboard, replayed on a new board if it is a sound
    // record, each of its moves an action of its own.
    Update Paste(std::string_view text);
    // The position before move `plies` + 1 of `record`, when the game on
    // the board is that record's game: a board of its size whose line (the
    // moves played and those that could be redone) begins with the moves
    // before it.  It is reached as taking back and redoing reach it, an
    // action it falls inside (a move and the computer's answer) split in
    // two there; a computer's answer still to come is withdrawn as taking
    // back withdraws it, and the side box names the side of that move, so
    // that the player may try another one there.  Anything else changes
    // nothing and says that the move is gone.
    Update GoTo(const GameRecord& record, std::size_t plies);
    // The record was copied to the clipboard.
    Update Copied();
    Update ChooseSide(SideEntry side);
    Update ChooseDepth(int depth);
    // Whether the computer answers a move; without, two players share the board.
    Update ChooseComputerAnswers(bool answers);
    // A tick of the clock's 100 ms timer.
    Update Tick();

    // ---- the computer ----
    // The caption while the computer thinks over its move where the player
    // can see it: the side it thinks for, with the clock's seconds unless
    // it answers a pass.
    Update ComputerThinks();
    // Plays the answer to ComputerToMove(); anything else is ignored.
    Update PlayComputerMove(std::optional<Square> choice);

    // ---- the match over the network ----
    // The server listens: its caption, and the side box flips to the side
    // this program will play.
    Update ServerListening();
    // A match holds the board, or no longer does; `personPlays` when the
    // person at this window plays our side rather than our computer.
    Update SetInMatch(bool inMatch, bool personPlays = false);
    bool PersonPlays() const { return inMatch_ && personPlays_; }
    bool AwaitsPersonMove() const { return personTurn_; }
    // The match waits for our person's move: a press on a square they may
    // play, or PASS when they have none, chooses it, and the update of that
    // press carries it.  Until then a press says that the peer is to move.
    Update AwaitPersonMove();
    Update BeginMatchGame(int size);
    // Our computer's move or the peer's checked one (none: a pass).
    Update PlayMatchMove(std::optional<Square> move);

private:
    friend struct testing::GameAccess;

    // How a computer's move that an action waits for is reported.
    struct Awaited {
        bool withClock;
    };

    void NewBoard(int size);
    Verdict Ply(std::optional<Square> square, bool withClock);
    void HandOver();
    Verdict Report(Side turn, bool withClock);
    void BeginAction();
    void EndAction();
    // Ends the action that waits for the computer without its move, still
    // owing it when `unanswered` says so; returns what that changed, and in
    // `kept` whether the action had played anything.
    unsigned Withdraw(Unanswered unanswered = Unanswered::No, bool* kept = nullptr);
    // The status line's word that the computer thinks goes when it no longer does.
    unsigned ThinkingOver();
    // The caption of a position taken back, redone or pasted.
    Update ShowKept();
    // Whether GoTo can reach the position after `plies` moves of `record`.
    bool Holds(const GameRecord& record, std::size_t plies) const;
    Update Say(reversi::Notice notice);
    // A press on the board or PASS (none) by our person in a match.
    Update ChooseInMatch(std::optional<Square> square);

    reversi::Position position_;
    SideEntry side_ = SideEntry::Black;
    int depth_ = 0;
    bool computerAnswers_ = true;
    reversi::Caption caption_;
    // The counts of the last report, which a caption without a fresh count
    // shows.
    int black_ = 0;
    int white_ = 0;
    std::optional<Square> lastPlayed_;
    MoveHistory history_;
    MoveClock clock_;
    std::optional<Awaited> awaited_;
    std::optional<reversi::Notice> notice_;
    bool inMatch_ = false;
    bool personPlays_ = false;
    bool personTurn_ = false;
};

}  // namespace reversi
