// frmMcuInfo: what the controller's firmware reports about itself (mode byte, version and
// firmware code), read from the block the main window got at start-up. A service view: the
// main window opens it on a middle press with Shift and Ctrl on its serial port button.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common_ui/dialog_header.h"
#include "control_panel/control_panel.h"
#include "ui/forms.h"

namespace qm {

// "MCU-Mode=D4  MCU-Version=4.2  MCU-Code=12345678". The version byte holds two decimal
// digits as hex digits; a byte that does not (0x4A, 0xA0) is read up to its first
// non-decimal digit, so every byte gives a version of one digit, a point and one digit.
std::string McuInfoText(std::uint8_t mode, std::uint8_t version,
                        const std::array<std::uint8_t, 4>& code);

class McuInfoForm : public ui::Form {
  public:
    explicit McuInfoForm(ControlPanel& cp);

    BrandedHeader header{*this};
    ui::Label lblMcuInfo{*this, "lblMcuInfo"};
    ui::CommandButton cmdOK{*this, "cmdOK"};

  protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

  private:
    ControlPanel& cp_;
};

}  // namespace qm
