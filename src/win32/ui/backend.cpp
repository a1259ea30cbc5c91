// The `Backend` methods of the Win32 forms backend and what every control kind shares: a
// peer window made from its kind's row, placed, given its font and value, and destroyed.
#include <algorithm>
#include <cctype>

#include "win32/ui/kinds.h"

namespace qm::win32 {

using namespace qm::ui;

int ScreenDpi() {
    int dpi = 96;
    // A memory DC has the screen's resolution without a trip to the display.
    if (HDC dc = CreateCompatibleDC(nullptr)) {
        int d = GetDeviceCaps(dc, LOGPIXELSX);
        if (d > 0) dpi = d;
        DeleteDC(dc);
    }
    return dpi;
}

// ====================================================================== Impl

Win32Ui::Impl* Win32Ui::Impl::current = nullptr;

Widget* WidgetOf(HWND hwnd) {
    Win32Ui::Impl* impl = Win32Ui::Impl::current;
    if (!hwnd || !impl) return nullptr;
    auto it = impl->widgets.find(hwnd);
    return it == impl->widgets.end() ? nullptr : it->second;
}

Widget* OwnerWidget(HWND hwnd) {
    for (HWND h = hwnd; h; h = GetParent(h))
        if (Widget* w = WidgetOf(h)) return w;
    return nullptr;
}

void ForgetWindow(HWND hwnd) {
    if (Win32Ui::Impl* impl = Win32Ui::Impl::current) impl->widgets.erase(hwnd);
}

Win32Ui::Impl::Impl() { RegisterClasses(); }

void Win32Ui::Impl::RegisterClasses() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ContainerProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    if (!wc.hIcon) wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hIconSm =
        static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(1), IMAGE_ICON, 16, 16, 0));
    wc.lpszClassName = kFormClass;
    RegisterClassExA(&wc);

    wc.hIcon = nullptr;
    wc.hIconSm = nullptr;
    wc.lpszClassName = kContainerClass;
    RegisterClassExA(&wc);

    wc.style = 0;
    wc.lpfnWndProc = WindowlessProc;
    wc.lpszClassName = kWindowlessClass;
    RegisterClassExA(&wc);
}

HWND Win32Ui::Impl::TaskbarlessOwner() {
    if (!taskbarlessOwner || !IsWindow(taskbarlessOwner))
        taskbarlessOwner = CreateWindowExA(0, kContainerClass, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                                           nullptr, instance, nullptr);
    return taskbarlessOwner;
}

void Win32Ui::Impl::GuardedCall(void (*call)(void*), void* context) {
    try {
        call(context);
    } catch (const std::exception& e) {
        Fault(e.what());
    } catch (...) {
        Fault("unknown exception");
    }
}

