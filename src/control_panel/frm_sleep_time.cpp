/*
 * Power save dialog: a 0 to 30 scale whose positions stand for tens of seconds. It is read from
 * the block's PowerDownTime on load and written back there on Apply, before the link sends it.
 * Scrolling only refreshes the two readouts. A settled change also enables Apply, but only when
 * the position differs from the stored value.
 */
#include "control_panel/frm_sleep_time.h"

#include "common/classic.h"
#include "common/status_texts.h"
#include "control_panel/frm_main.h"

namespace qm {

SleepTimeForm::SleepTimeForm(ControlPanel& cp)
    : SettingsDialog(cp, "frmSleepTime", "Power Save", "power save") {
    Frame3.SetCaption("  Power Down Timer Adjustment ");
    Frame3.Move(kContentLeft, kContentTop, kContentWidth, 1695);

    Label1(1).SetCaption("Short");
    Label1(2).SetCaption("Long");
    lblST.SetCaption("150");
    lblST.SetFontBold(true);
    lblST.SetForeColor(ui::vbBlue);
    DesignScaleRow(Label1(1), &lblST, Label1(2), kContentWidth, 300, 240);
    hscSleepTime.Move(240, 600, kContentWidth - 480, 255);
    // Positions 0 to 30 match the end captions 0 and 300 below, one position per 10 seconds.
    DesignBar(hscSleepTime, 0, 30, 1, 6, 15);
    hscSleepTime.onScroll = [this] { hscSleepTime_Scroll(); };
    hscSleepTime.onChange = [this] { hscSleepTime_Change(); };
    Label1(3).SetCaption("0");
    Label1(4).SetCaption("300");
    DesignScaleRow(Label1(3), nullptr, Label1(4), kContentWidth, 900, 240);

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
    // The readout is in seconds: position 15 shows 150, matching the design caption.
    lblST.SetCaption(SignBlankText(10 * v));
    lblSS.SetCaption(PowerDownText(v));
}

void SleepTimeForm::hscSleepTime_Change() {
    hscSleepTime_Scroll();
    cmdApply.SetEnabled(hscSleepTime.Value() != Block().PowerDownTime);
}

bool SleepTimeForm::ApplySettings() {
    // The scale's range is 0 to 30, so the position fits the byte unchanged.
    Block().PowerDownTime = static_cast<std::uint8_t>(hscSleepTime.Value());
    if (!cp_.link.SetPowerDown()) return false;
    Main().ShowStatusLine(MainForm::StatusLine::SleepTime);
    return true;
}

}  // namespace qm
