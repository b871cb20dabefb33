// The strong player's search for one build (isa.h): the board read into
// bitboards of its size, and the answer turned back into squares.
#ifdef REVERSI_STRONG_FAST_TARGET
// The fast build is compiled for newer processors from the pragma below
// on, not the whole file: what it shares with the rest of the program (the
// standard library's templates, the engine's headers) is included first and
// stays code that any processor runs.  The linker keeps one copy of each
// such function for the whole program, and that may be this file's.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include <immintrin.h>
#include <sys/mman.h>

#include "../board.h"
#include "../geometry.h"
#include "../rules/lines.h"
#include "../rules/movegen.h"
#include "cpu.h"
#include "pattern_table.h"
#include "reach.h"
#include "strong_player.h"
// The features of x86-64-v3, named one by one: a target of another `arch`
// would keep the functions included above from being inlined here.
#pragma GCC target("sse3,ssse3,sse4.1,sse4.2,popcnt,cx16,sahf,avx,avx2,bmi,bmi2,f16c,fma,lzcnt,movbe,xsave")
#endif
#include "backend.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "board_for.h"
#include "player.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

namespace {

// The position of `side` to move, on the board the search plays for its
// size.
template <int N>
typename BoardFor<N>::Position Read(const Position& position, Side side) {
    using B = BoardFor<N>;
    typename B::Position p{};
    for (int x = 0; x < N; ++x)
        for (int y = 0; y < N; ++y) {
            const char cell = position.Cell(x, y);
            if (cell == Stone(side) || cell == Stone(Opponent(side))) B::Put(p, B::Square(x, y), cell == Stone(side));
        }
    return p;
}

// A score in stones of final difference: a proof as it stands, an estimate
// to the fraction.  The evaluation is not scaled to stones exactly, and far
// ahead it can promise more than the board holds; no difference lies beyond
// every square.
template <int N>
double InStones(Score score) {
    if (score.Exact()) return score.InStones().value;
    constexpr double most = N * N;
    return std::clamp(static_cast<double>(score.InPoints().value) / ScorePerDisc, -most, most);
}

// What an answer and a judgement both tell: the score and whether it is
// proven, how deep, the work and whether it was done.
template <int N, class Told, class Found>
void Tell(Told& told, const Found& found, Score score) {
    told.score = InStones<N>(score);
    told.exact = score.Exact();
    told.depth = found.depth;
    told.nodes = found.nodes;
    told.complete = found.complete;
}

template <int N>
StrongAnswer Answer(const Choice& choice) {
    StrongAnswer answer;
    answer.kind = choice.kind == Choice::Kind::Move   ? StrongAnswer::Kind::Move
                  : choice.kind == Choice::Kind::Pass ? StrongAnswer::Kind::Pass
                                                      : StrongAnswer::Kind::GameOver;
    if (choice.square != NoSquare) answer.square = {BoardFor<N>::X(choice.square), BoardFor<N>::Y(choice.square)};
    Tell<N>(answer, choice, choice.score);
    return answer;
}

// Scan order: x outer, y inner.
bool InScanOrder(const StrongRating& a, const StrongRating& b) {
    return a.square.x != b.square.x ? a.square.x < b.square.x : a.square.y < b.square.y;
}

class Search final : public Backend {
public:
    Search(std::size_t tableMegabytes, int threads) : tableMegabytes_(tableMegabytes), threads_(threads) {}

    StrongAnswer Solve(const Position& position, Side side, const std::atomic<bool>* cancel) override {
        Table& table = Ready(position.BoardSize());
        const Limit limit(Limit::Clock::time_point::max(), cancel);
        return WithSize<MaxBoardSize>(position.BoardSize(), [&](auto n) {
            return Answer<n>(Player<BoardFor<n>>(table).Solve(Read<n>(position, side), limit));
        });
    }

