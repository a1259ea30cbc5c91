/*
 * Gives the Wine runner its shared helpers: where a build's programs are installed and what they
 * are called, starting, waiting for and killing processes, finding top windows and named controls,
 * posted and real mouse and keyboard input, reading message boxes, registry access, requests to
 * the bench driver and screenshot requests. Most waits go through Poll, which repeats a check
 * until it holds, the time runs out or, for the process waits, the process has ended. Controls are
 * found by a global atom kept in each window's "QMControlName" property, so any process of the
 * session can read the names. Message boxes are read through the fixed dialog item ids of the
 * system box and a pixel match of the shown icon. BenchDriver wraps one device handle, and each
 * request records its error in lastError_.
 */
#include "bench.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qm::wine {

namespace {

// Interval handed to WaitUntil by every Poll in this file; the tests' own WaitForState passes 10
// instead.
constexpr DWORD kPollMs = 50;

std::string Env(const char* name) {
    // An unset variable reads as an empty string, which Screenshot takes to mean that no
    // screenshots are wanted.
    const char* v = std::getenv(name);
    return v ? v : "";
}

template <class F>
bool Poll(F done, DWORD timeoutMs) {
    return WaitUntil(done, timeoutMs, kPollMs);
}

}  // namespace

// ---- layout -------------------------------------------------------------------------------

std::string DriverName(Build build) { return build == Build::Serial ? "QMWS3COM" : "QMWS3PS2"; }
std::string ProductTag(Build build) { return build == Build::Serial ? "QM-COM" : "QM-PS2"; }
std::string ProductKeyPath(Build build) {
    // Read under HKEY_LOCAL_MACHINE by InstallDir.
    return "SOFTWARE\\Vestamorel\\TouchScreen\\" + ProductTag(build);
}

std::string InstallDir(Build build) {
    // A missing key or value gives "", so ProgramPath then returns "\\" plus the file name, and
    // Start runs that with no working folder of its own.
    return ReadString(HKEY_LOCAL_MACHINE, ProductKeyPath(build), "InstallPath").value_or("");
}

std::string ProgramFileName(Build build, const std::string& role) {
    // For example, Serial with role "rb" gives "QMwS3crb.exe" and Ps2 gives "QMwS3prb.exe".
    return std::string("QMwS3") + (build == Build::Serial ? "c" : "p") + role + ".exe";
}

std::string ControlPanelCaption(Build build) {
    return " TouchScreen Control Panel #" + ProductTag(build);
}

std::string ProgramPath(Build build, const std::string& fileName) {
    return InstallDir(build) + "\\" + fileName;
}

bool FileExists(const std::string& path) {
    // A directory with that name counts as absent, so the ".done" marker that Screenshot waits for
    // must be a file.
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// ---- processes ----------------------------------------------------------------------------

int Dpi() {
    // Uses the vertical resolution for both Px and Twips.
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}
// Rounds to the nearest pixel: 600 twips at 96 dpi is 600*96/1440 = 40.0, which stays 40, and at
// 120 dpi it is 50.
int Px(double twips) { return static_cast<int>(twips * Dpi() / 1440.0 + 0.5); }
// Truncates: 41 pixels at 96 dpi gives 41*1440/96 = 615 twips.
int Twips(int pixels) { return pixels * 1440 / Dpi(); }

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    // CREATE_ALWAYS replaces any existing file, and no sharing is allowed while it is written.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // True only if the write succeeds and every byte is written.
    const bool ok =
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    CloseHandle(h);
    return ok;
}

bool WriteBitmap(const std::string& path, int width, int height) {
    // Each row is padded to a multiple of 4 bytes: width 5 gives 15 bytes, (15+3)&~3 = 16.
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    // A positive height makes the rows bottom-up, but all rows are the same, so the order does not
    // matter.
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    // The bitmap file signature; pixels start right after the two headers.
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * height);
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    for (int y = 0; y < height; ++y) {
        std::string row(static_cast<std::size_t>(stride), '\0');
        for (int x = 0; x < width; ++x) {
            // Width 6 traces as x 0–1 to band 0, x 2–3 to band 1 and x 4–5 to band 2; each pixel
            // sets one of its three bytes to 0xC0.
            const int band = x * 3 / width;  // blue, green, red from left to right (BGR order)
            row[static_cast<std::size_t>(x * 3 + band)] = static_cast<char>(0xC0);
        }
        bytes += row;
    }
    return WriteFileBytes(path, bytes);
}

Process Start(const std::string& path, const std::string& arguments) {
    // The program path is quoted so that spaces in the install folder survive.
    std::string commandLine = "\"" + path + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    // The child starts in its own folder: "C:\\App\\x.exe" gives "C:\\App". A path starting with
    // its only backslash, as ProgramPath makes from an empty install folder, gives "" and the
    // runner's folder is used.
    std::string folder = path.substr(0, path.find_last_of('\\'));
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    // CreateProcessA may write into its command line, so it gets a writable copy that ends in a
    // NUL.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!CreateProcessA(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &si, &pi))
        return {};
    // The thread handle is not needed; the returned Process owns the process handle until Kill
    // closes it.
    CloseHandle(pi.hThread);
    return {pi.hProcess, pi.dwProcessId};
}