void Win32Ui::Impl::Fault(const std::string& what) {
    lastFault = what;
    OutputDebugStringA(("QM forms: " + what + "\n").c_str());
    MessageBoxA(nullptr, ("Unexpected error: " + what).c_str(), "TouchScreen",
                MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

// ---------------------------------------------------------------------- peers

namespace {

const Widget& FormOf(const Widget& w) {
    const Widget* f = &w;
    while (f->Container()) f = f->Container();
    return *f;
}

}  // namespace

HWND Win32Ui::Impl::CreatePeer(Widget& w) {
    const int id = nextId++;
    // A windowless control is drawn by its container, so its window is not needed for the
    // form to show: it waits, and the form appears sooner (each window is a round of calls
    // to the window server).
    if (w.IsWindowless()) {
        HWND form = HwndOf(FormOf(w));
        if (form && !IsWindowVisible(form)) {
            peers[&w] = Peer{id, 0};
            deferred.push_back(&w);
            return nullptr;
        }
    }
    return MakeWindow(w, id, false);
}

void Win32Ui::Impl::CreateDeferred(const Widget& form) {
    std::vector<Widget*> waiting;
    waiting.swap(deferred);
    for (Widget* w : waiting) {
        if (&FormOf(*w) != &form)
            deferred.push_back(w);
        else
            MakeWindow(*w, peers[w].id, true);
    }
}

HWND Win32Ui::Impl::MakeWindow(Widget& w, int id, bool deferredMake) {
    Busy b(*this);
    const KindRow& row = RowOf(w.GetKind());
    const bool isForm = w.GetKind() == Kind::Form;
    HWND parent = w.Container() ? HwndOf(*w.Container()) : nullptr;
    if (isForm && !static_cast<Form&>(w).ShowInTaskbar()) parent = TaskbarlessOwner();
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | row.style;
    DWORD ex = row.exStyle;
    // Shown and enabled state go with the creation: a call each afterwards costs a round of
    // window messages per control. A form's styles are its own whole (shown later).
    if (w.Visible()) style |= WS_VISIBLE;
    if (!w.Enabled()) style |= WS_DISABLED;
    if (row.styles) row.styles(w, style, ex);
    const std::string text = row.ownText ? std::string() : w.Caption();
    PixelRect r = w.PixelBounds();

    HWND hwnd = CreateWindowExA(
        ex, row.windowClass, text.c_str(), style, r.x, r.y, r.width, r.height + row.extraHeight,
        parent, isForm ? nullptr : reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
        nullptr);
    if (!hwnd) return nullptr;
    widgets[hwnd] = &w;
    ATOM atom = GlobalAddAtomA(w.Name().c_str());
    SetPropA(hwnd, kNameProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(atom)));
    peers[&w] = Peer{id, atom};
    w.peer = reinterpret_cast<std::uintptr_t>(hwnd);

    if (w.IsWindowless()) SetWindowRgn(hwnd, CreateRectRgn(0, 0, 0, 0), FALSE);
    if (row.nativeProc) {
        WNDPROC old = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc)));
        if (!*row.nativeProc) *row.nativeProc = old;
    }
    // Windows keep their creation order (each new child goes below its elder siblings), so
    // the window list reads as the design does; forms do not overlap windowed controls.

    // The window was made where the control is; only a drop-down's field height is left.
    PushFont(w, false);
    if (row.fill) row.fill(*this, w);
    PushValue(w);
    // A window made as its form shows is drawn with the form's first paint.
    if (w.IsWindowless() && !deferredMake) InvalidateContainer(w);
    return hwnd;
}

void Win32Ui::Impl::Place(Widget& w) {
    HWND hwnd = HwndOf(w);
    if (!hwnd) return;
    Busy b(*this);
    const KindRow& row = RowOf(w.GetKind());
    PixelRect r = w.PixelBounds();
    if (row.fit) row.fit(*this, w, hwnd, r.height);
    const int height = r.height + row.extraHeight;
    if (w.GetKind() == Kind::Form) {
        if (IsIconic(hwnd)) return;
        // A form's load moves and sizes it several times before it is shown; each move of a
        // top-level window goes out to the display, so only the last one is made, on showing.
        Peer& peer = peers[&w];
        if (!IsWindowVisible(hwnd)) {
            peer.placePending = true;
            return;
        }
        peer.placePending = false;
    }
    RECT now{};
    GetWindowRect(hwnd, &now);
    if (HWND parent = GetParent(hwnd); parent && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&now), 2);
    // A window already in place is left alone: the call would cost a round of messages.
    if (now.left == r.x && now.top == r.y && now.right - now.left == r.width &&
        now.bottom - now.top == height)
        return;
    SetWindowPos(hwnd, nullptr, r.x, r.y, r.width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (w.IsWindowless()) InvalidateContainer(w);
}

void Win32Ui::Impl::PushFont(Widget& w, bool redraw) {
    HWND hwnd = HwndOf(w);
    if (!hwnd || w.IsWindowless() || w.GetKind() == Kind::Form) return;
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.Get(w.GetFont())),
                 redraw ? TRUE : FALSE);
    // A new font may size a drop-down's field anew.
    peers[&w].fieldHeight = 0;
}

