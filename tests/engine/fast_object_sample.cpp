// A function every build may share (inline, in no namespace of a build),
// compiled with the fast build's instructions: fast_object_check.sh must
// find it.
#include <cstdint>

inline std::uint64_t SharedCount(std::uint64_t bits) { return static_cast<std::uint64_t>(__builtin_popcountll(bits)); }

std::uint64_t FastObjectSample(std::uint64_t bits) {
    std::uint64_t (*volatile count)(std::uint64_t) = SharedCount;
    return count(bits);
}
