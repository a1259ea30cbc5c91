#include "startup/startup.h"

#include "common_ui/frm_about.h"
#include "common_ui/message_boxes.h"
#include "common_ui/wait_seconds.h"
#include "startup/double_click.h"
#include "startup/frm_main.h"

namespace qm {

namespace {
constexpr std::string_view kDialogFlag = "/SDC";
// The logon window stays up for this pause once the work is done.
constexpr int kLogonPauseSeconds = 1;
}  // namespace

StartupProgram::StartupProgram(ui::Application& application, const StartupPorts& p,
                               const Variant& v, std::string_view arguments)
    : app(application),
      ports(p),
      variant(v),
      DialogMode(IsDialogMode(arguments)),
      link(p.device, p.processes, p.windows, v),
      registry(p.registry),
      store(registry, v),
      frmMain_(std::make_unique<StartupForm>(*this)) {
    app.SetTitle(Title(v));
    // The suite's about box, with this program's header; it shows the window again on closing.
    frmAbout_ = std::make_unique<AboutForm>(
        app, AboutOpener{*frmMain_, frmMain_->header, LogoPresent, store.VenderStyle});
    about_ = frmAbout_.get();
}

StartupProgram::~StartupProgram() = default;

std::string StartupProgram::Title(const Variant& v) {
    return " TouchScreen System Startup #" + ProductTag(v);
}

bool StartupProgram::IsDialogMode(std::string_view arguments) {
    if (arguments.size() != kDialogFlag.size()) return false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        char c = arguments[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != kDialogFlag[i]) return false;
    }
    return true;
}

int StartupProgram::Run() {
    frmMain_->Show();  // the load step; a second instance or missing product data ends here
    if (app.Ended()) return 0;
    if (DialogMode) {
        app.Run(*frmMain_);
        return 0;
    }
    // The window's parts paint only when its messages run: once now, so the logo band shows
    // while the work goes on rather than after it.
    app.DoEvents();
    RunLogonSequence();
    if (!app.Ended()) {
        frmMain_->Unload();
        app.End(0);
    }
    return 0;
}

void StartupProgram::RunLogonSequence() {
    ApplyDoubleClickSettings();

    if (!link.OpenDriver()) {
        ReportDriverOpenFailure(app, variant);
        return;
    }
    // Whatever the request leaves in the block is what counts: a failed read keeps ComPort 0.
    link.GetParameters();
    if (link.Block().ComPort == 0) {
        ErrorBox(app, "TouchScreen Controller Not Found!", app.Title());
        link.CloseDriver();
        return;
    }
    StartCompanions();
    link.CloseDriver();
    WaitSeconds(app, ports.clock, kLogonPauseSeconds);
}

void StartupProgram::StartCompanions() {
    DriverParameterBlock& b = link.Block();
    if (!link.StartVrProgram(store.InstallPath)) {
        // Without the vr program nobody tells the driver the screen size.
        b.ScreenWidth = static_cast<std::uint16_t>(ports.systemSettings.Metric(kSmCxScreen));
        b.ScreenHeight = static_cast<std::uint16_t>(ports.systemSettings.Metric(kSmCyScreen));
        link.SetScreenSize();
    }

    // In automatic drag-drop mode the driver does the right button by itself.
    const bool driverDoesIt = b.RightButtonAutoMode != 0 && b.VirtualButton == 4;
    if (b.RightButtonFunction != 1 || driverDoesIt) return;
    link.GetRbState();
    if (link.RbState().RbWindow == kNoWindow) {
        if (!link.StartRbHelper(store.InstallPath))
            ErrorBox(app, "Fail to initialize Right Button Function!", app.Title());
    } else if (b.RightButtonAutoMode == 1) {
        link.HideRbHelper();
    }
}

void StartupProgram::ApplyDoubleClickSettings() {
    qm::ApplyDoubleClickSettings(app, ports.systemSettings, registry, store);
}

void StartupProgram::ShowMainWindow() {
    frmMain_->Show();
    frmMain_->SetFocus();
}

}  // namespace qm
