/*
 * Turns 6 by 6 positions into numbers that are the same for all eight symmetric images, and looks
 * up proven scores and moves by them. A lookup takes the smallest code of the position, searches
 * the sorted keys for it, and turns the stored move back from that image to the caller's board.
 * The same packed keys are what the file holds, so writing copies them out and reading unpacks,
 * checks and rebuilds them. One book shared by the whole program sits behind the last two
 * functions.
 */
#include "book.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "data_file.h"

namespace reversi::strong {
namespace {

constexpr int N = BookBoardSize;
constexpr int Cells = N * N;
constexpr char Magic[4] = {'R', 'V', 'B', 'K'};
constexpr std::uint32_t Version = 1;
constexpr std::size_t HeaderBytes = sizeof Magic + 3 * 4;
constexpr std::size_t EntryBytes = 8 + 1;
constexpr int ScoreSteps = 37;  // -36 to 36 by twos

constexpr std::uint64_t PowerOf3(int n) { return n == 0 ? 1 : 3 * PowerOf3(n - 1); }
// One more than the largest code. It is about 1.5e17, so a code times 37 still fits in 64 bits.
constexpr std::uint64_t Codes = PowerOf3(Cells);

// The score takes the low part, 0 for -36 up to 36 for 36, so keys sort by code first. Code 5 with
// score 4 gives 5 * 37 + 20 = 205.
std::uint64_t Packed(std::uint64_t code, int score) {
    return code * ScoreSteps + static_cast<std::uint64_t>(score / 2 + Cells / 2);
}

}  // namespace

Square Transformed(Square square, int transform) {
    int x = square.x, y = square.y;
    if (transform & 1) x = N - 1 - x;
    if (transform & 2) y = N - 1 - y;
    if (transform & 4) std::swap(x, y);
    return {x, y};
}

// The same steps in reverse order, since a swap and a mirror do not commute: transform 5 takes (1,
// 2) to (2, 4), and swapping before mirroring brings it back.
Square Untransformed(Square square, int transform) {
    int x = square.x, y = square.y;
    if (transform & 4) std::swap(x, y);
    if (transform & 2) y = N - 1 - y;
    if (transform & 1) x = N - 1 - x;
    return {x, y};
}

BookKey BookKeyOf(const Position& position, Side side) {
    std::array<int, Cells> digit{};
    for (int x = 0; x < N; ++x)
        for (int y = 0; y < N; ++y) {
            const char cell = position.Cell(x, y);
            digit[x * N + y] = cell == Stone(side) ? 1 : cell == Stone(Opponent(side)) ? 2 : 0;
        }
    // Codes is above every real code, so the first image always replaces it.
    BookKey best{Codes, 0};
    for (int t = 0; t < 8; ++t) {
        std::array<int, Cells> image{};
        for (int s = 0; s < Cells; ++s) {
            const Square to = Transformed({s / N, s % N}, t);
            image[to.x * N + to.y] = digit[s];
        }
        std::uint64_t code = 0;
        // From the last square down, so that square 0 becomes the lowest digit, the one
        // PositionOfCode takes off first.
        for (int s = Cells; s-- > 0;) code = code * 3 + static_cast<std::uint64_t>(image[s]);
        // Strictly smaller: where a symmetric position has equal images, the lowest transform is
        // kept.
        if (code < best.code) best = {code, t};
    }
    return best;
}

Position PositionOfCode(std::uint64_t code) {
    Position position;
    position.NewGame(N);
    for (int s = 0; s < Cells; ++s, code /= 3) {
        const auto digit = code % 3;
        position.SetCell(s / N, s % N, digit == 1 ? Black : digit == 2 ? White : Empty);
    }
    return position;
}

OpeningBook::OpeningBook(std::vector<Entry> entries) {
    // Sorting puts equal codes side by side for the check below and gives keys_ the order
    // IndexOf's binary search needs.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.code < b.code; });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (i > 0 && entries[i - 1].code == e.code) throw std::invalid_argument("two entries of one position");
        if (e.code >= Codes || e.score % 2 != 0 || e.score < -Cells || e.score > Cells || e.move >= Cells)
            throw std::invalid_argument("an entry off the board");
        keys_.push_back(Packed(e.code, e.score));
        moves_.push_back(e.move);
    }
}

