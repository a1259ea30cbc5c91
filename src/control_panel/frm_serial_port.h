// frmSerialPort: COM1 to COM9 as the driver reported them (base address and IRQ, or why the
// port cannot be used), with the controller's port marked. Read from the block each time the
// window becomes active, so it shows what the COM configuration dialog got back.
#pragma once

#include "common_ui/dialog_header.h"
#include "control_panel/control_panel.h"
#include "ui/forms.h"

namespace qm {

class SerialPortForm : public ui::Form {
  public:
    explicit SerialPortForm(ControlPanel& cp);

    ui::Shape Shape1{*this, "Shape1"};
    BrandedHeader header{*this};
    ui::Frame Frame1{*this, "Frame1"};
    ui::ControlArray<ui::OptionButton> optDetected{
        Frame1, "optDetected", {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    ui::ControlArray<ui::Label> lblCOM{Frame1, "lblCOM", {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    ui::CommandButton cmdOK{*this, "cmdOK"};
    ui::CommandButton cmdSetup{*this, "cmdSetup"};

  protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

  private:
    void ShowPorts();
    void cmdOK_Click();
    void cmdSetup_Click();

    ControlPanel& cp_;
};

}  // namespace qm
