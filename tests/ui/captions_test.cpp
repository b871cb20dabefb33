// The captions the window writes, built from the numbers alone.
#include <gtest/gtest.h>

#include "ui/Captions.h"

namespace {

// A caption already built and the exact text it must equal. The captions function runs while the
// table is filled, so a row keeps its result and not its arguments.
struct CaptionCase {
    QString built;
    const char* expected;
};

// The rows cover the edges of the time: 1 still shows as seconds, 0 and -5 both read 時間到, and
// nullopt leaves the part out.
TEST(Captions, ReadAsTheWindowWritesThem) {
    const CaptionCase cases[] = {
        {captions::Counts(4, 1), "黑子：4  白子：1"},
        {captions::Counts(0, 400), "黑子：0  白子：400"},
        {captions::Status(reversi::Side::White, 4, 1, 30), "白下  黑子：4  白子：1  剩餘秒數：30"},
        {captions::Status(reversi::Side::Black, 3, 3, 1), "黑下  黑子：3  白子：3  剩餘秒數：1"},
        {captions::Status(reversi::Side::Black, 3, 3, 0), "黑下  黑子：3  白子：3  時間到"},
        {captions::Status(reversi::Side::Black, 3, 3, -5), "黑下  黑子：3  白子：3  時間到"},
        {captions::Status(reversi::Side::Black, 2, 2, std::nullopt), "黑下  黑子：2  白子：2"},
        {captions::Result(reversi::Verdict::BlackWins, 33, 31), "黑勝  黑子：33  白子：31"},
        {captions::Result(reversi::Verdict::WhiteWins, 0, 5), "白勝  黑子：0  白子：5"},
        {captions::Result(reversi::Verdict::Draw, 32, 32), "平手  黑子：32  白子：32"},
        {captions::Text({}), "黑白棋"},
        {captions::Text({reversi::Caption::Kind::ServerReady}), "電腦對戰(SERVER)準備好了"},
        {captions::Text({reversi::Caption::Kind::Turn, reversi::Side::White, reversi::Verdict::GoesOn, 4, 1, 30}),
         "白下  黑子：4  白子：1  剩餘秒數：30"},
        {captions::Text({reversi::Caption::Kind::Result, reversi::Side::Black, reversi::Verdict::WhiteWins, 3, 13}),
         "白勝  黑子：3  白子：13"},
    };
    // toStdString gives UTF-8, so the literals must be compiled as UTF-8 too. A mismatch doesn't
    // end the loop, and the remaining rows are still checked.
    for (const CaptionCase& c : cases) EXPECT_EQ(c.built.toStdString(), c.expected);
}

}  // namespace