std::optional<DWORD> WaitForExit(const Process& process, DWORD timeoutMs) {
    // nullopt for a process that never started and for one still running when the time is up, so a
    // test can compare against std::optional<DWORD>(0) in one step.
    if (!process) return std::nullopt;
    if (WaitForSingleObject(process.handle, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process.handle, &code);
    return code;
}

bool IsRunning(const Process& process) {
    // A zero-length wait that times out means the process handle is not yet signalled, so the
    // process still runs.
    return process && WaitForSingleObject(process.handle, 0) == WAIT_TIMEOUT;
}

void Kill(Process& process) {
    // The process is stopped with a fixed nonzero code so a killed program can be told from one
    // that exits with 0; the handle is closed and the Process emptied even if the 5 s wait ends
    // first.
    if (!process) return;
    if (IsRunning(process)) {
        TerminateProcess(process.handle, 0xDEAD);
        WaitForSingleObject(process.handle, 5000);
    }
    CloseHandle(process.handle);
    process = {};
}

// ---- windows and controls -----------------------------------------------------------------

namespace {

struct TopWalk {
    // A pid of 0 accepts windows of every process.
    DWORD pid;
    bool includeHidden;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTop(HWND w, LPARAM p) {
    auto* walk = reinterpret_cast<TopWalk*>(p);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if ((walk->pid == 0 || owner == walk->pid) && (walk->includeHidden || IsWindowVisible(w)))
        walk->found.push_back(w);
    // TRUE keeps EnumWindows going, so every top window is checked.
    return TRUE;
}

std::vector<HWND> AllTop(DWORD pid, bool includeHidden) {
    TopWalk walk{pid, includeHidden, {}};
    EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&walk));
    return walk.found;
}

}  // namespace

std::vector<HWND> FindTopWindows(const std::string& caption) {
    // Searches visible top windows of all processes for an exact caption, in EnumWindows order.
    std::vector<HWND> out;
    for (HWND w : AllTop(0, false))
        if (Text(w) == caption) out.push_back(w);
    return out;
}

std::vector<HWND> TopWindowsOf(DWORD pid, bool includeHidden) { return AllTop(pid, includeHidden); }

// A window is visible before its program is done showing it (the windows of a form's
// windowless controls come right after); once the program answers, it is.
namespace {
void WaitShown(HWND window) {
    // The WM_NULL round trip only returns once the window's thread has handled what was queued
    // before it; a hung thread is given up on after 5 s.
    DWORD_PTR ignored = 0;
    if (window) SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
}
}  // namespace

HWND WaitForWindow(const Process& process, const std::string& caption, DWORD timeoutMs) {
    // An empty caption takes the first visible top window of the process. The wait ends early with
    // nullptr if the process exits first.
    HWND found = nullptr;
    Poll(
        [&] {
            for (HWND w : AllTop(process.pid, false))
                if (caption.empty() || Text(w) == caption) {
                    found = w;
                    return true;
                }
            return !IsRunning(process);
        },
        timeoutMs);
    WaitShown(found);
    return found;
}

HWND WaitForCaption(const std::string& caption, DWORD timeoutMs) {
    // Looks in every process and takes the first match in enumeration order.
    HWND found = nullptr;
    Poll(
        [&] {
            auto all = FindTopWindows(caption);
            if (all.empty()) return false;
            found = all.front();
            return true;
        },
        timeoutMs);
    WaitShown(found);
    return found;
}

bool WaitUntilGone(HWND window, DWORD timeoutMs) {
    // A destroyed window and a hidden one both count as gone.
    return Poll([&] { return !IsWindow(window) || !IsWindowVisible(window); }, timeoutMs);
}

std::string ControlName(HWND control) {
    // The atom is global, so its name can be read from any process of the session.
    const auto atom =
        static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropA(control, "QMControlName")));
    // A window without the property reads as unnamed, and such controls are skipped by
    // NamedControls.
    if (!atom) return "";
    char name[256] = {};
    // At most 255 characters; the returned count sets the string length.
    const UINT n = GlobalGetAtomNameA(atom, name, sizeof(name));
    return std::string(name, n);
}

namespace {

struct ChildWalk {
    // Name and window for each named descendant, in enumeration order.
    std::vector<std::pair<std::string, HWND>> found;
};

BOOL CALLBACK CollectNamed(HWND w, LPARAM p) {
    auto* walk = reinterpret_cast<ChildWalk*>(p);
    std::string name = ControlName(w);
    if (!name.empty()) walk->found.emplace_back(std::move(name), w);
    return TRUE;
}

}  // namespace

