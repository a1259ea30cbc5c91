// Labels, shapes and images: painted by their container, as the classic toolkit's windowless
// controls are. Each keeps a window of its own with an empty region, so it hides nothing yet
// carries its name, caption and state for another process to read.
#include "win32/ui/kinds.h"

namespace qm::win32 {

using namespace qm::ui;

const KindRow kWindowlessRow{.windowClass = kWindowlessClass};

Widget* Win32Ui::Impl::HitWindowless(Widget& container, int x, int y) {
    const auto& children = container.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Widget* c = *it;
        if (!c->IsWindowless() || c->GetKind() == Kind::Shape) continue;
        if (!c->Visible() || !c->Enabled()) continue;
        PixelRect r = c->PixelBounds();
        if (x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height) return c;
    }
    return nullptr;
}

void Win32Ui::Impl::DrawLabels(HDC dc, Widget& container) {
    SetBkMode(dc, TRANSPARENT);
    for (Widget* c : container.Children()) {
        if (c->GetKind() != Kind::Label || !c->Visible() || c->Caption().empty()) continue;
        PixelRect p = c->PixelBounds();
        RECT r{p.x, p.y, p.x + p.width, p.y + p.height};
        if (c->BorderStyle() == vbFixedSingle) InflateRect(&r, -1, -1);
        UINT format = DT_WORDBREAK | DT_EXPANDTABS;
        if (!c->UseMnemonic()) format |= DT_NOPREFIX;
        if (c->Alignment() == vbRightJustify)
            format |= DT_RIGHT;
        else if (c->Alignment() == vbCenter)
            format |= DT_CENTER;
        HGDIOBJ oldFont = SelectObject(dc, fonts.Get(c->GetFont()));
        HRGN clip = CreateRectRgn(r.left, r.top, r.right, r.bottom);
        SelectClipRgn(dc, clip);
        if (c->IsEffectivelyEnabled()) {
            SetTextColor(dc, ToColorRef(c->Resolve(c->ForeColor())));
            DrawTextA(dc, c->Caption().c_str(), -1, &r, format);
        } else {
            RECT shadow = r;
            OffsetRect(&shadow, 1, 1);
            SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
            DrawTextA(dc, c->Caption().c_str(), -1, &shadow, format);
            SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
            DrawTextA(dc, c->Caption().c_str(), -1, &r, format);
        }
        SelectClipRgn(dc, nullptr);
        DeleteObject(clip);
        SelectObject(dc, oldFont);
    }
}

LRESULT CALLBACK Win32Ui::Impl::WindowlessProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (IsMouseMessage(msg)) {
        // Mouse input sent to the window itself (the user's goes to the container, which the
        // empty region lets through) is the container's, at the same place.
        HWND parent = GetParent(hwnd);
        if (!parent) return 0;
        POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        MapWindowPoints(hwnd, parent, &p, 1);
        return SendMessageA(parent, msg, wParam, MAKELPARAM(p.x, p.y));
    }
    switch (msg) {
        case WM_NCDESTROY:
            ForgetWindow(hwnd);
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            // Drawn by the container; the window itself shows nothing.
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace qm::win32
