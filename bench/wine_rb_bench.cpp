// The waits' benchmark under Wine, the Windows side: drives the right-button helper and the
// calibration screen against the stand-in driver. The shell script around it
// (bench/wine_rb_bench.sh) counts the processor time.
//
//   wine_rb_bench.exe latency com|ps2 TRIALS
//       arms the helper by a click, injects a touch (the driver clears the armed flag) and
//       times until the helper's button is visible again; prints every trial, then
//       "p50 <ms>", "p99 <ms>", "max <ms>", "trials <n>".
//   wine_rb_bench.exe armed com|ps2 SECONDS
//       the helper armed and waiting for SECONDS; prints "ready" when it waits.
//   wine_rb_bench.exe calibration com|ps2 SECONDS
//       the calibration screen waiting for the first touch for SECONDS; "ready" likewise.
// Exit code 0 on success, 2 when a step failed (the reason goes to stderr), 1 on bad
// arguments.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runner/bench.h"

using namespace qm::wine;

namespace {

constexpr DWORD kStepMs = 30000;

int Fail(const std::string& why) {
    std::fprintf(stderr, "wine_rb_bench: %s\n", why.c_str());
    return 2;
}

void RealClick(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in[3] = {};
    for (INPUT& i : in) {
        i.type = INPUT_MOUSE;
        i.mi.dx = static_cast<LONG>(((r.left + r.right) / 2 * 65535 + w / 2) / (w - 1));
        i.mi.dy = static_cast<LONG>(((r.top + r.bottom) / 2 * 65535 + h / 2) / (h - 1));
        i.mi.dwFlags = MOUSEEVENTF_ABSOLUTE;
    }
    in[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
    in[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    in[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    SendInput(3, in, sizeof(INPUT));
}

double NowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

short RbState(BenchDriver& driver) {
    auto s = driver.PeekState();
    return s ? s->rbState : -1;
}

struct Helper {
    Process process;
    HWND window = nullptr;
    HWND cmdAction = nullptr;
};

bool StartHelper(Build build, Helper& h) {
    const std::string file = build == Build::Serial ? "QMwS3crb.exe" : "QMwS3prb.exe";
    h.process = Start(ProgramPath(build, file));
    if (!h.process) return false;
    h.window = WaitForWindow(h.process, build == Build::Serial ? " C-RBF" : " P-RBF", kStepMs);
    h.cmdAction = h.window ? FindControl(h.window, "cmdAction") : nullptr;
    return h.cmdAction != nullptr;
}

void CloseHelper(Helper& h) {
    if (h.window) {
        DWORD_PTR reply = 0;
        SendMessageTimeoutA(h.window, WM_USER, 0x100E, 0, SMTO_NORMAL, kStepMs, &reply);
    }
    if (!WaitForExit(h.process, kStepMs)) Kill(h.process);
}

bool Arm(BenchDriver& driver, Helper& h) {
    RealClick(h.cmdAction);
    return WaitUntil([&] { return RbState(driver) == 1 && !IsWindowVisible(h.cmdAction); }, kStepMs,
                     1);
}

int Latency(Build build, int trials) {
    BenchDriver driver(build);
    if (!driver.IsOpen() || !driver.Reset()) return Fail("no stand-in driver");
    Helper h;
    if (!StartHelper(build, h)) return Fail("the helper did not start");
    std::vector<double> ms;
    for (int i = 0; i < trials; ++i) {
        if (!Arm(driver, h)) {
            CloseHelper(h);
            return Fail("trial " + std::to_string(i + 1) + ": the click did not arm the helper");
        }
        Sleep(20 + (i * 7) % 30);  // arrive at any point of the helper's polling step
        const double t0 = NowMs();
        if (!driver.Inject({{512, 384, true}, {512, 384, false}})) {
            CloseHelper(h);
            return Fail("the touch could not be injected");
        }
        while (!IsWindowVisible(h.cmdAction)) {
            if (NowMs() - t0 > kStepMs) {
                CloseHelper(h);
                return Fail("trial " + std::to_string(i + 1) + ": the button did not come back");
            }
            Sleep(1);
        }
        ms.push_back(NowMs() - t0);
        std::printf("trial %d %.2f ms\n", i + 1, ms.back());
        std::fflush(stdout);
        Sleep(50);
    }
    CloseHelper(h);
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    auto rank = [&](double p) {
        // Nearest rank: the smallest value with at least p of the trials at or below it.
        std::size_t k = static_cast<std::size_t>(p * static_cast<double>(sorted.size()) + 0.999999);
        k = std::max<std::size_t>(1, std::min(k, sorted.size()));
        return sorted[k - 1];
    };
    std::printf("p50 %.2f\np99 %.2f\nmax %.2f\ntrials %zu\n", rank(0.50), rank(0.99), sorted.back(),
                sorted.size());
    return 0;
}

int Armed(Build build, int seconds) {
    BenchDriver driver(build);
    if (!driver.IsOpen() || !driver.Reset()) return Fail("no stand-in driver");
    Helper h;
    if (!StartHelper(build, h)) return Fail("the helper did not start");
    if (!Arm(driver, h)) {
        CloseHelper(h);
        return Fail("the click did not arm the helper");
    }
    std::printf("ready\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(seconds) * 1000);
    const bool stillArmed = RbState(driver) == 1;
    CloseHelper(h);
    driver.Reset();
    return stillArmed ? 0 : Fail("the helper was not armed for the whole period");
}

int Calibration(Build build, int seconds) {
    BenchDriver driver(build);
    if (!driver.IsOpen() || !driver.Reset()) return Fail("no stand-in driver");
    const std::string file = build == Build::Serial ? "QMwS3ccp.exe" : "QMwS3pcp.exe";
    Process panel = Start(ProgramPath(build, file));
    if (!panel) return Fail("the control panel did not start");
    HWND main = WaitForWindow(panel, " TouchScreen Control Panel #" + ProductTag(build), kStepMs);
    HWND button = main ? FindControl(main, "cmdCalibration") : nullptr;
    if (!button) {
        Kill(panel);
        return Fail("no main window with cmdCalibration");
    }
    Click(button);
    // The screen waits for the first touch once the first cross mark's prompt is up.
    HWND screen = nullptr;
    const bool up = WaitUntil(
        [&] {
            for (HWND w : TopWindowsOf(panel.pid))
                if (HWND prompt = FindControl(w, "lblMesg1"); prompt && IsVisible(prompt)) {
                    screen = w;
                    return true;
                }
            return false;
        },
        kStepMs, 20);
    if (!up) {
        Kill(panel);
        return Fail("the calibration screen did not come up");
    }
    std::printf("ready\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(seconds) * 1000);
    const bool stillRunning = IsRunning(panel) && IsWindowVisible(screen);
    Kill(panel);
    driver.Reset();
    return stillRunning ? 0 : Fail("the calibration screen ended early");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: wine_rb_bench.exe latency|armed|calibration com|ps2 N\n");
        return 1;
    }
    const std::string mode = argv[1], which = argv[2];
    const int n = std::atoi(argv[3]);
    if (n <= 0 || (which != "com" && which != "ps2")) return 1;
    const Build build = which == "com" ? Build::Serial : Build::Ps2;
    if (mode == "latency") return Latency(build, n);
    if (mode == "armed") return Armed(build, n);
    if (mode == "calibration") return Calibration(build, n);
    return 1;
}
