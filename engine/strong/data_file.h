// What the strong player's data files share (the learned weights,
// pattern_table.h; the solved 6 by 6 opening, book.h): where the program
// finds them, how they are read whole, their little-endian words and the
// checksum that ends each of them.  A file is refused rather than misread:
// each reader checks its magic, its sizes and this checksum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reversi::strong {

// FNV-1a, 64 bits: the checksum of a file's bytes before its last eight.
std::uint64_t DataHash(std::string_view bytes);

void PutLittle(std::string& out, std::uint64_t value, int bytes);
std::uint64_t GetLittle(std::string_view in, std::size_t at, int bytes);

// `bytes` with its checksum appended, and whether `bytes` ends with the
// checksum of what comes before it.
std::string WithChecksum(std::string bytes);
bool ChecksumMatches(std::string_view bytes);

// The whole file, or none with `why` set to "missing".
std::optional<std::string> ReadDataFile(const std::string& path, std::string& why);

// Where the program looks for the data file `name`: $`variable` if set,
// else share/games/reversi/ beside the directory of the running program, as
// installed (/usr/games/reversi, /usr/share/games/reversi/) and as in the
// build tree (build/app/reversi, build/share/games/reversi/).
std::string DataFilePath(const char* variable, const char* name);

}  // namespace reversi::strong
