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

struct Run {
    double start = 0, end = 0;  // on the monotonic clock the program's pause also uses
};

// Waits until the clock's millisecond within the second is `phase`, so the runs start spread
// over the second: the pause starts on the nearest whole second, and runs that all began at
// the same point of a second would all pause alike.
void WaitForPhase(int phase) {
    while (static_cast<int>(NowMs()) % 1000 != phase) Sleep(0);
}

// One logon run; false on failure (explained on stderr).
bool TimedRun(Build build, const std::string& program, int phase, Run& run) {
    CloseCompanions(build);
    BenchDriver driver(build);
    if (!driver.IsOpen() || !driver.SetBlock(DefaultBlock()) || !driver.ClearLog()) {
        std::fprintf(stderr, "the stand-in driver cannot be prepared\n");
        return false;
    }
    WaitForPhase(phase);
    run.start = NowMs();
    Process p = Start(program);
    if (!p) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        return false;
    }
    const auto code = WaitForExit(p, kRunTimeoutMs);
    run.end = NowMs();
    Kill(p);
    if (code != 0) {
        std::fprintf(stderr, "the run did not end by itself with code 0\n");
        return false;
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
        return false;
    }
    return true;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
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
    std::vector<Run> done;
    {
        CompanionStandIns companions(build, /*withVr=*/true);
        if (!companions.Ok()) {
            std::fprintf(stderr, "the companion stand-in could not be installed\n");
            return 2;
        }
        std::printf("right-button helper: %s\n",
                    companions.RealHelper() ? "the installed one" : "the stand-in");
        for (int i = 0; i < warmup + runs; ++i) {
            const int phase = i < warmup ? 0 : (i - warmup) * 1000 / runs;
            Run run;
            if (!TimedRun(build, program, phase, run)) {
                ++failed;
                continue;
            }
            if (i < warmup) {
                std::printf("warm-up: %.0f ms\n", run.end - run.start);
                continue;
            }
            done.push_back(run);
            std::printf("run %d: %.0f ms (started %3d ms into a second)\n", i - warmup + 1,
                        run.end - run.start, phase);
            std::fflush(stdout);
        }
    }
    if (done.empty()) return 2;

    // The pause ends on a whole second B of the clock, one second after the whole second
    // nearest to its start: the work before it lasted between B - 1.5 s and B - 0.5 s from the
    // run's start. Each run narrows that down; what is left after B is the way out.
    std::vector<double> totals, exits;
    double workLow = 0, workHigh = 1e9;
    for (const Run& r : done) {
        const double whole = static_cast<double>(static_cast<long long>(r.end) / 1000 * 1000);
        totals.push_back(r.end - r.start);
        exits.push_back(r.end - whole);
        workLow = std::max(workLow, whole - 1500 - r.start);
        workHigh = std::min(workHigh, whole - 500 - r.start);
    }
    std::printf("median logon %.0f min %.0f max %.0f runs %zu\n", Median(totals),
                *std::min_element(totals.begin(), totals.end()),
                *std::max_element(totals.begin(), totals.end()), totals.size());
    if (workLow <= workHigh)
        std::printf("work before the pause %.0f..%.0f ms, after it (median) %.0f ms\n", workLow,
                    workHigh, Median(exits));
    else
        std::printf("work before the pause varied too much between runs to narrow it down\n");
    return failed ? 2 : 0;
}
