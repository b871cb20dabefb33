// Makes the solved 6 by 6 opening (engine/strong/book.h) from scratch: every
// position the strong player can meet from the start, for either colour,
// playing the book's moves against any move of the other side, down to
// `frontier` empties, each proven by the exact solver.
//
// The player's side ("ours") is solved once a position, for its score and
// a best move, and only that move is followed; the other side's every move
// is followed, so that a position after any of them is in the book, and
// the scores of all the other side's moves are exact too (the hints of
// whoever plays against the book).  Positions of `frontier` empties end
// the tree: they are solved, kept, and not followed.  Each position is
// solved once for all its images, and one table serves every solve, so
// that what one proves the next reuses.
//
// Widened (Openings), the book also holds every position of the first few
// moves whatever either side played, so that the player keeps the value
// after any opening: the last of those moves' positions are solved, the
// ones above take their scores from their children's, and from the last
// two rows the player's book moves against any reply are followed down to
// a frontier of their own, where the player's solver proves a position
// within its second.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/board.h"
#include "engine/strong.h"
#include "engine/strong/book.h"
#include "engine/strong/book_play.h"

namespace reversi::training {

class BookMaker {
public:
    BookMaker(StrongPlayer& player, int frontier, bool verbose)
        : player_(player), frontier_(frontier), verbose_(verbose) {}

    // Every opening of `plies` moves from the root, and below it the
    // player's book moves against any reply down to `frontier` empties.
    void Openings(int plies, int frontier) {
        openingPlies_ = plies;
        openingFrontier_ = frontier;
    }

    // Both colours' trees from `root` with `side` to move, a 6 by 6
    // position: the start of a game for the book the player reads.
    strong::OpeningBook Make(const Position& root, Side side) {
        start_ = std::chrono::steady_clock::now();
        Ours(root, side);
        Theirs(root, side);
        if (openingPlies_ > 0) Widen(root, side);
        std::vector<strong::OpeningBook::Entry> entries;
        for (const auto& [code, entry] : entries_) entries.push_back(entry);
        return strong::OpeningBook(std::move(entries));
    }

    // Positions already proven, by a book made before down to more empties:
    // their entries are kept and not solved again, so that a book is made
    // deeper a stretch at a time, or in parts apart.  A position in two of
    // them keeps the first one's move: the trees made after it follow that.
    void Reuse(const strong::OpeningBook& earlier) {
        for (std::size_t i = 0; i < earlier.Size(); ++i) entries_.try_emplace(earlier.At(i).code, earlier.At(i));
    }

    std::uint64_t Solves() const { return solves_; }
    std::uint64_t Nodes() const { return nodes_; }

private:
    static int Empties(const Position& p) { return strong::EmptySquares(p); }
    static Position After(const Position& p, Side side, Square move) { return strong::After(p, side, move); }

