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

const std::string NotAMove = "棋步必須是 B 或 W 加上格位（如 Bd3）或 pass";

// A game of random legal stones and now and then a pass, by a side that
// mostly alternates and now and then moves twice, as the side box allows.
GameRecord RandomGame(int size, std::mt19937_64& random) {
    Engine engine;
    engine.NewGame(size);
    GameRecord record{size, {}};
    char side = Black;
    while (engine.GameResult() == GoesOn) {
        std::vector<Square> legal;
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y)
                if (engine.IsLegalMove(side, x, y)) legal.push_back({x, y});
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
    EXPECT_EQ(MoveText({Black, Square{3, 2}}), "Bd3");
    EXPECT_EQ(MoveText({White, std::nullopt}), "Wpass");
}

TEST(Record, WritesTheSizeThenTenMovesALine) {
    EXPECT_EQ(FormatRecord({6, {}}), "6\n");
    EXPECT_EQ(FormatRecord({6, {{Black, Square{3, 1}}, {White, Square{2, 1}}, {Black, std::nullopt}}}),
              "6\nBd2 Wc2 Bpass\n");
    GameRecord passes{12, std::vector<RecordedMove>(10, {White, std::nullopt})};
    EXPECT_EQ(FormatRecord(passes), "12\nWpass Wpass Wpass Wpass Wpass Wpass Wpass Wpass Wpass Wpass\n");
    passes.moves.push_back({Black, Square{11, 11}});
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

TEST(Record, RefusesAFaultyRecordNamingTheTokenAndWhy) {
    struct Case {
        std::string text;
        int token;
        std::string message;  // the whole message, or a part of it
    };
    const Case cases[] = {
        {"", 0, "剪貼簿裡沒有棋譜"},
        {" \t\r\n\v\f\u3000\u00a0", 0, "剪貼簿裡沒有棋譜"},
        // The size.
        {"3", 1, "棋譜第 1 項「3」有誤：開頭必須是盤面大小，4 到 20 的整數"},
        {"21 Bd2", 1, "「21」"},
        {"0", 1, "大小"},
        {"-6", 1, "大小"},
        {"+6", 1, "大小"},
        {"6.0", 1, "大小"},
        {"0x6", 1, "大小"},
        {"６", 1, "大小"},
        {"99999999999999999999999", 1, "大小"},
        {"Bd2 Wc2", 1, "「Bd2」有誤：開頭必須是盤面大小"},
        // The form of a move.
        {"6 Bd2 Bz9", 3, "棋譜第 3 項「Bz9」有誤：" + NotAMove},
        {"6 d2", 2, NotAMove},
        {"6 Xd2", 2, NotAMove},
        {"6 B", 2, NotAMove},
        {"6 Bd", 2, NotAMove},
        {"6 Bd 2", 2, "「Bd」"},
        {"6 B2d", 2, NotAMove},
        {"6 Bdd2", 2, NotAMove},
        {"6 Bd0", 2, NotAMove},
        {"6 Bd02", 2, NotAMove},
        {"20 Bd21", 2, NotAMove},
        {"20 Bd100", 2, NotAMove},
        {"20 Bu1", 2, NotAMove},
        {"6 Bd2,", 2, NotAMove},
        {"6 1.Bd2", 2, NotAMove},
        {"6 Bpas", 2, NotAMove},
        {"6 Bpasss", 2, NotAMove},
        {"6 # a comment", 2, NotAMove},
        {"6 Ｂd2", 2, NotAMove},
        {"6\u3000Bd2\u00a0Wpass\r\nbZ9", 4, "「bZ9」"},
        // Squares off the board, taken, or capturing nothing.
        {"6 Bg1", 2, "棋譜第 2 項「Bg1」有誤：格位不在 6×6 的盤面上"},
        {"8 Be3 Wi1", 3, "格位不在 8×8 的盤面上"},
        {"4 wA5", 2, "「wA5」有誤：格位不在 4×4 的盤面上"},
        {"6 Bc3", 2, "棋譜第 2 項「Bc3」有誤：這一格已經有棋子"},
        {"6 bd2 Wpass WD2", 4, "「WD2」有誤：這一格已經有棋子"},
        {"6 Ba1", 2, "棋譜第 2 項「Ba1」有誤：黑方下在這裡吃不到任何棋子"},
        {"6 Wd2", 2, "棋譜第 2 項「Wd2」有誤：白方下在這裡吃不到任何棋子"},
        {"20 Bt20", 2, "黑方下在這裡吃不到任何棋子"},
        // Bytes that are not UTF-8 show as replacement characters.
        {"6 B\xff\xfe", 2, "「B\ufffd\ufffd」有誤"},
        {"\xe3\x80 6", 1, "「\ufffd\ufffd」有誤"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RecordReading reading = Read(c.text);
        ASSERT_TRUE(reading.error);
        const RecordError& error = *reading.error;
        EXPECT_EQ(error.token, c.token);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        if (c.token == 0) {
            EXPECT_EQ(error.message, c.message);
            continue;
        }
        // The text is the token at fault as written; the message names both.
        EXPECT_NE(c.text.find(error.text), std::string::npos);
        const std::string head = "棋譜第 " + std::to_string(c.token) + " 項「";
        EXPECT_EQ(error.message.substr(0, head.size()), head) << error.message;
    }
}

TEST(Record, ShowsAtMostTwentyCharactersOfAToken) {
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "棋";
    EXPECT_EQ(Read("6 " + twenty).error->message, "棋譜第 2 項「" + twenty + "」有誤：" + NotAMove);
    const RecordReading longer = Read("6 " + twenty + "子");
    EXPECT_EQ(longer.error->text, twenty + "子");
    EXPECT_EQ(longer.error->message, "棋譜第 2 項「" + twenty + "…」有誤：" + NotAMove);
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
    EXPECT_LT(word.error->message.size(), 200u);

    std::string spaces;
    for (int i = 0; i < 1 << 20; ++i) spaces += "\u3000";
    EXPECT_EQ(Read(spaces).error->token, 0);

    std::string passes = "6";
    for (int i = 0; i < 1 << 20; ++i) passes += " Wpass";
    const RecordReading many = Read(passes + " Bd2");
    ASSERT_TRUE(many.record);
    EXPECT_EQ(many.record->moves.size(), (1u << 20) + 1);
    EXPECT_EQ(many.record->moves.back(), (RecordedMove{Black, Square{3, 1}}));
}
