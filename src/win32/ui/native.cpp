// The window procedure every native control (button, drop-down, scroll bar) is subclassed
// with: the model hears the mouse first, the pointer follows the model's MousePointer, and
// a focus change reaches GotFocus; the rest is the control's own.
#include "win32/ui/kinds.h"

namespace qm::win32 {

using namespace qm::ui;

namespace {

int HeldButtons(WPARAM keys) {
    int held = 0;
    if (keys & MK_LBUTTON) held |= vbLeftButton;
    if (keys & MK_RBUTTON) held |= vbRightButton;
    if (keys & MK_MBUTTON) held |= vbMiddleButton;
    return held;
}

}  // namespace

bool MouseEventOf(UINT msg, WPARAM wParam, MouseAction& action, int& button) {
    static const struct {
        UINT msg;
        MouseAction action;
        int button;
    } events[] = {
        {WM_LBUTTONDOWN, MouseAction::Down, vbLeftButton},
        {WM_LBUTTONUP, MouseAction::Up, vbLeftButton},
        {WM_RBUTTONDOWN, MouseAction::Down, vbRightButton},
        {WM_RBUTTONUP, MouseAction::Up, vbRightButton},
        {WM_MBUTTONDOWN, MouseAction::Down, vbMiddleButton},
        {WM_MBUTTONUP, MouseAction::Up, vbMiddleButton},
    };
    if (msg == WM_MOUSEMOVE) {
        action = MouseAction::Move;
        button = HeldButtons(wParam);
        return true;
    }
    for (const auto& e : events) {
        if (e.msg != msg) continue;
        action = e.action;
        button = e.button;
        return true;
    }
    return false;
}

int MouseShift(WPARAM keys) {
    int shift = 0;
    if (keys & MK_SHIFT) shift |= vbShiftMask;
    if (keys & MK_CONTROL) shift |= vbCtrlMask;
    if (GetKeyState(VK_MENU) < 0) shift |= vbAltMask;
    return shift;
}

HCURSOR CursorFor(int pointer) {
    LPCSTR id = nullptr;
    switch (pointer) {
        case vbArrow:
            id = IDC_ARROW;
            break;
        case vbCrosshair:
            id = IDC_CROSS;
            break;
        case vbIbeam:
            id = IDC_IBEAM;
            break;
        case 5:
        case 15:
            id = IDC_SIZEALL;
            break;
        case 6:
            id = IDC_SIZENESW;
            break;
        case 7:
            id = IDC_SIZENS;
            break;
        case 8:
            id = IDC_SIZENWSE;
            break;
        case 9:
            id = IDC_SIZEWE;
            break;
        case 10:
            id = IDC_UPARROW;
            break;
        case vbHourglass:
            id = IDC_WAIT;
            break;
        case 12:
            id = IDC_NO;
            break;
        case 13:
            id = IDC_APPSTARTING;
            break;
        case 14:
            id = IDC_HELP;
            break;
        default:
            return nullptr;
    }
    return LoadCursorA(nullptr, id);
}

// Mouse on a native control: the model hears it first, then the control does its part.
void Win32Ui::Impl::ControlMouse(Widget& w, UINT msg, WPARAM wParam, LPARAM lParam) {
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    const int shift = MouseShift(wParam);
    // A double click is a press again to the native control, and DblClick unless it is a
    // button's (there it is the second press only).
    const bool dblClick = msg == WM_LBUTTONDBLCLK;
    MouseAction action = MouseAction::Down;
    int button = vbLeftButton;
    if (!dblClick && !MouseEventOf(msg, wParam, action, button)) return;
    Guarded([&] {
        w.DeliverMouse(action, button, shift, x, y);
        if (dblClick && !RowOf(w.GetKind()).doubleClickIsPress) w.DeliverDblClick();
    });
}

bool Win32Ui::Impl::SetCursorFor(Widget& w) {
    HCURSOR c = screenPointer != vbDefault ? CursorFor(screenPointer) : nullptr;
    for (const Widget* p = &w; !c && p; p = p->Container())
        if (p->MousePointer() != vbDefault) c = CursorFor(p->MousePointer());
    if (!c) return false;
    SetCursor(c);
    return true;
}

namespace {

// The window procedure a subclassed native control was made with; a window already
// forgotten (on its way out) is known by its class.
WNDPROC NativeProcOf(HWND hwnd, const Widget* w) {
    if (w) {
        const WNDPROC* proc = RowOf(w->GetKind()).nativeProc;
        return proc ? *proc : nullptr;
    }
    char cls[32] = {};
    GetClassNameA(hwnd, cls, sizeof(cls));
    for (int k = 0; k <= static_cast<int>(Kind::Image); ++k) {
        const KindRow& row = RowOf(static_cast<Kind>(k));
        if (row.nativeProc && lstrcmpiA(cls, row.windowClass) == 0) return *row.nativeProc;
    }
    return nullptr;
}

}  // namespace

LRESULT CALLBACK Win32Ui::Impl::ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCDESTROY) ForgetWindow(hwnd);
    Impl* impl = current;
    Widget* w = WidgetOf(hwnd);
    const WNDPROC original = NativeProcOf(hwnd, w);
    if (!original) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (!impl || !w) return CallWindowProcA(original, hwnd, msg, wParam, lParam);

    if (IsMouseMessage(msg)) {
        impl->ControlMouse(*w, msg, wParam, lParam);
        if (!IsWindow(hwnd)) return 0;
        return CallWindowProcA(original, hwnd, msg, wParam, lParam);
    }
    switch (msg) {
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT && impl->SetCursorFor(*w)) return TRUE;
            break;
        case WM_SETFOCUS: {
            LRESULT r = CallWindowProcA(original, hwnd, msg, wParam, lParam);
            if (!impl->busy) impl->Guarded([&] { w->DeliverGotFocus(); });
            return r;
        }
        default:
            break;
    }
    return CallWindowProcA(original, hwnd, msg, wParam, lParam);
}

}  // namespace qm::win32
