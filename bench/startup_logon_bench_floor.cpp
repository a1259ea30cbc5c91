// The floor of the logon benchmark: the least a program does that shows a window and starts
// two programs as a logon run of the startup program does. It shows one window, starts the
// program named on its command line twice with WinExec (shown, then hidden: the vr program's
// and the right-button helper's show states), each WinExec waiting as always until the started
// program first waits for input, then pauses as the startup program does (to one second past
// the whole second nearest to the pause's start, running window messages) and ends.
//
//   startup_logon_bench_floor.exe <path of a one-window program>
//
// Exit code 0; 1 when its window cannot be made; 2 when a start failed.
#include <windows.h>

#include <string>

#include "one_window.h"

namespace {

ULONGLONG NowMs() {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return static_cast<ULONGLONG>(t.QuadPart) * 1000 / static_cast<ULONGLONG>(f.QuadPart);
}

void RunPendingMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The startup program's pause: events run, the processor is given away 5 ms at a time.
void PauseOneSecond() {
    const ULONGLONG now = NowMs();
    ULONGLONG second = now / 1000;
    const ULONGLONG rest = now % 1000;
    if (rest > 500 || (rest == 500 && second % 2 == 1)) ++second;
    const ULONGLONG end = (second + 1) * 1000;
    RunPendingMessages();
    while (NowMs() < end) {
        RunPendingMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
    HWND w = ShowOneWindow(instance, "QMLogonBenchFloor", "Logon Bench Floor", 447, 135,
                           DefWindowProcA, show);
    if (!w) return 1;

    const std::string program = "\"" + std::string(commandLine ? commandLine : "") + "\"";
    const bool started =
        WinExec(program.c_str(), SW_SHOWNORMAL) > 31 && WinExec(program.c_str(), SW_HIDE) > 31;
    PauseOneSecond();
    DestroyWindow(w);
    return started ? 0 : 2;
}
