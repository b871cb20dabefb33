// The learned weights of the evaluation (pattern_evaluation.h), one table
// for each board size: for each stage of the game, a weight for every
// configuration of every pattern of squares (pattern_shapes.h), and a few
// weights for terms that patterns cannot see (the moves each side has, the
// empty squares beside the stones, who plays last).  They are learned by
// train/ from the player's own games and kept in one file a size,
// data/patterns-NxN.bin, which the program reads the first time it plays
// that size.
//
// The tables are plain data, the same for both builds of the player
// (isa.h), so they live outside their namespaces and are read by one copy
// of the loader (pattern_table.cpp).
//
// The file (data_file.h): a magic, the version, the board's side, the
// stages, the weights a stage and the terms, the length of what follows,
// then every stage's weights in 64ths of a stone, only one of each set of
// configurations that are images of each other, written compactly (a run
// of zeros as its length, any other weight as a zigzag varint), then its
// terms; and the checksum.  Version 2 has the first four terms, version 3
// all six; a table whose stone weights are all 0 is written as version 2.
// A file of another size or layout, short, long or whose checksum does not
// match is refused.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace reversi::strong {

// The terms beside the patterns: a constant (the move's worth), the moves
// of the side to move less the other's, the empty squares beside the
// other's stones less those beside ours, +1 when the side to move plays
// last and -1 otherwise; then the stones of the side to move less the
// other's, and its stable stones less the other's once a corner is taken
// (0 before).  On the large boards the patterns near the corners leave
// most of the board unseen, and the stones and the stable ones there are
// what the late middle game turns on; the smaller boards' tables leave
// those two weights 0 and their files without them.
enum PatternGlobal { Bias, Mobility, Frontier, Parity, Discs, Stable, GlobalCount };
inline constexpr int PlainGlobalCount = Discs;  // the terms of a table without the stones

// The stages, by the stones on the board: twelve of as many stones each
// (on 8 by 8, 4 to 8, 9 to 13, … 59 to 64), the last taking the rest.
inline constexpr int PatternStages = 12;
constexpr int PatternStageStones(int cells) {
    return (cells - 4) / PatternStages < 1 ? 1 : (cells - 4) / PatternStages;
}
constexpr int PatternStage(int cells, int stones) {
    const int stage = (stones - 4) / PatternStageStones(cells);
    return stage < 0 ? 0 : stage >= PatternStages ? PatternStages - 1 : stage;
}

// Weights are in 64ths of a stone.
inline constexpr int WeightsPerDisc = 64;

// The weights a stage of a board of side `size` has, and for each the
// configuration that stands for it and its images (the first of them).
int PatternEntriesOf(int size);
std::vector<std::int32_t> CanonicalEntries(int size);

struct PatternTable {
    int size = 0;
    int entries = 0;
    // Stage s, pattern k, configuration i: weights[s * entries + Offset[k] + i].
    std::vector<std::int16_t> weights;
    std::array<std::array<std::int16_t, GlobalCount>, PatternStages> globals{};

    explicit PatternTable(int side)
        : size(side), entries(PatternEntriesOf(side)), weights(static_cast<std::size_t>(PatternStages) * entries) {}
};

// The file's bytes for `table`, whose weights of images of one
// configuration must be equal (as the training leaves them), and the
// table in `bytes` for a board of side `size`; on a refusal `why` says
// what is wrong.
std::string PatternFile(const PatternTable& table);
std::optional<PatternTable> ReadPatternFile(const std::string& bytes, int size, std::string& why);
std::optional<PatternTable> LoadPatternTable(const std::string& path, int size, std::string& why);

// Whether the game ships a table for the side (data/ has its file).
bool PatternTableShipped(int size);

// The file's name for a side, and where the program looks for it: in
// $REVERSI_PATTERNS if that is set (a folder), else in the game's data
// folder (data_file.h).
std::string PatternFileName(int size);
std::string PatternTablePath(int size);

// The table the evaluation of side `size` uses, loaded on first use; null
// when the file is missing or damaged (one message says so on the standard
// error), when the game ships none for the size (unless $REVERSI_PATTERNS
// names a folder) or when $REVERSI_PATTERNS is "none": the hand-weighted
// evaluation then plays.  UsePatternTable replaces it, for training and tests; the
// table must outlive its use, and no search may run meanwhile.
const PatternTable* ActivePatternTable(int size);
void UsePatternTable(int size, const PatternTable* table);

}  // namespace reversi::strong