    StrongAnswer Think(const Position& position, Side side, std::chrono::milliseconds budget,
                       const std::atomic<bool>* cancel, const Reach& reach) override {
        const auto asked = Limit::Clock::now();
        Table& table = Ready(position.BoardSize());
        const Limit limit(asked + budget, cancel);
        return WithSize<MaxBoardSize>(position.BoardSize(), [&](auto n) {
            return Answer<n>(
                Player<BoardFor<n>>(table).Think(Read<n>(position, side), Left(asked, budget), limit, reach));
        });
    }

    std::vector<StrongRating> RateMoves(const Position& position, Side side, std::chrono::milliseconds budget,
                                        const std::atomic<bool>* cancel, const Reach& reach) override {
        const auto asked = Limit::Clock::now();
        Table& table = Ready(position.BoardSize());
        const Limit limit(asked + budget, cancel);
        return WithSize<MaxBoardSize>(position.BoardSize(), [&](auto n) {
            using B = BoardFor<n>;
            std::vector<StrongRating> rated;
            const auto left = Left(asked, budget);
            for (const auto& r : Player<B>(table).RateMoves(Read<n>(position, side), left, limit, reach).moves)
                rated.push_back({{B::X(r.square), B::Y(r.square)}, InStones<n>(r.score), r.score.Exact(), r.depth});
            std::sort(rated.begin(), rated.end(), InScanOrder);
            return rated;
        });
    }

    StrongJudgement Judge(const Position& position, Side side, const StrongEffort& effort,
                          const std::atomic<bool>* cancel) override {
        Table& table = Ready(position.BoardSize());
        table.Clear();
        const Alone alone(table);
        const Limit limit(Limit::Clock::time_point::max(), cancel);
        return WithSize<MaxBoardSize>(position.BoardSize(), [&](auto n) {
            using B = BoardFor<n>;
            const Judged judged =
                Player<B>(table).Judge(Read<n>(position, side), effort.nodes, effort.exactEmpties, limit);
            StrongJudgement answer;
            for (const auto& r : judged.moves)
                answer.moves.push_back(
                    {{B::X(r.square), B::Y(r.square)}, InStones<n>(r.score), r.score.Exact(), judged.depth});
            std::sort(answer.moves.begin(), answer.moves.end(), InScanOrder);
            for (const int s : judged.line)
                answer.line.push_back(s == NoSquare ? std::nullopt : std::optional<Square>({B::X(s), B::Y(s)}));
            Tell<n>(answer, judged, judged.score);
            return answer;
        });
    }

private:
    // The calling thread alone searches the table while this lives.
    class Alone {
    public:
        explicit Alone(Table& table) : table_(table), threads_(table.Threads()) { table.SetThreads(1); }
        ~Alone() { table_.SetThreads(threads_); }
        Alone(const Alone&) = delete;
        Alone& operator=(const Alone&) = delete;

    private:
        Table& table_;
        int threads_;
    };

    // What is left of `budget`, asked at `asked`.  The table is made at the
    // first question (a player of large boards never asks the fast build,
    // and needs no table there), and the learned weights of the size are
    // read then too.  Clearing a large table's memory takes up to a quarter
    // of a second, so the budget counts from the question: the answer still
    // comes within it, and the search has what is left.
    static std::chrono::milliseconds Left(Limit::Clock::time_point asked, std::chrono::milliseconds budget) {
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Limit::Clock::now() - asked);
        return std::max(std::chrono::milliseconds{1}, budget - spent);
    }

    Table& Ready(int size) {
        ActivePatternTable(size);
        if (!table_) {
            table_.emplace(tableMegabytes_);
            table_->SetThreads(threads_);
        }
        table_->NextAge();
        return *table_;
    }

    std::size_t tableMegabytes_;
    int threads_;
    std::optional<Table> table_;
};

}  // namespace

std::unique_ptr<Backend> MakeBackend(std::size_t tableMegabytes, int threads) {
    return std::make_unique<Search>(tableMegabytes, threads);
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
