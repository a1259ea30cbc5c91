// Times logon runs of the startup program against the floor: a one-window program that starts
// two one-window programs with WinExec, as the logon run starts its two companions (see
// startup_logon_bench_floor.cpp). Both are timed the same way, taking turns: from CreateProcess
// until the second program it starts first waits for input (WaitForInputIdle on that program:
// where the second WinExec returns, the work is done and the pause begins), and until it has
// ended; also until it first waits itself (inside its first WinExec). The startup program runs
// against the stand-in driver with a controller present, the vr program (stand-in) and the
// right-button helper (the real one when installed, else the stand-in); before each run the
// companions of the last one are closed, so every run starts both. Then the right-button
// helper alone: how long WinExec of it, hidden, takes to return (until it first waits for
// input), with no helper registered.
//
//   startup_logon_bench_timer.exe RUNS WARMUP com|ps2 FLOOR WINDOW
//
// FLOOR is the floor program and WINDOW the one-window program it starts. Prints one line per
// run, then
//   median logon work <ms> total <ms> ...
//   median floor work <ms> total <ms> ...
//   ratio of the medians of the work before the pause, logon / floor: <r>
//   median helper <ms> ... (start to first wait for input)
// Exit code 0 when every run ended by itself and started what it should; 2 otherwise; 1 on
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
// The floor's started program registers this window class.
constexpr char kWindowClass[] = "QMStartBenchWindow";

double NowMs() {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

struct Run {
    // On the monotonic clock the program's pause also uses: started; first waited for input
    // (inside its first WinExec, which waits for the started program); the second started
    // program first waited for input (where the second WinExec returns: the work is done and
    // the pause begins); ended.
    double start = 0, firstWait = 0, workDone = 0, end = 0;
};

// Waits until the clock's millisecond within the second is `phase`, so the runs start spread
// over the second: the pause starts on the nearest whole second, and runs that all began at
// the same point of a second would all pause alike.
void WaitForPhase(int phase) {
    while (static_cast<int>(NowMs()) % 1000 != phase) Sleep(0);
}

// The time the program whose window `find` finds first waits for input; the window shows up
// before, as each program makes its window before it first waits. False when `starter` ended
// without it.
template <class FindWindow>
bool TimeFirstWait(const Process& starter, FindWindow find, double& at) {
    HWND w = nullptr;
    // The starter waits in WinExec until the program has waited: ended, it started none.
    const auto seen = [&] { return (w = find()) != nullptr || !IsRunning(starter); };
    if (!WaitUntil(seen, kRunTimeoutMs, 1) || !w) return false;
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    HANDLE p = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (!p) return false;
    const DWORD waited = WaitForInputIdle(p, kRunTimeoutMs);
    at = NowMs();
    CloseHandle(p);
    return waited == 0;
}

// Starts `program` and times it, `secondStarted` finding the window of the second program it
// starts; false when it did not end by itself with code 0.
template <class FindWindow>
bool TimeProcess(const std::string& program, const std::string& arguments, int phase,
                 FindWindow secondStarted, Run& run) {
    WaitForPhase(phase);
    run.start = NowMs();
    Process p = Start(program, arguments);
    if (!p) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        return false;
    }
    WaitForInputIdle(p.handle, kRunTimeoutMs);
    run.firstWait = NowMs();
    const bool timed = TimeFirstWait(p, secondStarted, run.workDone);
    const auto code = WaitForExit(p, kRunTimeoutMs);
    run.end = NowMs();
    Kill(p);
    if (code != 0) {
        std::fprintf(stderr, "%s did not end by itself with code 0\n", program.c_str());
        return false;
    }
    if (!timed) {
        std::fprintf(stderr, "%s: the second program it starts was not seen waiting\n",
                     program.c_str());
        return false;
    }
    return true;
}

