/*
 * Seals content with an eight-byte checksum at its end, and locates, reads and tests files of that
 * form. WithChecksum and ChecksumMatches share one layout through PutLittle and GetLittle.
 * ReadDataFile judges nothing it reads; damage shows only in WholeAndChecked.
 */
#include "data_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "hash.h"

namespace reversi::strong {

std::uint64_t DataHash(std::string_view bytes) { return Fnv1a(bytes); }

void PutLittle(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t GetLittle(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    // Going through unsigned char keeps a byte such as 0xFF from sign-extending over the higher
    // bytes. The caller ensures that at + bytes stays within the view.
    for (int i = 0; i < bytes; ++i) value |= std::uint64_t{static_cast<unsigned char>(in[at + i])} << (8 * i);
    return value;
}

std::string WithChecksum(std::string bytes) {
    // The hash is taken before PutLittle appends, so it covers the content alone.
    PutLittle(bytes, DataHash(bytes), 8);
    return bytes;
}

bool ChecksumMatches(std::string_view bytes) {
    // Shorter input would make size() - 8 wrap around.
    if (bytes.size() < 8) return false;
    return DataHash(bytes.substr(0, bytes.size() - 8)) == GetLittle(bytes, bytes.size() - 8, 8);
}

bool WholeAndChecked(std::string_view bytes, std::size_t expected, std::string& why) {
    if (bytes.size() != expected) {
        why = "of " + std::to_string(bytes.size()) + " bytes where " + std::to_string(expected) + " were expected";
        return false;
    }
    if (!ChecksumMatches(bytes)) {
        why = "damaged: its checksum does not match";
        return false;
    }
    return true;
}

std::optional<std::string> ReadDataFile(const std::string& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "missing";
        return std::nullopt;
    }
    std::ostringstream bytes;
    // An empty file yields an empty string, not none.
    bytes << in.rdbuf();
    return bytes.str();
}

std::string DataFilePath(const char* variable, const char* name) {
    if (const char* path = std::getenv(variable)) return path;
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    // The bare name is then resolved against the current directory.
    if (error) return name;
    return (program.parent_path().parent_path() / "share/games/reversi" / name).string();
}

}  // namespace reversi::strong
