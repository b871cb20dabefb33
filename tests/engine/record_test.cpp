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
#include "tests/support/random_record.h"

namespace reversi {
// Failures show a record as its text.
void PrintTo(const GameRecord& record, std::ostream* os) { *os << FormatRecord(record); }
}  // namespace reversi

using namespace reversi;

namespace {

// A game of random legal stones and now and then a pass, by a side that
// mostly alternates and now and then moves twice, as the side box allows.
GameRecord RandomGame(int size, std::mt19937_64& random) {
    return reversi::testing::RandomRecord(size, random, {.pass = 12, .twice = 20});
}

// The record as someone might type it: letters in either case, a leading
// zero, and every kind of whitespace between the tokens and around them.
std::string HandTyped(const GameRecord& record, std::mt19937_64& random) {
    static const std::string_view gaps[] = {" ", "\t", "\n", "\r\n", "\u3000", "\u00a0", " \u3000\t", "\v\f", "  "};
    const auto gap = [&] { return std::string(gaps[random() % std::size(gaps)]); };
    std::string text = gap() + (random() % 4 == 0 ? "0" : "") + std::to_string(record.size);
    for (const RecordedMove& move : record.moves) {
        text += gap();
        for (const char c : MoveText(move)) {
            const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z';
            text += (upper || lower) && random() % 2 == 0 ? static_cast<char>(c ^ 0x20) : c;
        }
    }
    return text + gap();
}

// Exactly one of the two halves of a reading is set.
RecordReading Read(std::string_view text) {
    RecordReading reading = ReadRecord(text);
    EXPECT_NE(reading.record.has_value(), reading.error.has_value());
    return reading;
}

}  // namespace

TEST(Record, NamesSquaresAndMoves) {
    struct Case {
        Square square;
        std::string name;
    };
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
    GameRecord passes{12, std::vector<RecordedMove>(10, {Side::White, std::nullopt})};
    EXPECT_EQ(FormatRecord(passes), "12\nWpass Wpass Wpass Wpass Wpass Wpass Wpass Wpass Wpass Wpass\n");
    passes.moves.push_back({Side::Black, Square{11, 11}});
    EXPECT_EQ(FormatRecord(passes), "12\nWpass Wpass Wpass Wpass Wpass Wpass Wpass Wpass Wpass Wpass\nBl12\n");
}

TEST(Record, ReadsBackRandomGamesOfEverySizeAsWrittenOrAsTyped) {
    std::mt19937_64 random(0x4ec04d);
    for (int size = MinBoardSize; size <= MaxBoardSize; ++size) {
        for (int game = 0; game < 3; ++game) {
            const GameRecord record = RandomGame(size, random);
            const std::string written = FormatRecord(record), typed = HandTyped(record, random);
            SCOPED_TRACE(written);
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
        for (int n = static_cast<int>(random() % 16); n > 0; --n) {
            if (random() % 4 == 0)
                text += static_cast<char>(random());
            else
                text += pieces[random() % std::size(pieces)];
        }
        const RecordReading reading = Read(text);
        if (reading.record) {
            EXPECT_EQ(Read(FormatRecord(*reading.record)).record, reading.record) << text;
        }
    }

    const std::string mountain(4 << 20, 'x');
    const RecordReading word = Read("6 " + mountain);
    ASSERT_TRUE(word.error);
    EXPECT_EQ(word.error->text, mountain);
    EXPECT_EQ(word.error->fault, RecordFault::BadMove);
    EXPECT_LT(word.error->shown.size(), 100u);

    std::string spaces;
    for (int i = 0; i < 1 << 20; ++i) spaces += "\u3000";
    EXPECT_EQ(Read(spaces).error->token, 0);

    std::string passes = "6";
    for (int i = 0; i < 1 << 20; ++i) passes += " Wpass";
    const RecordReading many = Read(passes + " Bd2");
    ASSERT_TRUE(many.record);
    EXPECT_EQ(many.record->moves.size(), (1u << 20) + 1);
    EXPECT_EQ(many.record->moves.back(), (RecordedMove{Side::Black, Square{3, 1}}));
}

// ---- the usual transcript of 8 by 8 games ----

namespace {

// The game as the transcript writes it: its squares alone, seen in a mirror.
std::string Transcript(const GameRecord& record) {
    std::string text;
    for (const RecordedMove& move : record.moves)
        if (move.square) text += SquareName({7 - move.square->x, move.square->y});
    return text;
}

}  // namespace

TEST(Transcript, EveryUsualFormReadsAsTheMirroredGame) {
    // f5 d6 c3 d3 c4 f4 f6 f3 e6 e7, mirrored left to right.
    const std::optional<GameRecord> mirrored = Read("8 Bc5 We6 Bf3 We3 Bf4 Wc4 Bc6 Wc3 Bd6 Wd7").record;
    ASSERT_TRUE(mirrored);
    const std::string forms[] = {
        "f5d6c3d3c4f4f6f3e6e7",
        "F5D6C3D3C4F4F6F3E6E7",
        "f5 D6 c3 D3 c4 F4 f6 f3 E6 e7",
        "f5, d6, c3, d3, c4, f4, f6, f3, e6, e7",
        "f5,d6,c3,d3,c4,f4,f6,f3,e6,e7",
        "1. f5 d6 2. c3 d3 3. c4 f4 4. f6 f3 5. e6 e7",
        "1.f5 2.d6 3.c3 4.d3 5.c4 6.f4 7.f6 8.f3 9.e6 10.e7",
        "1 f5 2 d6 3 c3 4 d3 5 c4 6 f4 7 f6 8 f3 9 e6 10 e7",
        "  f5d6c3\nd3c4f4\r\nf6f3e6e7\n",
        "f5d6\u3000c3d3\u00a0c4f4\tf6f3，e6e7",
    };
    for (const std::string& form : forms) {
        SCOPED_TRACE(form);
        const RecordReading reading = Read(form);
        ASSERT_TRUE(reading.record) << static_cast<int>(reading.error->fault) << " at " << reading.error->token;
        EXPECT_EQ(reading.record, mirrored);
    }
}

TEST(Transcript, EachSquareIsReadMirroredLeftToRight) {
    struct Case {
        const char* transcript;
        Square square;  // this game's
    };
    // The four openings, each of black's first move.
    for (const Case& c : {Case{"f5", {2, 4}}, Case{"e6", {3, 5}}, Case{"d3", {4, 2}}, Case{"c4", {5, 3}}}) {
        SCOPED_TRACE(c.transcript);
        const RecordReading reading = Read(c.transcript);
        ASSERT_TRUE(reading.record);
        EXPECT_EQ(reading.record->moves, (std::vector<RecordedMove>{{Side::Black, c.square}}));
    }
}

TEST(Transcript, RandomStrictGamesReadBackWithTheirPasses) {
    std::mt19937_64 random(0x7a5c);
    int passes = 0;
    for (int game = 0; game < 300; ++game) {
        const GameRecord record = reversi::testing::RandomRecord(8, random);
        SCOPED_TRACE(Transcript(record));
        EXPECT_EQ(Read(Transcript(record)).record, record);
        for (const RecordedMove& move : record.moves) passes += move.square ? 0 : 1;
    }
    EXPECT_GT(passes, 0) << "no game had a pass to find";
}
