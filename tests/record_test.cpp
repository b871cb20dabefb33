/*
 * Checks that games survive the trip to text and back, and that text which is no record is refused
 * with an error. Random games are written by FormatRecord, or roughened by HandTyped, and read
 * through Read, which checks each result before the tests compare it. One generator is passed by
 * reference through the helpers, so every draw shifts the games and texts that come after it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board.h"
#include "engine/record.h"

namespace reversi {
// Failures show a record as its text.
void PrintTo(const GameRecord& record, std::ostream* os) { *os << FormatRecord(record); }
}  // namespace reversi

using namespace reversi;

namespace {

// A game of random legal stones and now and then a pass, by a side that
// mostly alternates and now and then moves twice, as the side box allows.
GameRecord RandomGame(int size, std::mt19937_64& random) {
    Position engine;
    engine.NewGame(size);
    GameRecord record{size, {}};
    Side side = Side::Black;
    while (engine.GameResult().verdict == Verdict::GoesOn) {
        std::vector<Square> legal;
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y)
                if (engine.IsLegalMove(side, x, y)) legal.push_back({x, y});
        // A side with no square passes without a draw; otherwise about one turn in twelve is a
        // pass with moves at hand. Passes go into the record only, since the engine is told of
        // stones alone.
        if (legal.empty() || random() % 12 == 0) {
            record.moves.push_back({side, std::nullopt});
        } else {
            const Square s = legal[random() % legal.size()];
            engine.PlaceStone(side, s.x, s.y);
            record.moves.push_back({side, s});
        }
        if (random() % 20 != 0) side = Opponent(side);
    }
    return record;
}

// The record as someone might type it: letters in either case, a leading
// zero, and every kind of whitespace between the tokens and around them.
std::string HandTyped(const GameRecord& record, std::mt19937_64& random) {
    static const std::string_view gaps[] = {" ", "\t", "\n", "\r\n", "\u3000", "\u00a0", " \u3000\t", "\v\f", "  "};
    // A gap is never empty, so two tokens cannot run together.
    const auto gap = [&] { return std::string(gaps[random() % std::size(gaps)]); };
    std::string text = gap() + (random() % 4 == 0 ? "0" : "") + std::to_string(record.size);
    for (const RecordedMove& move : record.moves) {
        text += gap();
        for (const char c : MoveText(move)) {
            const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z';
            // Flipping bit 0x20 changes the case of an ASCII letter, 'B' (0x42) to 'b' (0x62).
            // Digits must be left out: '3' would become a control character.
            text += (upper || lower) && random() % 2 == 0 ? static_cast<char>(c ^ 0x20) : c;
        }
    }
    return text + gap();
}

// Exactly one of the two halves of a reading is set.
RecordReading Read(std::string_view text) {
    RecordReading reading = ReadRecord(text);
    // EXPECT does not stop the test, so the caller still gets the reading to compare or print.
    EXPECT_NE(reading.record.has_value(), reading.error.has_value());
    return reading;
}

}  // namespace

TEST(Record, NamesSquaresAndMoves) {
    struct Case {
        Square square;
        std::string name;
    };
    // The letter counts x from a and the number is y + 1. No letter is skipped: x = 9 gives j, so
    // (9, 10) is j11.
    for (const Case& c : {Case{{0, 0}, "a1"}, Case{{3, 2}, "d3"}, Case{{19, 0}, "t1"}, Case{{0, 19}, "a20"},
                          Case{{9, 10}, "j11"}, Case{{19, 19}, "t20"}})
        EXPECT_EQ(SquareName(c.square), c.name);
    EXPECT_EQ(MoveText({Side::Black, Square{3, 2}}), "Bd3");
    EXPECT_EQ(MoveText({Side::White, std::nullopt}), "Wpass");
}

TEST(Record, WritesTheSizeThenTenMovesALine) {
    EXPECT_EQ(FormatRecord({6, {}}), "6\n");
    EXPECT_EQ(
        FormatRecord({6, {{Side::Black, Square{3, 1}}, {Side::White, Square{2, 1}}, {Side::Black, std::nullopt}}}),
        "6\nBd2 Wc2 Bpass\n");
    // Ten moves fill a line exactly and must not leave an empty one after it; the eleventh, added
    // below, starts the next.
    GameRecord passes{12, std::vector<RecordedMove>(10, {Side::White, std::nullopt})};
    EXPECT_EQ(FormatRecord(passes), "12\nWpass Wpass Wpass Wpass Wpass Wpass Wpass Wpass Wpass Wpass\n");
    passes.moves.push_back({Side::Black, Square{11, 11}});
    EXPECT_EQ(FormatRecord(passes), "12\nWpass Wpass Wpass Wpass Wpass Wpass Wpass Wpass Wpass Wpass\nBl12\n");
}

TEST(Record, ReadsBackRandomGamesOfEverySizeAsWrittenOrAsTyped) {
    // A fixed seed gives the same numbers on every run, so a failure can be repeated.
    std::mt19937_64 random(0x4ec04d);
    for (int size = MinBoardSize; size <= MaxBoardSize; ++size) {
        for (int game = 0; game < 3; ++game) {
            const GameRecord record = RandomGame(size, random);
            const std::string written = FormatRecord(record), typed = HandTyped(record, random);
            SCOPED_TRACE(written);
            // Comparing the optional itself lets a refused text fail here without being
            // dereferenced.
            EXPECT_EQ(Read(written).record, record);
            EXPECT_EQ(Read(typed).record, record) << typed;
        }
    }
}

TEST(Record, TakesAnyBytesAndHugeTextsWithoutThrowing) {
    // Random texts of bytes that make up records and of any bytes; those
    // read as a record write and read back the same.
    static const std::string_view pieces[] = {"6",    "4",    "0", "1",  "2",      "B",      "w",    "d",    "c",
                                              "pass", "PaSs", " ", "\n", "\u3000", "\u00a0", "\xe3", "\x80", "\xff"};
    std::mt19937_64 random(0xb17e5);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Zero to fifteen pieces, so the empty text comes up too. The pieces "\xe3" and "\x80" are
        // fragments of the UTF-8 form of U+3000, which gives spaces cut short as well as whole
        // ones.
        for (int n = static_cast<int>(random() % 16); n > 0; --n) {
            if (random() % 4 == 0)
                text += static_cast<char>(random());
            else
                text += pieces[random() % std::size(pieces)];
        }
        const RecordReading reading = Read(text);
        if (reading.record) {
            // Records are compared, not texts, because an accepted text may differ from the
            // written form in case and spacing.
            EXPECT_EQ(Read(FormatRecord(*reading.record)).record, reading.record) << text;
        }
    }

    // A single token of 4 MiB: the error keeps all of it in text, while shown must stay under 100
    // bytes.
    const std::string mountain(4 << 20, 'x');
    const RecordReading word = Read("6 " + mountain);
    ASSERT_TRUE(word.error);
    EXPECT_EQ(word.error->text, mountain);
    EXPECT_EQ(word.error->fault, RecordFault::BadMove);
    EXPECT_LT(word.error->shown.size(), 100u);

    std::string spaces;
    for (int i = 0; i < 1 << 20; ++i) spaces += "\u3000";
    // Over a million spaces and no token at all is an error, not an empty record.
    EXPECT_EQ(Read(spaces).error->token, 0);

    // White passes 1,048,576 times running, though moves are at hand and black never gets a turn;
    // the reader must accept that. No stone has moved, so Bd2 is still a legal opening move at the
    // end.
    std::string passes = "6";
    for (int i = 0; i < 1 << 20; ++i) passes += " Wpass";
    const RecordReading many = Read(passes + " Bd2");
    ASSERT_TRUE(many.record);
    EXPECT_EQ(many.record->moves.size(), (1u << 20) + 1);
    EXPECT_EQ(many.record->moves.back(), (RecordedMove{Side::Black, Square{3, 1}}));
}
