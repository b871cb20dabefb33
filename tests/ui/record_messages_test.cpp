// The player's messages for a record that is refused: the reader names the
// fault and the token, the window words them, and the words are those
// docs/record.md shows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/record.h"
#include "ui/Messages.h"

using namespace reversi;

namespace {

const std::string NotAMove = "棋步必須是 B 或 W 加上格位（如 Bd3）或 pass";

// Both tests of faulty text read through here, so each input also checks that the reader gives
// exactly one of a record and an error: the two bools must differ. A mismatch is reported, but the
// reading is still returned.
RecordReading Read(std::string_view text) {
    RecordReading reading = ReadRecord(text);
    EXPECT_NE(reading.record.has_value(), reading.error.has_value());
    return reading;
}

std::string Worded(const RecordError& error) { return messages::Text(error).toStdString(); }

}  // namespace

TEST(RecordMessages, RefusesAFaultyRecordNamingTheTokenAndWhy) {
    struct Case {
        std::string text;
        // Counted from 1 with the board size as the first item, so in "6 Bd2 Bz9" the token "Bz9"
        // is 3. Zero means there is no token to blame, as with blank text.
        int token;
        std::string message;  // the whole message, or a part of it
    };
    // The form of a move is judged apart from the board in play. "Bu1" and "Bd21" are malformed
    // even on a 20 by 20 board, while "Bg1" on a 6 by 6 one is well formed and fails only for
    // lying off it.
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
        // Leaves the test at once, since the next line dereferences the optional.
        ASSERT_TRUE(reading.error);
        const RecordError& error = *reading.error;
        EXPECT_EQ(error.token, c.token);
        const std::string message = Worded(error);
        // A substring search, because many rows give just the part of the wording that sets them
        // apart.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // With no token there is no item number or quotation, so the whole message must match and
        // the checks below do not apply.
        if (c.token == 0) {
            EXPECT_EQ(message, c.message);
            continue;
        }
        // The text is the token at fault as written; the message names both.
        EXPECT_NE(c.text.find(error.text), std::string::npos);
        // Built from the expected token, so rows that give a mere fragment still have their item
        // number checked. Both strings are UTF-8, so cutting the message at the head's byte length
        // compares like with like.
        const std::string head = "棋譜第 " + std::to_string(c.token) + " 項「";
        EXPECT_EQ(message.substr(0, head.size()), head) << message;
    }
}

// The limit counts characters, not bytes: twenty of these take 60 bytes in UTF-8 and are shown
// whole. With a twenty-first the message keeps twenty and adds an ellipsis, while the error itself
// still holds the full token.
TEST(RecordMessages, ShowsAtMostTwentyCharactersOfAToken) {
    std::string twenty;
    for (int i = 0; i < 20; ++i) twenty += "棋";
    EXPECT_EQ(Worded(*Read("6 " + twenty).error), "棋譜第 2 項「" + twenty + "」有誤：" + NotAMove);
    const RecordReading longer = Read("6 " + twenty + "子");
    EXPECT_EQ(longer.error->text, twenty + "子");
    EXPECT_EQ(Worded(*longer.error), "棋譜第 2 項「" + twenty + "…」有誤：" + NotAMove);
}

// A transcript has neither size nor colour letters: squares are read on an 8 by 8 board and the
// colour follows from the turn, so the fourth move of "f5d6c3 a1" is refused as White's.
TEST(RecordMessages, RefusesATranscriptNamingTheMoveByItsNumber) {
    const std::string notASquare = "棋步必須是 a1 到 h8 的格位（如 f5）";
    struct Case {
        std::string text;
        RecordFault fault;
        // Counts moves, not tokens: in "1. f5 2. a10" the written numbers are skipped and "a10" is
        // move 2. The reader reports it in the error's token field.
        int move;
        std::string message;
    };
    // Unlike "Bz9" in the other form, "z9" here counts as a square off the board, not as a
    // malformed move.
    const Case cases[] = {
        {"f5d6c3 a1", RecordFault::NoCapture, 4, "棋譜第 4 步「a1」有誤：白方下在這裡吃不到任何棋子"},
        {"b1", RecordFault::NoCapture, 1, "棋譜第 1 步「b1」有誤：黑方下在這裡吃不到任何棋子"},
        {"F5 F5", RecordFault::Occupied, 2, "棋譜第 2 步「F5」有誤：這一格已經有棋子"},
        {"f5 d4", RecordFault::Occupied, 2, "「d4」有誤：這一格已經有棋子"},
        {"f5d6#", RecordFault::BadMove, 3, "棋譜第 3 步「#」有誤：" + notASquare},
        {"f5d6z9", RecordFault::OffBoard, 3, "「z9」有誤：格位不在 8×8 的盤面上"},
        {"f5 d6 pass", RecordFault::BadMove, 3, "「pass」有誤：" + notASquare},
        {"f5 2d6", RecordFault::BadMove, 2, "「2d6」有誤："},
        {"f5; d6", RecordFault::BadMove, 2, "「;」有誤："},
        {"f5 d6 i1", RecordFault::OffBoard, 3, "棋譜第 3 步「i1」有誤：格位不在 8×8 的盤面上"},
        {"1. f5 2. a10", RecordFault::OffBoard, 2, "「a10」有誤：格位不在 8×8 的盤面上"},
        {"a9", RecordFault::OffBoard, 1, "「a9」"},
        {"f5 d6 c3 d3 c4 f4 f6 f3 e6 e7 xx", RecordFault::BadMove, 11, "棋譜第 11 步「xx」"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RecordReading reading = Read(c.text);
        ASSERT_TRUE(reading.error);
        EXPECT_EQ(reading.error->form, RecordForm::Transcript);
        // Checked on its own because some rows expect only the quoted token, which would not tell
        // one fault from another.
        EXPECT_EQ(reading.error->fault, c.fault);
        EXPECT_EQ(reading.error->token, c.move);
        const std::string message = Worded(*reading.error);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}
