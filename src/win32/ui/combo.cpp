// Drop-down lists and editable drop-downs: native COMBOBOX windows whose list entries are
// the model's items.
#include <algorithm>

#include "win32/ui/kinds.h"

namespace qm::win32 {

using namespace qm::ui;

namespace {

WNDPROC g_comboProc = nullptr;

void ComboStyles(const Widget& w, DWORD& style, DWORD&) {
    // A dropdown list has no editable field; the other styles have one, and CBS_AUTOHSCROLL lets
    // typed text run past the field's width.
    style |= static_cast<const ComboBox&>(w).Style() == vbComboDropdownList
                 ? CBS_DROPDOWNLIST
                 : (CBS_DROPDOWN | CBS_AUTOHSCROLL);
}

// The model's items are pushed before the widget is placed.
void FillCombo(Win32Ui::Impl& impl, Widget& w) {
    impl.PushList(static_cast<ComboBox&>(w));
    impl.Place(w);
}

// The closed field takes the control's height; the window includes the list. Setting the
// height lays the drop-down out afresh, so only a new height is set.
void FitCombo(Win32Ui::Impl& impl, Widget& w, HWND hwnd, int height) {
    // operator[] creates an empty Peer for a widget that has none yet.
    Win32Ui::Impl::Peer& peer = impl.peers[&w];
    // The field is the control's height less 6, but never under 8: a height of 21 gives 15, a
    // height of 10 gives 8.
    const int field = std::max(8, height - 6);
    if (peer.fieldHeight != field) {
        // An item index of -1 addresses the selection field, not the list items.
        SendMessageA(hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
        peer.fieldHeight = field;
    }
}

void PushComboValue(Win32Ui::Impl&, Widget& w, HWND hwnd) {
    auto& combo = static_cast<ComboBox&>(w);
    // A ListIndex of -1 clears the selection.
    SendMessageA(hwnd, CB_SETCURSEL, static_cast<WPARAM>(combo.ListIndex()), 0);
    if (combo.Style() != vbComboDropdownList) {
        // Only styles with an edit field carry free text; the field is rewritten only when its
        // text differs from the model's.
        char current[1024] = {};
        GetWindowTextA(hwnd, current, sizeof(current));
        if (combo.Text() != current) SetWindowTextA(hwnd, combo.Text().c_str());
    }
}

bool ComboNotify(Win32Ui::Impl& impl, Widget& w, HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg != WM_COMMAND) return false;
    auto& combo = static_cast<ComboBox&>(w);
    const int code = HIWORD(wParam);
    if (code == CBN_SELCHANGE) {
        // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected, and that value is passed on as
        // is.
        int index = static_cast<int>(SendMessageA(hwnd, CB_GETCURSEL, 0, 0));
        impl.Guarded([&] { combo.DeliverPick(index); });
    } else if (code == CBN_EDITCHANGE) {
        int n = GetWindowTextLengthA(hwnd);
        // The buffer has room for the terminator and is then trimmed to the text's length; a
        // negative length is treated as zero.
        std::string text(static_cast<std::size_t>(std::max(0, n)) + 1, '\0');
        GetWindowTextA(hwnd, text.data(), n + 1);
        text.resize(static_cast<std::size_t>(std::max(0, n)));
        impl.Guarded([&] { combo.DeliverEdit(text); });
    } else if (code == CBN_SETFOCUS) {
        impl.Guarded([&] { combo.DeliverGotFocus(); });
    }
    // Every WM_COMMAND is reported handled, including codes that are not acted on.
    return true;
}

}  // namespace

// extraHeight makes room for the opened list below the closed field; FitCombo keeps the field
// itself at the control's height.
const KindRow kComboBoxRow{
    .windowClass = "COMBOBOX",
    .nativeProc = &g_comboProc,
    .style = WS_TABSTOP | WS_VSCROLL,
    .styles = ComboStyles,
    .extraHeight = kDropDownListHeight,
    .ownText = true,
    .fill = FillCombo,
    .fit = FitCombo,
    .pushValue = PushComboValue,
    .notify = ComboNotify,
};

void Win32Ui::Impl::PushList(ComboBox& combo) {
    HWND hwnd = HwndOf(combo);
    // A combo box with no window yet is left alone.
    if (!hwnd) return;
    // The Busy guard spans the reset, the refill and the value push, so the selection changes
    // these cause are all made under it.
    Busy b(*this);
    SendMessageA(hwnd, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : combo.Items())
        SendMessageA(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    // Clearing the contents also drops the selection and the edit text, so the model's value is
    // pushed again after the refill.
    PushValue(combo);
}

}  // namespace qm::win32
