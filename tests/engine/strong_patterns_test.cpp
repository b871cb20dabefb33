// The learned evaluation on every board size: its patterns read from the
// boards the search plays on against a reading square by square, its
// scores under the board's eight symmetries, and its weight files, as
// shipped and as damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/strong/data_file.h"
#include "engine/strong/evaluation.h"
#include "tests/engine/pattern_reading.h"

using namespace reversi::strong;
using namespace reversi::pattern_reading;
using reversi::Word;

namespace {

// The suite is typed, not parameterised by value, because N has to be a compile-time constant: it
// picks the board type and the pattern layout. Each size therefore travels as an
// integral_constant.
template <class T>
class StrongPatterns : public testing::Test {
protected:
    static constexpr int N = T::value;
    using B = BoardFor<N>;
    using Layout = PatternLayout<N>;
};

template <int... Sizes>
using SizeList = testing::Types<std::integral_constant<int, Sizes>...>;
using EverySize = SizeList<4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20>;
TYPED_TEST_SUITE(StrongPatterns, EverySize);

// A file that cannot be opened gives an empty string, the same as an empty file; the tests below
// read that as "no table shipped for this size". Binary mode keeps the bytes exact for comparison.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Weights of every configuration at random, those of symmetric
// configurations tied as the training ties them.
PatternTable RandomTiedTable(int size) {
    std::mt19937_64 dice(23 + size);
    // Entry e shares its weight with entry canonical[e]. The copy in place further down relies on
    // a canonical entry naming itself, so that its own weight stays put while the others take it.
    const std::vector<std::int32_t> canonical = CanonicalEntries(size);
    PatternTable table(size);
    for (int s = 0; s < PatternStages; ++s) {
        // The stages lie one after another in a single array, each table.entries long, so stage s
        // starts at s * entries.
        std::int16_t* w = table.weights.data() + static_cast<std::ptrdiff_t>(s) * table.entries;
        // Zeros too, in runs, as a table learned from few games has them.
        for (int e = 0; e < table.entries; ++e)
            w[e] = dice() % 3 == 0 ? 0 : static_cast<std::int16_t>(static_cast<int>(dice() % 4001) - 2000);
        for (int e = 0; e < table.entries; ++e) w[e] = w[canonical[e]];
        // The remainder is made an int before 100 is taken off, since the dice are unsigned and
        // would wrap: 0 gives -100 and 200 gives 100.
        for (auto& g : table.globals[s]) g = static_cast<std::int16_t>(static_cast<int>(dice() % 201) - 100);
    }
    return table;
}

// The table as one learned without the stones as terms has it.
PatternTable WithoutStoneTerms(PatternTable table) {
    // The table came by value, so the caller's copy keeps its stone terms.
    for (auto& stage : table.globals) stage[Discs] = stage[Stable] = 0;
    return table;
}

TYPED_TEST(StrongPatterns, EachPatternsCopiesAreTheImagesOfItsFirstCopy) {
    using Layout = typename TestFixture::Layout;
    constexpr int N = TestFixture::N;
    // Gives the board squares that image t carries onto the mask's squares, sorted so that two
    // copies covering the same squares compare equal whatever order they were found in.
    const auto copyOf = [](Word squares, int t) {
        std::vector<int> copy;
        for (int bit = 0; bit < 64; ++bit)
            if ((squares >> bit) & 1) {
                // A mask has eight columns to a row on every board size, while the board's squares
                // are numbered N to a row. With N = 10, bit 19 is row 2, column 3, and so square
                // 23.
                const int square = (bit / 8) * N + bit % 8;
                // Looks the image up backwards, from where a square lands to where it came from.
                // The loop has no bound of its own: it ends because an image reaches every square
                // of the board.
                int from = 0;
                while (Symmetry<N>::Image[t][from] != square) ++from;
                copy.push_back(from);
            }
        std::sort(copy.begin(), copy.end());
        return copy;
    };
    for (int k = 0; k < Layout::Count; ++k) {
        const auto& shape = Layout::Shapes[k];
        EXPECT_LE(Layout::SquaresOf(k), MostPatternSquares);
        // On boards under 8 the mask still has room for 64 squares. With N = 6, a bit in row or
        // column 6 or 7 would name a square that is not there.
        for (int bit = 0; bit < 64; ++bit) {
            if ((shape.squares >> bit) & 1) {
                EXPECT_TRUE(bit / 8 < N && bit % 8 < N) << "pattern " << k << " off the board";
            }
        }
        std::vector<std::vector<int>> copies;
        // No two listed copies may cover the same squares, or the evaluation would count that
        // pattern twice there. A shape that one reflection leaves unchanged thus lists fewer than
        // eight copies.
        for (int c = 0; c < shape.copies; ++c) {
            const auto copy = copyOf(shape.squares, shape.images[c]);
            EXPECT_EQ(std::count(copies.begin(), copies.end(), copy), 0) << "pattern " << k << " twice";
            copies.push_back(copy);
        }
        // The other half of the check: whichever of the eight images is taken, its squares are
        // among the listed copies. With no duplicates either, the list is exactly the set of
        // distinct images.
        for (int t = 0; t < 8; ++t)
            EXPECT_NE(std::count(copies.begin(), copies.end(), copyOf(shape.squares, t)), 0)
                << "pattern " << k << " misses image " << t;
    }
}

template <class B>
void ExpectIndexingMatchesAReadingSquareBySquare(int positions) {
    std::mt19937_64 dice(17 + B::Size);
    for (const auto& p : SomePositions<B>(positions, dice)) {
        // A failed ASSERT leaves only this helper, so the caller still goes on to try the other
        // kind of board.
        ASSERT_EQ(EntriesRead<B>(p), EntriesSquareBySquare<B>(p));
        for (int t = 1; t < 8; ++t) {
            const auto image = ImageOf<B>(p, t);
            ASSERT_EQ(EntriesRead<B>(image), EntriesSquareBySquare<B>(image)) << "image " << t;
        }
    }
}

TYPED_TEST(StrongPatterns, IndexingMatchesAReadingSquareBySquare) {
    constexpr int N = TestFixture::N;
    ExpectIndexingMatchesAReadingSquareBySquare<typename TestFixture::B>(60);
    // The other board of the size, which the search does not play on but
    // the tests do.
    if constexpr (N <= 8)
        ExpectIndexingMatchesAReadingSquareBySquare<LineBoard<N>>(10);
    else
        ExpectIndexingMatchesAReadingSquareBySquare<WordBoard<N>>(10);
}

TYPED_TEST(StrongPatterns, APositionAndItsImagesScoreTheSame) {
    using B = typename TestFixture::B;
    constexpr int N = TestFixture::N;
    // This table can only score images alike because its symmetric entries are tied; with untied
    // weights the test would fail on a correct evaluation.
    const PatternTable random = RandomTiedTable(N);
    std::vector<const PatternTable*> tables{&random};
    if (const PatternTable* shipped = ActivePatternTable(N)) tables.push_back(shipped);
    std::mt19937_64 dice(29 + N);
    for (const auto& p : SomePositions<B>(30, dice))
        for (const PatternTable* table : tables) {
            // The moves are handed in beside the position, so each image needs its own worked out
            // afresh; those of the original would name the wrong squares.
            const int value = PatternValue<B>(*table, p, B::Moves(p));
            for (int t = 1; t < 8; ++t) {
                const auto image = ImageOf<B>(p, t);
                ASSERT_EQ(PatternValue<B>(*table, image, B::Moves(image)), value) << "image " << t;
            }
        }
}

TYPED_TEST(StrongPatterns, TheShippedTableIsTheOneTheProgramReads) {
    constexpr int N = TestFixture::N;
    const std::string shipped = Bytes(REVERSI_DATA "/" + PatternFileName(N));
    EXPECT_EQ(PatternTableShipped(N), !shipped.empty());
    if (shipped.empty()) {
        // A size with no file plays by the hand weights.
        EXPECT_EQ(ActivePatternTable(N), nullptr);
        return;
    }
    // The file the program finds at run time may lie elsewhere than the source's data directory,
    // so the two are compared byte for byte.
    EXPECT_EQ(Bytes(PatternTablePath(N)), shipped) << PatternTablePath(N);
    std::string why;
    const auto read = ReadPatternFile(shipped, N, why);
    ASSERT_TRUE(read.has_value()) << why;
    const PatternTable* active = ActivePatternTable(N);
    // Fatal, because the lines below look through the pointer.
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->weights, read->weights);
    EXPECT_EQ(active->globals, read->globals);
}