std::vector<std::pair<std::string, HWND>> NamedControls(HWND top) {
    ChildWalk walk;
    // EnumChildWindows visits children of children too, so controls inside frames are found.
    EnumChildWindows(top, CollectNamed, reinterpret_cast<LPARAM>(&walk));
    return walk.found;
}

HWND FindControl(HWND top, const std::string& name) {
    // The first control with that exact name wins; nullptr if there is none.
    for (auto& [n, w] : NamedControls(top))
        if (n == name) return w;
    return nullptr;
}

std::string Text(HWND window) {
    // Works through messages with a timeout, so text can be read from windows of other processes
    // and a hung program yields "" instead of blocking the test.
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return "";
    // One byte more than the reported length leaves room for the terminating NUL.
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 5000, &copied))
        return "";
    // Cutting to the smaller count drops the NUL and covers text that changed between the two
    // messages.
    text.resize(std::min<size_t>(copied, length));
    return text;
}

std::string ClassName(HWND window) {
    char name[256] = {};
    const int n = GetClassNameA(window, name, sizeof(name));
    // GetClassNameA gives 0 on failure, which becomes "".
    return std::string(name, n > 0 ? n : 0);
}

bool IsEnabled(HWND window) { return IsWindowEnabled(window) != FALSE; }
bool IsVisible(HWND window) { return IsWindowVisible(window) != FALSE; }

