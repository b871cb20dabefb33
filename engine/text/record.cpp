#include "record.h"

#include <cstddef>
#include <utility>

#include "scan.h"
#include "transcript.h"

namespace reversi {

namespace {

using text::IsDigit;
using text::Lower;
using text::Refuse;
using text::SpaceLength;

constexpr std::size_t MovesPerLine = 10;
// Columns are named a to t, rows 1 to 20, whatever the board's size.
constexpr char LastColumn = 'a' + MaxBoardSize - 1;

bool SameLetters(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Lower(text[i]) != lower[i]) return false;
    return true;
}

// Hands out the whitespace-separated tokens of a text one by one, so that a
// record is refused at its first fault without splitting the rest.
class Tokens {
public:
    explicit Tokens(std::string_view text) : rest_(text) {}

    std::optional<std::string_view> Next() {
        SkipSpace();
        if (rest_.empty()) return std::nullopt;
        std::size_t end = 0;
        while (end < rest_.size() && SpaceLength(rest_.substr(end)) == 0) ++end;
        const std::string_view token = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return token;
    }

private:
    void SkipSpace() {
        while (!rest_.empty())
            if (const std::size_t length = SpaceLength(rest_); length > 0)
                rest_.remove_prefix(length);
            else
                return;
    }

    std::string_view rest_;
};

// Decimal digits only, leading zeros allowed; 0 for anything else, which is
// never a size either.
int SizeOf(std::string_view token) {
    int value = 0;
    for (const char c : token) {
        if (!IsDigit(c)) return 0;
        value = value * 10 + (c - '0');
        if (value > MaxBoardSize) return 0;
    }
    return value;
}

// A move token, or nothing when it is not one: the side letter, then "pass"
// or a column letter a to t and a row number 1 to 20 with no leading zero.
std::optional<RecordedMove> MoveOf(std::string_view token) {
    if (token.size() < 2) return std::nullopt;
    const char letter = Lower(token[0]);
    if (letter != 'b' && letter != 'w') return std::nullopt;
    const Side side = letter == 'b' ? Side::Black : Side::White;
    const std::string_view place = token.substr(1);
    if (SameLetters(place, "pass")) return RecordedMove{side, std::nullopt};
    const char column = Lower(place[0]);
    const std::string_view row = place.substr(1);
    if (column < 'a' || column > LastColumn || row.empty() || row.size() > 2 || row[0] == '0') return std::nullopt;
    int number = 0;
    for (const char c : row) {
        if (!IsDigit(c)) return std::nullopt;
        number = number * 10 + (c - '0');
    }
    if (number > MaxBoardSize) return std::nullopt;
    return RecordedMove{side, Square{column - 'a', number - 1}};
}

}  // namespace

std::string SquareName(Square square) { return static_cast<char>('a' + square.x) + std::to_string(square.y + 1); }

std::string MoveText(const RecordedMove& move) {
    return Stone(move.side) + (move.square ? SquareName(*move.square) : std::string("pass"));
}

std::string FormatRecord(const GameRecord& record) {
    std::string text = std::to_string(record.size) + "\n";
    for (std::size_t i = 0; i < record.moves.size(); ++i) {
        text += MoveText(record.moves[i]);
        text += i + 1 == record.moves.size() || (i + 1) % MovesPerLine == 0 ? '\n' : ' ';
    }
    return text;
}

RecordReading ReadRecord(std::string_view text) {
    Tokens tokens(text);
    const std::optional<std::string_view> first = tokens.Next();
    if (!first) return {std::nullopt, RecordError{}};
    GameRecord record{SizeOf(*first), {}};
    if (record.size < MinBoardSize) {
        if (text::IsTranscript(text)) return text::ReadTranscript(text);
        return Refuse(RecordFault::BadSize, 1, *first);
    }

    Position engine;
    engine.NewGame(record.size);
    int number = 1;
    for (std::optional<std::string_view> token = tokens.Next(); token; token = tokens.Next()) {
        ++number;
        const std::optional<RecordedMove> move = MoveOf(*token);
        if (!move) return Refuse(RecordFault::BadMove, number, *token);
        if (const std::optional<Square> s = move->square) {
            if (!engine.OnBoard(s->x, s->y)) return Refuse(RecordFault::OffBoard, number, *token, record.size);
            if (engine.Cell(s->x, s->y) != Empty) return Refuse(RecordFault::Occupied, number, *token);
            if (!engine.IsLegalMove(move->side, s->x, s->y))
                return Refuse(RecordFault::NoCapture, number, *token, 0, move->side);
            engine.PlaceStone(move->side, s->x, s->y);
        }
        record.moves.push_back(*move);
    }
    return {std::move(record), std::nullopt};
}

}  // namespace reversi
