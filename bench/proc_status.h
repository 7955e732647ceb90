#ifndef QS_BENCH_PROC_STATUS_H
#define QS_BENCH_PROC_STATUS_H

#include <cstdlib>
#include <fstream>
#include <string>

// The benchmarks' reading of a process's memory from its status lines.
namespace benchsupport {

/// The kB of a "Field:" line of a status file (such as /proc/self/status), or -1 without one.
inline long statusKb(const std::string& path, const std::string& field) {
    std::ifstream status(path);
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + field.size());
    return -1;
}

/// This process's resident set, in kB.
inline long residentKb() {
    return statusKb("/proc/self/status", "VmRSS:");
}

} // namespace benchsupport

#endif
