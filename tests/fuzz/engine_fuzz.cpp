// Drives the engine's public operations with arbitrary sizes, cells,
// squares, sides and depths, and the same operations on the reference
// engine beside it.  Any input must end in a clean refusal or in the answer
// the reference gives, and the board may hold nothing but stones and empties.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <array>
#include <optional>
#include <stdexcept>

#include "engine/board.h"
#include "engine/greedy.h"
#include "engine/probe.h"
#include "tests/oracle/oracle.h"

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int32_t Int() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
        return static_cast<std::int32_t>(v);
    }
    // Mostly squares near the board, now and then any integer at all.
    std::int32_t Coordinate() {
        const std::uint8_t b = Byte();
        return b == 0xff ? Int() : static_cast<std::int32_t>(b % 24) - 2;
    }
    char Side() {
        const std::uint8_t b = Byte();
        return b % 3 == 0 ? reversi::Black : b % 3 == 1 ? reversi::White : static_cast<char>(b);
    }
    int Depth() {
        const std::uint8_t b = Byte();
        return b == 0xff ? Int() : static_cast<int>(b % 8) - 2;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void Check(bool ok) {
    if (!ok) std::abort();
}

// The engine in the reference's words, so that one call drives both: a
// side as its stones' code (any char, as the fuzzer makes them), a verdict
// as its letter with the counts beside it.
class Fast {
public:
    static reversi::Side S(char side) { return static_cast<reversi::Side>(side); }

    void NewGame(int size) { e_.NewGame(size); }
    int BoardSize() const { return e_.BoardSize(); }
    char Cell(int x, int y) const { return e_.Cell(x, y); }
    void SetCell(int x, int y, char code) { e_.SetCell(x, y, code); }
    const reversi::Board& Cells() const { return e_.Cells(); }
    bool IsLegalMove(char side, int x, int y) const { return e_.IsLegalMove(S(side), x, y); }
    int CountFlips(char side, int x, int y) const { return e_.CountFlips(S(side), x, y); }
    void PlaceStone(char side, int x, int y) { e_.PlaceStone(S(side), x, y); }
    char GameResult() {
        const reversi::Score score = e_.GameResult();
        black_ = score.black;
        white_ = score.white;
        return static_cast<char>(score.verdict);
    }
    int BlackCount() const { return black_; }
    int WhiteCount() const { return white_; }
    int PositionValue(int v, int x, int y) const { return reversi::probe::PositionValue(e_, v, x, y); }
    int LookAhead(char side, int x, int y, int start, int depth) const {
        return reversi::probe::LookAhead(e_, S(side), x, y, start, depth);
    }
    std::optional<int> Rating(char side, int x, int y, int depth) const {
        return reversi::probe::Rating(e_, S(side), x, y, depth);
    }
    std::optional<reversi::Square> ComputerMove(char side, int depth) {
        return reversi::greedy::ComputerMove(e_, S(side), depth);
    }

private:
    reversi::Position e_;
    int black_ = 0;
    int white_ = 0;
};

void CheckBoard(const Fast& e) {
    for (int x = 0; x < e.BoardSize(); ++x)
        for (int y = 0; y < e.BoardSize(); ++y) {
            const char c = e.Cell(x, y);
            Check(c == reversi::Black || c == reversi::White || c == reversi::Empty);
        }
}

// Runs `op` on both engines and requires the same outcome: the same result,
// or the same kind of refusal.
template <typename Op>
void Both(Fast& fast, reversi::oracle::Engine& reference, Op op) {
    enum Outcome { Done, OffBoard, BadArgument };
    const auto run = [&](auto& engine, auto& result) {
        try {
            result = op(engine);
            return Done;
        } catch (const std::out_of_range&) {
            return OffBoard;
        } catch (const std::invalid_argument&) {
            return BadArgument;
        }
    };
    decltype(op(fast)) a{}, b{};
    Check(run(fast, a) == run(reference, b));
    Check(a == b);
    Check(fast.Cells() == reference.Cells());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    Fast e;
    reversi::oracle::Engine reference;
    // Sizes stay small most of the time so that the fuzzer keeps its pace.
    const int first = 4 + in.Byte() % 9;
    e.NewGame(first);
    reference.NewGame(first);
    int steps = 0;
    while (!in.Empty() && ++steps < 64) {
        const int x = in.Coordinate(), y = in.Coordinate();
        const char side = in.Side();
        // The reference plays every stage of a long look-ahead even where a
        // stage has no plies, so it is asked only for depths a window gives.
        const int depth = in.Depth();
        const bool referenceDepth = depth >= -9 && depth <= 99;
        switch (in.Byte() % 9) {
            case 0: {
                const int newSize = static_cast<std::int8_t>(in.Byte());
                Both(e, reference, [&](auto& engine) { return engine.NewGame(newSize), engine.BoardSize(); });
                break;
            }
            case 1: {
                const std::uint8_t pick = in.Byte();
                const char code = pick % 4 == 0   ? 'B'
                                  : pick % 4 == 1 ? 'W'
                                  : pick % 4 == 2 ? ' '
                                                  : static_cast<char>(pick);
                Both(e, reference, [&](auto& engine) { return engine.SetCell(x, y, code), 0; });
                break;
            }
            case 2:
                Both(e, reference, [&](auto& engine) { return engine.IsLegalMove(side, x, y); });
                Both(e, reference, [&](auto& engine) { return engine.CountFlips(side, x, y); });
                Check(e.IsLegalMove(side, x, y) == (e.CountFlips(side, x, y) > 0));
                break;
            case 3: Both(e, reference, [&](auto& engine) { return engine.PlaceStone(side, x, y), 0; }); break;
            case 4:
                Both(e, reference, [&](auto& engine) {
                    const char r = engine.GameResult();
                    return std::array<int, 3>{r, engine.BlackCount(), engine.WhiteCount()};
                });
                break;
            case 5: {
                const int v = in.Int() % 1000;
                Both(e, reference, [&](auto& engine) { return engine.PositionValue(v, x, y); });
                break;
            }
            case 6:
                if (e.IsLegalMove(side, x, y) && referenceDepth) {
                    const int start = in.Int() % 1000;
                    Both(e, reference, [&](auto& engine) { return engine.LookAhead(side, x, y, start, depth); });
                }
                break;
            case 7:
                if (referenceDepth)
                    Both(e, reference, [&](auto& engine) { return engine.Rating(side, x, y, depth); });
                else
                    (void)e.Rating(side, x, y, depth);
                break;
            case 8:
                if (referenceDepth) {
                    Both(e, reference, [&](auto& engine) { return engine.ComputerMove(side, depth); });
                } else if (side == reversi::Black || side == reversi::White) {
                    Fast before = e;
                    const auto move = e.ComputerMove(side, depth);
                    if (move) Check(before.IsLegalMove(side, move->x, move->y));
                    reference.NewGame(e.BoardSize());
                    for (int i = 0; i < e.BoardSize(); ++i)
                        for (int j = 0; j < e.BoardSize(); ++j) reference.SetCell(i, j, e.Cell(i, j));
                    if (reference.Cells() != e.Cells()) return 0;  // stale cells differ now; start over
                }
                break;
        }
        CheckBoard(e);
    }
    return 0;
}
