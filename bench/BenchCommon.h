#pragma once
// Small helpers shared by the bench programs: medians, peak memory, one result line.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// `setup` runs untimed before each timed `work`.
inline double medianMs(int runs, const std::function<void()>& setup,
                       const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (setup)
            setup();
        auto start = Clock::now();
        work();
        times.push_back(msSince(start));
    }
    return median(times);
}

// Peak resident memory of this process so far, in kB (VmHWM).
inline long peakRssKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// The one line the run script reads: "RESULT name ms peak-kB note", blanks as '_'.
inline void result(std::string name, double ms, std::string note = "-") {
    std::replace(name.begin(), name.end(), ' ', '_');
    std::replace(note.begin(), note.end(), ' ', '_');
    std::printf("RESULT %s %.2f %ld %s\n", name.c_str(), ms, peakRssKb(), note.c_str());
    std::fflush(stdout);
}

// Writes `bytes` to `path` with plain system calls: the floor of any file the program writes.
inline void writeAtOnce(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            throw std::runtime_error("cannot write " + path);
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0)
        throw std::runtime_error("cannot close " + path);
}

} // namespace bench
