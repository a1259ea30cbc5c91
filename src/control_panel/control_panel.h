// The control panel's process-wide state: the ports it runs on, the driver link, the product
// data, the name tables and its forms. One object per program, created by the entry file (or
// a test) and passed by reference to every form.
#pragma once

#include <memory>
#include <string>

#include "common/driver_link.h"
#include "common/registry.h"
#include "common/settings_store.h"
#include "common/status_texts.h"
#include "common/variant.h"
#include "common_ui/window_helpers.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/registry_port.h"
#include "platform/system_settings.h"
#include "platform/windows_port.h"
#include "ui/forms.h"

namespace qm {

struct ControlPanelPorts {
    Device& device;
    RegistryPort& registry;
    Processes& processes;
    Windows& windows;
    Files& files;
    SystemSettings& systemSettings;
    Clock& clock;

    // From the Win32 adapters or the simulated world, which name their parts alike.
    template <class Adapters>
    static ControlPanelPorts From(Adapters& a) {
        return {a.device, a.registry, a.processes, a.windows, a.files, a.systemSettings, a.clock};
    }
};

class MainForm;
class CalibrationForm;
class TestForm;
class AboutForm;
class SerialPortForm;
class COMxSetForm;
class McuInfoForm;
class SupportForm;
class FeedbackSoundForm;
class MouseSpeedForm;
class SensitivityForm;
class SleepTimeForm;
class VirtualButtonForm;
class BrandedHeader;

class ControlPanel {
  public:
    ControlPanel(ui::Application& app, const ControlPanelPorts& ports, const Variant& variant);
    ~ControlPanel();
    ControlPanel(const ControlPanel&) = delete;
    ControlPanel& operator=(const ControlPanel&) = delete;

    // The application title: " TouchScreen Control Panel #QM-COM" (the leading blank belongs
    // to it).
    static std::string Title(const Variant& variant);

    // Runs the program: shows the main window and handles events until it ends.
    int Run();

    // Shows the main window again and gives it the focus (every dialog's unload does this).
    void ShowMainWindow();

    ui::Application& app;
    ControlPanelPorts ports;
    const Variant variant;  // held as a copy, as everywhere: small, and safe whatever was passed

    DriverLink link;
    Registry registry;
    SettingsStore store;
    NameTables names;
    bool LogoPresent = false;
    std::string VendorBitmapPath;

    MainForm& frmMain() { return *frmMain_; }

    // The windows the program opens, one slot each: the program's own form, unless a test has
    // put a stand-in there (UseForm) to watch how it is opened.
    struct Forms {
        ui::Form* frmCalibration;
        ui::Form* frmTest;
        ui::Form* frmAbout;
        ui::Form* frmSerialPort;
        ui::Form* frmCOMxSet;
        ui::Form* frmMcuInfo;
        ui::Form* frmSupport;
        ui::Form* frmFeedbackSound;
        ui::Form* frmMouseSpeed;
        ui::Form* frmSensitivity;
        ui::Form* frmSleepTime;
        ui::Form* frmVirtualButton;
    };
    ui::Form& frmCalibration() { return *forms_.frmCalibration; }
    ui::Form& frmTest() { return *forms_.frmTest; }
    ui::Form& frmAbout() { return *forms_.frmAbout; }
    ui::Form& frmSerialPort() { return *forms_.frmSerialPort; }
    ui::Form& frmCOMxSet() { return *forms_.frmCOMxSet; }
    ui::Form& frmMcuInfo() { return *forms_.frmMcuInfo; }
    ui::Form& frmSupport() { return *forms_.frmSupport; }
    ui::Form& frmFeedbackSound() { return *forms_.frmFeedbackSound; }
    ui::Form& frmMouseSpeed() { return *forms_.frmMouseSpeed; }
    ui::Form& frmSensitivity() { return *forms_.frmSensitivity; }
    ui::Form& frmSleepTime() { return *forms_.frmSleepTime; }
    ui::Form& frmVirtualButton() { return *forms_.frmVirtualButton; }
    void UseForm(ui::Form* Forms::*slot, ui::Form& form) { forms_.*slot = &form; }
    // A window by its name ("frmSerialPort"), for those that find it so (tests); nullptr for
    // one this program does not have.
    ui::Form* FindForm(const std::string& name) const;

  private:
    std::unique_ptr<MainForm> frmMain_;
    std::unique_ptr<CalibrationForm> frmCalibration_;
    std::unique_ptr<TestForm> frmTest_;
    std::unique_ptr<AboutForm> frmAbout_;
    std::unique_ptr<SerialPortForm> frmSerialPort_;
    std::unique_ptr<COMxSetForm> frmCOMxSet_;
    std::unique_ptr<McuInfoForm> frmMcuInfo_;
    std::unique_ptr<SupportForm> frmSupport_;
    std::unique_ptr<FeedbackSoundForm> frmFeedbackSound_;
    std::unique_ptr<MouseSpeedForm> frmMouseSpeed_;
    std::unique_ptr<SensitivityForm> frmSensitivity_;
    std::unique_ptr<SleepTimeForm> frmSleepTime_;
    std::unique_ptr<VirtualButtonForm> frmVirtualButton_;
    Forms forms_;
};

// The end of every settings dialog's load handler: the main window's system line and caption,
// the dialog's branding (taken from the main window), the dialog centred and its icon too.
void PrepareDialog(ControlPanel& cp, ui::Form& dialog, BrandedHeader& header);

// Exit codes of the control panel.
inline constexpr int kControlPanelExitNormal = 0;
inline constexpr int kControlPanelExitStartFailed = 1;
inline constexpr int kControlPanelExitFault = kControlPanelExitStartFailed;

}  // namespace qm
