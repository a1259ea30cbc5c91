// Times logon runs of the startup program: from CreateProcess until the program has ended,
// against the stand-in driver with a controller present, the vr program (stand-in) and the
// right-button helper (the real one when installed, else the stand-in) started by each run.
// Before each run the companions of the last one are closed, so every run starts both.
//
//   startup_logon_bench_timer.exe RUNS WARMUP com|ps2
//
// Prints one line per run ("run N: <ms> ms"), then
//   median logon <ms> min <ms> max <ms> runs <n>
// Exit code 0 when every run ended by itself with both companions started; 2 otherwise; 1 on
// bad arguments.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runner/bench.h"
#include "runner/companions.h"

namespace {

using namespace qm::wine;

constexpr DWORD kRunTimeoutMs = 120000;

double NowMs() {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

// One logon run; its time in milliseconds, or a negative value (explained on stderr).
double TimedRun(Build build, const std::string& program) {
    CloseCompanions(build);
    BenchDriver driver(build);
    if (!driver.IsOpen() || !driver.SetBlock(DefaultBlock()) || !driver.ClearLog()) {
        std::fprintf(stderr, "the stand-in driver cannot be prepared\n");
        return -1;
    }
    const double start = NowMs();
    Process p = Start(program);
    if (!p) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        return -1;
    }
    const auto code = WaitForExit(p, kRunTimeoutMs);
    const double ms = NowMs() - start;
    Kill(p);
    if (code != 0) {
        std::fprintf(stderr, "the run did not end by itself with code 0\n");
        return -1;
    }
    // Each companion registers once it runs; the helper is started hidden, the vr program shown.
    const bool started = WaitUntil(
        [&] {
            auto s = driver.PeekState();
            return s && s->rbWindow != -1 && s->vrWindow != -1;
        },
        30000);
    if (!started) {
        std::fprintf(stderr, "the run did not start both companions\n");
        return -1;
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RUNS WARMUP com|ps2\n", argv[0]);
        return 1;
    }
    const int runs = std::atoi(argv[1]);
    const int warmup = std::atoi(argv[2]);
    const std::string which = argv[3];
    if (runs < 1 || warmup < 0 || (which != "com" && which != "ps2")) {
        std::fprintf(stderr, "usage: %s RUNS WARMUP com|ps2\n", argv[0]);
        return 1;
    }
    const Build build = which == "com" ? Build::Serial : Build::Ps2;
    const std::string program =
        ProgramPath(build, build == Build::Serial ? "QMwS3cao.exe" : "QMwS3pao.exe");
    if (!FileExists(program)) {
        std::fprintf(stderr, "%s is not installed\n", program.c_str());
        return 1;
    }

    int failed = 0;
    std::vector<double> times;
    {
        CompanionStandIns companions(build, /*withVr=*/true);
        if (!companions.Ok()) {
            std::fprintf(stderr, "the companion stand-in could not be installed\n");
            return 2;
        }
        std::printf("right-button helper: %s\n",
                    companions.RealHelper() ? "the installed one" : "the stand-in");
        for (int i = 0; i < warmup + runs; ++i) {
            const double ms = TimedRun(build, program);
            if (ms < 0) {
                ++failed;
                continue;
            }
            if (i < warmup) {
                std::printf("warm-up: %.0f ms\n", ms);
                continue;
            }
            times.push_back(ms);
            std::printf("run %d: %.0f ms\n", i - warmup + 1, ms);
            std::fflush(stdout);
        }
    }
    if (times.empty()) return 2;
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    std::printf("median logon %.0f min %.0f max %.0f runs %zu\n", median, sorted.front(),
                sorted.back(), n);
    return failed ? 2 : 0;
}
