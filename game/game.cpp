#include "game/game.h"

#include "engine/greedy.h"
#include "game/pass_rule.h"

namespace reversi {

namespace {
constexpr unsigned Everything =
    Update::Grid | Update::Stones | Update::Caption | Update::Side | Update::Record | Update::History | Update::Clock;
// What a stone or pass changes.
constexpr unsigned Played = Update::Stones | Update::Caption | Update::Side | Update::Record | Update::History;
}  // namespace

std::optional<Square> ComputerChoice(const Question& question) {
    return greedy::RateMoves(question.position, question.side, question.depth).choice;
}

std::optional<Question> Game::ComputerToMove() const {
    if (!awaited_) return std::nullopt;
    return Ask();
}

// ---- the steps every action is made of ----

void Game::NewBoard(int size) {
    position_.NewGame(size);
    lastPlayed_.reset();
    history_.Clear();
    awaited_.reset();
    notice_.reset();
    side_ = SideEntry::Black;
    personTurn_ = false;
}

// One stone or pass for the side to move, with everything that follows it.
// With the clock the move gets a fresh 30 seconds and the caption shows
// them; without (the pass button's moves) the clock runs on unseen.
Verdict Game::Ply(std::optional<Square> square, bool withClock) {
    if (withClock) clock_.Reset();
    history_.Play(position_, SideToMove(), square);
    if (square) lastPlayed_ = square;
    const Side next = Opponent(SideToMove());
    HandOver();
    return Report(next, withClock);
}

// The other side moves next: whatever the box held, it now names a side.
void Game::HandOver() { side_ = side_ == SideEntry::White ? SideEntry::Black : SideEntry::White; }

// Counts the stones and writes the caption: `turn` to move, or the result.
Verdict Game::Report(Side turn, bool withClock) {
    const Score score = position_.GameResult();
    black_ = score.black;
    white_ = score.white;
    if (score.verdict == Verdict::GoesOn)
        caption_ = {reversi::Caption::Kind::Turn,
                    turn,
                    score.verdict,
                    black_,
                    white_,
                    withClock ? std::optional(clock_.SecondsLeft()) : std::nullopt};
    else
        caption_ = {reversi::Caption::Kind::Result, turn, score.verdict, black_, white_, std::nullopt};
    return score.verdict;
}

void Game::BeginAction() { history_.BeginAction(side_); }

void Game::EndAction() {
    awaited_.reset();
    history_.EndAction(side_);
}

unsigned Game::Withdraw(Unanswered unanswered, bool* kept) {
    if (!awaited_) return 0;
    awaited_.reset();
    const bool played = history_.EndAction(side_, unanswered);
    if (kept) *kept = played;
    return Update::History | ThinkingOver();
}

unsigned Game::ThinkingOver() {
    if (!notice_ || notice_->kind != reversi::Notice::Kind::ComputerThinking) return 0;
    notice_.reset();
    return Update::Status;
}

Update Game::ShowKept() {
    if (history_.Recorded() == 0) {
        // The opening, before any move: as a new board shows it.
        caption_ = {};
    } else {
        clock_.Start();
        clock_.Reset();
        Report(SideToMove(), true);
    }
    return {Everything};
}

Update Game::Say(reversi::Notice notice) {
    notice_ = std::move(notice);
    return {Update::Status};
}

// ---- the player's actions ----

Update Game::NewGame(int size) {
    NewBoard(size);
    caption_ = {};
    return {Everything | Update::Status | Update::Replaced | Update::Acted};
}

Update Game::Click(Square square) {
    if (inMatch_) return ChooseInMatch(square);
    // While the computer thinks, a press only says so.
    if (awaited_) return Say({reversi::Notice::Kind::ComputerThinking});
    // Any press starts the clock, a refused one too.
    clock_.Start();
    if (!IsLegal(square)) return {Update::Clock, Message::CannotPlayHere};
    BeginAction();
    // The computer answers unless the game is over or two players share
    // the board.
    if (Ply(square, true) == Verdict::GoesOn && computerAnswers_)
        awaited_ = Awaited{true};
    else
        EndAction();
    return {Played | Update::Clock | Update::Acted};
}

Update Game::AskComputer() {
    if (awaited_) return Say({reversi::Notice::Kind::ComputerThinking});
    BeginAction();
    // The move's 30 seconds start now, while the computer works it out.
    clock_.Start();
    clock_.Reset();
    awaited_ = Awaited{true};
    // While the computer thinks, its move may be taken back.
    return {Update::Clock | Update::History | Update::Acted};
}

// The PASS button passes for the side in the box, always (MayPass), and
// neither starts nor resets the clock.  With the computer answering, what
// follows depends on the box's very text: after black's pass the computer
// plays white and black moves again; with any other text the turn goes to
// black, nobody plays and the stones are not counted again.  Two players
// simply hand the turn over.
Update Game::Pass() {
    if (inMatch_) return ChooseInMatch(std::nullopt);
    if (awaited_) return Say({reversi::Notice::Kind::ComputerThinking});
    if (!MayPass(Passer::Player, position_, SideToMove())) return {};
    BeginAction();
    if (!computerAnswers_) {
        Ply(std::nullopt, false);
        EndAction();
    } else if (side_ == SideEntry::Black) {
        history_.Play(position_, Side::Black, std::nullopt);
        side_ = SideEntry::White;
        awaited_ = Awaited{false};
    } else {
        history_.Play(position_, SideToMove(), std::nullopt);
        const Side turn = side_ == SideEntry::White ? Side::Black : Side::White;
        side_ = SideEntry::Black;
        caption_ = {reversi::Caption::Kind::Turn, turn, Verdict::GoesOn, black_, white_, std::nullopt};
        EndAction();
    }
    return {Played | Update::Acted};
}

Update Game::TakeBack() {
    if (!CanTakeBack()) return {};
    unsigned withdrawn = 0;
    if (awaited_) {
        bool kept = false;
        withdrawn = Withdraw(awaited_->withClock ? Unanswered::Clocked : Unanswered::Unclocked, &kept);
        // The computer's button had played nothing yet: withdrawing the
        // question takes the whole action back.
        if (!kept) return {withdrawn | Update::Acted};
    }
    side_ = history_.Undo(position_);
    lastPlayed_ = history_.LastStone();
    Update update = ShowKept();
    update.parts |= withdrawn | Update::Acted;
    return update;
}

Update Game::Redo() {
    if (!CanRedo()) return {};
    const MoveHistory::Redone redone = history_.Redo(position_);
    side_ = redone.side;
    lastPlayed_ = history_.LastStone();
    // An action taken back while the computer thought over it comes back
    // asking for its answer again.
    if (redone.unanswered != Unanswered::No) awaited_ = Awaited{redone.unanswered == Unanswered::Clocked};
    Update update = ShowKept();
    update.parts |= Update::Acted;
    return update;
}

Update Game::Paste(std::string_view text) {
    if (inMatch_) return {};
    if (awaited_) return Say({reversi::Notice::Kind::ComputerThinking});
    if (text.size() > MaxRecordBytes) return Say({reversi::Notice::Kind::RecordTooLong});
    RecordReading reading = ReadRecord(text);
    if (!reading.record) return Say({reversi::Notice::Kind::RecordRefused, 0, 0, std::move(*reading.error)});
    const GameRecord& record = *reading.record;
    NewBoard(record.size);
    for (const RecordedMove& move : record.moves) {
        if (!move.square && !MayPass(Passer::Record, position_, move.side)) break;
        history_.BeginAction(side_);
        history_.Play(position_, move.side, move.square);
        side_ = EntryOf(Opponent(move.side));
        history_.EndAction(side_);
    }
    lastPlayed_ = history_.LastStone();
    Update update = ShowKept();
    update.parts |= Update::Size | Update::Replaced | Update::Acted;
    update.parts |= Say({reversi::Notice::Kind::RecordPasted, record.size, record.moves.size()}).parts;
    return update;
}

bool Game::Holds(const GameRecord& record, std::size_t plies) const {
    if (record.size != position_.BoardSize() || plies >= record.moves.size() || plies > history_.LineLength())
        return false;
    for (std::size_t i = 0; i < plies; ++i)
        if (history_.Move(i) != record.moves[i]) return false;
    return history_.CanReach(plies);
}

Update Game::GoTo(const GameRecord& record, std::size_t plies) {
    if (inMatch_) return Say({reversi::Notice::Kind::MatchInProgress});
    if (!Holds(record, plies)) return Say({reversi::Notice::Kind::MoveGone, 0, plies + 1});
    unsigned withdrawn = 0;
    if (awaited_) withdrawn = Withdraw(awaited_->withClock ? Unanswered::Clocked : Unanswered::Unclocked);
    while (history_.Recorded() > plies) history_.Undo(position_);
    history_.SplitAt(plies);
    while (history_.Recorded() < plies) {
        // Only the line's last action can still wait for an answer.
        const Unanswered unanswered = history_.Redo(position_).unanswered;
        if (unanswered != Unanswered::No) awaited_ = Awaited{unanswered == Unanswered::Clocked};
    }
    side_ = EntryOf(record.moves[plies].side);
    lastPlayed_ = history_.LastStone();
    Update update = ShowKept();
    update.parts |= withdrawn | ThinkingOver() | Update::Acted;
    return update;
}

Update Game::Copied() {
    // During a match the status line belongs to the match.
    if (inMatch_) return {};
    return Say({reversi::Notice::Kind::RecordCopied});
}

Update Game::ChooseSide(SideEntry side) {
    // The computer thinks for the side it was asked for; another one
    // withdraws the question.
    const unsigned withdrawn = side != side_ ? Withdraw() : 0;
    side_ = side;
    return {Update::Side | withdrawn};
}

Update Game::ChooseDepth(int depth) {
    depth_ = depth;
    return {Update::Depth};
}

Update Game::ChooseComputerAnswers(bool answers) {
    computerAnswers_ = answers;
    return {};
}

Update Game::Tick() {
    // The clock counts only while the caption names the side to move.
    if (caption_.kind != reversi::Caption::Kind::Turn || !clock_.Tick()) return {};
    caption_.seconds = clock_.SecondsLeft();
    return {Update::Caption};
}

// ---- the computer ----

Update Game::ComputerThinks() {
    if (!awaited_) return {};
    const reversi::Caption before = caption_;
    Report(SideToMove(), awaited_->withClock);
    return {caption_ == before ? 0u : unsigned{Update::Caption}};
}

Update Game::PlayComputerMove(std::optional<Square> choice) {
    if (!awaited_) return {};
    const Side side = SideToMove();
    if (choice ? !position_.IsLegalMove(side, choice->x, choice->y) : position_.HasLegalMove(side)) return {};
    Ply(choice, awaited_->withClock);
    EndAction();
    return {Played | ThinkingOver()};
}

// ---- the match ----

Update Game::ServerListening() {
    // The side box flips: the computer's move in hand is no longer asked for.
    const unsigned withdrawn = Withdraw();
    caption_ = {reversi::Caption::Kind::ServerReady};
    side_ = side_ == SideEntry::White ? SideEntry::Black : SideEntry::White;
    return {Update::Caption | Update::Side | withdrawn};
}

Update Game::SetInMatch(bool inMatch, bool personPlays) {
    // The match takes the board: the computer's move in hand is withdrawn.
    const unsigned withdrawn = inMatch ? Withdraw() : 0;
    inMatch_ = inMatch;
    personPlays_ = inMatch && personPlays;
    personTurn_ = false;
    return {Update::History | withdrawn};
}

Update Game::AwaitPersonMove() {
    if (!PersonPlays()) return {};
    personTurn_ = true;
    return {};
}

// Our person's press or PASS, in a match: on their turn a square they may
// play or a pass the match allows becomes the move chosen.
Update Game::ChooseInMatch(std::optional<Square> square) {
    if (!personPlays_) return square ? Say({reversi::Notice::Kind::MatchInProgress}) : Update{};
    if (!personTurn_) return Say({reversi::Notice::Kind::WaitingForPeer});
    if (square && !IsLegal(*square)) return {0, Message::CannotPlayHere};
    if (!square && !MayPass(Passer::Match, position_, SideToMove())) return Say({reversi::Notice::Kind::CannotPass});
    personTurn_ = false;
    return {.personMove = MatchMove{square}};
}

Update Game::BeginMatchGame(int size) {
    NewBoard(size);
    clock_.Start();
    clock_.Reset();
    Report(Side::Black, true);
    return {Everything | Update::Size | Update::Status | Update::Replaced};
}

Update Game::PlayMatchMove(std::optional<Square> move) {
    clock_.Start();
    Ply(move, true);
    return {Played | Update::Clock};
}

}  // namespace reversi
