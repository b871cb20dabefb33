#include "pattern_table.h"

#include <cstdio>
#include <cstdlib>

#include "../geometry.h"
#include "data_file.h"
#include "pattern_shapes.h"

namespace reversi::strong {
namespace {

constexpr char Magic[8] = {'R', 'V', 'P', 'A', 'T', 'T', 'R', 'N'};
// The version of a file with the first four terms, and of one with all.
constexpr std::uint32_t PlainVersion = 2, StonesVersion = 3;
constexpr int HeaderWords = 6;  // version, side, stages, entries, terms, body length
constexpr std::size_t HeaderBytes = sizeof Magic + 4 * HeaderWords;

bool IsSize(int size) { return size >= MinBoardSize && size <= MaxBoardSize; }

// The sizes the game ships a file for (data/, as the build found it).
#ifndef REVERSI_PATTERN_SIZES
#define REVERSI_PATTERN_SIZES
#endif
constexpr int ShippedSizes[] = {0, REVERSI_PATTERN_SIZES};

void PutVarint(std::string& out, std::uint32_t v) {
    for (; v >= 0x80; v >>= 7) out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    out.push_back(static_cast<char>(v));
}

// Reads the varint at `at` within [at, end); false when it runs past end
// or is too long for 32 bits.
bool GetVarint(const std::string& in, std::size_t& at, std::size_t end, std::uint32_t& v) {
    v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (at >= end) return false;
        const auto byte = static_cast<unsigned char>(in[at++]);
        v |= std::uint32_t{byte & 0x7Fu} << shift;
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

std::uint32_t Zigzag(int v) {
    return v < 0 ? 2 * static_cast<std::uint32_t>(-v) - 1 : 2 * static_cast<std::uint32_t>(v);
}

// How many terms a file of `table` holds: all of them once a stone weight
// is not 0, so that the tables without those terms keep their files.
int TermsWritten(const PatternTable& table) {
    for (const auto& stage : table.globals)
        for (int g = PlainGlobalCount; g < GlobalCount; ++g)
            if (stage[g] != 0) return GlobalCount;
    return PlainGlobalCount;
}

// The weights written, each stage's canonical ones then its first `terms`
// terms: a run of zeros as 0 and the run's length less one, any other
// value as its zigzag code, which is never 0.
template <class Table, class Each>
void ForEachWritten(Table& table, const std::vector<std::int32_t>& canonical, int terms, Each&& each) {
    for (int s = 0; s < PatternStages; ++s) {
        auto* w = table.weights.data() + static_cast<std::size_t>(s) * table.entries;
        for (int e = 0; e < table.entries; ++e)
            if (canonical[e] == e) each(w[e]);
        for (int g = 0; g < terms; ++g) each(table.globals[s][g]);
    }
}

}  // namespace

int PatternEntriesOf(int size) {
    if (!IsSize(size)) return 0;
    return WithSize(size, [](auto n) { return PatternLayout<n>::Entries; });
}

std::vector<std::int32_t> CanonicalEntries(int size) {
    return WithSize(size, [](auto n) {
        using Layout = PatternLayout<n>;
        std::vector<std::int32_t> canonical(Layout::Entries);
        for (int k = 0; k < Layout::Count; ++k)
            for (int i = 0; i < PowerOf3(Layout::SquaresOf(k)); ++i)
                canonical[Layout::Offset[k] + i] = Layout::Offset[k] + Layout::CanonicalConfiguration(k, i);
        return canonical;
    });
}

std::string PatternFile(const PatternTable& table) {
    std::string body;
    int zeros = 0;
    const auto flush = [&] {
        if (zeros == 0) return;
        body.push_back('\0');
        PutVarint(body, static_cast<std::uint32_t>(zeros - 1));
        zeros = 0;
    };
    const int terms = TermsWritten(table);
    ForEachWritten(table, CanonicalEntries(table.size), terms, [&](int v) {
        if (v == 0) {
            ++zeros;
            return;
        }
        flush();
        PutVarint(body, Zigzag(v));
    });
    flush();
    std::string out(Magic, sizeof Magic);
    const auto version = terms == GlobalCount ? StonesVersion : PlainVersion;
    for (const int v :
         {static_cast<int>(version), table.size, PatternStages, table.entries, terms, static_cast<int>(body.size())})
        PutLittle(out, static_cast<std::uint32_t>(v), 4);
    return WithChecksum(out + body);
}

std::optional<PatternTable> ReadPatternFile(const std::string& bytes, int size, std::string& why) {
    if (bytes.size() < HeaderBytes || bytes.compare(0, sizeof Magic, Magic, sizeof Magic) != 0) {
        why = "not a pattern weight file";
        return std::nullopt;
    }
    const auto header = [&](int i) { return GetLittle(bytes, sizeof Magic + 4 * i, 4); };
    if (header(1) != static_cast<std::uint64_t>(size)) {
        why = "made for the board of side " + std::to_string(header(1));
        return std::nullopt;
    }
    const bool plain = header(0) == PlainVersion && header(4) == PlainGlobalCount;
    const bool stones = header(0) == StonesVersion && header(4) == GlobalCount;
    if (!IsSize(size) || !(plain || stones) || header(2) != PatternStages ||
        header(3) != static_cast<std::uint64_t>(PatternEntriesOf(size))) {
        why = "made for other patterns or stages than this program's";
        return std::nullopt;
    }
    const std::size_t expected = HeaderBytes + header(5) + 8;
    if (!WholeAndChecked(bytes, expected, why)) return std::nullopt;

    // The values in the order they were written, then each configuration's
    // weight copied to its images.
    std::vector<std::int16_t> values;
    std::size_t at = HeaderBytes;
    const std::size_t end = bytes.size() - 8;
    PatternTable table(size);
    const std::vector<std::int32_t> canonical = CanonicalEntries(size);
    const int terms = static_cast<int>(header(4));
    std::size_t wanted = 0;
    ForEachWritten(table, canonical, terms, [&](std::int16_t) { ++wanted; });
    while (at < end && values.size() <= wanted) {
        std::uint32_t code, run;
        if (!GetVarint(bytes, at, end, code) || (code == 0 && !GetVarint(bytes, at, end, run))) break;
        if (code == 0) {
            if (run >= wanted - values.size()) break;
            values.insert(values.end(), run + 1, 0);
        } else if (code <= 0xFFFF) {
            const int v = (code & 1) != 0 ? -static_cast<int>((code + 1) / 2) : static_cast<int>(code / 2);
            if (v < -32768 || v > 32767) break;
            values.push_back(static_cast<std::int16_t>(v));
        } else {
            break;
        }
    }
    if (at != end || values.size() != wanted) {
        why = "damaged: its weights do not read as written";
        return std::nullopt;
    }
    std::size_t next = 0;
    ForEachWritten(table, canonical, terms, [&](std::int16_t& v) { v = values[next++]; });
    for (int s = 0; s < PatternStages; ++s) {
        std::int16_t* w = table.weights.data() + static_cast<std::size_t>(s) * table.entries;
        for (int e = 0; e < table.entries; ++e) w[e] = w[canonical[e]];
    }
    return table;
}

std::optional<PatternTable> LoadPatternTable(const std::string& path, int size, std::string& why) {
    const auto bytes = ReadDataFile(path, why);
    if (!bytes) return std::nullopt;
    return ReadPatternFile(*bytes, size, why);
}

bool PatternTableShipped(int size) {
    for (const int shipped : ShippedSizes)
        if (shipped == size && IsSize(size)) return true;
    return false;
}

std::string PatternFileName(int size) {
    return "patterns-" + std::to_string(size) + "x" + std::to_string(size) + ".bin";
}

std::string PatternTablePath(int size) {
    if (const char* folder = std::getenv("REVERSI_PATTERNS")) return std::string(folder) + "/" + PatternFileName(size);
    return DataFilePath("REVERSI_PATTERNS", PatternFileName(size).c_str());
}

namespace {

// Where size N's table is read from: "none" when $REVERSI_PATTERNS says so,
// and, without a folder of its own, for a size the game ships no table
// for, which plays by the hand weights as it should.
template <int N>
std::string PathOf() {
    const char* folder = std::getenv("REVERSI_PATTERNS");
    if (folder != nullptr && std::string(folder) == "none") return "none";
    if (folder == nullptr && !PatternTableShipped(N)) return "none";
    return PatternTablePath(N);
}
template <int N>
std::optional<PatternTable> LoadOf(const std::string& path, std::string& why) {
    return LoadPatternTable(path, N, why);
}
template <int N>
LoadedOnce<PatternTable>& Loaded() {
    static const std::string instead =
        "the " + std::to_string(N) + " by " + std::to_string(N) + " evaluation stays hand-weighted";
    static LoadedOnce<PatternTable> table("pattern weights", instead.c_str(), PathOf<N>, LoadOf<N>);
    return table;
}

}  // namespace

const PatternTable* ActivePatternTable(int size) {
    if (!IsSize(size)) return nullptr;
    return WithSize(size, [](auto n) { return Loaded<n>().Get(); });
}

void UsePatternTable(int size, const PatternTable* table) {
    if (IsSize(size)) WithSize(size, [table](auto n) { Loaded<n>().Use(table); });
}

}  // namespace reversi::strong