// The large boards whose tables weigh the stones ship them in the file of
// six terms.
TEST(StrongPatterns, TheLargeBoardsShipTheirTablesWithTheStoneTerms) {
    for (const int size : {14, 15, 16, 17, 18, 19, 20}) {
        EXPECT_TRUE(PatternTableShipped(size)) << size;
        const std::string shipped = Bytes(REVERSI_DATA "/" + PatternFileName(size));
        // The header takes 32 bytes, so this makes sure the version word at byte 8 is there before
        // it is read.
        ASSERT_GE(shipped.size(), 32u) << size;
        EXPECT_EQ(GetLittle(shipped, 8, 4), 3u) << size;
    }
}

TEST(StrongPatterns, TheSizesUpTo14ShipATable) {
    for (int size = 4; size <= 14; ++size) EXPECT_TRUE(PatternTableShipped(size)) << size;
    // The sizes just outside the range, 3 and 21, must get a plain "no".
    EXPECT_FALSE(PatternTableShipped(3));
    EXPECT_FALSE(PatternTableShipped(21));
}

TYPED_TEST(StrongPatterns, WithoutATableTheHandWeightedEvaluationPlays) {
    using B = typename TestFixture::B;
    constexpr int N = TestFixture::N;
    // Kept so that the last line can put it back. The active table is shared by the whole process,
    // and without that step later tests would reach `random` after it is gone. The checks between
    // are EXPECTs, which do not return early and skip the restoring.
    const PatternTable* shipped = ActivePatternTable(N);
    const PatternTable random = RandomTiedTable(N);
    std::mt19937_64 dice(31 + N);
    const auto positions = SomePositions<B>(10, dice);
    UsePatternTable(N, nullptr);
    for (const auto& p : positions) EXPECT_EQ(Evaluate<B>(p, B::Moves(p)), HandEvaluate<B>(p, B::Moves(p)));
    UsePatternTable(N, &random);
    for (const auto& p : positions) EXPECT_EQ(Evaluate<B>(p, B::Moves(p)), PatternEvaluate<B>(random, p, B::Moves(p)));
    UsePatternTable(N, shipped);
}

