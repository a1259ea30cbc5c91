// Message boxes, each marked with the flags it was asked for so a runner in another process
// can read them.
#include "win32/ui/impl.h"

namespace qm::win32 {

using namespace qm::ui;

namespace {

HHOOK g_boxHook = nullptr;
UINT g_boxFlags = 0;

// Marks the message box with the flags it was asked for, so a runner can read them.
LRESULT CALLBACK MarkBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wParam);
        char cls[32] = {};
        GetClassNameA(box, cls, sizeof(cls));
        if (lstrcmpA(cls, "#32770") == 0 && !GetPropA(box, kBoxFlagsProp))
            SetPropA(box, kBoxFlagsProp,
                     reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(g_boxFlags)));
    }
    return CallNextHookEx(g_boxHook, code, wParam, lParam);
}

}  // namespace

int Win32Ui::MessageBox(const std::string& text, int flags, const std::string& title) {
    // Owned by the visible form in front, so that form waits for the answer.
    HWND owner = GetActiveWindow();
    if (owner && !OwnerWidget(owner)) owner = nullptr;
    if (owner && !IsWindowVisible(owner)) owner = nullptr;
    if (!owner) owner = impl_->fallbackBoxOwner;

    HHOOK outerHook = g_boxHook;
    UINT outerFlags = g_boxFlags;
    g_boxFlags = static_cast<UINT>(flags);
    g_boxHook = SetWindowsHookExA(WH_CBT, MarkBox, nullptr, GetCurrentThreadId());
    int answer = MessageBoxA(owner, text.c_str(), title.c_str(), static_cast<UINT>(flags));
    if (g_boxHook) UnhookWindowsHookEx(g_boxHook);
    g_boxHook = outerHook;
    g_boxFlags = outerFlags;
    if (answer == 0) {
        // The box could not be shown: the answer that changes nothing.
        switch (flags & 7) {
            case vbOKOnly:
                return vbOK;
            case vbYesNo:
                return vbNo;
            case vbAbortRetryIgnore:
                return vbAbort;
            default:
                return vbCancel;
        }
    }
    return answer;
}

}  // namespace qm::win32
