// Forms, frames and picture boxes: windows of our own class that paint their picture, their
// border and their windowless children, hand the mouse to the windowless control under it,
// and reflect their native children's notifications back to those children.
#include <algorithm>

#include "ui/render.h"
#include "win32/ui/kinds.h"

namespace qm::win32 {

using namespace qm::ui;

DWORD FormStyle(const Form& form) {
    // WS_CLIPCHILDREN is always set, so painting the form does not draw over its child windows.
    DWORD style = WS_CLIPCHILDREN;
    switch (form.BorderStyle()) {
        case vbBSNone:
            style |= WS_POPUP;
            break;
        case vbSizable:
            style |= WS_OVERLAPPEDWINDOW;
            break;
        // Border style 5 gets a caption and a sizing frame but, unlike vbSizable, no minimize or
        // maximize boxes.
        case 5:
            style |= WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME;
            break;
        default:
            style |= WS_OVERLAPPED | WS_CAPTION;
            break;
    }
    // The system menu needs a border and ControlBox; a sizable form without a control box has it
    // cleared, because WS_OVERLAPPEDWINDOW includes it.
    if (form.BorderStyle() != vbBSNone && form.ControlBox())
        style |= WS_SYSMENU;
    else if (form.BorderStyle() == vbSizable)
        style &= ~static_cast<DWORD>(WS_SYSMENU);
    return style;
}

// WS_EX_CONTROLPARENT lets dialog-style Tab navigation go into child windows; border styles 4 and
// 5 get the tool window's small caption.
DWORD FormExStyle(int borderStyle) {
    DWORD ex = WS_EX_CONTROLPARENT;
    if (borderStyle == vbFixedDialog) ex |= WS_EX_DLGMODALFRAME;
    if (borderStyle == 4 || borderStyle == 5) ex |= WS_EX_TOOLWINDOW;
    return ex;
}

// Adds WS_EX_TOPMOST to the border-based extended style; RestyleForm uses only the border-based
// overload and changes topmost separately.
DWORD FormExStyle(const Form& form) {
    DWORD ex = FormExStyle(form.BorderStyle());
    if (form.Topmost()) ex |= WS_EX_TOPMOST;
    return ex;
}

// Mouse on a form, frame or picture box: the windowless control under the pointer gets it,
// otherwise the container itself. Click follows a left press and release on one widget.
namespace {

// Both styles are replaced, not OR-ed, since the whole form style comes from the form's own
// settings.
void FormStyles(const Widget& w, DWORD& style, DWORD& ex) {
    const auto& form = static_cast<const Form&>(w);
    style = FormStyle(form);
    ex = FormExStyle(form);
}

void RestyleForm(Win32Ui::Impl& impl, Widget& w, HWND hwnd) {
    auto& form = static_cast<Form&>(w);
    // The current WS_VISIBLE bit is kept, so restyling neither shows nor hides the form.
    DWORD visible = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & WS_VISIBLE;
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(FormStyle(form) | visible));
    const DWORD ex = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
    // The existing topmost bit is carried over; only the z-order call below may change it.
    SetWindowLongA(hwnd, GWL_EXSTYLE,
                   static_cast<LONG>(FormExStyle(form.BorderStyle()) |
                                     (ex & static_cast<DWORD>(WS_EX_TOPMOST))));
    impl.Place(w);
    // SWP_FRAMECHANGED makes the system recompute and redraw the non-client frame for the new
    // styles.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Only the z-order call changes topmost; made only when it is to change.
    if (form.Topmost() != ((ex & WS_EX_TOPMOST) != 0))
        SetWindowPos(hwnd, form.Topmost() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void PictureBoxStyles(const Widget& w, DWORD&, DWORD& ex) {
    // A fixed-single border is the sunken client edge; any other border style gives no edge.
    if (w.BorderStyle() == vbFixedSingle) ex |= WS_EX_CLIENTEDGE;
}

void RestylePictureBox(Win32Ui::Impl&, Widget& w, HWND hwnd) {
    LONG ex = GetWindowLongA(hwnd, GWL_EXSTYLE);
    ex = w.BorderStyle() == vbFixedSingle ? (ex | WS_EX_CLIENTEDGE)
                                          : (ex & ~static_cast<LONG>(WS_EX_CLIENTEDGE));
    SetWindowLongA(hwnd, GWL_EXSTYLE, ex);
    // Without this frame-changed call the added or removed client edge would not be drawn.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

// A form has no fixed style of its own; FormStyles sets all of it.
const KindRow kFormRow{
    .windowClass = kFormClass,
    .styles = FormStyles,
    .restyle = RestyleForm,
};

// A frame has no styles hook and no restyle, so its window styles never change after creation.
const KindRow kFrameRow{
    .windowClass = kContainerClass,
    .style = WS_CLIPCHILDREN,
    .exStyle = WS_EX_CONTROLPARENT,
};

// Unlike a frame, a picture box takes the focus through Tab.
const KindRow kPictureBoxRow{
    .windowClass = kContainerClass,
    .style = WS_CLIPCHILDREN | WS_TABSTOP,
    .exStyle = WS_EX_CONTROLPARENT,
    .styles = PictureBoxStyles,
    .restyle = RestylePictureBox,
};

void Win32Ui::Impl::Mouse(Widget& container, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The coordinates are read as signed shorts, because with the mouse captured a pointer left of
    // or above the window gives negative values.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    Widget* target = HitWindowless(container, x, y);
    // While the mouse is captured after a left press in this container, the pressed widget keeps
    // getting the mouse even when the pointer leaves it.
    if (pressed && GetCapture() == hwnd && pressed->Container() == &container) target = pressed;
    if (!target) target = &container;
    int ox = 0, oy = 0;
    // A windowless target gets coordinates relative to its own top-left; the container keeps its
    // client coordinates.
    if (target != &container) {
        PixelRect r = target->PixelBounds();
        ox = r.x;
        oy = r.y;
    }
    const int shift = MouseShift(wParam);
    const int px = x - ox, py = y - oy;
    Guarded([&] {
        // A double click also starts a press and capture, but delivers only DblClick; the return
        // skips the mouse-down event.
        if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
            pressed = target;
            SetCapture(hwnd);
            if (msg == WM_LBUTTONDBLCLK) {
                target->DeliverDblClick();
                return;
            }
        }
        MouseAction action = MouseAction::Move;
        int button = 0;
        // Messages that MouseEventOf does not map are dropped without any event.
        if (!MouseEventOf(msg, wParam, action, button)) return;
        // The press is remembered before being cleared, for the click test below.
        Widget* was = pressed;
        if (msg == WM_LBUTTONUP) {
            pressed = nullptr;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        target->DeliverMouse(action, button, shift, px, py);
        // A click needs a release on the same widget that was pressed, a window still alive after
        // the mouse handlers ran, and a release point inside the widget; for a 50 x 20 widget a
        // release at px 50 is outside, so there is no click.
        if (msg == WM_LBUTTONUP && was == target && IsWindow(hwnd)) {
            PixelRect r =
                target == &container ? container.ClientPixelRect() : target->PixelBounds();
            if (px >= 0 && py >= 0 && px < r.width && py < r.height) target->DeliverClick();
        }
    });
}

// Answers DM_GETDEFID: a focused command button comes first, then the form's default button; zero
// means there is no default. The peer id goes in the low word and DC_HASDEFID in the high word.
LRESULT Win32Ui::Impl::DefaultId(Form& form) {
    Widget* focus = form.ActiveControl();
    Widget* target = nullptr;
    if (focus && focus->GetKind() == Kind::CommandButton)
        target = focus;
    else if (CommandButton* d = form.DefaultButton())
        target = d;
    if (!target || !Reachable(*target)) return 0;
    auto it = peers.find(target);
    if (it == peers.end()) return 0;
    return MAKELRESULT(it->second.id, DC_HASDEFID);
}

void Win32Ui::Impl::DrawFrameBorder(HDC dc, Widget& frame, int width, int height) {
    // With no border and no caption, nothing is drawn at all.
    if (frame.BorderStyle() == vbBSNone && frame.Caption().empty()) return;
    HGDIOBJ oldFont = SelectObject(dc, fonts.Get(frame.GetFont()));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    // The edge's top runs through the middle of the caption's line, e.g. 8 px down for a 16 px
    // font.
    const int top = tm.tmHeight / 2;
    if (frame.BorderStyle() != vbBSNone) {
        RECT r{0, top, width, height};
        DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
    }
    if (!frame.Caption().empty()) {
        RECT calc{0, 0, width, 0};
        DrawTextA(dc, frame.Caption().c_str(), -1, &calc, DT_CALCRECT | DT_SINGLELINE);
        // The patch behind the caption starts at x 8 and is 4 px wider than the text, but ends by
        // width - 2; a 40 px caption gives 8 to 52.
        RECT t{8, 0, std::min<LONG>(width - 2, 8 + (calc.right - calc.left) + 4), tm.tmHeight};
        // Filling the patch with the frame's back colour hides the edge line behind the caption.
        FillRect(dc, &t, brushes.Get(frame.Resolve(frame.BackColor())));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, frame.IsEffectivelyEnabled() ? ToColorRef(frame.Resolve(frame.ForeColor()))
                                                      : GetSysColor(COLOR_GRAYTEXT));
        t.left += 2;
        DrawTextA(dc, frame.Caption().c_str(), -1, &t, DT_SINGLELINE);
    }
    SelectObject(dc, oldFont);
}

// Draws into an offscreen bitmap and copies it in one BitBlt: back colour, composed content, frame
// border, then labels on top. If the bitmap fails nothing is drawn, yet EndPaint still runs.
void Win32Ui::Impl::PaintContainer(HWND hwnd, Widget& w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT cr{};
    GetClientRect(hwnd, &cr);
    Guarded([&] {
        OffscreenBitmap off(dc, cr.right, cr.bottom);
        if (!off.Ok()) return;
        off.Fill(w.Resolve(w.BackColor()));
        off.Put(Compose(w), 0, 0);
        if (w.GetKind() == Kind::Frame) DrawFrameBorder(off.Dc(), w, cr.right, cr.bottom);
        DrawLabels(off.Dc(), w);
        BitBlt(dc, 0, 0, cr.right, cr.bottom, off.Dc(), 0, 0, SRCCOPY);
    });
    EndPaint(hwnd, &ps);
}

void Win32Ui::Impl::Command(WPARAM wParam, LPARAM lParam, Widget& container) {
    HWND ctl = reinterpret_cast<HWND>(lParam);
    // Commands from windows that are no widget are only checked for IDCANCEL, which clicks a
    // reachable cancel button; IDOK is ignored here.
    if (!WidgetOf(ctl)) {
        // The dialog manager's Esc (and Enter without a default) come as IDCANCEL / IDOK.
        Form& form = container.ParentForm();
        if (LOWORD(wParam) == IDCANCEL) {
            if (CommandButton* c = form.CancelButton())
                if (Reachable(*c)) Guarded([&] { c->DeliverClick(); });
        }
        return;
    }
    Reflect(ctl, WM_COMMAND, wParam, lParam);
}

// Returns whether the control's kind handled the message; false leaves the caller to fall back on
// default processing.
bool Win32Ui::Impl::Reflect(HWND ctl, UINT msg, WPARAM wParam, LPARAM lParam) {
    Widget* c = WidgetOf(ctl);
    if (!c) return false;
    // What the backend's own changes make a control report is not the user's doing; a
    // control is drawn whenever it asks.
    if (busy && msg != WM_DRAWITEM) return false;
    const KindRow& row = RowOf(c->GetKind());
    return row.notify && row.notify(*this, *c, ctl, msg, wParam, lParam);
}

LRESULT CALLBACK Win32Ui::Impl::ContainerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The window is forgotten before the lookup below, on the last message it receives.
    if (msg == WM_NCDESTROY) ForgetWindow(hwnd);
    Impl* impl = current;
    Widget* w = WidgetOf(hwnd);
    // Messages with no current backend or for an unknown window get default processing.
    if (!impl || !w) return DefWindowProcA(hwnd, msg, wParam, lParam);
    const bool isForm = w->GetKind() == Kind::Form;

    // Other programs' messages from WM_USER up go to the program's hook first. The dialog
    // manager's own DM_GETDEFID (WM_USER with nothing in it, from this thread) is not one.
    if (isForm && msg >= WM_USER && msg <= 0x7FFF &&
        !(msg == DM_GETDEFID && wParam == 0 && lParam == 0 && !InSendMessage())) {
        LRESULT result = 0;
        bool handled = false;
        impl->Guarded([&] {
            std::intptr_t r = 0;
            handled = static_cast<Form&>(*w).DeliverMessage(msg, wParam, lParam, r);
            result = static_cast<LRESULT>(r);
        });
        if (handled) return result;
        // The hook may have closed the form or rebound the window; then nothing more is done for
        // the message.
        if (!IsWindow(hwnd) || WidgetOf(hwnd) != w) return 0;
    }

    // Mouse messages are always handled here and never reach DefWindowProcA.
    if (IsMouseMessage(msg)) {
        impl->Mouse(*w, hwnd, msg, wParam, lParam);
        return 0;
    }
    switch (msg) {
        case WM_ERASEBKGND:
            // Nothing is erased, since PaintContainer covers the whole client area; an erase first
            // would show as flicker.
            return 1;
        case WM_PAINT:
            impl->PaintContainer(hwnd, *w);
            return 0;
        case WM_COMMAND:
            impl->Command(wParam, lParam, *w);
            return 0;
        case WM_HSCROLL:
            // For a control's scroll message lParam is the control's window, so the message is
            // reflected to it.
            impl->Reflect(reinterpret_cast<HWND>(lParam), msg, wParam, lParam);
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX: {
            Widget* c = WidgetOf(reinterpret_cast<HWND>(lParam));
            // For edit and list-box colour requests a window with no widget of its own is looked
            // up through OwnerWidget.
            if (!c && msg != WM_CTLCOLORSTATIC && msg != WM_CTLCOLORBTN)
                c = OwnerWidget(reinterpret_cast<HWND>(lParam));
            // Unknown windows and kinds that use system colours fall to DefWindowProcA.
            if (!c || RowOf(c->GetKind()).systemColors) break;
            HDC dc = reinterpret_cast<HDC>(wParam);
            Color back = c->Resolve(c->BackColor());
            SetTextColor(dc, ToColorRef(c->Resolve(c->ForeColor())));
            SetBkColor(dc, ToColorRef(back));
            // The returned brush paints the control's background in its back colour.
            return reinterpret_cast<LRESULT>(impl->brushes.Get(back));
        }
        case WM_DRAWITEM: {
            const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (di && impl->Reflect(di->hwndItem, msg, wParam, lParam)) return TRUE;
            break;
        }
        case WM_SETCURSOR:
            // Only the client area uses the widget's cursor; borders and caption keep the
            // system's.
            if (LOWORD(lParam) == HTCLIENT && impl->SetCursorFor(*w)) return TRUE;
            break;
        case WM_SETFOCUS:
            // A form does not get GotFocus here, and none is delivered while the backend is busy.
            if (!isForm && !impl->busy) impl->Guarded([&] { w->DeliverGotFocus(); });
            return 0;
        case WM_GETDLGCODE:
            // A picture box asks for arrow keys and characters, so the dialog manager hands them
            // to it instead of using them for navigation.
            return w->GetKind() == Kind::PictureBox ? DLGC_WANTARROWS | DLGC_WANTCHARS : 0;
        default:
            break;
    }

    if (isForm) {
        auto& form = static_cast<Form&>(*w);
        switch (msg) {
            case WM_CLOSE:
                // WM_CLOSE never reaches DefWindowProcA, so whether the window closes is left to
                // the Close handler.
                impl->Guarded([&] { form.DeliverClose(); });
                return 0;
            case WM_ACTIVATE:
                if (LOWORD(wParam) != WA_INACTIVE) {
                    if (!impl->busy) impl->Guarded([&] { form.DeliverActivate(); });
                    // The Activate handler may have destroyed the form.
                    if (!IsWindow(hwnd)) return 0;
                    Widget* focus = form.ActiveControl();
                    HWND f = focus ? HwndOf(*focus) : nullptr;
                    // Focus goes back to the active control when it is visible and enabled,
                    // otherwise to the form itself.
                    if (f && IsWindowVisible(f) && IsWindowEnabled(f))
                        ::SetFocus(f);
                    else
                        ::SetFocus(hwnd);
                }
                return 0;
            case WM_MOVE:
                // Moves while minimized are not reported; the position given is the outer window's
                // top-left.
                if (!impl->busy && !IsIconic(hwnd)) {
                    RECT r{};
                    GetWindowRect(hwnd, &r);
                    impl->Guarded([&] { form.DeliverMove(r.left, r.top); });
                }
                break;
            case WM_SIZE:
                // The size reported is the outer window's, not the client area's; the form is
                // invalidated even when busy or minimized.
                if (!impl->busy && wParam != SIZE_MINIMIZED) {
                    RECT r{};
                    GetWindowRect(hwnd, &r);
                    impl->Guarded([&] { form.DeliverResize(r.right - r.left, r.bottom - r.top); });
                }
                impl->Invalidate(hwnd, false);
                break;
            case WM_GETMINMAXINFO: {
                // The program may make a form larger than the screen (a support picture wider
                // than it); the system would otherwise cut the window to the screen's size.
                auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
                const PixelRect r = form.PixelBounds();
                limits->ptMaxTrackSize.x = std::max<LONG>(limits->ptMaxTrackSize.x, r.width);
                limits->ptMaxTrackSize.y = std::max<LONG>(limits->ptMaxTrackSize.y, r.height);
                // A window with a caption may not be made smaller than the system's minimum
                // tracking size either; a form of fixed size is as small as it was designed.
                if (form.BorderStyle() != vbSizable && form.BorderStyle() != 5)
                    limits->ptMinTrackSize = POINT{1, 1};
                return 0;
            }
            case DM_GETDEFID:
                // A DM_GETDEFID from another thread or carrying arguments went to the hook first
                // and reaches this point only if the hook did not handle it.
                return impl->DefaultId(form);
            default:
                break;
        }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace qm::win32
