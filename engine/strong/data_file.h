// What the strong player's data files share (the learned weights,
// pattern_table.h; the solved 6 by 6 opening, book.h): where the program
// finds them, how they are read whole, their little-endian words and the
// checksum that ends each of them.  A file is refused rather than misread:
// each reader checks its magic, its sizes and this checksum.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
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
// Whether `bytes` is `expected` bytes long and ends with its checksum;
// when not, `why` says which it is not.
bool WholeAndChecked(std::string_view bytes, std::size_t expected, std::string& why);

// The whole file, or none with `why` set to "missing".
std::optional<std::string> ReadDataFile(const std::string& path, std::string& why);

// Where the program looks for the data file `name`: $`variable` if set,
// else share/games/reversi/ beside the directory of the running program, as
// installed (/usr/games/reversi, /usr/share/games/reversi/) and as in the
// build tree (build/app/reversi, build/share/games/reversi/).
std::string DataFilePath(const char* variable, const char* name);

// A data file read on first use, for the whole run: none when its path is
// "none", or when it is missing or refused, which one line on the standard
// error says, naming the file, why, and what plays instead.  Use() puts
// another value in its place (or none), for making data and for tests; the
// value must outlive its use, and no search may run meanwhile.
template <class T>
class LoadedOnce {
public:
    using Path = std::string (*)();
    using Load = std::optional<T> (*)(const std::string& path, std::string& why);

    LoadedOnce(const char* what, const char* instead, Path path, Load load)
        : what_(what), instead_(instead), path_(path), load_(load) {}

    const T* Get() {
        std::call_once(loaded_, [this] {
            const std::string path = path_();
            if (path == "none") return;
            std::string why;
            value_ = load_(path, why);
            if (value_)
                active_.store(&*value_, std::memory_order_release);
            else
                std::fprintf(stderr, "reversi: %s %s %s; %s\n", what_, path.c_str(), why.c_str(), instead_);
        });
        return active_.load(std::memory_order_acquire);
    }

    void Use(const T* value) {
        // The file is not read: the value given replaces it.
        std::call_once(loaded_, [] {});
        active_.store(value, std::memory_order_release);
    }

private:
    const char* what_;
    const char* instead_;
    Path path_;
    Load load_;
    std::once_flag loaded_;
    std::optional<T> value_;
    std::atomic<const T*> active_{nullptr};
};

}  // namespace reversi::strong
