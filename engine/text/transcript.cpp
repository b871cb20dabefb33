#include "transcript.h"

#include <optional>
#include <utility>

#include "scan.h"

namespace reversi::text {

namespace {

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

}  // namespace

bool IsTranscript(std::string_view text) {
    const std::optional<TranscriptItems::Item> first = TranscriptItems(text).Next();
    return first && first->square;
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

}  // namespace reversi::text
