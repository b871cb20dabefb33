// The transposition table: what the search has learnt of a position, kept
// by a hash of it, shared by every thread of a search.
//
// An entry is two words, the key and what is known (bounds on the score,
// the best move, how deep it was searched).  Threads read and write entries
// without a lock: the key is stored xor the data, so an entry torn by two
// writers no longer matches its key and is taken for a miss.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif
#include <optional>
#include <utility>

#include "bitboard.h"
#include "hash.h"

namespace reversi::strong {
inline namespace REVERSI_STRONG_ISA {

// What a search found out about one position: the score lies in
// [lower, upper], and `move` was best or refuted the window.
struct Knowledge {
    std::int16_t lower;
    std::int16_t upper;
    std::int16_t move;   // a square, or NoSquare for none
    std::uint8_t depth;  // plies searched; empties for an exact solve
    std::uint8_t age;    // which search stored it
};
static_assert(sizeof(Knowledge) == 8);

// The deepest search an entry tells apart.  A deeper one (the deepening
// can pass it on the largest boards) is kept as this deep: an entry then
// looks shallower than it is, which costs a search again but never trusts
// a shallow result too far.
inline constexpr int DeepestKept = 255;

// What a fail-soft search of a node with the window (alpha, beta) learned
// from its best score: the score itself when inside the window, else a
// bound on the side it fell (`infinity` standing for no bound).
constexpr Knowledge Learned(int best, int alpha, int beta, int infinity, int move, int depth) {
    return {static_cast<std::int16_t>(best > alpha ? best : -infinity),
            static_cast<std::int16_t>(best < beta ? best : infinity), static_cast<std::int16_t>(move),
            static_cast<std::uint8_t>(std::clamp(depth, 0, DeepestKept)), 0};
}

// What a search proved a position's score to be.
constexpr Knowledge Proven(int score, int move, int depth) {
    return Learned(score, score - 1, score + 1, 0, move, depth);
}

// Every search's hash of a position is salted by what it searched for, so
// that an exact solve never takes an estimate for a score.
inline constexpr Word ExactSalt = 0x5A17ull << 48;
inline constexpr Word EstimateSalt = 0x3E57ull << 48;

constexpr std::size_t PowerOfTwoAtMost(std::size_t n) {
    std::size_t p = 1;
    while (p * 2 <= n) p *= 2;
    return p;
}

// Zeroed memory for the table, straight from the system: a fresh mapping
// is zero already, so nothing needs writing but one word a page, which
// makes the system supply the pages now rather than in the middle of a
// search.  Large pages, where the system has them, make that a few hundred
// faults instead of thousands, and save most of the address translations
// of the table's random reads.
class ZeroedMemory {
public:
    explicit ZeroedMemory(std::size_t bytes) : bytes_(bytes) {
#ifdef __linux__
        void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        ::madvise(p, bytes, MADV_HUGEPAGE);
        data_ = p;
#else
        data_ = std::calloc(bytes, 1);
        if (data_ == nullptr) throw std::bad_alloc();
#endif
        constexpr std::size_t page = 4096;
        for (std::size_t i = 0; i < bytes; i += page) static_cast<volatile char*>(data_)[i] = 0;
    }
    ~ZeroedMemory() {
#ifdef __linux__
        ::munmap(data_, bytes_);
#else
        std::free(data_);
#endif
    }
    ZeroedMemory(const ZeroedMemory&) = delete;
    ZeroedMemory& operator=(const ZeroedMemory&) = delete;
    void* Data() const { return data_; }

private:
    std::size_t bytes_;
    void* data_;
};

// One entry of the table: two plain words in zeroed memory, read and
// written whole by any thread without a lock.  The key is kept xor the
// data, so that a slot whose two words come from two different writes no
// longer matches either key and reads as a miss.
struct Slot {
    Word key;
    Word data;

    // The key the slot holds, and what it holds for it.
    std::pair<Word, Knowledge> Load() {
        const Word d = std::atomic_ref<Word>(data).load(std::memory_order_relaxed);
        return {std::atomic_ref<Word>(key).load(std::memory_order_relaxed) ^ d, std::bit_cast<Knowledge>(d)};
    }
    std::optional<Knowledge> Read(Word wanted) {
        const auto [held, known] = Load();
        if (held != wanted) return std::nullopt;
        return known;
    }
    void Write(Word k, Knowledge known) {
        const Word d = std::bit_cast<Word>(known);
        std::atomic_ref<Word>(key).store(k ^ d, std::memory_order_relaxed);
        std::atomic_ref<Word>(data).store(d, std::memory_order_relaxed);
    }
};

class Table {
public:
    // About `megabytes` of memory, rounded down to a power of two of buckets.
    explicit Table(std::size_t megabytes)
        : memory_(Buckets(megabytes) * sizeof(Bucket)),
          buckets_(static_cast<Bucket*>(memory_.Data())),
          mask_(Buckets(megabytes) - 1) {}

    // A new search: its entries are preferred to those of earlier ones.
    // Age 0 is that of the slots nobody wrote, so the count skips it:
    // otherwise, once in 255 searches, every empty slot would look current
    // and be kept in preference to real entries of the last search.
    void NextAge() { age_ = static_cast<std::uint8_t>(age_ == 255 ? 1 : age_ + 1); }

    // Forgets everything: what a search finds from now on is what it would
    // find in a new table.
    void Clear() {
        std::memset(static_cast<void*>(buckets_), 0, (mask_ + 1) * sizeof(Bucket));
        age_ = 1;
    }

    // How many threads search with this table at once.
    int Threads() const { return threads_; }
    void SetThreads(int threads) { threads_ = threads; }

    std::optional<Knowledge> Probe(Word key) const {
        for (Slot& slot : buckets_[key & mask_].slots)
            if (const auto known = slot.Read(key)) return known;
        return std::nullopt;
    }

    // Asks for the bucket of `key` to be read into the cache, ahead of a
    // Probe that will want it.
    void Prefetch(Word key) const { __builtin_prefetch(&buckets_[key & mask_]); }

    // Keeps `k` for `key`, in its own entry if it has one, else in place of
    // the entry of the oldest search or, among those of this one, the
    // shallowest.
    void Store(Word key, Knowledge k) {
        k.age = age_;
        Bucket& b = buckets_[key & mask_];
        Slot* victim = &b.slots[0];
        int worst = 1 << 30;
        for (Slot& slot : b.slots) {
            const auto [slotKey, old] = slot.Load();
            if (slotKey == key) {
                victim = &slot;
                break;
            }
            const int worth = (old.age == age_ ? 256 : 0) + old.depth;
            if (worth < worst) {
                worst = worth;
                victim = &slot;
            }
        }
        victim->Write(key, k);
    }

private:
    struct alignas(64) Bucket {
        Slot slots[4];
    };
    static std::size_t Buckets(std::size_t megabytes) {
        return PowerOfTwoAtMost(std::max<std::size_t>(megabytes << 20, sizeof(Bucket)) / sizeof(Bucket));
    }

    ZeroedMemory memory_;
    Bucket* buckets_;
    std::size_t mask_;
    std::uint8_t age_ = 1;
    int threads_ = 1;
};

}  // namespace REVERSI_STRONG_ISA
}  // namespace reversi::strong
