// Keys: the model hears each key first (key preview, KeyDown, KeyPress), then Tab, the
// access keys, the arrows in an option group and the dialog keys Enter and Esc are handled
// as the classic toolkit handles them.
#include "win32/ui/impl.h"

namespace qm::win32 {

using namespace qm::ui;

namespace {

int ShiftState() {
    int shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= vbShiftMask;
    if (GetKeyState(VK_CONTROL) < 0) shift |= vbCtrlMask;
    if (GetKeyState(VK_MENU) < 0) shift |= vbAltMask;
    return shift;
}

}  // namespace

bool Win32Ui::Impl::AccessKey(Form& form, char letter) { return PressAccessKey(form, letter); }

// Keys go to the model first (key preview, KeyDown), then the dialog keys are handled as
// the classic toolkit handles them; true when the message is used up.
bool Win32Ui::Impl::PreTranslate(MSG& m) {
    if (m.message < WM_KEYFIRST || m.message > WM_KEYLAST) return false;
    Widget* owner = OwnerWidget(m.hwnd);
    if (!owner) return false;
    Form& form = owner->ParentForm();
    if (!form.IsLoaded()) return false;
    Widget* target = owner;
    if (owner->GetKind() == Kind::Form && form.ActiveControl()) target = form.ActiveControl();
    HWND formWnd = HwndOf(form);
    const int shift = ShiftState();

    switch (m.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            dropChar = 0;
            int key = static_cast<int>(m.wParam);
            Guarded([&] { key = target->DeliverKeyDown(key, shift); });
            if (!form.IsLoaded() || !IsWindow(m.hwnd)) return true;
            if (key == 0) {
                dropChar = MapVirtualKeyA(static_cast<UINT>(m.wParam), 2);
                return true;
            }
            Widget* focus = form.ActiveControl();
            const bool isButton = focus && focus->GetKind() == Kind::CommandButton;
            if (key == VK_TAB && !(shift & (vbCtrlMask | vbAltMask))) {
                Guarded([&] {
                    if (Widget* next = form.NextTabStop(focus, (shift & vbShiftMask) != 0))
                        next->SetFocus();
                });
                dropChar = '\t';
                return true;
            }
            if ((shift & vbAltMask) && key >= 'A' && key <= 'Z') {
                Guarded([&] { AccessKey(form, static_cast<char>(key)); });
                return true;
            }
            // The arrows move through an option group and select where they land.
            if (focus && focus->GetKind() == Kind::OptionButton && shift == 0 && key >= VK_LEFT &&
                key <= VK_DOWN) {
                Guarded([&] {
                    if (Widget* next = form.NextOption(focus, key == VK_LEFT || key == VK_UP)) {
                        next->SetFocus();
                        next->DeliverClick();
                    }
                });
                return true;
            }
            const bool dropped = focus && focus->GetKind() == Kind::ComboBox && HwndOf(*focus) &&
                                 SendMessageA(HwndOf(*focus), CB_GETDROPPEDSTATE, 0, 0);
            if (!dropped && shift == 0 &&
                ((key == VK_RETURN &&
                  (isButton || (form.DefaultButton() && Reachable(*form.DefaultButton())))) ||
                 (key == VK_ESCAPE && form.CancelButton() && Reachable(*form.CancelButton())))) {
                m.wParam = static_cast<WPARAM>(key);
                dropChar = key == VK_RETURN ? '\r' : 27;
                if (IsDialogMessageA(formWnd, &m)) return true;
                dropChar = 0;
            }
            m.wParam = static_cast<WPARAM>(key);
            return false;
        }
        case WM_CHAR:
        case WM_SYSCHAR: {
            if (dropChar && m.wParam == dropChar) {
                dropChar = 0;
                return true;
            }
            int c = static_cast<int>(m.wParam);
            Guarded([&] { c = target->DeliverKeyPress(c); });
            if (!form.IsLoaded() || !IsWindow(m.hwnd) || c == 0) return true;
            m.wParam = static_cast<WPARAM>(c);
            return false;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP: {
            int key = static_cast<int>(m.wParam);
            Guarded([&] { key = target->DeliverKeyUp(key, shift); });
            return !form.IsLoaded() || !IsWindow(m.hwnd) || key == 0;
        }
        default:
            return false;
    }
}

void Win32Ui::Impl::Process(MSG& m) {
    if (PreTranslate(m)) return;
    TranslateMessage(&m);
    DispatchMessageA(&m);
}

}  // namespace qm::win32