    // Solved and kept, once for all its images; the book's move there.
    Square Solved(const Position& p, Side side) {
        const strong::BookKey key = strong::BookKeyOf(p, side);
        if (const auto known = entries_.find(key.code); known != entries_.end())
            return strong::Untransformed({known->second.move / 6, known->second.move % 6}, key.transform);
        const auto began = std::chrono::steady_clock::now();
        const StrongAnswer answer = player_.Solve(p, side);
        ++solves_;
        nodes_ += answer.nodes;
        if (verbose_)
            std::fprintf(stderr, "solve %d empties: %+d, %llu nodes, %.3f s\n", Empties(p),
                         static_cast<int>(answer.score), static_cast<unsigned long long>(answer.nodes),
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        const Square image = strong::Transformed(answer.square, key.transform);
        entries_[key.code] = {key.code, static_cast<int>(answer.score),
                              static_cast<std::uint8_t>(image.x * 6 + image.y)};
        if (verbose_ && solves_ % 1000 == 0)
            std::fprintf(stderr, "make_book: %llu solved, %zu kept, %llu nodes, %.0f s\n",
                         static_cast<unsigned long long>(solves_), entries_.size(),
                         static_cast<unsigned long long>(nodes_),
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
        return answer.square;
    }

    // The openings' rows, then the player's trees from the last two: after
    // the openings' last move the player may be either side to move.
    void Widen(const Position& root, Side side) {
        std::vector<std::pair<Position, Side>> lastRows;
        Every(root, side, openingPlies_ + 1, lastRows);
        frontier_ = openingFrontier_;
        for (const auto& [p, toMove] : lastRows) Ours(p, toMove);
    }

    // The exact score of `p` with `side` to move, every position down to
    // `plies` moves below it kept: the last row solved, the others scored
    // from their moves' positions.  Positions of the last two rows are
    // added to `lastRows` once each.
    int Every(const Position& p, Side side, int plies, std::vector<std::pair<Position, Side>>& lastRows) {
        const std::vector<Square> moves = strong::LegalSquares(p, side);
        if (moves.empty()) {
            if (p.HasLegalMove(Opponent(side))) return -Every(p, Opponent(side), plies, lastRows);
            return FinalDifference(p, side);
        }
        const strong::BookKey key = strong::BookKeyOf(p, side);
        if (const auto seen = scored_.find(key.code); seen != scored_.end()) return seen->second;
        if (plies <= 1) lastRows.emplace_back(p, side);
        int best = -BoardSquares - 1;
        if (plies == 0) {
            Solved(p, side);
            best = entries_.at(key.code).score;
        } else {
            Square bestMove = moves.front();
            for (const Square move : moves)
                if (const int score = -Every(After(p, side, move), Opponent(side), plies - 1, lastRows); score > best) {
                    best = score;
                    bestMove = move;
                }
            // A move the deeper trees follow already stays the book's: it
            // scores the same.
            const Square image = strong::Transformed(bestMove, key.transform);
            entries_.try_emplace(
                key.code, strong::OpeningBook::Entry{key.code, best, static_cast<std::uint8_t>(image.x * 6 + image.y)});
        }
        scored_[key.code] = best;
        return best;
    }

    // Neither side can move: the stones' difference, the empty squares
    // going to the winner.
    static int FinalDifference(const Position& p, Side side) {
        const Score score = p.GameResult();
        const int mine = side == Side::Black ? score.black : score.white;
        const int theirs = score.black + score.white - mine;
        const int empties = BoardSquares - mine - theirs;
        return mine - theirs + (mine > theirs ? empties : mine < theirs ? -empties : 0);
    }

    static constexpr int BoardSquares = strong::BookBoardSize * strong::BookBoardSize;

    // Our side to move: solved, and the book's move followed.
    void Ours(const Position& p, Side side) {
        if (!p.HasLegalMove(side)) {
            if (p.HasLegalMove(Opponent(side))) Theirs(p, Opponent(side));
            return;
        }
        const Square move = Solved(p, side);
        const Position next = After(p, side, move);
        if (Empties(next) > frontier_) Theirs(next, Opponent(side));
    }

    // The other side to move: every move followed, once for all images.
    void Theirs(const Position& p, Side side) {
        // Followed once, unless to a deeper frontier than before.
        const auto [followed, fresh] = followed_.try_emplace(strong::BookKeyOf(p, side).code, frontier_);
        if (!fresh) {
            if (followed->second <= frontier_) return;
            followed->second = frontier_;
        }
        const std::vector<Square> moves = strong::LegalSquares(p, side);
        if (moves.empty()) {
            if (p.HasLegalMove(Opponent(side))) Ours(p, Opponent(side));
            return;
        }
        for (const Square move : moves) {
            const Position next = After(p, side, move);
            if (Empties(next) > frontier_)
                Ours(next, Opponent(side));
            else if (next.HasLegalMove(Opponent(side)))
                Solved(next, Opponent(side));
            else if (next.HasLegalMove(side))
                Solved(next, side);
        }
    }

    StrongPlayer& player_;
    int frontier_;
    bool verbose_;
    int openingPlies_ = 0, openingFrontier_ = 0;
    std::unordered_map<std::uint64_t, int> scored_;
    std::chrono::steady_clock::time_point start_;
    std::unordered_map<std::uint64_t, strong::OpeningBook::Entry> entries_;
    std::unordered_map<std::uint64_t, int> followed_;  // the frontier each was followed to
    std::uint64_t solves_ = 0, nodes_ = 0;
};

}  // namespace reversi::training