RECT Placement(HWND window) {
    // Child windows are measured in the parent's client coordinates and top windows in screen
    // coordinates. The result holds left, top, width and height: a window from (100,50) to
    // (300,250) gives {100, 50, 200, 200}.
    RECT r{};
    GetWindowRect(window, &r);
    HWND parent = (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
    if (parent) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return RECT{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

SIZE ClientSize(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Posted, so the call returns even if the click opens a modal box.
void Click(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

void ClickAt(HWND control, int x, int y, MouseButton button, WPARAM keys) {
    // Left is the default. The held-button flag goes only on the down message, and x and y are
    // client coordinates packed into 16 bits each.
    UINT down = WM_LBUTTONDOWN, up = WM_LBUTTONUP;
    WPARAM held = MK_LBUTTON;
    if (button == MouseButton::Middle) down = WM_MBUTTONDOWN, up = WM_MBUTTONUP, held = MK_MBUTTON;
    if (button == MouseButton::Right) down = WM_RBUTTONDOWN, up = WM_RBUTTONUP, held = MK_RBUTTON;
    const LPARAM at = MAKELPARAM(x, y);
    PostMessageA(control, WM_MOUSEMOVE, keys, at);
    PostMessageA(control, down, keys | held, at);
    PostMessageA(control, up, keys, at);
}

std::ostream& operator<<(std::ostream& os, const ScrollState& s) {
    return os << s.min << ".." << s.max << " at " << s.pos;
}

std::optional<ScrollState> ReadScrollBar(HWND bar) {
    // nullopt for any control that is not of the ScrollBar class (case ignored) or whose info
    // cannot be read.
    if (lstrcmpiA(ClassName(bar).c_str(), "ScrollBar") != 0) return std::nullopt;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_POS;
    if (!GetScrollInfo(bar, SB_CTL, &si)) return std::nullopt;
    return ScrollState{si.nMin, si.nMax, si.nPos};
}

void PostThumbPosition(HWND bar, int position) {
    // Sent to the parent as the bar itself reports a scroll; the position is cut to 16 bits, and
    // the end-of-scroll message follows.
    HWND parent = GetParent(bar);
    const LPARAM from = reinterpret_cast<LPARAM>(bar);
    PostMessageA(parent, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(position)),
                 from);
    PostMessageA(parent, WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), from);
}

void PostKey(HWND window, WORD virtualKey) {
    // lParam carries a repeat count of 1 and the scan code in bits 16–23; the key-up also sets the
    // previous-state and transition bits.
    const UINT scan = MapVirtualKeyA(virtualKey, 0);
    PostMessageA(window, WM_KEYDOWN, virtualKey, 1 | (scan << 16));
    // A key with no character, such as an arrow key, maps to 0 and gets no WM_CHAR.
    const UINT ch = MapVirtualKeyA(virtualKey, 2);
    if (ch) PostMessageA(window, WM_CHAR, ch, 1 | (scan << 16));
    PostMessageA(window, WM_KEYUP, virtualKey, 1 | (scan << 16) | (1u << 30) | (1u << 31));
}

void PostChars(HWND window, const std::string& text) {
    // Each byte becomes one WM_CHAR with no key-down or key-up around it.
    for (unsigned char c : text) PostMessageA(window, WM_CHAR, c, 1);
}

namespace {

void AddKey(std::vector<INPUT>& inputs, WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    // The scan code is filled in alongside the virtual key.
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(in);
}

// `between` wrapped in the modifiers' presses and releases, sent as one piece of input.
void SendWithModifiers(const std::vector<WORD>& modifiers, std::vector<INPUT> between) {
    // Modifiers are released in reverse order: {Ctrl, Shift} around A gives Ctrl down, Shift down,
    // A down, A up, Shift up, Ctrl up, all in one SendInput call so no other input comes between
    // them.
    std::vector<INPUT> inputs;
    for (WORD m : modifiers) AddKey(inputs, m, false);
    inputs.insert(inputs.end(), between.begin(), between.end());
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) AddKey(inputs, *it, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

void PressKeys(HWND window, WORD virtualKey, const std::vector<WORD>& modifiers) {
    // Real keyboard input goes to the foreground window, so the control's top window is brought
    // forward first.
    HWND top = GetAncestor(window, GA_ROOT);
    SetForegroundWindow(top ? top : window);
    std::vector<INPUT> key;
    AddKey(key, virtualKey, false);
    AddKey(key, virtualKey, true);
    SendWithModifiers(modifiers, key);
}

void RealMouse(HWND control, int x, int y, MouseButton button, const std::vector<WORD>& modifiers,
               int clicks) {
    // The client point becomes a screen point and then an absolute position.
    POINT at{x, y};
    ClientToScreen(control, &at);
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    DWORD down = MOUSEEVENTF_LEFTDOWN, up = MOUSEEVENTF_LEFTUP;
    if (button == MouseButton::Middle) down = MOUSEEVENTF_MIDDLEDOWN, up = MOUSEEVENTF_MIDDLEUP;
    if (button == MouseButton::Right) down = MOUSEEVENTF_RIGHTDOWN, up = MOUSEEVENTF_RIGHTUP;
    std::vector<INPUT> inputs;
    auto mouse = [&](DWORD flags) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        // Absolute positions run from 0 to 65535 across the screen.
        in.mi.dx = (at.x * 65535 + w / 2) / (w - 1);
        // On a 1024-pixel-wide screen, x 512 gives (512*65535+512)/1023 = 32800.
        in.mi.dy = (at.y * 65535 + h / 2) / (h - 1);
        in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
        inputs.push_back(in);
    };
    // One move, then a down and up pair for each click; clicks 2 makes a double click, and 0 only
    // moves the pointer.
    mouse(MOUSEEVENTF_MOVE);
    for (int i = 0; i < clicks; ++i) {
        mouse(down);
        mouse(up);
    }
    SendWithModifiers(modifiers, inputs);
}

void RealDrag(HWND control, int x0, int y0, int x1, int y1) {
    // Left button only. The move, the press, each of 8 steps and the release go out as separate
    // inputs, each followed by a 50 ms pause.
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    std::vector<INPUT> inputs;
    auto mouse = [&](int x, int y, DWORD flags) {
        POINT at{x, y};
        ClientToScreen(control, &at);
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dx = (at.x * 65535 + w / 2) / (w - 1);
        in.mi.dy = (at.y * 65535 + h / 2) / (h - 1);
        in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        inputs.push_back(in);
    };
    auto send = [&] {
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        inputs.clear();
        Sleep(50);  // a person's pace, so the bar sees each step
    };
    mouse(x0, y0, 0);
    send();
    mouse(x0, y0, MOUSEEVENTF_LEFTDOWN);
    send();
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        // From (0,0) to (80,40) the steps land on (10,5), (20,10) up to (80,40); integer division
        // puts the last step on the end point.
        mouse(x0 + (x1 - x0) * i / kSteps, y0 + (y1 - y0) * i / kSteps, 0);
        send();
    }
    mouse(x1, y1, MOUSEEVENTF_LEFTUP);
    send();
}

bool Settle(HWND window, DWORD timeoutMs) {
    // Posted input is handled after sent messages, so give the queue a moment, then check
    // that the thread answers again.
    Sleep(100);
    DWORD_PTR ignored = 0;
    // False if the thread does not answer within the timeout.
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &ignored) != 0;
}

HWND FocusOf(HWND window) {
    // The focus is read from the GUI thread that owns the window, so it works for windows of other
    // processes; nullptr if that thread cannot be read.
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!thread || !GetGUIThreadInfo(thread, &info)) return nullptr;
    return info.hwndFocus;
}

// ---- message boxes ------------------------------------------------------------------------

const char* IconName(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::None:
            return "none";
        case BoxIcon::Stop:
            return "stop";
        case BoxIcon::Question:
            return "question";
        case BoxIcon::Exclamation:
            return "exclamation";
        case BoxIcon::Information:
            return "information";
        case BoxIcon::Unknown:
            return "unknown";
    }
    // Only reached for a value outside the enum.
    return "?";
}

