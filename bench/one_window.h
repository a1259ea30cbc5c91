// What the benchmarks' floor programs share: the least a Win32 program does to show a window
// (register a class, create the window, show and paint it).
#pragma once

#include <windows.h>

// Nullptr when the class or the window cannot be made.
inline HWND ShowOneWindow(HINSTANCE instance, const char* className, const char* caption, int width,
                          int height, WNDPROC proc, int show) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = className;
    if (!RegisterClassA(&wc)) return nullptr;
    HWND w =
        CreateWindowA(className, caption, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
                      CW_USEDEFAULT, width, height, nullptr, nullptr, instance, nullptr);
    if (!w) return nullptr;
    ShowWindow(w, show);
    UpdateWindow(w);
    return w;
}
