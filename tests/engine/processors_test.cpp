// How many processors the players may keep busy: the CPU quota of the
// process's control groups read from trees of files made as the system
// has them (cgroup v2 and v1, in a container and out, damaged), and the
// affinity of a thread narrowed to fewer processors, which needs no
// privilege.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/processors.h"
#include "tests/engine/affinity.h"

using namespace reversi;
namespace fs = std::filesystem;
using reversi::testing::OnProcessors;
using reversi::testing::SomeOfOurProcessors;

namespace {

// A file's path below the tree's root and what it holds.
using Files = std::vector<std::pair<std::string, std::string>>;

const std::string V2Mount = "30 23 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw,nsdelegate\n";
const std::string V1Mount =
    "31 25 0:27 / /sys/fs/cgroup/cpu,cpuacct rw,nosuid shared:12 - cgroup cgroup rw,cpu,cpuacct\n"
    "32 25 0:28 / /sys/fs/cgroup/memory rw,nosuid shared:13 - cgroup cgroup rw,memory\n";

struct QuotaCase {
    const char* what;
    Files files;
    std::optional<int> processors;
};

const QuotaCase QuotaCases[] = {
    {"v2, no quota",
     {{"proc/self/cgroup", "0::/ci/job\n"},
      {"proc/self/mountinfo", V2Mount},
      {"sys/fs/cgroup/ci/job/cpu.max", "max 100000\n"}},
     std::nullopt},
    {"v2, two processors' worth",
     {{"proc/self/cgroup", "0::/ci/job\n"},
      {"proc/self/mountinfo", V2Mount},
      {"sys/fs/cgroup/ci/job/cpu.max", "200000 100000\n"}},
     2},
    {"v2, a fraction more is rounded down",
     {{"proc/self/cgroup", "0::/job\n"},
      {"proc/self/mountinfo", V2Mount},
      {"sys/fs/cgroup/job/cpu.max", "350000 100000\n"}},
     3},
    {"v2, less than one is still one",
     {{"proc/self/cgroup", "0::/job\n"},
      {"proc/self/mountinfo", V2Mount},
      {"sys/fs/cgroup/job/cpu.max", "20000 100000\n"}},
     1},
    {"v2, a group above sets the least",
     {{"proc/self/cgroup", "0::/ci/job\n"},
      {"proc/self/mountinfo", V2Mount},
      {"sys/fs/cgroup/ci/job/cpu.max", "400000 100000\n"},
      {"sys/fs/cgroup/ci/cpu.max", "200000 100000\n"},
      {"sys/fs/cgroup/cpu.max", "max 100000\n"}},
     2},
    {"v2, the group itself sets the least",
     {{"proc/self/cgroup", "0::/ci/job\n"},
      {"proc/self/mountinfo", V2Mount},
      {"sys/fs/cgroup/ci/job/cpu.max", "100000 100000\n"},
      {"sys/fs/cgroup/ci/cpu.max", "800000 100000\n"}},
     1},
    // A container sees its own group as the root of its mount.
    {"v2, in a container",
     {{"proc/self/cgroup", "0::/\n"}, {"proc/self/mountinfo", V2Mount}, {"sys/fs/cgroup/cpu.max", "300000 100000\n"}},
     3},
    {"v1, no quota",
     {{"proc/self/cgroup", "5:memory:/job\n4:cpu,cpuacct:/job\n"},
      {"proc/self/mountinfo", V1Mount},
      {"sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_quota_us", "-1\n"},
      {"sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_period_us", "100000\n"}},
     std::nullopt},
    {"v1, a quota",
     {{"proc/self/cgroup", "5:memory:/job\n4:cpu,cpuacct:/job\n"},
      {"proc/self/mountinfo", V1Mount},
      {"sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_quota_us", "250000\n"},
      {"sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_period_us", "100000\n"}},
     2},
    // An older container: its group named from the host's root, the
    // mount's root that same group.
    {"v1, the mount's root is the group",
     {{"proc/self/cgroup", "4:cpu,cpuacct:/docker/3f2a\n"},
      {"proc/self/mountinfo", "31 25 0:27 /docker/3f2a /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"},
      {"sys/fs/cgroup/cpu/cpu.cfs_quota_us", "400000\n"},
      {"sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n"}},
     4},
    // Both versions mounted, the CPU controller on v1.
    {"v1 and v2, the controller on v1",
     {{"proc/self/cgroup", "4:cpu,cpuacct:/job\n0::/job\n"},
      {"proc/self/mountinfo", V1Mount + V2Mount},
      {"sys/fs/cgroup/job/cpu.max", "max 100000\n"},
      {"sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_quota_us", "100000\n"},
      {"sys/fs/cgroup/cpu,cpuacct/job/cpu.cfs_period_us", "100000\n"}},
     1},
    // What cannot be read or makes no sense sets no quota.
    {"no control groups", {}, std::nullopt},
    {"no mount of the hierarchy", {{"proc/self/cgroup", "0::/job\n"}, {"proc/self/mountinfo", ""}}, std::nullopt},
    {"no quota file", {{"proc/self/cgroup", "0::/job\n"}, {"proc/self/mountinfo", V2Mount}}, std::nullopt},
    {"garbage",
     {{"proc/self/cgroup", "::::\n\n0::\nx\n"},
      {"proc/self/mountinfo", "- - -\n1 2 3\n" + V2Mount},
      {"sys/fs/cgroup/cpu.max", "lots 0\n"}},
     std::nullopt},
    {"a zero period",
     {{"proc/self/cgroup", "0::/\n"}, {"proc/self/mountinfo", V2Mount}, {"sys/fs/cgroup/cpu.max", "100000 0\n"}},
     std::nullopt},
    {"a number with more after it",
     {{"proc/self/cgroup", "0::/\n"}, {"proc/self/mountinfo", V2Mount}, {"sys/fs/cgroup/cpu.max", "200000x 100000\n"}},
     std::nullopt},
};

TEST(Processors, TheQuotaOfTheProcessGroupsAsTheSystemWritesIt) {
    const fs::path base = fs::temp_directory_path() / ("reversi-quota-" + std::to_string(::getpid()));
    for (const QuotaCase& c : QuotaCases) {
        fs::remove_all(base);
        for (const auto& [path, text] : c.files) {
            fs::create_directories((base / path).parent_path());
            std::ofstream(base / path) << text;
        }
        EXPECT_EQ(QuotaProcessors(base), c.processors) << c.what;
    }
    fs::remove_all(base);
}

TEST(Processors, AThreadNarrowedToFewerProcessorsSeesThoseOnly) {
    const auto ours = SomeOfOurProcessors(2);
    ASSERT_FALSE(ours.empty());
    OnProcessors({ours[0]}, [] {
        EXPECT_EQ(AffinityProcessors(), 1);
        EXPECT_EQ(UsableProcessors(), 1);
    });
    OnProcessors(ours, [&] {
        EXPECT_EQ(AffinityProcessors(), static_cast<int>(ours.size()));
        EXPECT_LE(UsableProcessors(), static_cast<int>(ours.size()));
        EXPECT_GE(UsableProcessors(), 1);
    });
}

}  // namespace
