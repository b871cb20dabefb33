#include "record.h"

#include <cstddef>
#include <utility>

namespace reversi {

namespace {

constexpr std::size_t MovesPerLine = 10;
// Columns are named a to t, rows 1 to 20, whatever the board's size.
constexpr char LastColumn = 'a' + MaxBoardSize - 1;
// A token longer than this many characters is cut in the message, so that
// a pasted page of prose does not fill the status line.
constexpr int ShownCharacters = 20;

constexpr std::string_view IdeographicSpace = "\u3000";
constexpr std::string_view NoBreakSpace = "\u00a0";
constexpr std::string_view Replacement = "\ufffd";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool SameLetters(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Lower(text[i]) != lower[i]) return false;
    return true;
}

// The length of the whitespace at the front of `text`, 0 when there is none.
// Besides ASCII, the ideographic and the no-break space, which editors for
// Chinese text put between words.
std::size_t SpaceLength(std::string_view text) {
    const char c = text.front();
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    for (const std::string_view space : {IdeographicSpace, NoBreakSpace})
        if (text.starts_with(space)) return space.size();
    return 0;
}

// The length of the well-formed UTF-8 character at the front of `text`, 0
// when the first byte does not start one (overlong forms, surrogates and
// code points beyond U+10FFFF included).
std::size_t CharacterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xc0) != 0x80) return 0;
    return length;
}

// The token as the message shows it: its first characters, with a mark
// where it was cut, and a replacement character for each byte that is not
// part of a UTF-8 character, so that the message itself is always UTF-8.
std::string Shown(std::string_view token) {
    std::string shown;
    for (int characters = 0; !token.empty(); ++characters) {
        if (characters == ShownCharacters) return shown + "…";
        const std::size_t length = CharacterLength(token);
        shown += length == 0 ? Replacement : token.substr(0, length);
        token.remove_prefix(length == 0 ? 1 : length);
    }
    return shown;
}

RecordReading Refuse(RecordFault fault, int token, std::string_view text, int size = 0, Side side = Side::Black) {
    return {std::nullopt, RecordError{fault, token, std::string(text), Shown(text), size, side}};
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

// ---- the usual transcript of 8 by 8 games ----

constexpr int TranscriptSize = 8;
constexpr std::string_view FullWidthComma = "\uff0c";

bool IsLetter(char c) { return Lower(c) >= 'a' && Lower(c) <= 'z'; }

// The length of what stands between two squares of a transcript at the
// front of `text`: whitespace, a comma or the full stop after a move number;
// 0 when there is none.
std::size_t SeparatorLength(std::string_view text) {
    if (text.front() == ',' || text.front() == '.') return 1;
    if (text.starts_with(FullWidthComma)) return FullWidthComma.size();
    return SpaceLength(text);
}

std::size_t DigitsLength(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && IsDigit(text[length])) ++length;
    return length;
}

// Hands out the squares of a transcript as written, a letter and its digits,
// skipping what separates them and the move numbers; anything else comes
// out as the run of text up to the next separator, which is no square.
class TranscriptItems {
public:
    struct Item {
        std::string_view text;
        bool square;  // a letter and digits
    };

    explicit TranscriptItems(std::string_view text) : rest_(text) {}

    std::optional<Item> Next() {
        for (;;) {
            while (!rest_.empty() && SeparatorLength(rest_) > 0) rest_.remove_prefix(SeparatorLength(rest_));
            if (rest_.empty()) return std::nullopt;
            // A move number stands alone, with a separator after it.
            const std::size_t number = DigitsLength(rest_);
            if (number == 0 || (number < rest_.size() && SeparatorLength(rest_.substr(number)) == 0)) break;
            rest_.remove_prefix(number);
        }
        const std::size_t digits = IsLetter(rest_[0]) ? DigitsLength(rest_.substr(1)) : 0;
        std::size_t length = digits > 0 ? 1 + digits : 0;
        if (digits == 0)
            while (length < rest_.size() && SeparatorLength(rest_.substr(length)) == 0) ++length;
        const std::string_view item = rest_.substr(0, length);
        rest_.remove_prefix(length);
        return Item{item, digits > 0};
    }

private:
    std::string_view rest_;
};

// Whether a text is a transcript rather than a record: its first item is a
// square.
bool IsTranscript(std::string_view text) {
    const std::optional<TranscriptItems::Item> first = TranscriptItems(text).Next();
    return first && first->square;
}

// The square of this game that a transcript's "f5" names: the transcript's
// board seen in a mirror, so its column h is a.  None off the 8 by 8 board.
std::optional<Square> MirroredSquare(std::string_view item) {
    const int column = Lower(item[0]) - 'a';
    if (item.size() != 2 || column >= TranscriptSize || item[1] < '1' || item[1] > '0' + TranscriptSize)
        return std::nullopt;
    return Square{TranscriptSize - 1 - column, item[1] - '1'};
}

RecordReading RefuseMove(RecordFault fault, int number, std::string_view text, Side side = Side::Black) {
    RecordReading refusal = Refuse(fault, number, text, TranscriptSize, side);
    refusal.error->form = RecordForm::Transcript;
    return refusal;
}

RecordReading ReadTranscript(std::string_view text) {
    GameRecord record{TranscriptSize, {}};
    Position engine;
    engine.NewGame(TranscriptSize);
    Side side = Side::Black;
    TranscriptItems items(text);
    int number = 0;
    for (std::optional<TranscriptItems::Item> item = items.Next(); item; item = items.Next()) {
        ++number;
        if (!item->square) return RefuseMove(RecordFault::BadMove, number, item->text);
        const std::optional<Square> s = MirroredSquare(item->text);
        if (!s) return RefuseMove(RecordFault::OffBoard, number, item->text);
        // The transcript writes no passes: a side with no move passes
        // wherever the other side has one.
        if (!engine.HasLegalMove(side) && engine.HasLegalMove(Opponent(side))) {
            record.moves.push_back({side, std::nullopt});
            side = Opponent(side);
        }
        if (engine.Cell(s->x, s->y) != Empty) return RefuseMove(RecordFault::Occupied, number, item->text);
        if (!engine.IsLegalMove(side, s->x, s->y)) return RefuseMove(RecordFault::NoCapture, number, item->text, side);
        engine.PlaceStone(side, s->x, s->y);
        record.moves.push_back({side, s});
        side = Opponent(side);
    }
    return {std::move(record), std::nullopt};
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
        if (IsTranscript(text)) return ReadTranscript(text);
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
