/*
 * Formats the firmware details the driver reported and shows them in a small dialog. Form_Load
 * turns the main window's current parameter block into the label's text through McuInfoText.
 * Closing the dialog brings the main window back.
 */
#include "control_panel/frm_mcu_info.h"

#include "common/classic.h"
#include "common_ui/frm_about.h"
#include "common_ui/product_icon.h"

namespace qm {

std::string McuInfoText(std::uint8_t mode, std::uint8_t version,
                        const std::array<std::uint8_t, 4>& code) {
    // 0x42 -> "42" -> 42; 0x4A -> "4A" -> 4; 0xA0 -> "A0" -> 0: at most two decimal digits.
    const std::int32_t v = LeadingNumber(HexText(version));
    std::string text = "MCU-Mode=" + Hex2(mode);
    // v lies in 0..99, so 42 gives "4.2" and 4 gives "0.4".
    text += "  MCU-Version=" + NumberText(v / 10) + "." + NumberText(v % 10);
    text += "  MCU-Code=";
    // The four code bytes are written in array order, two hex digits each.
    for (std::uint8_t b : code) text += Hex2(b);
    return text;
}

McuInfoForm::McuInfoForm(ControlPanel& cp) : ui::Form(cp.app, "frmMcuInfo"), cp_(cp) {
    SetCaption(" MCU Information");
    SetBorderStyle(ui::vbFixedDialog);
    Move(0, 0, 6705, 3000);
    header.Design(ProductIconPicture());

    lblMcuInfo.Move(480, 1380, 5580, 195);
    lblMcuInfo.SetBackStyle(ui::vbTransparent);
    // A placeholder caption; Form_Load replaces it with the block's values.
    lblMcuInfo.SetCaption("MCU-Mode=D4  MCU-Version=4.2  Checksum=00000000");

    DesignOkButton(cmdOK, 2700, 1860);
    cmdOK.onClick = [this] { Unload(); };
}

void McuInfoForm::Form_Load() {
    const DriverParameterBlock& b = cp_.link.Block();
    lblMcuInfo.SetCaption(McuInfoText(b.McuMode, b.McuVersion, b.McuCode));
    PrepareDialog(cp_, *this, header);
}

void McuInfoForm::Form_Unload(bool& cancel) {
    (void)cancel;
    cp_.ShowMainWindow();
}

}  // namespace qm
