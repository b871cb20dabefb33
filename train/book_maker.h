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
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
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

    // Both colours' trees from `root` with `side` to move, a 6 by 6
    // position: the start of a game for the book the player reads.
    strong::OpeningBook Make(const Position& root, Side side) {
        start_ = std::chrono::steady_clock::now();
        Ours(root, side);
        Theirs(root, side);
        std::vector<strong::OpeningBook::Entry> entries;
        for (const auto& [code, entry] : entries_) entries.push_back(entry);
        return strong::OpeningBook(std::move(entries));
    }

    // Positions already proven, by a book made before down to more empties:
    // their entries are kept and not solved again, so that a book is made
    // deeper a stretch at a time.
    void Reuse(const strong::OpeningBook& earlier) {
        for (std::size_t i = 0; i < earlier.Size(); ++i) entries_[earlier.At(i).code] = earlier.At(i);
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
        if (!followed_.insert(strong::BookKeyOf(p, side).code).second) return;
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
    std::chrono::steady_clock::time_point start_;
    std::unordered_map<std::uint64_t, strong::OpeningBook::Entry> entries_;
    std::unordered_set<std::uint64_t> followed_;
    std::uint64_t solves_ = 0, nodes_ = 0;
};

}  // namespace reversi::training
