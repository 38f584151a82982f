// Starts a program that reports its first paint (see startup_hook.cpp) a number of times and
// prints the median time from the start of the process to that paint, and the median peak
// resident memory:  startup RUNS PROGRAM...
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Passed to posix_spawn so that each child inherits this process's environment.
extern char** environ;

namespace {

struct Run {
    double milliseconds;
    long peakKilobytes;
};

// Runs the program once, with its standard output sent into a pipe, and times the span from just
// before the spawn until "painted\n" has been read. It then reaps the child for its peak memory.
// It returns false if the spawn fails or the output ends without the marker.
bool Once(char* program, Run& run) {
    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the pipe's write end becomes standard output, and the child's copy of the read
    // end is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed, or read would never see end of file when a child
    // exits without the marker.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    std::string said;
    char buffer[256];
    ssize_t n = 0;
    // The output is gathered until the marker appears, because it can arrive split across reads;
    // end of file or a read error also ends the loop.
    while (said.find("painted\n") == std::string::npos &&
           (n = read(out[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, static_cast<std::size_t>(n));
    const auto painted = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    rusage usage{};
    // Blocks until the child exits; ru_maxrss is the child's peak resident size, which on Linux is
    // in kilobytes.
    wait4(pid, &status, 0, &usage);
    run.milliseconds = std::chrono::duration<double, std::milli>(painted - start).count();
    run.peakKilobytes = usage.ru_maxrss;
    return said.find("painted\n") != std::string::npos;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup RUNS PROGRAM...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    for (int p = 2; p < argc; ++p) {
        std::vector<double> times;
        std::vector<long> peaks;
        // The first program run that fails ends the whole measurement with status 1.
        for (int i = 0; i < runs; ++i) {
            Run run{};
            if (!Once(argv[p], run)) {
                std::fprintf(stderr, "startup: %s did not report its first paint\n", argv[p]);
                return 1;
            }
            times.push_back(run.milliseconds);
            peaks.push_back(run.peakKilobytes);
        }
        // Each series is sorted separately, and the element at size / 2 is reported; 5 runs give
        // index 2, and 4 runs give the upper of the two middle values.
        std::sort(times.begin(), times.end());
        std::sort(peaks.begin(), peaks.end());
        // Prints the part after the last slash, or the whole argument if it has none.
        const char* name = std::strrchr(argv[p], '/');
        std::printf("%-28s first paint %7.1f ms   peak memory %7.1f MiB   (median of %d)\n",
                    name ? name + 1 : argv[p], times[times.size() / 2],
                    static_cast<double>(peaks[peaks.size() / 2]) / 1024.0, runs);
    }
    return 0;
}
