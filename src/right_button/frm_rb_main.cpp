#include "right_button/frm_rb_main.h"

#include "common/classic.h"
#include "common/driver_codes.h"
#include "common_ui/message_boxes.h"
#include "common_ui/window_helpers.h"
#include "right_button/rb_pictures.h"

namespace qm {

RbMainForm::RbMainForm(RightButton& rb) : ui::Form(rb.app, "frmMain"), rb_(rb) {
    SetCaption("TouchScreen Right Button");
    SetBorderStyle(ui::vbFixedDialog);
    SetControlBox(false);
    SetShowInTaskbar(false);
    SetKeyPreview(true);
    SetPicture(MouseRightLitPicture());
    Move(0, 0, 1500, 1500);

    cmdAction.SetStyle(ui::vbButtonGraphical);
    cmdAction.SetPicture(MousePointingHandPicture());
    cmdAction.SetCaption("");
    cmdAction.Move(0, 0, 600, 600);
    cmdAction.onClick = [this] { cmdAction_Click(); };
}

// ---------------------------------------------------------------- load and unload

void RbMainForm::Initialize() {
    SetCaption(RightButton::Caption(rb_.variant));
    SetBackColor(ui::vbButtonFace);
    waiting_ = false;

    // The client area is exactly the button.
    cmdAction.Move(0, 0);
    SetWidth(Width() - ScaleWidth() + cmdAction.Width());
    SetHeight(Height() - ScaleHeight() + cmdAction.Height());

    // Bottom-right corner on the work area's; the whole screen when the system cannot say.
    ui::Backend& backend = App().GetBackend();
    WorkArea area{0, 0, backend.ScreenWidthPixels(), backend.ScreenHeightPixels()};
    rb_.ports.systemSettings.GetWorkArea(area);
    const double tpp = App().screen.TwipsPerPixelX();
    Move(area.right * tpp - Width(), area.bottom * tpp - Height());

    SetTopmost(true);
}

void RbMainForm::Form_Load() {
    Initialize();
    if (!rb_.link.OpenDriver()) {
        ReportDriverOpenFailure(App(), rb_.variant);
        App().End(kRightButtonExitStartFailed);
        return;
    }
    if (!Register()) {
        rb_.link.CloseDriver();
        App().End(kRightButtonExitNormal);
        return;
    }
    savedProc_ = SetMessageHook(
        [this](std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
               std::intptr_t& result) { return RBF_WndProc(message, wParam, lParam, result); });
    subclassed_ = true;
}

bool RbMainForm::Register() {
    DriverLink& link = rb_.link;
    link.GetRbState();
    const WindowHandle other = link.RbState().RbWindow;
    // A copy that crashed leaves its handle behind, and the system may since have given that
    // handle to another program's window: defer only to a live window with this caption.
    if (IsCompanionWindow(other) && rb_.ports.windows.IsWindow(other) &&
        rb_.ports.windows.Text(other, 64) == RightButton::Caption(rb_.variant)) {
        rb_.ports.windows.Send(other, QM_WM_USER, RBM_SHOW, 0);
        return false;
    }
    link.RbState().RbState = 0;
    link.RbState().RbWindow = FormWindowHandle(*this);
    link.SetRbState();
    registered_ = true;
    return true;
}

void RbMainForm::Form_Unload(bool&) {
    waiting_ = false;
    ReleaseDriver();
}

void RbMainForm::ReleaseDriver() {
    if (registered_) {
        registered_ = false;
        rb_.link.RbState().RbWindow = kNoWindow;
        rb_.link.RbState().RbState = 0;
        rb_.link.SetRbState();
        rb_.link.CloseDriver();
    }
    if (subclassed_) {
        subclassed_ = false;
        SetMessageHook(std::move(savedProc_));
        savedProc_ = nullptr;
    }
}

// ---------------------------------------------------------------- commands

bool RbMainForm::RBF_WndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                             std::intptr_t& result) {
    if (message != QM_WM_USER) {
        // A copy: putting the saved procedure back while it runs must not destroy it.
        MessageHook saved = savedProc_;
        return saved ? saved(message, wParam, lParam, result) : false;
    }
    result = 0;
    switch (wParam) {
        case RBM_HIDE:
            Hide();
            break;
        case RBM_SHOW:
            Show();
            break;
        case RBM_CLOSE:
            // Unloading ends a wait in progress too: it disarms and unregisters at once, and
            // the wait loop then returns without touching the window again.
            Unload();
            break;
        default:
            App().MsgBox("RBF_WndProc Fail! wParam=" + HexText(static_cast<std::uint32_t>(wParam)) +
                             "h, lParam=" + HexText(static_cast<std::uint32_t>(lParam)) + "h",
                         ui::vbOKOnly);
            break;
    }
    return true;
}

// ---------------------------------------------------------------- arming

void RbMainForm::cmdAction_Click() {
    DriverLink& link = rb_.link;
    cmdAction.SetVisible(false);
    link.RbState().RbState = 1;
    link.SetRbState();
    waiting_ = true;

    // The driver signals nothing: poll its record until it clears the flag. The pause after
    // the events keeps the wait cheap and still answers within a few milliseconds.
    do {
        App().DoEvents();
        link.GetRbState();
        App().PollWait();
    } while (link.RbState().RbState != 0 && waiting_ && IsLoaded() && !App().Ended());

    // Closed meanwhile: the unload disarmed and unregistered, and the window stays unloaded.
    if (!IsLoaded() || App().Ended()) return;
    link.RbState().RbState = 0;
    link.SetRbState();
    waiting_ = false;
    cmdAction.SetVisible(true);
}

void RbMainForm::Form_KeyDown(int&, int) { waiting_ = false; }

void RbMainForm::Form_MouseDown(int button, int, double, double) {
    if (button == ui::vbLeftButton || button == ui::vbRightButton) waiting_ = false;
}

}  // namespace qm