namespace {

// Dialog item ids of the system message box, used by LooksLikeMessageBox, ReadMessageBox and
// IdentifyIcon.
constexpr int kBoxTextId = 0xFFFF;
constexpr int kBoxIconId = 0x0440;  // the icon static of the system message box

// 32-bit top-down pixels of a w x h area.
struct Pixels {
    // Pixel (x, y) is p[y*w + x], stored as 0x00RRGGBB.
    int w = 0, h = 0;
    std::vector<std::uint32_t> p;
};

Pixels Capture(HDC from, int x, int y, int w, int h) {
    Pixels out{w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h)};
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    // A negative height makes the section top-down, so row 0 of p is the top of the area.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(from);
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, from, x, y, SRCCOPY);
    // GdiFlush makes sure the BitBlt has finished before the bits are copied out.
    GdiFlush();
    std::memcpy(out.p.data(), bits, out.p.size() * 4);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    return out;
}

// The background is filled before the icon is drawn, so transparent icon pixels show that colour;
// the icon is drawn at its own size.
Pixels Render(HICON icon, int w, int h, COLORREF background) {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, w, h};
    FillRect(mem, &all, brush);
    DeleteObject(brush);
    DrawIconEx(mem, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    Pixels out = Capture(mem, 0, 0, w, h);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return out;
}

// Compares what the box shows with each system icon, over the pixels the icon covers (those
// that come out the same on a black and on a white background).
BoxIcon IdentifyIcon(HWND iconStatic) {
    // A missing or hidden icon static means the box has no icon.
    if (!iconStatic || !IsWindowVisible(iconStatic)) return BoxIcon::None;
    DWORD_PTR shownHandle = 0;
    // If the message itself fails, the pixel comparison still runs.
    if (SendMessageTimeoutA(iconStatic, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &shownHandle) &&
        shownHandle == 0)
        return BoxIcon::None;  // a box without an icon keeps an empty icon static
    RECT r{};
    GetWindowRect(iconStatic, &r);
    // The compared area is at most one system icon in size.
    const int w = std::min<int>(r.right - r.left, GetSystemMetrics(SM_CXICON));
    const int h = std::min<int>(r.bottom - r.top, GetSystemMetrics(SM_CYICON));
    if (w <= 0 || h <= 0) return BoxIcon::None;
    HDC screen = GetDC(nullptr);
    const Pixels shown = Capture(screen, r.left, r.top, w, h);
    ReleaseDC(nullptr, screen);

    struct Candidate {
        BoxIcon icon;
        LPCSTR id;
    } candidates[] = {{BoxIcon::Stop, IDI_HAND},
                      {BoxIcon::Question, IDI_QUESTION},
                      {BoxIcon::Exclamation, IDI_EXCLAMATION},
                      {BoxIcon::Information, IDI_ASTERISK}};
    BoxIcon best = BoxIcon::Unknown;
    double bestScore = 0.0;
    for (const auto& c : candidates) {
        // Each system icon is loaded and drawn twice at the same size as the captured area.
        HICON icon = LoadIconA(nullptr, c.id);
        if (!icon) continue;
        const Pixels onBlack = Render(icon, w, h, RGB(0, 0, 0));
        const Pixels onWhite = Render(icon, w, h, RGB(255, 255, 255));
        size_t covered = 0, same = 0;
        for (size_t i = 0; i < shown.p.size(); ++i) {
            // A pixel that differs between the black and white renders is transparent there and is
            // left out.
            if ((onBlack.p[i] & 0xFFFFFF) != (onWhite.p[i] & 0xFFFFFF)) continue;
            ++covered;
            if ((onBlack.p[i] & 0xFFFFFF) == (shown.p[i] & 0xFFFFFF)) ++same;
        }
        // A candidate covering fewer than 16 pixels is skipped.
        if (covered < 16) continue;
        const double score = static_cast<double>(same) / static_cast<double>(covered);
        if (score > bestScore) bestScore = score, best = c.icon;
    }
    // At least 90 percent of covered pixels must match: 900 of 1000 passes, 899 gives Unknown. A
    // tie keeps the earlier candidate, since only a higher score replaces it.
    return bestScore >= 0.9 ? best : BoxIcon::Unknown;
}

BOOL CALLBACK CollectButtons(HWND w, LPARAM p) {
    auto* out = reinterpret_cast<std::vector<std::pair<int, std::string>>*>(p);
    // Visible Button children with their dialog id and text, in enumeration order.
    if (ClassName(w) == "Button" && IsWindowVisible(w)) out->emplace_back(GetDlgCtrlID(w), Text(w));
    return TRUE;
}

bool LooksLikeMessageBox(HWND w) {
    // The standard dialog class together with a text item marks a message box.
    return ClassName(w) == "#32770" && GetDlgItem(w, kBoxTextId) != nullptr;
}

}  // namespace