TYPED_TEST(StrongPatterns, TheFileReadsBackWhatItWrote) {
    constexpr int N = TestFixture::N;
    const PatternTable table = RandomTiedTable(N);
    std::string why;
    const auto read = ReadPatternFile(PatternFile(table), N, why);
    ASSERT_TRUE(read.has_value()) << why;
    EXPECT_EQ(read->weights, table.weights);
    EXPECT_EQ(read->globals, table.globals);
}

// A table without the stones as terms keeps the file of four terms, which
// the tables learned before them were written in; one with them has six.
TEST(StrongPatternFile, TheStoneTermsMakeTheLongerFileOnlyWhenWeighed) {
    for (const int size : {8, 16}) {
        const PatternTable plain = WithoutStoneTerms(RandomTiedTable(size));
        PatternTable stones = plain;
        // One weight in the last stage alone must be enough to choose the longer file; a writer
        // that looked only at the first stages would lose it.
        stones.globals[PatternStages - 1][Stable] = 5;
        const std::string plainBytes = PatternFile(plain), stoneBytes = PatternFile(stones);
        // Reads the i-th four-byte word after the eight bytes of magic: word 0, at byte 8, is the
        // version, and word 4, at byte 24, the count of terms.
        const auto word = [](const std::string& bytes, int i) { return GetLittle(bytes, 8 + 4 * i, 4); };
        EXPECT_EQ(word(plainBytes, 0), 2u) << size;
        EXPECT_EQ(word(plainBytes, 4), 4u) << size;
        EXPECT_EQ(word(stoneBytes, 0), 3u) << size;
        EXPECT_EQ(word(stoneBytes, 4), 6u) << size;
        const PatternTable* tables[] = {&plain, &stones};
        for (const PatternTable* table : tables) {
            std::string why;
            const auto read = ReadPatternFile(PatternFile(*table), size, why);
            ASSERT_TRUE(read.has_value()) << size << ": " << why;
            EXPECT_EQ(read->weights, table->weights);
            EXPECT_EQ(read->globals, table->globals);
        }
        // Each version with the other's count of terms.
        const auto withWord = [&](const std::string& bytes, int at, std::uint32_t v) {
            std::string word(4, '\0');
            word[0] = static_cast<char>(v);
            // The last eight bytes are the checksum. It is cut off and made anew over the changed
            // body, so that the refusal comes from the mismatched header and not from the
            // checksum.
            std::string body = bytes.substr(0, bytes.size() - 8);
            body.replace(8 + 4 * at, 4, word);
            return WithChecksum(body);
        };
        // In order: version 3 with four terms, version 2 with six, and again version 2 with six,
        // this time by changing the count in the shorter file.
        for (const auto& bytes : {withWord(plainBytes, 0, 3), withWord(stoneBytes, 0, 2), withWord(plainBytes, 4, 6)}) {
            std::string why;
            EXPECT_FALSE(ReadPatternFile(bytes, size, why).has_value()) << size;
            EXPECT_NE(why.find("other patterns or stages"), std::string::npos) << size << ": " << why;
        }
    }
}

