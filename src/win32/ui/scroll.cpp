// Horizontal scroll bars: native SCROLLBAR windows whose range and position are the model's
// Min, Max and Value (mapped only for a reversed range).
#include "win32/ui/kinds.h"

namespace qm::win32 {

using namespace qm::ui;

namespace {

WNDPROC g_scrollProc = nullptr;

void PushScrollValue(Win32Ui::Impl&, Widget& w, HWND hwnd) {
    const HScrollBar::NativeState native = static_cast<HScrollBar&>(w).Native();
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_POS;
    si.nMin = native.min;
    si.nMax = native.max;
    si.nPos = native.pos;
    SetScrollInfo(hwnd, SB_CTL, &si, TRUE);
}

bool ScrollNotify(Win32Ui::Impl& impl, Widget& w, HWND barWnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg != WM_HSCROLL) return false;
    auto& bar = static_cast<HScrollBar&>(w);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_TRACKPOS | SIF_POS;
    GetScrollInfo(barWnd, SB_CTL, &si);
    // The message's own position counts: an automation tool sends SB_THUMBPOSITION with the
    // value it wants and never drags, so the track position only guides the high bits.
    const int thumb = bar.ValueOfNative(WidenThumbPosition(HIWORD(wParam), si.nTrackPos));
    impl.Guarded([&] {
        switch (LOWORD(wParam)) {
            case SB_LINELEFT:
                bar.DeliverScroll(ScrollAction::LineLeft);
                break;
            case SB_LINERIGHT:
                bar.DeliverScroll(ScrollAction::LineRight);
                break;
            case SB_PAGELEFT:
                bar.DeliverScroll(ScrollAction::PageLeft);
                break;
            case SB_PAGERIGHT:
                bar.DeliverScroll(ScrollAction::PageRight);
                break;
            case SB_LEFT:
                bar.DeliverScroll(ScrollAction::Home);
                break;
            case SB_RIGHT:
                bar.DeliverScroll(ScrollAction::End);
                break;
            case SB_THUMBTRACK:
                bar.DeliverScroll(ScrollAction::Track, thumb);
                break;
            case SB_THUMBPOSITION:
                bar.DeliverScroll(ScrollAction::EndTrack, thumb);
                break;
            default:
                break;
        }
    });
    // The thumb shows the model's value, whether or not it moved.
    if (IsWindow(barWnd) && WidgetOf(barWnd) == &w) impl.PushValue(w);
    return true;
}

}  // namespace

const KindRow kHScrollBarRow{
    .windowClass = "SCROLLBAR",
    .nativeProc = &g_scrollProc,
    .style = WS_TABSTOP | SBS_HORZ,
    .ownText = true,
    .pushValue = PushScrollValue,
    .notify = ScrollNotify,
};

}  // namespace qm::win32