void Win32Ui::Impl::PushValue(Widget& w) {
    HWND hwnd = HwndOf(w);
    const auto push = RowOf(w.GetKind()).pushValue;
    if (!hwnd || !push) return;
    Busy b(*this);
    push(*this, w, hwnd);
}

void Win32Ui::Impl::InvalidateContainer(Widget& w) {
    if (!w.Container()) return;
    Invalidate(HwndOf(*w.Container()), false);
}

void Win32Ui::Impl::Redraw(Widget& w, bool erase) {
    if (w.IsWindowless())
        InvalidateContainer(w);
    else
        Invalidate(HwndOf(w), erase);
}

void Win32Ui::Impl::Invalidate(HWND hwnd, bool erase) {
    // A window out of sight is painted whole when it comes into sight.
    if (hwnd && IsWindowVisible(hwnd)) InvalidateRect(hwnd, nullptr, erase ? TRUE : FALSE);
}

void Win32Ui::Impl::Restyle(Widget& w) {
    HWND hwnd = HwndOf(w);
    if (!hwnd) return;
    Busy b(*this);
    if (const auto restyle = RowOf(w.GetKind()).restyle) restyle(*this, w, hwnd);
    Invalidate(hwnd, true);
    if (w.IsWindowless()) InvalidateContainer(w);
}

// ====================================================================== Win32Ui

Win32Ui::Win32Ui() : impl_(std::make_unique<Impl>()) { Impl::current = impl_.get(); }

Win32Ui::~Win32Ui() {
    if (Impl::current == impl_.get()) Impl::current = nullptr;
    if (impl_->instanceMutex) CloseHandle(impl_->instanceMutex);
}

std::string Win32Ui::ProgramFolder() const {
    char path[MAX_PATH + 1] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string full(path, n);
    std::size_t slash = full.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : full.substr(0, slash);
}

bool Win32Ui::AnotherInstanceRunning() {
    if (impl_->instanceMutex) return false;
    char path[MAX_PATH + 1] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, n);
    std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    SetLastError(0);
    impl_->instanceMutex = CreateMutexA(nullptr, FALSE, ("QMPrevInstance." + name).c_str());
    return impl_->instanceMutex && GetLastError() == ERROR_ALREADY_EXISTS;
}

void Win32Ui::ReportFault(const std::string& what) { impl_->Fault(what); }

void Win32Ui::SetFallbackBoxOwner(std::uintptr_t window) {
    impl_->fallbackBoxOwner = reinterpret_cast<HWND>(window);
}

void Win32Ui::Create(Widget& widget) { impl_->CreatePeer(widget); }

