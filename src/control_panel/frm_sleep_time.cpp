#include "control_panel/frm_sleep_time.h"

#include "common/classic.h"
#include "common/status_texts.h"
#include "control_panel/frm_main.h"

namespace qm {

SleepTimeForm::SleepTimeForm(ControlPanel& cp) : SettingsDialog(cp, "frmSleepTime", "Power Save") {
    Frame3.SetCaption("  Power Down Timer Adjustment ");
    Frame3.Move(kContentLeft, kContentTop, kContentWidth, 1695);

    Label1(1).SetCaption("Short");
    Label1(1).Move(240, 300, 1215, 255);
    Label1(2).SetCaption("Long");
    Label1(2).Move(4200, 300, 1215, 255);
    Label1(2).SetAlignment(ui::vbRightJustify);
    lblST.SetCaption("150");
    lblST.Move(2220, 300, 1215, 255);
    lblST.SetAlignment(ui::vbCenter);
    lblST.SetFontBold(true);
    lblST.SetForeColor(ui::vbBlue);

    hscSleepTime.Move(240, 600, 5175, 255);
    hscSleepTime.SetMin(0);
    hscSleepTime.SetMax(30);
    hscSleepTime.SetSmallChange(1);
    hscSleepTime.SetLargeChange(6);
    hscSleepTime.SetValue(15);
    hscSleepTime.onScroll = [this] { hscSleepTime_Scroll(); };
    hscSleepTime.onChange = [this] { hscSleepTime_Change(); };

    Label1(3).SetCaption("0");
    Label1(3).Move(240, 900, 615, 255);
    Label1(4).SetCaption("300");
    Label1(4).Move(4800, 900, 615, 255);
    Label1(4).SetAlignment(ui::vbRightJustify);

    Shape3.Move(240, 1200, 5175, 15);
    Shape3.SetBorderColor(ui::Rgb(192, 192, 192));
    lblSS.SetCaption("Disable Power Down Function");
    lblSS.Move(240, 1320, 5175, 255);
    lblSS.SetAlignment(ui::vbCenter);
    lblSS.SetForeColor(ui::vbBlue);

    UseButtons(cmdApply, cmdOK, cmdCandel, kContentTop + Frame3.Height() + 180);
}

void SleepTimeForm::LoadSettings() {
    // A stored time past the scale is shown at the scale's end, and Apply offers to send that.
    hscSleepTime.SetValue(Block().PowerDownTime);
    hscSleepTime_Scroll();  // the readouts show the loaded value, also the design value 15
}

void SleepTimeForm::hscSleepTime_Scroll() {
    const int v = hscSleepTime.Value();
    lblST.SetCaption(SignBlankText(10 * v));
    lblSS.SetCaption(PowerDownText(v));
}

void SleepTimeForm::hscSleepTime_Change() {
    hscSleepTime_Scroll();
    cmdApply.SetEnabled(hscSleepTime.Value() != Block().PowerDownTime);
}

void SleepTimeForm::ApplySettings() {
    Block().PowerDownTime = static_cast<std::uint8_t>(hscSleepTime.Value());
    cp_.link.SetPowerDown();
    Main().lblSleepTime.SetCaption(PowerDownText(Block().PowerDownTime));
}

}  // namespace qm
