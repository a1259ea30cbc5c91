// A stand-in for the two companion programs the startup program starts, for the end-to-end
// tests only (never shipped). The test copies it into the install folder under the companion's
// file name, and the name decides what it is:
//   QMWS3?vr.exe  the vr program: shows its window as asked and registers it with the driver
//                 (the bench's private request); VRM_CLOSE unregisters it and ends it.
//   QMWS3?rb.exe  the right-button helper: a window shown as asked, registered with
//                 IOCTL_TOUCH_SET_RB_STATE; RBM_HIDE, RBM_SHOW and RBM_CLOSE do what they say.
// The fourth letter picks the driver ('C' QMWS3COM, 'P' QMWS3PS2). The window's caption counts
// the commands received ("QM Companion rb hide=1 show=0"), so a test reads them from outside.
// It waits in GetMessage: a program started with WinExec holds its starter until it does.
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "../driver/bench_requests.h"
#include "common/driver_codes.h"

namespace {

bool g_isVr = false;
HANDLE g_driver = INVALID_HANDLE_VALUE;
int g_hides = 0;
int g_shows = 0;

void PutI32(unsigned char* b, long v) {
    const auto u = static_cast<unsigned long>(v);
    b[0] = static_cast<unsigned char>(u);
    b[1] = static_cast<unsigned char>(u >> 8);
    b[2] = static_cast<unsigned char>(u >> 16);
    b[3] = static_cast<unsigned char>(u >> 24);
}

// Registers `window` (or -1 to unregister) the way the real companion would.
void Register(long window) {
    if (g_driver == INVALID_HANDLE_VALUE) return;
    unsigned char buffer[8] = {};
    PutI32(buffer, window);
    DWORD returned = 0;
    DeviceIoControl(g_driver, g_isVr ? QM_BENCH_SET_VR_STATE : IOCTL_TOUCH_SET_RB_STATE, buffer,
                    sizeof(buffer), buffer, sizeof(buffer), &returned, nullptr);
}

void ShowCounts(HWND window) {
    char caption[96];
    std::snprintf(caption, sizeof(caption), "QM Companion %s hide=%d show=%d", g_isVr ? "vr" : "rb",
                  g_hides, g_shows);
    SetWindowTextA(window, caption);
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        const WPARAM close = g_isVr ? VRM_CLOSE : RBM_CLOSE;
        if (wParam == close) {
            Register(-1);
            DestroyWindow(window);
        } else if (!g_isVr && wParam == RBM_HIDE) {
            ++g_hides;
            ShowWindow(window, SW_HIDE);
            ShowCounts(window);
        } else if (!g_isVr && wParam == RBM_SHOW) {
            ++g_shows;
            ShowWindow(window, SW_SHOWNA);
            ShowCounts(window);
        }
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name = path;
    name = name.substr(name.find_last_of('\\') + 1);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // QMWS3Cvr.exe: letter 5 is the build, 6 and 7 the role.
    if (name.size() < 8) return 2;
    g_isVr = name.compare(6, 2, "VR") == 0;
    const char* device = name[5] == 'P' ? "\\\\.\\QMWS3PS2" : "\\\\.\\QMWS3COM";
    g_driver = CreateFileA(device, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);

    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "QMCompanionStandIn";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 20, 20, 240, 80,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) return 3;
    ShowCounts(window);
    ShowWindow(window, show);
    Register(static_cast<long>(reinterpret_cast<LONG_PTR>(window)));

    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    if (g_driver != INVALID_HANDLE_VALUE) CloseHandle(g_driver);
    return 0;
}
