// Horizontal scroll bars: native SCROLLBAR windows whose range and position are the model's
// Min, Max and Value (mapped only for a reversed range).
#include <iterator>

#include "win32/ui/kinds.h"

namespace qm::win32 {

using namespace qm::ui;

namespace {

WNDPROC g_scrollProc = nullptr;

// The bar's requests in the model's words, by their codes; SB_ENDSCROLL asks for nothing.
constexpr ScrollAction kActions[] = {
    ScrollAction::LineLeft,  ScrollAction::LineRight, ScrollAction::PageLeft,
    ScrollAction::PageRight, ScrollAction::EndTrack,  ScrollAction::Track,
    ScrollAction::Home,      ScrollAction::End,
};
static_assert(SB_LINELEFT == 0 && SB_LINERIGHT == 1 && SB_PAGELEFT == 2 && SB_PAGERIGHT == 3 &&
              SB_THUMBPOSITION == 4 && SB_THUMBTRACK == 5 && SB_LEFT == 6 && SB_RIGHT == 7);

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
    const unsigned code = LOWORD(wParam);
    impl.Guarded([&] {
        if (code < std::size(kActions)) bar.DeliverScroll(kActions[code], thumb);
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
