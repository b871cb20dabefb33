// The strong player's levels of play below its full strength: each searches
// fewer plies ahead and solves a shorter ending than the one above, and the
// lowest, instead of always playing the best move they see, take any move
// they judge within a few stones of it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "hash.h"
#include "reach.h"

namespace reversi::strong {

struct LevelPlay {
    Reach reach;
    // How many stones a move may fall short of the best one seen and still
    // be played; 0: only the best.
    double slack = 0;
};

// Levels 1 to 9; level 10 is the player at full strength, with no bounds.
inline constexpr std::array<LevelPlay, 9> LevelPlays{{
    {{1, 0}, 8},   // 1: a glance one move ahead, and often not the best move there
    {{1, 2}, 4},   // 2
    {{2, 4}, 4},   // 3
    {{2, 6}, 1},   // 4
    {{3, 8}, 0},   // 5
    {{4, 10}, 0},  // 6
    {{5, 11}, 0},  // 7
    {{6, 12}, 0},  // 8
    {{8, 14}, 0},  // 9
}};

// A well-mixed number from `seed` and the position of `side` to move: the
// same question within one game gets the same answer, another game's seed
// another one.
inline std::uint64_t PickNumber(std::uint64_t seed, const std::vector<char>& cells, char side) {
    const Word position = Fnv1a(std::string_view(&side, 1), Fnv1a(std::string_view(cells.data(), cells.size())));
    return Mix(position + seed + 0x9e3779b97f4a7c15u);
}

}  // namespace reversi::strong
