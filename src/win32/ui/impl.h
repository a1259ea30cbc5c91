// The inside of the Win32 forms backend, shared by its files: the peer bookkeeping, the
// window procedures and the helpers each control kind's file uses. Nothing outside
// src/win32/ui includes this.
#pragma once

#include <windows.h>

// The toolkit's names, not the Win32 macros of the same spelling.
#undef MessageBox
#undef DrawText

#include <exception>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "ui/forms.h"
#include "win32/ui/gdi.h"
#include "win32/ui_backend.h"

namespace qm::win32 {

inline constexpr const char* kFormClass = "QMForm";
inline constexpr const char* kContainerClass = "QMContainer";
inline constexpr const char* kWindowlessClass = "QMWindowless";
inline constexpr const char* kNameProp = "QMControlName";
inline constexpr const char* kBoxFlagsProp = "QMMessageBoxFlags";
inline constexpr int kFirstControlId = 100;
// Room below a drop-down's edit field for its list.
inline constexpr int kDropDownListHeight = 160;

inline HWND HwndOf(const ui::Widget& w) { return reinterpret_cast<HWND>(w.peer); }
// The widget a window belongs to (none for a window not of this backend).
ui::Widget* WidgetOf(HWND hwnd);
// The widget a window belongs to: the window itself or the nearest ancestor of ours (the
// edit field inside an editable drop-down belongs to the drop-down).
ui::Widget* OwnerWidget(HWND hwnd);
// A window that goes without Destroy (with its parent, say) must not leave its handle
// behind for a later window to inherit.
void ForgetWindow(HWND hwnd);

// The mouse messages the model hears; the right and middle double clicks are left to the
// system.
inline bool IsMouseMessage(UINT msg) {
    return msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONUP && msg != WM_RBUTTONDBLCLK;
}
// What a mouse message is to the model: the action and its button (for a move, the buttons
// held). False for the left double click, which each receiver handles its own way.
bool MouseEventOf(UINT msg, WPARAM wParam, ui::MouseAction& action, int& button);
// Shift state of a mouse message: from its key flags, Alt from the keyboard.
int MouseShift(WPARAM keys);
HCURSOR CursorFor(int pointer);
DWORD FormStyle(const ui::Form& form);
DWORD FormExStyle(int borderStyle);
DWORD FormExStyle(const ui::Form& form);
int ScreenDpi();
inline bool Reachable(const ui::Widget& w) { return ui::IsReachable(w); }

struct Win32Ui::Impl {
    // The window procedures are plain functions; they reach the backend through this.
    static Impl* current;

    HINSTANCE instance = GetModuleHandleA(nullptr);
    int dpi = ScreenDpi();
    FontCache fonts{dpi};
    BrushCache brushes;
    struct Peer {
        int id = 0;
        ATOM name = 0;
        // A drop-down's field height as last set (0: not yet).
        int fieldHeight = 0;
        // A hidden form's window waits for its place until it is shown.
        bool placePending = false;
    };
    std::unordered_map<const ui::Widget*, Peer> peers;
    // Windowless controls of forms not yet shown, in creation order: their windows (which
    // only carry names and state for other processes) are made once the form shows.
    std::vector<ui::Widget*> deferred;
    // Window to widget, kept in the process: every message to our windows looks its widget
    // up, and a window property would cost a trip to the Wine server each time.
    std::unordered_map<HWND, ui::Widget*> widgets;
    int nextId = kFirstControlId;
    int screenPointer = ui::vbDefault;
    // Above zero while the backend itself changes windows: the notifications that causes
    // are not the user's and reach no event.
    int busy = 0;
    // The key a dialog key or a swallowed key down leaves behind as a character.
    WPARAM dropChar = 0;
    // The widget a left button went down on (for Click on release).
    ui::Widget* pressed = nullptr;
    HANDLE instanceMutex = nullptr;
    HWND fallbackBoxOwner = nullptr;
    std::string lastFault;
    // The hidden owner of forms without a taskbar button (an owned window gets none).
    HWND taskbarlessOwner = nullptr;
    HWND TaskbarlessOwner();

    struct Busy {
        explicit Busy(Impl& i) : impl(i) { ++impl.busy; }
        ~Busy() { --impl.busy; }
        Impl& impl;
    };

    Impl();
    void RegisterClasses();

    // Runs f; an exception it throws is reported as a fault instead of unwinding through
    // the system's window procedure. One catching body serves every call.
    template <class F>
    void Guarded(F&& f) {
        using Call = std::remove_reference_t<F>;
        GuardedCall([](void* context) { (*static_cast<Call*>(context))(); }, &f);
    }
    void GuardedCall(void (*call)(void*), void* context);
    void Fault(const std::string& what);

    // Peers.
    HWND CreatePeer(ui::Widget& w);
    HWND MakeWindow(ui::Widget& w, int id, bool deferred);
    void CreateDeferred(const ui::Widget& form);
    void Place(ui::Widget& w);
    void PushValue(ui::Widget& w);
    void PushList(ui::ComboBox& combo);
    void PushButtons(ui::Form& form);
    void PushFont(ui::Widget& w, bool redraw = true);
    void InvalidateContainer(ui::Widget& w);
    void Invalidate(HWND hwnd, bool erase);
    // A windowless control is drawn by its container, any other by its own window.
    void Redraw(ui::Widget& w, bool erase);
    void Restyle(ui::Widget& w);

    // Input.
    bool PreTranslate(MSG& m);
    void Process(MSG& m);
    bool AccessKey(ui::Form& form, char letter);
    ui::Widget* HitWindowless(ui::Widget& container, int x, int y);
    void Mouse(ui::Widget& container, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void ControlMouse(ui::Widget& w, UINT msg, WPARAM wParam, LPARAM lParam);
    bool SetCursorFor(ui::Widget& w);
    void Command(WPARAM wParam, LPARAM lParam, ui::Widget& container);
    // Hands a notification to the row of the control that sent it; true when handled.
    bool Reflect(HWND control, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultId(ui::Form& form);

    // Painting.
    void PaintContainer(HWND hwnd, ui::Widget& w);
    void DrawLabels(HDC dc, ui::Widget& container);
    void DrawFrameBorder(HDC dc, ui::Widget& frame, int width, int height);

    static LRESULT CALLBACK ContainerProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK WindowlessProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK ControlProc(HWND, UINT, WPARAM, LPARAM);
};

}  // namespace qm::win32