// The stone terms as the evaluation counts them: a table that weighs only
// the stones, or only the stable stones, a stone each.
template <int N>
void ExpectTheStoneTermsCountTheStones() {
    using B = BoardFor<N>;
    // The sums expected below hold only if a new table starts with every weight at zero, so that
    // the one term set here is all that scores.
    PatternTable discs(N), stable(N);
    for (int s = 0; s < PatternStages; ++s) {
        // Set in every stage, so the answer does not hang on how full the board is: 10 stones
        // against 7 must score 3 * WeightsPerDisc in any of them.
        discs.globals[s][Discs] = WeightsPerDisc;
        stable.globals[s][Stable] = WeightsPerDisc;
    }
    std::mt19937_64 dice(37 + N);
    int told = 0;
    for (const auto& p : SomePositions<B>(40, dice)) {
        EXPECT_EQ(PatternValue<B>(discs, p, B::Moves(p)), WeightsPerDisc * (B::Mine(p) - B::Theirs(p))) << N;
        // Without a taken corner the term must be zero. Otherwise it is the difference between the
        // two sides, the second count being taken on the position after a pass.
        const int stableStones = B::AnyCornerTaken(p) ? B::Stable(p) - B::Stable(B::Pass(p)) : 0;
        EXPECT_EQ(PatternValue<B>(stable, p, B::Moves(p)), WeightsPerDisc * stableStones) << N;
        told += stableStones != 0;
    }
    // If no position had a difference in stable stones, the checks above would pass by comparing
    // zeros.
    EXPECT_GT(told, 0) << N << ": no position with stable stones to tell";
}

TEST(StrongPatterns, TheStoneTermsCountTheStonesAndTheStableStones) {
    // One size from each side of 8, where the search changes from one kind of board to the other.
    ExpectTheStoneTermsCountTheStones<6>();
    ExpectTheStoneTermsCountTheStones<16>();
}

// A file whose body was changed, sealed again so that only the reading of
// the body can tell.
std::string Resealed(const std::string& file, std::size_t at, const std::string& replacement, std::size_t length) {
    // `at` counts from the start of the file, header included, and `length` is how many old bytes
    // give way; 0 makes it a plain insertion.
    std::string body = file.substr(0, file.size() - 8);
    body.replace(at, length, replacement);
    // A change within the header swaps one word for another of the same size, so the length
    // recorded there still holds.
    if (at < 32) return WithChecksum(body);
    // The length of the body in the header, changed to match.
    const std::size_t bodyBytes = body.size() - 32;
    // Lowest byte first: a body of 300 bytes is written as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) body[28 + i] = static_cast<char>((bodyBytes >> (8 * i)) & 0xFF);
    return WithChecksum(body);
}

TEST(StrongPatternFile, RefusesAFileThatIsNotWhole) {
    // The files of four terms and of six.
    for (const auto& [size, stones] : {std::pair{6, false}, std::pair{12, false}, std::pair{12, true}}) {
        const PatternTable table = RandomTiedTable(size);
        const std::string good = PatternFile(stones ? table : WithoutStoneTerms(table));
        const auto flipped = [&](std::size_t at) {
            std::string bytes = good;
            bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
            return bytes;
        };
        std::string other(4, '\0');
        other[0] = 13;
        // `why` is a piece of the message expected, which shows the check that refused the file.
        // Wrong magic and a wrong length also spoil the checksum, yet must be reported as
        // themselves, so those checks have to come first. The resealed cases have a good checksum
        // and can fail only on their contents. In the last one, the final byte of the body becomes
        // six bytes of 0xFF, each saying that another follows, so the body runs out in mid-number.
        const struct {
            const char* what;
            std::string bytes;
            const char* why;
        } cases[] = {
            {"empty", "", "not a pattern weight file"},
            {"other magic", flipped(0), "not a pattern weight file"},
            {"another size's", PatternFile(RandomTiedTable(size + 1)), "board of side"},
            {"other stages", Resealed(good, 16, other, 4), "other patterns or stages"},
            {"another version", Resealed(good, 8, other, 4), "other patterns or stages"},
            {"cut short", good.substr(0, good.size() / 2), "bytes where"},
            {"one byte more", good + '\0', "bytes where"},
            {"a weight changed", flipped(good.size() / 2), "checksum"},
            {"the checksum changed", flipped(good.size() - 1), "checksum"},
            {"weights missing", Resealed(good, good.size() - 20, "", 12), "do not read as written"},
            {"weights too many", Resealed(good, 32, std::string(40, '\x05'), 0), "do not read as written"},
            {"a varint that never ends", Resealed(good, good.size() - 9, std::string(6, '\xff'), 1),
             "do not read as written"},
        };
        for (const auto& c : cases) {
            // Fresh for each case, so a reason left by the one before cannot satisfy the check.
            std::string why;
            EXPECT_FALSE(ReadPatternFile(c.bytes, size, why).has_value()) << size << ": " << c.what;
            EXPECT_NE(why.find(c.why), std::string::npos) << size << ": " << c.what << ": " << why;
        }
    }
    std::string why;
    // A file that is not there has a reason of its own, compared whole, to tell it from a damaged
    // one.
    EXPECT_FALSE(LoadPatternTable(REVERSI_DATA "/no-such-file.bin", 8, why).has_value());
    EXPECT_EQ(why, "missing");
}

}  // namespace