void Win32Ui::Destroy(Widget& widget) {
    HWND hwnd = HwndOf(widget);
    auto it = impl_->peers.find(&widget);
    ATOM atom = it != impl_->peers.end() ? it->second.name : 0;
    if (it != impl_->peers.end()) impl_->peers.erase(it);
    std::erase(impl_->deferred, &widget);
    if (impl_->pressed == &widget) impl_->pressed = nullptr;
    widget.peer = 0;
    if (hwnd && IsWindow(hwnd)) {
        Impl::Busy b(*impl_);
        if (widget.IsWindowless()) impl_->InvalidateContainer(widget);
        impl_->widgets.erase(hwnd);
        RemovePropA(hwnd, kNameProp);
        DestroyWindow(hwnd);
        // A form unloaded by a message another program sent is gone while GetMessage still
        // waits: wake the run loop so it sees whether any form is left.
        if (widget.GetKind() == Kind::Form) PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
    if (atom) GlobalDeleteAtom(atom);
}

void Win32Ui::Update(Widget& widget, Prop what) {
    HWND hwnd = HwndOf(widget);
    if (!hwnd) return;
    Impl& impl = *impl_;
    Impl::Busy b(impl);
    switch (what) {
        case Prop::Caption:
            if (!RowOf(widget.GetKind()).ownText) SetWindowTextA(hwnd, widget.Caption().c_str());
            if (widget.IsWindowless())
                impl.InvalidateContainer(widget);
            else if (widget.GetKind() == Kind::Frame)
                impl.Invalidate(hwnd, false);
            break;
        case Prop::Geometry:
            impl.Place(widget);
            break;
        case Prop::Visible:
            if (widget.GetKind() == Kind::Form) {
                if (widget.Visible()) {
                    auto it = impl.peers.find(&widget);
                    if (it != impl.peers.end() && it->second.placePending) {
                        PixelRect r = widget.PixelBounds();
                        it->second.placePending = false;
                        SetWindowPos(hwnd, nullptr, r.x, r.y, r.width, r.height,
                                     SWP_NOZORDER | SWP_NOACTIVATE);
                    }
                }
                ShowWindow(hwnd, widget.Visible() ? SW_SHOW : SW_HIDE);
                // The first showing may take the hidden state the starter asked for; the
                // model says shown, so the window is.
                if (widget.Visible() && !IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_SHOW);
                if (widget.Visible()) {
                    impl.CreateDeferred(widget);
                    SetForegroundWindow(hwnd);
                    UpdateWindow(hwnd);
                }
            } else {
                ShowWindow(hwnd, widget.Visible() ? SW_SHOWNA : SW_HIDE);
                if (widget.IsWindowless()) impl.InvalidateContainer(widget);
            }
            break;
        case Prop::Enabled:
            EnableWindow(hwnd, widget.Enabled() ? TRUE : FALSE);
            impl.Redraw(widget, false);
            break;
        case Prop::Colors:
        case Prop::Picture:
        case Prop::Surface:
            impl.Redraw(widget, what != Prop::Surface);
            break;
        case Prop::Font:
            impl.PushFont(widget);
            impl.Redraw(widget, true);
            break;
        case Prop::Appearance:
            impl.Restyle(widget);
            break;
        case Prop::Value:
            impl.PushValue(widget);
            break;
        case Prop::List:
            if (widget.GetKind() == Kind::ComboBox) impl.PushList(static_cast<ComboBox&>(widget));
            break;
        case Prop::MousePointer:
            break;
        case Prop::Buttons:
            impl.PushButtons(widget.ParentForm());
            break;
        case Prop::WindowState: {
            auto& form = static_cast<Form&>(widget);
            if (form.WindowState() == vbMinimized)
                ShowWindow(hwnd, SW_MINIMIZE);
            else if (IsIconic(hwnd))
                ShowWindow(hwnd, SW_RESTORE);
            break;
        }
        case Prop::KeyPreview:
            break;
    }
}

void Win32Ui::SetFocus(Widget& widget) {
    HWND hwnd = HwndOf(widget);
    if (!hwnd) return;
    Impl::Busy b(*impl_);
    if (widget.GetKind() == Kind::Form) {
        if (IsWindowVisible(hwnd)) {
            SetForegroundWindow(hwnd);
            SetActiveWindow(hwnd);
        }
        Widget* focus = static_cast<Form&>(widget).ActiveControl();
        HWND f = focus ? HwndOf(*focus) : nullptr;
        ::SetFocus(f ? f : hwnd);
        return;
    }
    ::SetFocus(hwnd);
}

void Win32Ui::DoEvents(Application& app) {
    MSG m;
    // A bounded batch: a window that keeps posting cannot hold the caller's loop.
    for (int i = 0; i < 1000 && !app.Ended(); ++i) {
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) break;
        if (m.message == WM_QUIT) {
            app.End(static_cast<int>(m.wParam));
            return;
        }
        impl_->Process(m);
    }
}

void Win32Ui::Idle(Application&, int milliseconds, bool wakeOnInput) {
    const DWORD ms = milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0;
    if (!wakeOnInput) {
        Sleep(ms);
        return;
    }
    // Sent messages (another program's WM_USER command) are delivered inside the wait;
    // posted input and messages wake it and are left for the caller's next DoEvents.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
}

