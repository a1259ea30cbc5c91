// Drop-down lists and editable drop-downs: native COMBOBOX windows whose list entries are
// the model's items.
#include <algorithm>

#include "win32/ui/impl.h"

namespace qm::win32 {

using namespace qm::ui;

void Win32Ui::Impl::PushList(ComboBox& combo) {
    HWND hwnd = HwndOf(combo);
    if (!hwnd) return;
    Busy b(*this);
    SendMessageA(hwnd, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : combo.Items())
        SendMessageA(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    PushValue(combo);
}

}  // namespace qm::win32
