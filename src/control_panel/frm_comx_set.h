// frmCOMxSet: the IRQs of COM1 to COM4, changed and sent to the driver. Opened only by the
// serial port view's Setup button, which the design keeps hidden; complete all the same.
#pragma once

#include <cstdint>

#include "common_ui/dialog_header.h"
#include "control_panel/control_panel.h"
#include "ui/forms.h"

namespace qm {

class COMxSetForm : public ui::Form {
  public:
    explicit COMxSetForm(ControlPanel& cp);

    BrandedHeader header{*this};
    ui::Image imgCaution{*this, "imgCaution"};
    ui::Label lblCaution{*this, "lblCaution"};
    ui::Label lblNote{*this, "lblNote"};
    ui::Frame Frame1{*this, "Frame1"};
    ui::ControlArray<ui::Label> lblCOM{Frame1, "lblCOM", {1, 2, 3, 4}};
    ui::ControlArray<ui::Label> lblPortName{Frame1, "lblPortName", {1, 2, 3, 4}};
    ui::ControlArray<ui::ComboBox> cboPort{Frame1, "cboPort", {1, 2, 3, 4}};
    ui::ControlArray<ui::Label> lblIRQ{Frame1, "lblIRQ", {1, 2, 3, 4}};
    ui::ControlArray<ui::ComboBox> cboIRQ{Frame1, "cboIRQ", {1, 2, 3, 4}};
    ui::CommandButton cmdOK{*this, "cmdOK"};
    ui::CommandButton cmdSave{*this, "cmdSave"};
    ui::CommandButton cmdCancel{*this, "cmdCancel"};

    // The IRQ row 1..4 stands for: its chosen entry, or, while it has none (a stored IRQ
    // that is not one of the choices), the stored IRQ, which Save then sends unchanged.
    std::uint8_t PendingIrq(int row) const;

  protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

  private:
    void cboIRQ_Click();
    bool cmdSave_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    ControlPanel& cp_;
};

}  // namespace qm