std::vector<COLORREF> ShownPixels(HWND window) {
    // Read from the screen, so whatever covers the window is captured too; rows run top-down.
    const SIZE size = ClientSize(window);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    HDC screen = GetDC(nullptr);
    const Pixels shot = Capture(screen, origin.x, origin.y, size.cx, size.cy);
    ReleaseDC(nullptr, screen);
    std::vector<COLORREF> out;
    out.reserve(shot.p.size());
    // 0x00112233 becomes RGB(0x11, 0x22, 0x33).
    for (std::uint32_t v : shot.p) out.push_back(RGB((v >> 16) & 255, (v >> 8) & 255, v & 255));
    return out;
}

MessageBoxInfo ReadMessageBox(HWND box) {
    MessageBoxInfo info;
    // A null or destroyed window gives an empty info that tests as false.
    if (!box || !IsWindow(box)) return info;
    info.window = box;
    info.title = Text(box);
    if (HWND text = GetDlgItem(box, kBoxTextId)) info.text = Text(text);
    // A zero or missing property leaves flags empty, which is why the tests read it with
    // value_or(0).
    if (HANDLE flags = GetPropA(box, "QMMessageBoxFlags"))
        info.flags = static_cast<UINT>(reinterpret_cast<UINT_PTR>(flags));
    info.shownIcon = IdentifyIcon(GetDlgItem(box, kBoxIconId));
    EnumChildWindows(box, CollectButtons, reinterpret_cast<LPARAM>(&info.buttons));
    return info;
}

MessageBoxInfo WaitForMessageBox(const Process& process, DWORD timeoutMs) {
    // Takes the first visible message box of the process and gives up early if the process exits.
    HWND found = nullptr;
    Poll(
        [&] {
            for (HWND w : AllTop(process.pid, false))
                if (LooksLikeMessageBox(w)) {
                    found = w;
                    return true;
                }
            return !IsRunning(process);
        },
        timeoutMs);
    if (!found) return {};
    Sleep(200);  // let the box finish painting before its icon is read
    return ReadMessageBox(found);
}

MessageBoxInfo WaitForMessageBoxTitled(const std::string& title, DWORD timeoutMs) {
    // Searches every process for a box with exactly this title.
    HWND found = nullptr;
    Poll(
        [&] {
            for (HWND w : AllTop(0, false))
                if (LooksLikeMessageBox(w) && Text(w) == title) {
                    found = w;
                    return true;
                }
            return false;
        },
        timeoutMs);
    if (!found) return {};
    Sleep(200);
    return ReadMessageBox(found);
}

bool Answer(const MessageBoxInfo& box, int buttonId) {
    if (!box) return false;
    // false if the box has no button with that id.
    HWND button = GetDlgItem(box.window, buttonId);
    if (!button) return false;
    // Posted as the button's own click notice; it returns without waiting for the box to close.
    return PostMessageA(box.window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                        reinterpret_cast<LPARAM>(button)) != 0;
}

// ---- registry -----------------------------------------------------------------------------

namespace {

std::optional<std::pair<DWORD, std::vector<BYTE>>> ReadRaw(HKEY root, const std::string& key,
                                                           const std::string& name) {
    HKEY k = nullptr;
    // nullopt when the key or the value is missing.
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0, size = 0;
    std::optional<std::pair<DWORD, std::vector<BYTE>>> out;
    // The first query gets the size and the second fills a zeroed buffer one byte larger, cut back
    // to the size actually read.
    if (RegQueryValueExA(k, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        std::vector<BYTE> data(size + 1, 0);
        if (RegQueryValueExA(k, name.c_str(), nullptr, &type, data.data(), &size) ==
            ERROR_SUCCESS) {
            data.resize(size);
            out.emplace(type, std::move(data));
        }
    }
    RegCloseKey(k);
    return out;
}

}  // namespace

std::optional<std::string> ReadString(HKEY root, const std::string& key, const std::string& name) {
    auto raw = ReadRaw(root, key, name);
    // REG_EXPAND_SZ comes back unexpanded, and trailing NULs are removed.
    if (!raw || (raw->first != REG_SZ && raw->first != REG_EXPAND_SZ)) return std::nullopt;
    std::string s(raw->second.begin(), raw->second.end());
    while (!s.empty() && s.back() == '\0') s.pop_back();
    return s;
}

std::optional<DWORD> ReadDword(HKEY root, const std::string& key, const std::string& name) {
    auto raw = ReadRaw(root, key, name);
    // Only a REG_DWORD of exactly 4 bytes counts.
    if (!raw || raw->first != REG_DWORD || raw->second.size() != 4) return std::nullopt;
    DWORD v = 0;
    std::memcpy(&v, raw->second.data(), 4);
    return v;
}

std::optional<DWORD> ValueType(HKEY root, const std::string& key, const std::string& name) {
    auto raw = ReadRaw(root, key, name);
    if (!raw) return std::nullopt;
    return raw->first;
}

namespace {

bool WriteRaw(HKEY root, const std::string& key, const std::string& name, DWORD type,
              const BYTE* data, DWORD size) {
    HKEY k = nullptr;
    // The key is created if it does not exist.
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const bool ok = RegSetValueExA(k, name.c_str(), 0, type, data, size) == ERROR_SUCCESS;
    RegCloseKey(k);
    return ok;
}

}  // namespace

bool WriteString(HKEY root, const std::string& key, const std::string& name,
                 const std::string& value) {
    // The stored size includes the terminating NUL.
    return WriteRaw(root, key, name, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                    static_cast<DWORD>(value.size() + 1));
}

bool WriteDword(HKEY root, const std::string& key, const std::string& name, DWORD value) {
    return WriteRaw(root, key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
}

bool DeleteValue(HKEY root, const std::string& key, const std::string& name) {
    HKEY k = nullptr;
    // false if the key or the value does not exist.
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_WRITE, &k) != ERROR_SUCCESS) return false;
    const bool ok = RegDeleteValueA(k, name.c_str()) == ERROR_SUCCESS;
    RegCloseKey(k);
    return ok;
}

