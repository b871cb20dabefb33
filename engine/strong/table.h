// The transposition table: what the search has learnt of a position, kept
// by a hash of it, shared by every thread of a search.
//
// An entry is two words, the key and what is known (bounds on the score,
// the best move, how deep it was searched).  Threads read and write entries
// without a lock: the key is stored xor the data, so an entry torn by two
// writers no longer matches its key and is taken for a miss.
#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "bitboard.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

// What a search found out about one position: the score lies in
// [lower, upper], and `move` was best or refuted the window.
struct Knowledge {
    std::int16_t lower;
    std::int16_t upper;
    std::int16_t move;   // a square, or -1 for none
    std::uint8_t depth;  // plies searched; empties for an exact solve
    std::uint8_t age;    // which search stored it
};
static_assert(sizeof(Knowledge) == 8);

constexpr Word Mix(Word h) {
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    return h ^ (h >> 32);
}
constexpr Word Hash(Word mine, Word theirs) {
    return Mix(mine * 0x9E3779B97F4A7C15ull ^ (theirs << 23 | theirs >> 41) * 0xC2B2AE3D27D4EB4Full ^ theirs);
}
template <int W>
constexpr Word Hash(const Wide<W>& mine, const Wide<W>& theirs) {
    Word h = 0x632BE59BD9B4E019ull;
    for (int i = 0; i < W; ++i) h = Mix(h ^ Hash(mine.w[i], theirs.w[i]) ^ static_cast<Word>(i));
    return h;
}

// Which positions some thread is searching at this moment, so that another
// thread looks at the other moves first and comes back to these later,
// when their result is likely in the table.
class Busy {
public:
    bool Has(Word key) const { return slots_[key & Mask].load(std::memory_order_relaxed) == key; }
    void Enter(Word key) { slots_[key & Mask].store(key, std::memory_order_relaxed); }
    void Leave(Word key) {
        Word mine = key;
        slots_[key & Mask].compare_exchange_strong(mine, 0, std::memory_order_relaxed);
    }

private:
    static constexpr std::size_t Mask = (1 << 14) - 1;
    std::atomic<Word> slots_[Mask + 1] = {};
};

constexpr std::size_t PowerOfTwoAtMost(std::size_t n) {
    std::size_t p = 1;
    while (p * 2 <= n) p *= 2;
    return p;
}

class Table {
public:
    // About `megabytes` of memory, rounded down to a power of two of buckets.
    explicit Table(std::size_t megabytes) {
        const std::size_t buckets =
            PowerOfTwoAtMost(std::max<std::size_t>(megabytes << 20, sizeof(Bucket)) / sizeof(Bucket));
        buckets_ = std::make_unique<Bucket[]>(buckets);
        mask_ = buckets - 1;
    }

    // A new search: its entries are preferred to those of earlier ones.
    void NextAge() { age_ = static_cast<std::uint8_t>(age_ + 1); }
    std::uint8_t Age() const { return age_; }
    void Clear() {
        for (std::size_t i = 0; i <= mask_; ++i)
            for (auto& e : buckets_[i].entries) {
                e.key.store(0, std::memory_order_relaxed);
                e.data.store(0, std::memory_order_relaxed);
            }
    }

    // How many threads search with this table at once.
    int Threads() const { return threads_; }
    void SetThreads(int threads) { threads_ = threads; }
    Busy& InProgress() { return busy_; }

    std::optional<Knowledge> Probe(Word key) const {
        const Bucket& b = buckets_[key & mask_];
        for (const Entry& e : b.entries) {
            const Word data = e.data.load(std::memory_order_relaxed);
            if ((e.key.load(std::memory_order_relaxed) ^ data) == key) return std::bit_cast<Knowledge>(data);
        }
        return std::nullopt;
    }

    // Keeps `k` for `key`, in its own entry if it has one, else in place of
    // the entry of the oldest search or, among those of this one, the
    // shallowest.
    void Store(Word key, Knowledge k) {
        k.age = age_;
        Bucket& b = buckets_[key & mask_];
        Entry* victim = &b.entries[0];
        int worst = 1 << 30;
        for (Entry& e : b.entries) {
            const Word data = e.data.load(std::memory_order_relaxed);
            if ((e.key.load(std::memory_order_relaxed) ^ data) == key) {
                victim = &e;
                break;
            }
            const Knowledge old = std::bit_cast<Knowledge>(data);
            const int worth = (old.age == age_ ? 256 : 0) + old.depth;
            if (worth < worst) {
                worst = worth;
                victim = &e;
            }
        }
        const Word data = std::bit_cast<Word>(k);
        victim->key.store(key ^ data, std::memory_order_relaxed);
        victim->data.store(data, std::memory_order_relaxed);
    }

private:
    struct Entry {
        std::atomic<Word> key{0};
        std::atomic<Word> data{0};
    };
    struct alignas(64) Bucket {
        Entry entries[4];
    };
    std::unique_ptr<Bucket[]> buckets_;
    std::size_t mask_ = 0;
    std::uint8_t age_ = 1;
    int threads_ = 1;
    Busy busy_;
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
