// Horizontal scroll bars: native SCROLLBAR windows whose range and position are the model's
// Min, Max and Value (mapped only for a reversed range).
#include "win32/ui/impl.h"

namespace qm::win32 {

using namespace qm::ui;

void Win32Ui::Impl::HScroll(HWND barWnd, int code, unsigned thumbWord) {
    Widget* w = WidgetOf(barWnd);
    if (!w || w->GetKind() != Kind::HScrollBar || busy) return;
    auto* bar = static_cast<HScrollBar*>(w);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_TRACKPOS | SIF_POS;
    GetScrollInfo(barWnd, SB_CTL, &si);
    // The message's own position counts: an automation tool sends SB_THUMBPOSITION with the
    // value it wants and never drags, so the track position only guides the high bits.
    const int thumb = bar->ValueOfNative(WidenThumbPosition(thumbWord, si.nTrackPos));
    Guarded([&] {
        switch (code) {
            case SB_LINELEFT:
                bar->DeliverScroll(ScrollAction::LineLeft);
                break;
            case SB_LINERIGHT:
                bar->DeliverScroll(ScrollAction::LineRight);
                break;
            case SB_PAGELEFT:
                bar->DeliverScroll(ScrollAction::PageLeft);
                break;
            case SB_PAGERIGHT:
                bar->DeliverScroll(ScrollAction::PageRight);
                break;
            case SB_LEFT:
                bar->DeliverScroll(ScrollAction::Home);
                break;
            case SB_RIGHT:
                bar->DeliverScroll(ScrollAction::End);
                break;
            case SB_THUMBTRACK:
                bar->DeliverScroll(ScrollAction::Track, thumb);
                break;
            case SB_THUMBPOSITION:
                bar->DeliverScroll(ScrollAction::EndTrack, thumb);
                break;
            default:
                return;
        }
    });
    // The thumb shows the model's value, whether or not it moved.
    if (IsWindow(barWnd) && WidgetOf(barWnd) == w) PushValue(*w);
}

}  // namespace qm::win32
