// The strong player's levels of play below its full strength: each searches
// fewer plies ahead and solves a shorter ending than the one above, and the
// lowest, instead of always playing the best move they see, take any move
// they judge within a few stones of it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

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
inline std::uint64_t Mix(std::uint64_t seed, const std::vector<char>& cells, char side) {
    std::uint64_t h = 0xcbf29ce484222325u;  // FNV-1a
    for (const char c : cells) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    h = (h ^ static_cast<unsigned char>(side)) * 0x100000001b3u;
    std::uint64_t z = h + seed + 0x9e3779b97f4a7c15u;  // splitmix64's finish
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

}  // namespace reversi::strong
