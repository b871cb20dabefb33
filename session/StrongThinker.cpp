/*
 * Puts each request to the strong player on a worker thread and returns what it finds through the
 * event loop of the thread this object lives on. Begin() gives a request its number, the worker's
 * closure carries it, and HandBack() queues the result with it, to be dropped if the number has
 * moved on by then. The number and the busy flag are touched only outside the worker, so they need
 * no lock.
 */
#include "session/StrongThinker.h"

#include <QMetaObject>
#include <algorithm>
#include <exception>
#include <utility>

#include "engine/greedy.h"

StrongThinker::StrongThinker(std::size_t tableMegabytes, QObject* parent)
    : QObject(parent), tableMegabytes_(tableMegabytes) {}

StrongThinker::~StrongThinker() = default;

// Making the player can throw, so callers on the worker keep this inside their try; player_ then
// stays null and the next request tries again.
reversi::StrongPlayer& StrongThinker::Player() {
    if (!player_) player_ = std::make_unique<reversi::StrongPlayer>(tableMegabytes_);
    return *player_;
}

unsigned StrongThinker::Begin() {
    busy_ = true;
    return ++request_;
}

void StrongThinker::Cancel() {
    // Stopping the thread cannot recall results already queued, so the number moves on too: one
    // queued as request 4 finds 5 and is dropped.
    ++request_;
    busy_ = false;
    thread_.Stop();
}

void StrongThinker::HandBack(unsigned request, bool last, std::function<void()> hand) {
    QMetaObject::invokeMethod(
        this,
        [this, request, last, hand = std::move(hand)] {
            if (request != request_) return;
            // Cleared before the call, so that a callback which starts a new request leaves busy_
            // true.
            if (last) busy_ = false;
            hand();
        },
        Qt::QueuedConnection);
}

void StrongThinker::Think(const reversi::Position& position, reversi::Side side, std::chrono::milliseconds budget,
                          reversi::StrongLevel level, Moved moved) {
    const unsigned request = Begin();
    thread_.Run(
        [this, position, side, budget, level, request, moved = std::move(moved)](const std::atomic<bool>& stop) {
            std::optional<reversi::Square> move;
            try {
                const reversi::StrongAnswer answer = Player().Think(position, side, budget, &stop, level);
                if (answer.kind == reversi::StrongAnswer::Kind::Move) move = answer.square;
            } catch (const std::exception&) {
                // No memory for its table, say: the game's own player answers
                // rather than none at all.
                move = reversi::greedy::RateMoves(position, side, 0).choice;
            }
            // A stopped search may have been cut short, so its move is not handed over.
            if (stop) return;
            HandBack(request, true, [moved, move] { moved(move); });
        });
}

void StrongThinker::Rate(const reversi::Position& position, reversi::Side side, Rated rated) {
    const unsigned request = Begin();
    thread_.Run([this, position, side, request, rated = std::move(rated)](const std::atomic<bool>& stop) {
        const auto hand = [&](const std::vector<reversi::StrongRating>& ratings, bool last) {
            HandBack(request, last, [rated, ratings, last] { rated(ratings, last); });
        };
        try {
            Player().RateInRounds(position, side, RatingTime, hand, &stop, FirstRound);
        } catch (const std::exception&) {
            // No hints then, and no second try.
            if (!stop) hand({}, true);
        }
    });
}

void StrongThinker::Analyse(const reversi::GameRecord& record, std::chrono::milliseconds budget, Analysed analysed) {
    const unsigned request = Begin();
    thread_.Run([this, record, budget, request, analysed = std::move(analysed)](const std::atomic<bool>& stop) {
        using Clock = std::chrono::steady_clock;
        std::vector<reversi::MoveAnalysis> judged;
        // The clock's epoch, so the first move normally goes out at once. With moves judged at 0,
        // 30 and 120 ms, the second waits and leaves with the third.
        Clock::time_point handed{};
        const auto hand = [&](bool last) {
            HandBack(request, last, [analysed, judged, last] { analysed(judged, last); });
            judged.clear();
            handed = Clock::now();
        };
        try {
            reversi::AnalyseGame(
                record, {budget, 0, tableMegabytes_},
                [&](const reversi::MoveAnalysis& move) {
                    judged.push_back(move);
                    if (Clock::now() - handed >= HandingInterval) hand(false);
                },
                &stop);
        } catch (const std::exception&) {
            // No memory for the player's table, say: what was judged stands.
        }
        // Sent even when nothing is left over, since only a last batch clears busy_.
        if (!stop) hand(true);
    });
}
