// The baseline of the start-time benchmark: the least a Win32 program does to show a window
// (register a class, create a window, show it, run the message loop). It ends on WM_CLOSE.
#include <windows.h>

#include "one_window.h"

namespace {

LRESULT CALLBACK WindowProc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(w, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    if (!ShowOneWindow(instance, "QMStartBenchWindow", "Start Bench Window", 447, 350, WindowProc,
                       show))
        return 1;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
