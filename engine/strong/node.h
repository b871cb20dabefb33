// One node of a principal-variation search with the transposition table,
// as both the exact solver (endgame.h) and the search before the end
// (midgame.h) run it: what the table knows first, then the first move with
// the whole window and the others with a null window, searched again when
// they beat it, and what was learned written back.
#pragma once

#include <algorithm>

#include "score.h"
#include "table.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

class NodeSearch {
public:
    // How deep an entry must have been searched to answer here: exactly as
    // deep, for the solver, whose entries are whole solves of the position
    // and whose bounds then narrow the window; or at least as deep.
    enum class Depth { Exact, AtLeast };

    NodeSearch(Table& table, Word key, int alpha, int beta)
        : table_(table), key_(key), alpha_(alpha), beta_(beta), alpha0_(alpha) {}

    // Whether the table answers the window already; Answer() is then the
    // score.  Otherwise First() is its move, if any, to try first.
    bool Known(int depth, Depth kind) {
        const auto known = table_.Probe(key_);
        if (!known) return false;
        first_ = known->move;
        if (kind == Depth::Exact ? known->depth != depth : known->depth < depth) return false;
        if (known->lower >= beta_) return Answers(known->lower);
        if (known->upper <= alpha_) return Answers(known->upper);
        if (known->lower == known->upper) return Answers(known->lower);
        if (kind == Depth::Exact) {
            alpha_ = std::max<int>(alpha_, known->lower);
            beta_ = std::min<int>(beta_, known->upper);
            alpha0_ = alpha_;
        }
        return false;
    }
    int Answer() const { return best_; }
    int First() const { return first_; }
    int Alpha() const { return alpha_; }
    int Beta() const { return beta_; }

    // The score of a child: search(alpha, beta) is its score from this
    // node's view within that window.  The first child gets the whole
    // window, the others a null window first.
    template <class ChildSearch>
    int Search(bool first, ChildSearch&& search) const {
        if (first) return search(alpha_, beta_);
        int score = search(alpha_, alpha_ + 1);
        if (score > alpha_ && score < beta_) score = search(score, beta_);
        return score;
    }

    // Takes in a child's score; true when it cuts the node off.
    bool Learn(int score, int square) {
        if (score <= best_) return false;
        best_ = score;
        bestSquare_ = square;
        if (score <= alpha_) return false;
        alpha_ = score;
        return score >= beta_;
    }

    // Writes what the node learned, searched `depth` deep, and returns its
    // score.
    int Finish(int depth) {
        table_.Store(key_, Learned(best_, alpha0_, beta_, Infinity, bestSquare_, depth));
        return best_;
    }

private:
    bool Answers(int score) {
        best_ = score;
        return true;
    }

    Table& table_;
    Word key_;
    int alpha_;
    int beta_;
    int alpha0_;
    int first_ = NoSquare;
    int best_ = -Infinity;
    int bestSquare_ = NoSquare;
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
