// The learned 8 by 8 evaluation: its patterns read from the bitboards
// against a reading square by square, its scores under the board's eight
// symmetries, and its weight file, as shipped and as damaged.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/strong/evaluation.h"
#include "engine/strong/wordboard.h"
#include "train/fit.h"

using namespace reversi::strong;
using reversi::Word;
using B = WordBoard<8>;

namespace {

// Positions of real games, from the start to the end, and boards of
// random stones that no game reaches.
std::vector<B::Position> SomePositions(int count, std::mt19937_64& dice) {
    std::vector<B::Position> found;
    // Each round adds two boards, one played and one random, so an odd count comes back one
    // longer.
    while (static_cast<int>(found.size()) < count) {
        B::Position p = reversi::training::StartPosition();
        // From 0 to 60 plies: the opening leaves 60 empty squares, so a game may be caught
        // anywhere up to a full board.
        const int plies = static_cast<int>(dice() % 61);
        for (int ply = 0; ply < plies; ++ply) {
            B::Set moves = B::Moves(p);
            if (!B::AnyOf(moves)) {
                // Positions are seen from the side to move, so a pass turns the view round. The
                // pass and the reply to it share one ply here; when the other side cannot move
                // either, the game is over and the playout stops.
                p = B::Pass(p);
                moves = B::Moves(p);
                if (!B::AnyOf(moves)) break;
            }
            std::vector<int> legal;
            B::ForEach(moves, [&](int s) { legal.push_back(s); });
            const int s = legal[dice() % legal.size()];
            p = B::Play(p, s, B::Flips(p, s));
        }
        found.push_back(p);
        // Two random words ANDed set a bit with chance 1/4, about 16 stones. A third word splits
        // them roughly in half, and & ~mine keeps the two sides from sharing a square.
        const Word stones = dice() & dice(), mine = stones & dice();
        found.push_back({mine, stones & ~mine});
    }
    return found;
}

B::Position ImageOf(const B::Position& p, int t) {
    return {Symmetry<8>::Apply(p.mine, t), Symmetry<8>::Apply(p.theirs, t)};
}

// Every copy's weight entry, read one square at a time: digit j of a copy
// is the square that the copy's image of the board brings onto the j-th
// square of the first copy.
std::vector<int> EntriesSquareBySquare(const B::Position& p) {
    std::vector<int> entries;
    for (int k = 0; k < PatternCount; ++k)
        for (int c = 0; c < Patterns[k].copies; ++c) {
            const int t = Patterns[k].images[c];
            int index = 0, power = 1;
            for (int square = 0; square < 64; ++square) {
                if (((Patterns[k].squares >> square) & 1) == 0) continue;
                // Inverts the image by search: from becomes the square that image t carries onto
                // this one. The search ends because a symmetry only rearranges the 64 squares, so
                // one of them must land here.
                int from = 0;
                while (Symmetry<8>::Image[t][from] != square) ++from;
                // Base 3 with the lowest square first: empty 0, mine 1, theirs 2. Theirs on the
                // first square and mine on the second, the rest empty, give 2 * 1 + 1 * 3 = 5.
                index += power * (B::Owner(p, from) == 1 ? 1 : B::Owner(p, from) == -1 ? 2 : 0);
                power *= 3;
            }
            // Copies of one pattern share its range of weights, so they all start from the same
            // offset.
            entries.push_back(PatternOffset[k] + index);
        }
    return entries;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(StrongPatterns, BoardImagesAreTheBoardsSymmetries) {
    std::mt19937_64 dice(5);
    for (int i = 0; i < 200; ++i) {
        const Word w = dice();
        for (int t = 0; t < 8; ++t) ASSERT_EQ(BoardImage(w, t), Symmetry<8>::Apply(w, t)) << "image " << t;
    }
}

TEST(StrongPatterns, EachPatternsCopiesAreTheImagesOfItsFirstCopy) {
    for (int k = 0; k < PatternCount; ++k) {
        std::vector<Word> copies, images;
        for (int c = 0; c < Patterns[k].copies; ++c) {
            Word squares = 0;
            // A square belongs to this copy when its image falls inside the first copy.
            for (int s = 0; s < 64; ++s)
                if ((Patterns[k].squares >> Symmetry<8>::Image[Patterns[k].images[c]][s]) & 1) squares |= Word{1} << s;
            EXPECT_EQ(std::count(copies.begin(), copies.end(), squares), 0) << "pattern " << k << " twice";
            copies.push_back(squares);
        }
        // With no copy listed twice, finding all eight images of the first copy shows that the
        // list is complete. A pattern that a reflection maps onto itself has fewer than eight
        // copies.
        for (int t = 0; t < 8; ++t)
            EXPECT_NE(std::count(copies.begin(), copies.end(), Symmetry<8>::Apply(Patterns[k].squares, t)), 0)
                << "pattern " << k << " misses image " << t;
        EXPECT_EQ(__builtin_popcountll(Patterns[k].squares), PatternSquares[k]);
    }
}

TEST(StrongPatterns, IndexingMatchesAReadingSquareBySquare) {
    std::mt19937_64 dice(17);
    for (const B::Position& p : SomePositions(300, dice)) {
        std::vector<int> fast;
        // The order counts as well as the values: both readings must go pattern by pattern and
        // copy by copy.
        ForEachPatternEntry(p.mine, p.theirs, [&](int entry) { fast.push_back(entry); });
        ASSERT_EQ(fast, EntriesSquareBySquare(p));
    }
}

// Weights of every configuration at random, those of symmetric
// configurations tied as the training ties them.
PatternTable RandomTiedTable() {
    std::mt19937_64 dice(23);
    const std::vector<std::int32_t> canonical = reversi::training::CanonicalEntries();
    PatternTable table;
    for (int s = 0; s < PatternStages; ++s) {
        std::int16_t* w = table.weights.data() + static_cast<std::ptrdiff_t>(s) * PatternEntries;
        // Values run from -1000 to 1000. The cast comes before the subtraction so that it is done
        // on signed numbers.
        for (int e = 0; e < PatternEntries; ++e) w[e] = static_cast<std::int16_t>(dice() % 2001) - 1000;
        // Tying in place works in any order of entries, provided a canonical entry maps to itself
        // and so keeps its value.
        for (int e = 0; e < PatternEntries; ++e) w[e] = w[canonical[e]];
        for (auto& g : table.globals[s]) g = static_cast<std::int16_t>(dice() % 201) - 100;
    }
    return table;
}

TEST(StrongPatterns, APositionAndItsImagesScoreTheSame) {
    // Random weights tell apart entries for which a trained table might happen to hold equal
    // values. They have to be tied, because a pattern that maps onto itself can read a different
    // entry on the mirrored board.
    const PatternTable random = RandomTiedTable();
    const PatternTable* shipped = ActivePatternTable();
    ASSERT_NE(shipped, nullptr);
    std::mt19937_64 dice(29);
    for (const B::Position& p : SomePositions(100, dice))
        for (const PatternTable* table : {&random, shipped}) {
            const int value = PatternValue<B>(*table, p, B::Moves(p));
            for (int t = 1; t < 8; ++t) {
                const B::Position image = ImageOf(p, t);
                ASSERT_EQ(PatternValue<B>(*table, image, B::Moves(image)), value) << "image " << t;
            }
        }
}

TEST(StrongPatterns, TheShippedTableIsTheOneTheProgramReads) {
    const std::string shipped = Bytes(REVERSI_DATA "/patterns-8x8.bin");
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(Bytes(PatternTablePath()), shipped) << PatternTablePath();
    std::string why;
    const auto read = ReadPatternFile(shipped, why);
    ASSERT_TRUE(read.has_value()) << why;
    const PatternTable* active = ActivePatternTable();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->weights, read->weights);
    EXPECT_EQ(active->globals, read->globals);
}

TEST(StrongPatterns, WithoutATableTheHandWeightedEvaluationPlays) {
    const PatternTable* shipped = ActivePatternTable();
    std::mt19937_64 dice(31);
    const auto positions = SomePositions(20, dice);
    // The table in use is shared by the whole process, so it must be put back. The checks before
    // that are EXPECT, which carries on after a failure; a failed ASSERT would return early and
    // leave later tests without a table.
    UsePatternTable(nullptr);
    for (const B::Position& p : positions) EXPECT_EQ(Evaluate<B>(p, B::Moves(p)), HandEvaluate<B>(p, B::Moves(p)));
    UsePatternTable(shipped);
    for (const B::Position& p : positions)
        EXPECT_EQ(Evaluate<B>(p, B::Moves(p)), PatternEvaluate<B>(*shipped, p, B::Moves(p)));
}

TEST(StrongPatternFile, ReadsBackWhatItWrote) {
    const PatternTable table = RandomTiedTable();
    std::string why;
    const auto read = ReadPatternFile(PatternFile(table), why);
    ASSERT_TRUE(read.has_value()) << why;
    EXPECT_EQ(read->weights, table.weights);
    EXPECT_EQ(read->globals, table.globals);
}

TEST(StrongPatternFile, RefusesAFileThatIsNotWhole) {
    const std::string good = PatternFile(RandomTiedTable());
    const auto flipped = [&](std::size_t at) {
        std::string bytes = good;
        // Flipping one bit guarantees that the byte changes, whatever it held.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
        return bytes;
    };
    // Another stage count, the checksum made to match.
    std::string otherStages = good.substr(0, good.size() - 8);
    otherStages[12] = 13;
    // The last 8 bytes are a checksum of everything before them, low byte first. It is computed
    // anew so that the sizes, not a checksum mismatch, cause the refusal.
    const std::uint64_t hash = PatternHash(otherStages);
    for (int i = 0; i < 8; ++i) otherStages.push_back(static_cast<char>((hash >> (8 * i)) & 0xFF));
    // A changed magic or length upsets the checksum too, yet its own reason is expected, so both
    // have to be tested before the checksum.
    const struct {
        const char* what;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "not a pattern weight file"},
        {"other magic", flipped(0), "not a pattern weight file"},
        {"other sizes", otherStages, "other patterns or stages"},
        {"cut short", good.substr(0, good.size() / 2), "bytes where"},
        {"one byte more", good + '\0', "bytes where"},
        {"a weight changed", flipped(good.size() / 2), "checksum"},
        {"the checksum changed", flipped(good.size() - 1), "checksum"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(ReadPatternFile(c.bytes, why).has_value()) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
    std::string why;
    // A file that is not there gets its own exact reason, apart from those for a damaged one.
    EXPECT_FALSE(LoadPatternTable(REVERSI_DATA "/no-such-file.bin", why).has_value());
    EXPECT_EQ(why, "missing");
}

}  // namespace
