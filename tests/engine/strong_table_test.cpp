// The strong player's transposition table on its own: what threads racing
// on one slot can read back, and what the table keeps as searches and
// depths outgrow its bytes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/strong/table.h"

using namespace reversi::strong;
using reversi::Word;

namespace {

Knowledge At(int score, int move, int depth) { return Proven(score, move, depth); }

TEST(StrongTable, ASlotTornBetweenTwoWritesReadsAsAMiss) {
    constexpr Word key = 0x0123456789ABCDEFull;
    Slot first{}, second{};
    first.Write(key, At(3, 10, 5));
    second.Write(key, At(-7, 22, 9));
    ASSERT_EQ(first.Read(key)->lower, 3);
    ASSERT_EQ(second.Read(key)->lower, -7);

    // Each word from a different write, either way round.
    Slot torn{first.key, second.data};
    EXPECT_FALSE(torn.Read(key).has_value());
    torn = {second.key, first.data};
    EXPECT_FALSE(torn.Read(key).has_value());
    // The key of another position with the data of this one.
    Slot other{};
    other.Write(key ^ 1, At(3, 10, 5));
    Slot mixed{other.key, first.data};
    EXPECT_FALSE(mixed.Read(key).has_value());
}

// Threads that write one position's slot over and over, each with what it
// knows, while another reads it: whatever a read finds is one of the
// writes, whole.
TEST(StrongTable, ThreadsRacingOnOneSlotReadWholeEntriesOrNothing) {
    Table table(0);  // one bucket: every key races for the same slots
    constexpr Word key = 0xFEEDFACECAFEBEEFull;
    std::atomic<bool> stop{false};
    std::atomic<int> writing{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; !stop.load(std::memory_order_relaxed); ++i) {
                table.Store(key, At(w == 0 ? 11 : -11, w == 0 ? 1 : 2, w == 0 ? 4 : 8));
                if (i == 0) writing.fetch_add(1);
                table.Store(key + 1 + static_cast<Word>(i % 7) * 64, At(i % 100, 3, 1));
            }
        });
    // On a busy machine the writers may start late: the reading begins
    // once both have written, and goes on until it has read something.
    while (writing.load() < 2) std::this_thread::yield();
    int hits = 0;
    for (int i = 0; i < 200000 || (hits == 0 && i < 100000000); ++i) {
        if (const auto known = table.Probe(key)) {
            ++hits;
            const bool fromFirst = known->lower == 11 && known->upper == 11 && known->move == 1 && known->depth == 4;
            const bool fromSecond = known->lower == -11 && known->upper == -11 && known->move == 2 && known->depth == 8;
            ASSERT_TRUE(fromFirst || fromSecond)
                << known->lower << " " << known->upper << " " << known->move << " " << int{known->depth};
        }
    }
    stop = true;
    for (auto& t : writers) t.join();
    EXPECT_GT(hits, 0);
}

// An entry of the last search is kept while the bucket has slots nobody
// wrote, whatever the count of searches: the age of an unwritten slot
// never passes for the current one.
TEST(StrongTable, SlotsNobodyWroteNeverLookCurrent) {
    for (int searches = 0; searches < 600; ++searches) {
        Table table(0);  // one bucket of four slots
        for (int i = 0; i < searches; ++i) table.NextAge();
        table.Store(1, At(5, 9, 10));
        table.NextAge();
        table.Store(2, At(1, 1, 1));
        table.Store(3, At(1, 1, 1));
        table.Store(4, At(1, 1, 1));
        ASSERT_TRUE(table.Probe(1).has_value()) << "after " << searches << " searches";
        EXPECT_TRUE(table.Probe(2) && table.Probe(3) && table.Probe(4)) << "after " << searches << " searches";
    }
}

TEST(StrongTable, DepthsBeyondAByteAreKeptAsTheDeepestItTells) {
    const struct {
        int searched;
        int kept;
    } cases[] = {{0, 0}, {1, 1}, {254, 254}, {255, 255}, {256, 255}, {300, 255}, {511, 255}, {100000, 255}};
    Table table(1);
    for (const auto& c : cases) {
        const Word key = 1000 + static_cast<Word>(c.searched);
        table.Store(key, Learned(4, 0, 10, 64, 7, c.searched));
        const auto known = table.Probe(key);
        ASSERT_TRUE(known.has_value()) << c.searched;
        EXPECT_EQ(known->depth, c.kept) << c.searched;
    }
}

}  // namespace
