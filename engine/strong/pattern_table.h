// The learned weights of the 8 by 8 evaluation (pattern_evaluation.h): for
// each stage of the game, a weight for every configuration of every pattern
// of squares, and a few weights for terms that patterns cannot see (the
// moves each side has, the empty squares beside the stones, who plays
// last).  They are learned by train/ from the player's own games and kept
// in one file, data/patterns-8x8.bin, which the program reads once.
//
// The table is plain data, the same for both builds of the player
// (isa.h), so it lives outside their namespaces and is read by one copy of
// the loader (pattern_table.cpp).
//
// The file: a header of magic and sizes, then every weight as a 16-bit
// little-endian integer in 64ths of a stone, stage after stage, then the
// FNV-1a hash of all that came before, 64 bits little-endian.  A file that
// is short, long, of other sizes or whose hash does not match is refused.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace reversi::strong {

// The patterns, each with its number of squares; a pattern's weights are
// indexed by its squares read as a number in base 3 (pattern_shapes.h).
inline constexpr int PatternCount = 11;
inline constexpr std::array<int, PatternCount> PatternSquares = {10, 10, 9, 8, 8, 8, 8, 7, 6, 5, 4};

constexpr int PowerOf3(int n) { return n == 0 ? 1 : 3 * PowerOf3(n - 1); }

// Where each pattern's weights start within a stage.
inline constexpr std::array<int, PatternCount + 1> PatternOffset = [] {
    std::array<int, PatternCount + 1> offset{};
    for (int k = 0; k < PatternCount; ++k) offset[k + 1] = offset[k] + PowerOf3(PatternSquares[k]);
    return offset;
}();
inline constexpr int PatternEntries = PatternOffset[PatternCount];

// The terms beside the patterns: a constant (the move's worth), the moves
// of the side to move less the other's, the empty squares beside the
// other's stones less those beside ours, and +1 when the side to move
// plays last, -1 otherwise.
enum PatternGlobal { Bias, Mobility, Frontier, Parity, GlobalCount };

// The stages, by the stones on the board: 4 to 8, 9 to 13, … 59 to 64.
inline constexpr int PatternStages = 12;
constexpr int PatternStage(int stones) {
    const int stage = (stones - 4) / 5;
    return stage < 0 ? 0 : stage >= PatternStages ? PatternStages - 1 : stage;
}

// Weights are in 64ths of a stone.
inline constexpr int WeightsPerDisc = 64;

struct PatternTable {
    // Stage s, pattern k, configuration i: weights[s * PatternEntries + PatternOffset[k] + i].
    std::vector<std::int16_t> weights;
    std::array<std::array<std::int16_t, GlobalCount>, PatternStages> globals{};

    PatternTable() : weights(static_cast<std::size_t>(PatternStages) * PatternEntries) {}
};

// The hash that ends the file, of the bytes before it.
std::uint64_t PatternHash(const std::string& bytes);

// The file's bytes for `table`, and the table in `bytes`; on a refusal
// `why` says what is wrong.
std::string PatternFile(const PatternTable& table);
std::optional<PatternTable> ReadPatternFile(const std::string& bytes, std::string& why);
std::optional<PatternTable> LoadPatternTable(const std::string& path, std::string& why);

// Where the program looks for the file: $REVERSI_PATTERNS if set, else
// share/games/reversi/ beside the directory of the running program, as
// installed (/usr/games/reversi, /usr/share/games/reversi/) and as in the
// build tree (build/app/reversi, build/share/games/reversi/).
std::string PatternTablePath();

// The table the 8 by 8 evaluation uses, loaded on first use; null when the
// file is missing or damaged (one message says so on the standard error)
// or when $REVERSI_PATTERNS is "none": the hand-weighted evaluation then
// plays.  UsePatternTable replaces it, for training and tests; the table
// must outlive its use, and no search may run meanwhile.
const PatternTable* ActivePatternTable();
void UsePatternTable(const PatternTable* table);

}  // namespace reversi::strong
