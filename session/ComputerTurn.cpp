/*
 * Turns the game's question into a played move. Follow compares the game's current question with
 * the one remembered in asked_, then keeps the thinking, drops it or asks anew. An answer,
 * immediate or from the thinker's callback, goes through Answer, which checks the position again
 * before playing. Match moves use the same thinker but have their own flag, and are handed to the
 * caller instead of being played here.
 */
#include "session/ComputerTurn.h"

#include <algorithm>
#include <random>
#include <utility>

using reversi::Question;
using reversi::Square;

namespace {

// Whether two questions are about one position and one side; the strong
// player reads no depth, and the game's own player answers at once.
bool SamePosition(const Question& a, const Question& b) {
    return a.side == b.side && a.position.BoardSize() == b.position.BoardSize() &&
           a.position.Cells() == b.position.Cells();
}

// `move` if the game can play it for `question`, else the game's own
// player's choice.
std::optional<Square> Playable(const Question& question, std::optional<Square> move) {
    const reversi::Position& position = question.position;
    // No move means a pass, which is playable only when the side has no legal square.
    const bool playable =
        move ? position.IsLegalMove(question.side, move->x, move->y) : !position.HasLegalMove(question.side);
    return playable ? move : reversi::ComputerChoice(question);
}

}  // namespace

ComputerTurn::ComputerTurn(reversi::Game& game, Apply apply, ThinkingChanged thinkingChanged,
                           std::size_t tableMegabytes)
    : game_(game),
      apply_(std::move(apply)),
      thinkingChanged_(std::move(thinkingChanged)),
      seed_(std::random_device{}()),
      thinker_(tableMegabytes) {}

reversi::Update ComputerTurn::Follow(const reversi::Update& update) {
    if (update.Has(reversi::Update::Replaced)) seed_ = std::random_device{}();
    const std::optional<Question> question = game_.ComputerToMove();
    if (asked_) {
        // The same question is left alone only while the thinker is still busy; a changed player
        // or level starts it afresh.
        if (question && SamePosition(*question, *asked_) && askedStrong_ == strong_ && askedLevel_ == level_ &&
            thinker_.Busy())
            return {};
        asked_.reset();
        Drop();
    }
    if (!question) return {};
    return Ask(*question);
}

void ComputerTurn::SetLevel(int level) {
    level_ = std::clamp(level, reversi::StrongLevel::Weakest, reversi::StrongLevel::Strongest);
}

reversi::Update ComputerTurn::Ask(const Question& question) {
    // Recorded even for the immediate answer, because Answer returns an empty update unless asked_
    // holds the same position.
    asked_ = question;
    askedStrong_ = strong_;
    askedLevel_ = level_;
    if (!strong_) return Answer(question, reversi::ComputerChoice(question));
    Think(question, thinkingTime_, [this, question](std::optional<Square> move) { apply_(Answer(question, move)); });
    return game_.ComputerThinks();
}

reversi::Update ComputerTurn::Answer(const Question& question, std::optional<Square> move) {
    // Whatever changed the game since it asked would have stopped the
    // thinking; this is the question still asked.
    if (!asked_ || !SamePosition(*asked_, question)) return {};
    // Cleared before the move is played, so a second answer to this question changes nothing.
    asked_.reset();
    return game_.PlayComputerMove(Playable(question, move));
}

void ComputerTurn::Drop() {
    if (!thinker_.Busy()) return;
    thinker_.Cancel();
    thinkingChanged_();
}

void ComputerTurn::Think(const Question& question, std::chrono::milliseconds budget, Chosen chosen) {
    thinker_.Think(question.position, question.side, budget, {level_, seed_},
                   [this, chosen = std::move(chosen)](std::optional<Square> move) {
                       chosen(move);
                       thinkingChanged_();
                   });
    thinkingChanged_();
}

void ComputerTurn::ChooseMatchMove(const Question& question, Chosen chosen) {
    if (!strong_) return chosen(reversi::ComputerChoice(question));
    matchAsked_ = true;
    // With the default 1000 ms thinking time the budget is 1000 ms; a thinking time of 20000 ms is
    // cut to 10000 ms.
    const std::chrono::milliseconds budget = std::min({thinkingTime_, matchLimit_, MatchThinkingLimit});
    Think(question, budget, [this, question, chosen = std::move(chosen)](std::optional<Square> move) {
        matchAsked_ = false;
        // If the game has moved on, chosen is not called at all, so the caller can't count on an
        // answer.
        if (SamePosition(game_.Ask(), question)) chosen(Playable(question, move));
    });
}

void ComputerTurn::StopMatchMove() {
    // Without this check, ending a match could cancel thinking that belongs to the game at home,
    // as both share the thinker.
    if (!matchAsked_) return;
    matchAsked_ = false;
    Drop();
}
