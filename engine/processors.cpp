#include "processors.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace reversi {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> LinesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool Lists(std::string_view commaSeparated, std::string_view item) {
    const auto items = Split(commaSeparated, ',');
    return std::find(items.begin(), items.end(), item) != items.end();
}

// Where the CPU controller's groups are, for this process: the group it is
// in, as /proc/self/cgroup names it, and the mount of that hierarchy, as
// /proc/self/mountinfo has it (where it is mounted, and which group of the
// tree its root is: in a container, often the container's own).
struct Hierarchy {
    bool unified;  // cgroup v2
    std::string group;
    fs::path mountedAt;
    std::string mountRoot;
};

std::optional<Hierarchy> CpuHierarchy(const fs::path& root) {
    // "0::/path" for v2; "4:cpu,cpuacct:/path" for v1, which wins where a
    // system has both and gives v1 the CPU controller.
    std::optional<Hierarchy> found;
    for (const std::string& line : LinesOf(root / "proc/self/cgroup")) {
        const auto fields = Split(line, ':');
        if (fields.size() < 3) continue;
        const std::string group = line.substr(fields[0].size() + fields[1].size() + 2);
        if (fields[0] == "0" && fields[1].empty() && !found)
            found = Hierarchy{true, group, {}, {}};
        else if (Lists(fields[1], "cpu"))
            found = Hierarchy{false, group, {}, {}};
    }
    if (!found) return std::nullopt;
    // id parent major:minor root mount-point options [optional...] - type source super-options
    for (const std::string& line : LinesOf(root / "proc/self/mountinfo")) {
        const auto fields = Split(line, ' ');
        const auto dash = std::find(fields.begin(), fields.end(), "-");
        if (fields.size() < 5 || fields.end() - dash < 4) continue;
        const std::string& type = dash[1];
        if (found->unified ? type == "cgroup2" : type == "cgroup" && Lists(dash[3], "cpu")) {
            found->mountRoot = fields[3];
            found->mountedAt = root / fs::path(fields[4]).relative_path();
            return found;
        }
    }
    return std::nullopt;
}

std::optional<long long> Number(const std::string& text) {
    try {
        std::size_t used = 0;
        const long long n = std::stoll(text, &used);
        if (used != text.size()) return std::nullopt;
        return n;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The quota of one group, in whole processors, if it sets one.
std::optional<int> GroupQuota(const fs::path& group, bool unified) {
    long long quota = -1, period = 0;
    if (unified) {
        // "max 100000" (no quota) or "200000 100000".
        const auto lines = LinesOf(group / "cpu.max");
        if (lines.empty()) return std::nullopt;
        const auto fields = Split(lines[0], ' ');
        if (fields.size() != 2 || fields[0] == "max") return std::nullopt;
        quota = Number(fields[0]).value_or(-1);
        period = Number(fields[1]).value_or(0);
    } else {
        // A quota of -1: none.
        const auto quotaLines = LinesOf(group / "cpu.cfs_quota_us"), periodLines = LinesOf(group / "cpu.cfs_period_us");
        if (quotaLines.empty() || periodLines.empty()) return std::nullopt;
        quota = Number(quotaLines[0]).value_or(-1);
        period = Number(periodLines[0]).value_or(0);
    }
    if (quota <= 0 || period <= 0) return std::nullopt;
    // A fraction of a processor more would only queue a thread.
    return static_cast<int>(std::clamp<long long>(quota / period, 1, 1 << 20));
}

}  // namespace

std::optional<int> AffinityProcessors() {
#ifdef __linux__
    // The set the system keeps may be larger than the default cpu_set_t.
    for (int cpus = CPU_SETSIZE; cpus <= (1 << 16); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (set == nullptr) return std::nullopt;
        const std::size_t bytes = CPU_ALLOC_SIZE(cpus);
        const bool read = ::sched_getaffinity(0, bytes, set) == 0;
        const int count = read ? CPU_COUNT_S(bytes, set) : 0;
        const int error = errno;
        CPU_FREE(set);
        if (read) return count > 0 ? std::optional<int>(count) : std::nullopt;
        if (error != EINVAL) return std::nullopt;
    }
#endif
    return std::nullopt;
}

std::optional<int> QuotaProcessors(const fs::path& root) {
    const auto hierarchy = CpuHierarchy(root);
    if (!hierarchy) return std::nullopt;
    // The group's path below the mount's root; a group outside it (the
    // mount is of a group below ours) is read at the mount itself.
    std::string below;
    if (hierarchy->mountRoot == "/")
        below = hierarchy->group;
    else if (hierarchy->group.starts_with(hierarchy->mountRoot + "/") || hierarchy->group == hierarchy->mountRoot)
        below = hierarchy->group.substr(hierarchy->mountRoot.size());
    // Every group from ours up to the mount's limits us.
    std::vector<std::string> names;
    for (const std::string& name : Split(below, '/'))
        if (!name.empty()) names.push_back(name);
    std::optional<int> least;
    for (std::size_t depth = names.size() + 1; depth-- > 0;) {
        fs::path group = hierarchy->mountedAt;
        for (std::size_t i = 0; i < depth; ++i) group /= names[i];
        if (const auto quota = GroupQuota(group, hierarchy->unified)) least = std::min(least.value_or(*quota), *quota);
    }
    return least;
}

int UsableProcessors() {
    // The quota is read once: it is files to parse, and a group's quota
    // seldom changes while a program runs.  The affinity is a system call,
    // asked every time, as `taskset -p` may change it.
    static const std::optional<int> quota = QuotaProcessors();
    const int machine = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const int usable = AffinityProcessors().value_or(machine);
    return std::max(1, quota ? std::min(usable, *quota) : usable);
}

}  // namespace reversi