// ---- the stand-in driver ------------------------------------------------------------------

std::uint16_t U16(const Block& b, int offset) {
    // Little-endian: bytes {0x34, 0x12} give 0x1234.
    return static_cast<std::uint16_t>(b[offset] | (b[offset + 1] << 8));
}

void SetU16(Block& b, int offset, std::uint16_t value) {
    b[offset] = static_cast<std::uint8_t>(value & 0xFF);
    b[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::vector<std::uint32_t> DriverLog::Codes() const {
    // In the order of the log, so the tests can count or check the sequence of requests.
    std::vector<std::uint32_t> codes;
    for (const auto& r : requests) codes.push_back(r.code);
    return codes;
}

BenchDriver::BenchDriver(Build build) : BenchDriver(DriverName(build)) {}

BenchDriver::BenchDriver(const std::string& deviceName) {
    SECURITY_ATTRIBUTES sa{};  // as the programs pass it: length 0, no descriptor
    const std::string path = "\\\\.\\" + deviceName;
    // Read access only; if opening fails, handle_ stays invalid, lastError_ keeps the reason, and
    // every later request fails.
    handle_ = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) lastError_ = GetLastError();
}

BenchDriver::~BenchDriver() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

bool BenchDriver::Request(std::uint32_t code, Bytes& buffer) {
    DWORD returned = 0;
    OVERLAPPED overlapped{};
    SetLastError(0);
    // The same buffer is sent and received, so the reply overwrites the input in place.
    const BOOL ok =
        DeviceIoControl(handle_, code, buffer.data(), static_cast<DWORD>(buffer.size()),
                        buffer.data(), static_cast<DWORD>(buffer.size()), &returned, &overlapped);
    lastError_ = ok ? 0 : GetLastError();
    return ok != FALSE;
}

bool BenchDriver::Request(std::uint32_t code, const Bytes& input, Bytes& output, DWORD* returned) {
    DWORD n = 0;
    // Copied because DeviceIoControl takes a non-const pointer; empty buffers are passed as null.
    Bytes in = input;
    SetLastError(0);
    const BOOL ok = DeviceIoControl(
        handle_, code, in.empty() ? nullptr : in.data(), static_cast<DWORD>(in.size()),
        output.empty() ? nullptr : output.data(), static_cast<DWORD>(output.size()), &n, nullptr);
    // lastError_ is 0 after a success, so it always describes the latest request.
    lastError_ = ok ? 0 : GetLastError();
    if (returned) *returned = n;
    return ok != FALSE;
}

bool BenchDriver::SetBlock(const Block& block) {
    Bytes none;
    // The block goes in as input and no output is expected.
    return Request(QM_BENCH_SET_BLOCK, Bytes(block.begin(), block.end()), none);
}

std::optional<Block> BenchDriver::PeekBlock() {
    Bytes out(QM_PARAMETER_BLOCK_SIZE);
    if (!Request(QM_BENCH_PEEK_BLOCK, {}, out)) return std::nullopt;
    Block b{};
    std::copy(out.begin(), out.end(), b.begin());
    return b;
}

bool BenchDriver::SetVrState(std::int32_t window, std::int16_t rotation) {
    // Window in the first 4 bytes and rotation in the next 2, in the host's byte order.
    Bytes in(QM_VR_STATE_SIZE, 0), none;
    std::memcpy(in.data(), &window, 4);
    std::memcpy(in.data() + 4, &rotation, 2);
    return Request(QM_BENCH_SET_VR_STATE, in, none);
}

bool BenchDriver::Inject(const std::vector<Sample>& samples) {
    Bytes in, none;
    // Each sample becomes one fixed-size record; the test's {512,384,true} then {512,384,false} is
    // a touch and its release, sent as one request.
    for (const auto& s : samples) {
        std::uint8_t r[QM_BENCH_SAMPLE_SIZE] = {};
        QmBenchPut16(r + QM_BENCH_SAMPLE_X, static_cast<std::uint16_t>(s.x));
        QmBenchPut16(r + QM_BENCH_SAMPLE_Y, static_cast<std::uint16_t>(s.y));
        r[QM_BENCH_SAMPLE_STATUS] = s.touched ? QM_RAW_TOUCHED_BIT : 0;
        in.insert(in.end(), r, r + sizeof(r));
    }
    return Request(QM_BENCH_INJECT_SAMPLES, in, none);
}

std::optional<DriverLog> BenchDriver::ReadLog() {
    // Room for the header and a full log.
    Bytes out(sizeof(QmBenchLogHeader) + QM_BENCH_LOG_CAPACITY * sizeof(QmBenchLogEntry));
    if (!Request(QM_BENCH_READ_LOG, {}, out)) return std::nullopt;
    QmBenchLogHeader header{};
    std::memcpy(&header, out.data(), sizeof(header));
    DriverLog log;
    log.total = header.total;
    log.dropped = header.dropped;
    // Only header.count entries are read.
    for (unsigned long i = 0; i < header.count; ++i) {
        QmBenchLogEntry e{};
        std::memcpy(&e, out.data() + sizeof(header) + i * sizeof(e), sizeof(e));
        LoggedRequest r;
        r.code = e.code;
        r.status = e.status;
        r.inputLength = e.inputLength;
        r.outputLength = e.outputLength;
        // Input bytes are kept up to QM_BENCH_LOG_DATA, while inputLength keeps the real length;
        // the test reads the window and state from the first 6 of them.
        r.input.assign(e.data, e.data + std::min<int>(e.inputLength, QM_BENCH_LOG_DATA));
        log.requests.push_back(std::move(r));
    }
    return log;
}

bool BenchDriver::ClearLog() {
    Bytes none;
    return Request(QM_BENCH_CLEAR_LOG, {}, none);
}

bool BenchDriver::Reset() {
    Bytes none;
    return Request(QM_BENCH_RESET, {}, none);
}

std::optional<QmBenchState> BenchDriver::PeekState() {
    // The reply is copied as raw bytes into the struct whose fields the tests read, such as
    // rbWindow, rbState and openHandles.
    Bytes out(sizeof(QmBenchState));
    if (!Request(QM_BENCH_PEEK_STATE, {}, out)) return std::nullopt;
    QmBenchState s{};
    std::memcpy(&s, out.data(), sizeof(s));
    return s;
}

namespace {

// Sends `control` (0: start the service) and waits for `wanted`.
bool DriveService(Build build, DWORD control, DWORD wanted, DWORD timeoutMs) {
    // false if the manager or the service cannot be opened, or if the wanted state is not reached
    // in time.
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) return false;
    SC_HANDLE service = OpenServiceA(manager, DriverName(build).c_str(),
                                     SERVICE_START | SERVICE_STOP | SERVICE_QUERY_STATUS);
    bool ok = false;
    if (service) {
        SERVICE_STATUS status{};
        if (control == 0)
            StartServiceA(service, 0, nullptr);  // fails harmlessly when already running
        else
            ControlService(service, control, &status);
        ok = Poll(
            [&] {
                SERVICE_STATUS now{};
                return QueryServiceStatus(service, &now) && now.dwCurrentState == wanted;
            },
            timeoutMs);
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return ok;
}

}  // namespace

bool StopDriverService(Build build, DWORD timeoutMs) {
    return DriveService(build, SERVICE_CONTROL_STOP, SERVICE_STOPPED, timeoutMs);
}

bool StartDriverService(Build build, DWORD timeoutMs) {
    return DriveService(build, 0, SERVICE_RUNNING, timeoutMs);
}

Block DefaultBlock() {
    Block b{};
    QmBenchDefaultBlock(b.data());
    return b;
}

// ---- screenshots --------------------------------------------------------------------------

std::string Screenshot(const std::string& name, DWORD timeoutMs) {
    // Works with a separate process watching the folder: any old ".done" is removed, an empty
    // ".req" is written, and the call waits for ".done" to appear. It returns "" when the variable
    // is unset, the request cannot be made or the wait times out, and tests check that the result
    // is not empty.
    const std::string folder = Env("QM_BENCH_SHOT_DIR");
    if (folder.empty()) return "";
    const std::string base = folder + "\\" + name;
    const std::string done = base + ".done";
    DeleteFileA(done.c_str());
    HANDLE f = CreateFileA((base + ".req").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return "";
    CloseHandle(f);
    if (!Poll([&] { return FileExists(done); }, timeoutMs)) return "";
    DeleteFileA(done.c_str());
    return base + ".png";
}

}  // namespace qm::wine
