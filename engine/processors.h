// How many processors this process may keep busy: those its affinity lets
// it run on, fewer where its control group's CPU quota buys less time than
// that.  The machine's count (std::thread::hardware_concurrency) says
// neither: under `taskset -c 0,1`, in a container or in a CI job limited
// to two processors of a large machine, one thread per processor of the
// machine would have many threads queue for the few processors there are.
#pragma once

#include <filesystem>
#include <optional>

namespace reversi {

// At least 1.
int UsableProcessors();

// The parts, for the tests.  The processors of the calling thread's
// affinity, if the system says.
std::optional<int> AffinityProcessors();
// The whole processors' worth of time the CPU quota of this process's
// control group and of every group above it allows (rounded down, at least
// 1), if any sets one: cgroup v2's cpu.max, v1's cpu.cfs_quota_us over
// cpu.cfs_period_us.  `root` is where the system's /proc and the
// control groups' mounts are found (a tree of files, for the tests).
std::optional<int> QuotaProcessors(const std::filesystem::path& root = "/");

}  // namespace reversi
