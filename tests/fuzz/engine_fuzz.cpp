// Drives the engine's public operations with arbitrary sizes, cells,
// squares, sides and depths.  Any input must end in a correct answer or a
// clean refusal, and the board may hold nothing but stones and empties.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/board.h"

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

void CheckBoard(const reversi::Engine& e) {
    for (int x = 0; x < e.BoardSize(); ++x)
        for (int y = 0; y < e.BoardSize(); ++y) {
            const char c = e.Cell(x, y);
            Check(c == reversi::Black || c == reversi::White || c == reversi::Empty);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    reversi::Engine e;
    // Sizes stay small most of the time so that the fuzzer keeps its pace.
    e.NewGame(4 + in.Byte() % 9);
    int steps = 0;
    while (!in.Empty() && ++steps < 64) {
        const int x = in.Coordinate(), y = in.Coordinate();
        const char side = in.Side();
        switch (in.Byte() % 9) {
            case 0:
                try {
                    e.NewGame(static_cast<std::int8_t>(in.Byte()));
                } catch (const std::invalid_argument&) {
                }
                break;
            case 1:
                try {
                    e.SetCell(x, y, static_cast<char>(in.Byte() % 3 == 0 ? 'B' : in.Byte() % 2 ? 'W' : ' '));
                } catch (const std::out_of_range&) {
                    Check(!e.OnBoard(x, y));
                }
                break;
            case 2: {
                const bool legal = e.IsLegalMove(side, x, y);
                const int flips = e.CountFlips(side, x, y);
                Check(legal == (flips > 0));
                break;
            }
            case 3:
                try {
                    const bool legal = e.IsLegalMove(side, x, y);
                    reversi::Engine before = e;
                    const int flips = e.CountFlips(side, x, y);
                    e.PlaceStone(side, x, y);
                    int changed = 0;
                    for (int i = 0; i < e.BoardSize(); ++i)
                        for (int j = 0; j < e.BoardSize(); ++j) changed += e.Cell(i, j) != before.Cell(i, j);
                    if (legal) Check(changed == flips + 1);
                } catch (const std::out_of_range&) {
                    Check(!e.OnBoard(x, y));
                } catch (const std::invalid_argument&) {
                    Check(side != reversi::Black && side != reversi::White);
                }
                break;
            case 4: {
                const char r = e.GameResult();
                Check(r == 'B' || r == 'W' || r == 'F' || r == ' ');
                Check(e.BlackCount() >= 0 && e.WhiteCount() >= 0 &&
                      e.BlackCount() + e.WhiteCount() <= e.TotalCells());
                break;
            }
            case 5:
                Check(e.PositionValue(0, x, y) >= -20 && e.PositionValue(0, x, y) <= 30);
                break;
            case 6:
                if (e.IsLegalMove(side, x, y)) {
                    const reversi::Board before = e.Cells();
                    e.LookAhead(side, x, y, in.Int() % 1000, in.Depth());
                    Check(e.Cells() == before);
                }
                break;
            case 7: {
                const reversi::Board before = e.Cells();
                (void)e.Rating(side, x, y, in.Depth());
                Check(e.Cells() == before);
                break;
            }
            case 8:
                try {
                    reversi::Engine before = e;
                    const auto move = e.ComputerMove(side, in.Depth());
                    if (move) Check(before.IsLegalMove(side, move->x, move->y));
                    else Check(e.Cells() == before.Cells());
                } catch (const std::invalid_argument&) {
                    Check(side != reversi::Black && side != reversi::White);
                }
                break;
        }
        CheckBoard(e);
    }
    return 0;
}