OpeningBook::Entry OpeningBook::At(std::size_t i) const {
    return {keys_[i] / ScoreSteps, static_cast<int>(keys_[i] % ScoreSteps) * 2 - Cells, moves_[i]};
}

std::optional<std::size_t> OpeningBook::IndexOf(std::uint64_t code) const {
    // The smallest key the code could have, whatever its score: for code 5 the search starts at
    // 185 and finds 205, and 205 / 37 is 5 again.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), code * ScoreSteps);
    if (at == keys_.end() || *at / ScoreSteps != code) return std::nullopt;
    return static_cast<std::size_t>(at - keys_.begin());
}

std::optional<BookMove> OpeningBook::Find(const Position& position, Side side) const {
    if (position.BoardSize() != N) return std::nullopt;
    const BookKey key = BookKeyOf(position, side);
    const auto i = IndexOf(key.code);
    if (!i) return std::nullopt;
    const Entry e = At(*i);
    return BookMove{e.score, Untransformed({e.move / N, e.move % N}, key.transform)};
}

std::string BookFile(const OpeningBook& book) {
    std::string out(Magic, sizeof Magic);
    for (const std::uint64_t v : {std::uint64_t{Version}, std::uint64_t{N}, std::uint64_t{book.Size()}})
        PutLittle(out, v, 4);
    for (std::size_t i = 0; i < book.Size(); ++i) {
        const auto e = book.At(i);
        PutLittle(out, Packed(e.code, e.score), 8);
    }
    // In the same order as the keys, as the two are matched by index alone.
    for (std::size_t i = 0; i < book.Size(); ++i) out.push_back(static_cast<char>(book.At(i).move));
    return WithChecksum(std::move(out));
}

std::optional<OpeningBook> ReadBookFile(const std::string& bytes, std::string& why) {
    if (bytes.size() < HeaderBytes || bytes.compare(0, sizeof Magic, Magic, sizeof Magic) != 0) {
        why = "not an opening book";
        return std::nullopt;
    }
    // Tested before length and hash, so a file of another version is refused for that reason.
    if (GetLittle(bytes, 4, 4) != Version || GetLittle(bytes, 8, 4) != N) {
        why = "made for another version or board than this program's";
        return std::nullopt;
    }
    const std::size_t count = GetLittle(bytes, 12, 4);
    // Two entries make 16 + 18 + 8 = 42 bytes, the last eight being the hash.
    const std::size_t expected = HeaderBytes + EntryBytes * count + 8;
    if (!WholeAndChecked(bytes, expected, why)) return std::nullopt;
    std::vector<OpeningBook::Entry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t packed = GetLittle(bytes, HeaderBytes + 8 * i, 8);
        const auto move = static_cast<std::uint8_t>(bytes[HeaderBytes + 8 * count + i]);
        entries.push_back({packed / ScoreSteps, static_cast<int>(packed % ScoreSteps) * 2 - Cells, move});
        // The constructor would sort the entries without complaint, so order is checked here;
        // equal codes are refused too, even with different scores.
        if (i > 0 && entries[i - 1].code >= entries[i].code) {
            why = "out of order";
            return std::nullopt;
        }
    }
    try {
        return OpeningBook(std::move(entries));
    } catch (const std::invalid_argument& error) {
        why = std::string("wrong: ") + error.what();
        return std::nullopt;
    }
}

std::optional<OpeningBook> LoadBook(const std::string& path, std::string& why) {
    const auto bytes = ReadDataFile(path, why);
    if (!bytes) return std::nullopt;
    return ReadBookFile(*bytes, why);
}

std::string BookPath() { return DataFilePath("REVERSI_BOOK", "book-6x6.bin"); }

namespace {
LoadedOnce<OpeningBook> shipped("opening book", "6 by 6 is searched from the start without it", BookPath, LoadBook);
}  // namespace

const OpeningBook* ActiveBook() { return shipped.Get(); }

void UseBook(const OpeningBook* book) { shipped.Use(book); }

}  // namespace reversi::strong
