#include "pattern_table.h"

#include <utility>

#include "data_file.h"

namespace reversi::strong {
namespace {

constexpr char Magic[8] = {'R', 'V', 'P', 'A', 'T', '8', 'x', '8'};
constexpr std::uint32_t Version = 1;

// The header's sizes, so that a table of other patterns or stages is
// refused rather than misread.
constexpr std::uint32_t Header[] = {Version, PatternStages, PatternEntries, GlobalCount};
constexpr std::size_t HeaderBytes = sizeof Magic + 4 * std::size(Header);
constexpr std::size_t WeightCount = std::size_t{PatternStages} * (PatternEntries + GlobalCount);
constexpr std::size_t FileBytes = HeaderBytes + 2 * WeightCount + 8;

}  // namespace

std::uint64_t PatternHash(const std::string& bytes) { return DataHash(bytes); }

std::string PatternFile(const PatternTable& table) {
    std::string out(Magic, sizeof Magic);
    for (const std::uint32_t v : Header) PutLittle(out, v, 4);
    for (int s = 0; s < PatternStages; ++s) {
        for (int i = 0; i < PatternEntries; ++i)
            PutLittle(out, static_cast<std::uint16_t>(table.weights[std::size_t(s) * PatternEntries + i]), 2);
        for (const std::int16_t g : table.globals[s]) PutLittle(out, static_cast<std::uint16_t>(g), 2);
    }
    return WithChecksum(std::move(out));
}

std::optional<PatternTable> ReadPatternFile(const std::string& bytes, std::string& why) {
    if (bytes.size() < HeaderBytes || bytes.compare(0, sizeof Magic, Magic, sizeof Magic) != 0) {
        why = "not a pattern weight file";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < std::size(Header); ++i)
        if (GetLittle(bytes, sizeof Magic + 4 * i, 4) != Header[i]) {
            why = "made for other patterns or stages than this program's";
            return std::nullopt;
        }
    if (bytes.size() != FileBytes) {
        why = "of " + std::to_string(bytes.size()) + " bytes where " + std::to_string(FileBytes) + " were expected";
        return std::nullopt;
    }
    if (!ChecksumMatches(bytes)) {
        why = "damaged: its checksum does not match";
        return std::nullopt;
    }
    PatternTable table;
    std::size_t at = HeaderBytes;
    const auto next = [&] {
        const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(GetLittle(bytes, at, 2)));
        at += 2;
        return v;
    };
    for (int s = 0; s < PatternStages; ++s) {
        for (int i = 0; i < PatternEntries; ++i) table.weights[std::size_t(s) * PatternEntries + i] = next();
        for (std::int16_t& g : table.globals[s]) g = next();
    }
    return table;
}

std::optional<PatternTable> LoadPatternTable(const std::string& path, std::string& why) {
    const auto bytes = ReadDataFile(path, why);
    if (!bytes) return std::nullopt;
    return ReadPatternFile(*bytes, why);
}

std::string PatternTablePath() { return DataFilePath("REVERSI_PATTERNS", "patterns-8x8.bin"); }

namespace {
LoadedOnce<PatternTable> shipped("pattern weights", "the 8 by 8 evaluation stays hand-weighted", PatternTablePath,
                                 LoadPatternTable);
}  // namespace

const PatternTable* ActivePatternTable() { return shipped.Get(); }

void UsePatternTable(const PatternTable* table) { shipped.Use(table); }

}  // namespace reversi::strong