void Win32Ui::RunLoop(Application& app) {
    MSG m;
    while (!app.Ended() && !app.Forms().empty()) {
        BOOL got = GetMessageA(&m, nullptr, 0, 0);
        if (got == 0) {
            app.End(static_cast<int>(m.wParam));
            return;
        }
        if (got < 0) return;
        impl_->Process(m);
    }
}

void Win32Ui::Beep() { MessageBeep(MB_OK); }

void Win32Ui::SetScreenMousePointer(int pointer) {
    impl_->screenPointer = pointer;
    HCURSOR c = CursorFor(pointer);
    SetCursor(c ? c : LoadCursorA(nullptr, IDC_ARROW));
}

double Win32Ui::TwipsPerPixel() const { return 1440.0 / impl_->dpi; }

int Win32Ui::ScreenWidthPixels() const { return GetSystemMetrics(SM_CXSCREEN); }

int Win32Ui::ScreenHeightPixels() const { return GetSystemMetrics(SM_CYSCREEN); }

Insets Win32Ui::FormFrame(int borderStyle, bool hasCaption) const {
    if (borderStyle == vbBSNone) return {};
    DWORD style = 0;
    switch (borderStyle) {
        case vbSizable:
            style = WS_OVERLAPPEDWINDOW;
            break;
        case 5:
            style = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME;
            break;
        default:
            style = WS_OVERLAPPED | WS_CAPTION;
            break;
    }
    if (!hasCaption) style &= ~static_cast<DWORD>(WS_DLGFRAME);
    RECT r{0, 0, 0, 0};
    AdjustWindowRectEx(&r, style, FALSE, FormExStyle(borderStyle));
    return {-r.left, -r.top, r.right, r.bottom};
}

TextExtent Win32Ui::MeasureText(const Font& font, const std::string& text, int wrapWidth) {
    // Measured on a memory DC (the screen's resolution): fetching the screen's DC for each
    // autosized label cost a round of calls to the display each while a form is built.
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return {};
    HGDIOBJ old = SelectObject(dc, impl_->fonts.Get(font));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    TextExtent e{0, static_cast<int>(tm.tmHeight)};
    if (!text.empty()) {
        RECT r{0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
        UINT format = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS;
        if (wrapWidth > 0) format |= DT_WORDBREAK;
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
        e.width = r.right - r.left;
        e.height = std::max<int>(r.bottom - r.top, tm.tmHeight);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return e;
}

Color Win32Ui::SystemColor(int index) const {
    return static_cast<Color>(GetSysColor(index)) & 0x00FFFFFFu;
}

void Win32Ui::DrawText(Surface& surface, int x, int y, const std::string& text, const Font& font,
                       Color color) {
    if (text.empty()) return;
    TextExtent e = MeasureText(font, text, 0);
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(surface.Width(), x + e.width);
    const int y1 = std::min(surface.Height(), y + e.height);
    if (x1 <= x0 || y1 <= y0) return;
    HDC screen = GetDC(nullptr);
    if (!screen) return;
    {
        OffscreenBitmap off(screen, x1 - x0, y1 - y0);
        if (off.Ok()) {
            Surface region(x1 - x0, y1 - y0);
            for (int row = y0; row < y1; ++row)
                for (int col = x0; col < x1; ++col)
                    region.Set(col - x0, row - y0, surface.At(col, row));
            off.Put(region, 0, 0);
            HGDIOBJ old = SelectObject(off.Dc(), impl_->fonts.Get(font));
            SetBkMode(off.Dc(), TRANSPARENT);
            SetTextColor(off.Dc(), ToColorRef(color));
            TextOutA(off.Dc(), x - x0, y - y0, text.c_str(), static_cast<int>(text.size()));
            SelectObject(off.Dc(), old);
            off.Get(surface, x0, y0);
        }
    }
    ReleaseDC(nullptr, screen);
}

}  // namespace qm::win32
