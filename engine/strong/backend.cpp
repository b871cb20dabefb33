// The strong player's search for one build (isa.h): the board read into
// bitboards of its size, and the answer turned back into squares.
#include "backend.h"

#include <algorithm>

#include "../position.h"
#include "player.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

namespace {

template <int N>
using Set = typename Geometry<N>::Set;

template <int N>
std::pair<Set<N>, Set<N>> Read(const Engine& position, Side side) {
    using G = Geometry<N>;
    Set<N> mine{}, theirs{};
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const char cell = position.Cell(x, y);
            if (cell == Stone(side))
                mine |= G::One(G::Square(x, y));
            else if (cell == Stone(Opponent(side)))
                theirs |= G::One(G::Square(x, y));
        }
    return {mine, theirs};
}

template <int N>
StrongAnswer Answer(const Choice& choice) {
    StrongAnswer answer;
    answer.kind = choice.kind == Choice::Kind::Move   ? StrongAnswer::Kind::Move
                  : choice.kind == Choice::Kind::Pass ? StrongAnswer::Kind::Pass
                                                      : StrongAnswer::Kind::GameOver;
    if (choice.square >= 0) answer.square = {Geometry<N>::X(choice.square), Geometry<N>::Y(choice.square)};
    answer.score = choice.exact ? choice.score : static_cast<double>(choice.score) / ScorePerDisc;
    answer.exact = choice.exact;
    answer.depth = choice.depth;
    answer.nodes = choice.nodes;
    answer.complete = choice.complete;
    return answer;
}

class Search final : public Backend {
public:
    Search(std::size_t tableMegabytes, int threads) : table_(tableMegabytes) { table_.SetThreads(threads); }

    StrongAnswer Solve(const Engine& position, Side side, const std::atomic<bool>* cancel) override {
        table_.NextAge();
        const Limit limit(Limit::Clock::time_point::max(), cancel);
        return detail::WithSize(position.BoardSize(), [&](auto n) {
            const auto [mine, theirs] = Read<n>(position, side);
            return Answer<n>(Player<n>(table_).Solve(mine, theirs, limit));
        });
    }

    StrongAnswer Think(const Engine& position, Side side, std::chrono::milliseconds budget,
                       const std::atomic<bool>* cancel) override {
        table_.NextAge();
        const Limit limit(Limit::Clock::now() + budget, cancel);
        return detail::WithSize(position.BoardSize(), [&](auto n) {
            const auto [mine, theirs] = Read<n>(position, side);
            return Answer<n>(Player<n>(table_).Think(mine, theirs, budget, limit));
        });
    }

    std::vector<StrongRating> RateMoves(const Engine& position, Side side, std::chrono::milliseconds budget,
                                        const std::atomic<bool>* cancel) override {
        table_.NextAge();
        const Limit limit(Limit::Clock::now() + budget, cancel);
        return detail::WithSize(position.BoardSize(), [&](auto n) {
            const auto [mine, theirs] = Read<n>(position, side);
            std::vector<StrongRating> rated;
            for (const auto& r : Player<n>(table_).RateMoves(mine, theirs, budget, limit).moves)
                rated.push_back({{Geometry<n>::X(r.square), Geometry<n>::Y(r.square)},
                                 r.exact ? r.score : static_cast<double>(r.score) / ScorePerDisc, r.exact, r.depth});
            // Scan order: x outer, y inner.
            std::sort(rated.begin(), rated.end(), [](const StrongRating& a, const StrongRating& b) {
                return a.square.x != b.square.x ? a.square.x < b.square.x : a.square.y < b.square.y;
            });
            return rated;
        });
    }

private:
    Table table_;
};

}  // namespace

std::unique_ptr<Backend> MakeBackend(std::size_t tableMegabytes, int threads) {
    return std::make_unique<Search>(tableMegabytes, threads);
}

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