// One logon run; false on failure (explained on stderr).
bool LogonRun(Build build, const std::string& program, int phase, Run& run) {
    CloseCompanions(build);
    BenchDriver driver(build);
    if (!driver.IsOpen() || !driver.SetBlock(DefaultBlock()) || !driver.ClearLog()) {
        std::fprintf(stderr, "the stand-in driver cannot be prepared\n");
        return false;
    }
    // The right-button helper, started second, by its caption.
    const std::string helper = std::string(" ") + (build == Build::Serial ? "C" : "P") + "-RBF";
    if (!TimeProcess(
            program, "", phase, [&] { return FindWindowA(nullptr, helper.c_str()); }, run))
        return false;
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

std::vector<HWND> FloorWindows() {
    std::vector<HWND> found;
    for (HWND w = FindWindowExA(nullptr, nullptr, kWindowClass, nullptr); w;
         w = FindWindowExA(nullptr, w, kWindowClass, nullptr))
        found.push_back(w);
    return found;
}

// Closes the windows the floor started and waits until they are gone.
bool CloseFloorWindows() {
    for (HWND w : FloorWindows()) PostMessageA(w, WM_CLOSE, 0, 0);
    return WaitUntil([] { return FloorWindows().empty(); }, 10000, 10);
}

// One run of the floor; false on failure (explained on stderr).
bool FloorRun(const std::string& floor, const std::string& window, int phase, Run& run) {
    if (!CloseFloorWindows()) {
        std::fprintf(stderr, "the floor's programs of the last run do not end\n");
        return false;
    }
    // The second program started is the hidden one; the first has shown its window by then.
    const auto second = []() -> HWND {
        const std::vector<HWND> found = FloorWindows();
        if (found.size() != 2) return nullptr;
        for (HWND w : found)
            if (!IsWindowVisible(w)) return w;
        return nullptr;
    };
    if (!TimeProcess(floor, window, phase, second, run)) return false;
    if (FloorWindows().size() != 2) {
        std::fprintf(stderr, "the floor did not start both programs\n");
        return false;
    }
    return true;
}

// One start of the right-button helper with none registered: how long WinExec takes to return.
bool HelperRun(Build build, const std::string& helper, double& ms) {
    CloseCompanions(build);
    BenchDriver driver(build);
    if (!driver.IsOpen() || !driver.SetBlock(DefaultBlock())) {
        std::fprintf(stderr, "the stand-in driver cannot be prepared\n");
        return false;
    }
    const std::string command = "\"" + helper + "\"";
    const double start = NowMs();
    const UINT result = WinExec(command.c_str(), SW_HIDE);
    ms = NowMs() - start;
    if (result <= 31) {
        std::fprintf(stderr, "cannot start %s (%u)\n", helper.c_str(), result);
        return false;
    }
    if (!WaitUntil(
            [&] {
                auto s = driver.PeekState();
                return s && s->rbWindow != -1;
            },
            10000, 10)) {
        std::fprintf(stderr, "the helper did not register\n");
        return false;
    }
    return true;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median figures of one program's runs, with the window the pause's end leaves for the
// work: the pause ends on a whole second B of the clock, one second after the whole second
// nearest to its start, so the work before it lasted between B - 1.5 s and B - 0.5 s from the
// run's start. Each run narrows that down; what is left after B is the way out.
double Summarize(const char* name, const std::vector<Run>& done) {
    std::vector<double> works, firsts, totals, exits;
    double workLow = 0, workHigh = 1e9;
    for (const Run& r : done) {
        const double whole = static_cast<double>(static_cast<long long>(r.end) / 1000 * 1000);
        works.push_back(r.workDone - r.start);
        firsts.push_back(r.firstWait - r.start);
        totals.push_back(r.end - r.start);
        exits.push_back(r.end - whole);
        workLow = std::max(workLow, whole - 1500 - r.start);
        workHigh = std::min(workHigh, whole - 500 - r.start);
    }
    const double work = Median(works);
    std::printf("median %s work %.0f min %.0f max %.0f total %.0f min %.0f max %.0f runs %zu\n",
                name, work, *std::min_element(works.begin(), works.end()),
                *std::max_element(works.begin(), works.end()), Median(totals),
                *std::min_element(totals.begin(), totals.end()),
                *std::max_element(totals.begin(), totals.end()), totals.size());
    std::printf("  %s: until its first WinExec waits (median) %.0f ms\n", name, Median(firsts));
    if (workLow <= workHigh)
        std::printf(
            "  %s: work before the pause %.0f..%.0f ms by the pause's end, after it "
            "(median) %.0f ms\n",
            name, workLow, workHigh, Median(exits));
    else
        std::printf("  %s: work before the pause varied too much between runs to narrow it down\n",
                    name);
    return work;
}

}  // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: %s RUNS WARMUP com|ps2 FLOOR WINDOW\n";
    if (argc != 6) {
        std::fprintf(stderr, usage, argv[0]);
        return 1;
    }
    const int runs = std::atoi(argv[1]);
    const int warmup = std::atoi(argv[2]);
    const std::string which = argv[3];
    const std::string floor = argv[4];
    const std::string window = argv[5];
    if (runs < 1 || warmup < 0 || (which != "com" && which != "ps2")) {
        std::fprintf(stderr, usage, argv[0]);
        return 1;
    }
    const Build build = which == "com" ? Build::Serial : Build::Ps2;
    const std::string program = ProgramPath(build, ProgramFileName(build, "ao"));
    const std::string helper = ProgramPath(build, CompanionFile(build, "rb"));
    for (const std::string& f : {program, floor, window}) {
        if (!FileExists(f)) {
            std::fprintf(stderr, "%s is not installed\n", f.c_str());
            return 1;
        }
    }

    int failed = 0;
    std::vector<Run> logons, floors;
    std::vector<double> helpers;
    {
        CompanionStandIns companions(build, /*withVr=*/true);
        if (!companions.Ok()) {
            std::fprintf(stderr, "the companion stand-in could not be installed\n");
            return 2;
        }
        std::printf("right-button helper: %s\n",
                    companions.RealHelper() ? "the installed one" : "the stand-in");
        // Taking turns, so both see the machine alike.
        for (int i = 0; i < warmup + runs; ++i) {
            const int phase = i < warmup ? 0 : (i - warmup) * 1000 / runs;
            Run logon, base;
            const bool logonOk = LogonRun(build, program, phase, logon);
            const bool floorOk = FloorRun(floor, window, phase, base);
            failed += !logonOk + !floorOk;
            if (i < warmup) {
                std::printf("warm-up: logon %.0f ms, floor %.0f ms\n", logon.end - logon.start,
                            base.end - base.start);
                continue;
            }
            std::printf("run %d (started %3d ms into a second):", i - warmup + 1, phase);
            if (logonOk) {
                logons.push_back(logon);
                std::printf(" logon first wait %.0f work %.0f total %.0f ms;",
                            logon.firstWait - logon.start, logon.workDone - logon.start,
                            logon.end - logon.start);
            }
            if (floorOk) {
                floors.push_back(base);
                std::printf(" floor first wait %.0f work %.0f total %.0f ms",
                            base.firstWait - base.start, base.workDone - base.start,
                            base.end - base.start);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
        CloseFloorWindows();
        for (int i = 0; i < warmup + runs; ++i) {
            double ms = 0;
            if (!HelperRun(build, helper, ms)) {
                ++failed;
                continue;
            }
            if (i < warmup) continue;
            helpers.push_back(ms);
            std::printf("helper start %d: %.0f ms\n", i - warmup + 1, ms);
            std::fflush(stdout);
        }
    }
    if (logons.empty() || floors.empty() || helpers.empty()) return 2;

    const double logonWork = Summarize("logon", logons);
    const double floorWork = Summarize("floor", floors);
    std::printf("ratio of the medians of the work before the pause, logon / floor: %.2f\n",
                logonWork / floorWork);
    std::printf("median helper %.0f min %.0f max %.0f runs %zu (start to first wait for input)\n",
                Median(helpers), *std::min_element(helpers.begin(), helpers.end()),
                *std::max_element(helpers.begin(), helpers.end()), helpers.size());
    return failed ? 2 : 0;
}
