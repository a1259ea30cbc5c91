#include "control_panel/frm_serial_port.h"

#include "common/status_texts.h"
#include "common_ui/frm_about.h"
#include "common_ui/product_icon.h"

namespace qm {

namespace {

constexpr ui::Color kOtherPort = ui::Rgb(128, 128, 128);
constexpr ui::Color kControllerPort = ui::Rgb(0, 0, 0);
constexpr double kRowStep = 300;

}  // namespace

SerialPortForm::SerialPortForm(ControlPanel& cp) : ui::Form(cp.app, "frmSerialPort"), cp_(cp) {
    SetCaption("Serial Port");
    SetBorderStyle(ui::vbFixedDialog);
    Move(0, 0, 6705, 5730);
    header.Design(ProductIconPicture());

    // A rule under the header.
    Shape1.Move(480, 1260, 5580, 15);
    Shape1.SetBorderColor(ui::Rgb(128, 128, 128));

    Frame1.Move(480, 1380, 5580, 3120);
    Frame1.SetCaption("  Serial Port Information  ");
    for (int n : lblCOM.Indexes()) {
        const double top = 300 + (n - 1) * kRowStep;
        ui::OptionButton& opt = optDetected(n);
        opt.Move(240, top, 255, 255);
        opt.SetEnabled(false);
        opt.SetTabStop(false);
        ui::Label& lbl = lblCOM(n);
        lbl.Move(600, top + 30, 4800, 195);
        lbl.SetForeColor(kOtherPort);
        lbl.SetBackStyle(ui::vbTransparent);
        lbl.SetCaption("COM" + std::to_string(n) + ", BasePort=1111h, IRQ=11");
    }

    // Esc closes the view as in any dialog: the design's cancel button, cmdSetup, is hidden
    // and disabled, so Esc would do nothing, and if it were ever offered Esc would open the
    // configuration instead of leaving.
    DesignOkButton(cmdOK, 2700, 4740);
    cmdOK.onClick = [this] { cmdOK_Click(); };
    cmdSetup.Move(480, 4740, 1215, 375);
    cmdSetup.SetCaption("&Setup");
    cmdSetup.SetVisible(false);
    cmdSetup.SetEnabled(false);
    cmdSetup.onClick = [this] { cmdSetup_Click(); };
}

void SerialPortForm::Form_Load() { PrepareDialog(cp_, *this, header); }

void SerialPortForm::Form_Activate() { ShowPorts(); }

void SerialPortForm::ShowPorts() {
    const DriverParameterBlock& b = cp_.link.Block();
    for (int n : lblCOM.Indexes()) {
        const PortInfo& port = b.PortTable[static_cast<std::size_t>(n - 1)];
        lblCOM(n).SetCaption(PortText(n, port.PortBase, port.PortIrq));
        // Back to unmarked first: the controller's port may have moved since the last look.
        lblCOM(n).SetForeColor(kOtherPort);
        optDetected(n).SetValue(false);
        optDetected(n).SetEnabled(false);
    }
    // ComPort 0 (no controller) or past COM9 marks no line.
    if (lblCOM.Contains(b.ComPort)) {
        lblCOM(b.ComPort).SetForeColor(kControllerPort);
        optDetected(b.ComPort).SetEnabled(true);
        optDetected(b.ComPort).SetValue(true);
    }
}

void SerialPortForm::cmdOK_Click() {
    ui::Screen& screen = App().screen;
    screen.SetMousePointer(ui::vbHourglass);
    Unload();
    screen.SetMousePointer(ui::vbDefault);
}

void SerialPortForm::cmdSetup_Click() {
    ui::Screen& screen = App().screen;
    screen.SetMousePointer(ui::vbHourglass);
    cp_.frmCOMxSet().Show();
    Hide();
    screen.SetMousePointer(ui::vbDefault);
}

void SerialPortForm::Form_Unload(bool& cancel) {
    (void)cancel;
    cp_.ShowMainWindow();
}

}  // namespace qm
