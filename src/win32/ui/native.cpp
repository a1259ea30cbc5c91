// The window procedure every native control (button, drop-down, scroll bar) is subclassed
// with: the model hears the mouse first, the pointer follows the model's MousePointer, and
// a focus change reaches GotFocus; the rest is the control's own.
#include "win32/ui/kinds.h"

namespace qm::win32 {

using namespace qm::ui;

int MouseShift(WPARAM keys) {
    int shift = 0;
    if (keys & MK_SHIFT) shift |= vbShiftMask;
    if (keys & MK_CONTROL) shift |= vbCtrlMask;
    if (GetKeyState(VK_MENU) < 0) shift |= vbAltMask;
    return shift;
}

int HeldButtons(WPARAM keys) {
    int held = 0;
    if (keys & MK_LBUTTON) held |= vbLeftButton;
    if (keys & MK_RBUTTON) held |= vbRightButton;
    if (keys & MK_MBUTTON) held |= vbMiddleButton;
    return held;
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
    Guarded([&] {
        switch (msg) {
            case WM_MOUSEMOVE:
                w.DeliverMouse(MouseAction::Move, HeldButtons(wParam), shift, x, y);
                break;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                w.DeliverMouse(MouseAction::Down, vbLeftButton, shift, x, y);
                if (msg == WM_LBUTTONDBLCLK && !RowOf(w.GetKind()).doubleClickIsPress)
                    w.DeliverDblClick();
                break;
            case WM_RBUTTONDOWN:
                w.DeliverMouse(MouseAction::Down, vbRightButton, shift, x, y);
                break;
            case WM_MBUTTONDOWN:
                w.DeliverMouse(MouseAction::Down, vbMiddleButton, shift, x, y);
                break;
            case WM_LBUTTONUP:
                w.DeliverMouse(MouseAction::Up, vbLeftButton, shift, x, y);
                break;
            case WM_RBUTTONUP:
                w.DeliverMouse(MouseAction::Up, vbRightButton, shift, x, y);
                break;
            case WM_MBUTTONUP:
                w.DeliverMouse(MouseAction::Up, vbMiddleButton, shift, x, y);
                break;
            default:
                break;
        }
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

    switch (msg) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            impl->ControlMouse(*w, msg, wParam, lParam);
            if (!IsWindow(hwnd)) return 0;
            break;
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
