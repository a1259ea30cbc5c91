// One row per control kind: the window it is made as and the few calls in which the kinds
// differ. The backend's general code (create, place, update, the container's reflection of
// notifications) asks the row instead of switching on the kind; each row is defined in its
// kind's file.
#pragma once

#include <iterator>

#include "win32/ui/impl.h"

namespace qm::win32 {

struct KindRow {
    // The window class; a native one (BUTTON, COMBOBOX, SCROLLBAR) names in nativeProc where
    // its own window procedure is kept while ControlProc stands in front of it.
    const char* windowClass = nullptr;
    WNDPROC* nativeProc = nullptr;
    // Styles the window is made with, besides a child's WS_CHILD | WS_CLIPSIBLINGS and the
    // shown and enabled state; `styles` adds what depends on the control's properties.
    DWORD style = 0;
    DWORD exStyle = 0;
    void (*styles)(const ui::Widget& w, DWORD& style, DWORD& exStyle) = nullptr;
    // The window reaches this far below the control (a drop-down's list).
    int extraHeight = 0;
    // The window text is not the caption (a drop-down's is its text, a scroll bar has none).
    bool ownText = false;
    // The control keeps the system's colours (a push button), not the model's.
    bool systemColors = false;
    // A double click on the window is a second press (a button's), not DblClick.
    bool doubleClickIsPress = false;
    // After the window is made: what the value push needs first (a drop-down's items).
    void (*fill)(Win32Ui::Impl& impl, ui::Widget& w) = nullptr;
    // Before the window is placed: parts its size does not set (a drop-down's field height).
    void (*fit)(Win32Ui::Impl& impl, ui::Widget& w, HWND hwnd, int height) = nullptr;
    // Shows the model's value (check state, scroll position, list index).
    void (*pushValue)(Win32Ui::Impl& impl, ui::Widget& w, HWND hwnd) = nullptr;
    // Brings the window's styles in line with a changed appearance.
    void (*restyle)(Win32Ui::Impl& impl, ui::Widget& w, HWND hwnd) = nullptr;
    // A notification the container reflects to the control that sent it (WM_COMMAND,
    // WM_HSCROLL, WM_DRAWITEM); true when the control handled it.
    bool (*notify)(Win32Ui::Impl& impl, ui::Widget& w, HWND hwnd, UINT msg, WPARAM wParam,
                   LPARAM lParam) = nullptr;
};

extern const KindRow kFormRow;
extern const KindRow kFrameRow;
extern const KindRow kPictureBoxRow;
extern const KindRow kWindowlessRow;
extern const KindRow kCommandButtonRow;
extern const KindRow kOptionButtonRow;
extern const KindRow kCheckBoxRow;
extern const KindRow kComboBoxRow;
extern const KindRow kHScrollBarRow;

inline const KindRow& RowOf(ui::Kind kind) {
    // In the order of ui::Kind.
    static const KindRow* const rows[] = {
        &kFormRow,       &kWindowlessRow, &kCommandButtonRow, &kOptionButtonRow,
        &kCheckBoxRow,   &kComboBoxRow,   &kHScrollBarRow,    &kFrameRow,
        &kWindowlessRow, &kPictureBoxRow, &kWindowlessRow,
    };
    static_assert(std::size(rows) == static_cast<std::size_t>(ui::Kind::Image) + 1);
    return *rows[static_cast<std::size_t>(kind)];
}

}  // namespace qm::win32
