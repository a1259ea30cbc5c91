// frmMain: the control panel's main window. One status line per driver setting beside the
// button that opens its dialog; the calibration mode list; support and exit.
#pragma once

#include "common_ui/dialog_header.h"
#include "control_panel/control_panel.h"
#include "ui/forms.h"

namespace qm {

class MainForm : public ui::Form {
  public:
    explicit MainForm(ControlPanel& cp);

    BrandedHeader header{*this};

    // Frames first: the classic toolkit draws later controls above earlier ones.
    ui::Shape shpSerialPort{*this, "shpSerialPort"};
    ui::Shape shpVirtualButton{*this, "shpVirtualButton"};
    ui::Shape shpFeedbackSound{*this, "shpFeedbackSound"};
    ui::Shape shpMouseSpeed{*this, "shpMouseSpeed"};
    ui::Shape shpSleepTime{*this, "shpSleepTime"};
    ui::Shape shpCalibration{*this, "shpCalibration"};
    ui::Shape shpSensitivity{*this, "shpSensitivity"};
    ui::Shape shpDetection{*this, "shpDetection"};

    ui::CommandButton cmdSerialPort{*this, "cmdSerialPort"};
    ui::Label lblSerialPort{*this, "lblSerialPort"};
    ui::CommandButton cmdVirtualButton{*this, "cmdVirtualButton"};
    ui::Label lblVirtualButton{*this, "lblVirtualButton"};
    ui::CommandButton cmdFeedbackSound{*this, "cmdFeedbackSound"};
    ui::Label lblFeedbackSound{*this, "lblFeedbackSound"};
    ui::CommandButton cmdMouseSpeed{*this, "cmdMouseSpeed"};
    ui::Label lblMouseSpeed{*this, "lblMouseSpeed"};
    ui::CommandButton cmdSleepTime{*this, "cmdSleepTime"};
    ui::Label lblSleepTime{*this, "lblSleepTime"};
    ui::CommandButton cmdCalibration{*this, "cmdCalibration"};
    ui::ComboBox cboCalibration{*this, "cboCalibration"};
    ui::CommandButton cmdSupport{*this, "cmdSupport"};
    ui::CommandButton cmdExit{*this, "cmdExit"};
    // Kept as spelt: see "Names kept as spelt" in README.md.
    ui::CommandButton cmdSensivitity{*this, "cmdSensivitity"};
    ui::Label lblSensitivity{*this, "lblSensitivity"};
    ui::Label lblDetection{*this, "lblDetection"};
    ui::CommandButton cmdTest{*this, "cmdTest"};
    ui::CommandButton cmdSMIon{*this, "cmdSMIon"};
    ui::CommandButton cmdSMIoff{*this, "cmdSMIoff"};

    // The status lines, from the parameter block: all of them at load, and each dialog's own
    // line again when the driver has taken its Apply. Each line is composed here only.
    enum class StatusLine {
        SerialPort,
        SleepTime,
        TouchMode,
        FeedbackSound,
        Sensitivity,
        MouseSpeed
    };
    void ShowStatusLines();
    void ShowStatusLine(StatusLine line);

  protected:
    void Form_Load() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_Unload(bool& cancel) override;

  private:
    void LayOutForBuild();
    void SetUpSupportButton();
    void FillCalibrationList();
    bool Fail(int exitCode);

    void cmdMouseSpeed_Click();
    void cmdExit_MouseDown(int button, int shift);
    void cmdSerialPort_MouseDown(int button, int shift);
    void cmdSupport_Click();
    void cboCalibration_Click();
    void cmdExit_Click();

    ControlPanel& cp_;
};

}  // namespace qm
