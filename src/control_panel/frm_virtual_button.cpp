/*
 * Builds the dialog that edits the touch mode and the right-button function, and keeps its six
 * choices as pending bytes. LoadSettings copies the bytes from the parameter block, selects them
 * in the option groups and lists, then applies the enabling rule. Each click handler stores the
 * new byte and then recomputes the change rule, which enables Apply. The option and mode handlers
 * also rerun the enabling rule. ApplySettings writes the bytes into the block, sends the
 * touch-mode request and only then starts or closes the right-button helper.
 */
#include "control_panel/frm_virtual_button.h"

#include "common/classic.h"
#include "common/status_texts.h"
#include "control_panel/frm_main.h"

namespace qm {

namespace {

// Touch-mode element 4 of optVirtualButton, whose elements are 1 to 4, is the only mode in which
// the automatic group can be enabled.
constexpr std::uint8_t kDragDropMode = 4;
constexpr std::uint8_t kFunctionEnabled = 1;
constexpr std::uint8_t kManualMode = 0, kAutomaticMode = 1;
// Both delay lists get this many entries, indexes 0 to 9.
constexpr int kToggleTimes = 10;

// A label and its list in the automatic-mode row.
void DesignRowLabel(ui::Label& lbl, const char* caption, double left, double width) {
    lbl.SetCaption(caption);
    lbl.Move(left, 345, width, 255);
}

void DesignList(ui::ComboBox& cbo, double left, double top, double width) {
    cbo.SetStyle(ui::vbComboDropdown);  // typing into the field changes nothing
    cbo.Move(left, top, width, 315);
}

// The list index the combo shows for a stored byte, or none for a byte past the list.
void SelectPending(ui::ComboBox& cbo, int pending) {
    if (pending < cbo.ListCount()) cbo.SetListIndex(pending);
}

}  // namespace

// The index counts half seconds from one, so the whole part and an odd half are derived from index
// + 1. Index 2 gives halves 3, whole 3 / 2 = 1, and because 3 is odd it appends the separator and
// "5", giving "1.5". Index 1 gives halves 2 and just "1".
std::string VirtualButtonForm::ToggleTimeText(int index, const std::string& decimalSeparator) {
    const int halves = index + 1;
    std::string text = NumberText(halves / 2);
    if (halves % 2 != 0) text += decimalSeparator + "5";
    return text;
}

VirtualButtonForm::VirtualButtonForm(ControlPanel& cp)
    : SettingsDialog(cp, "frmVirtualButton", "Virtual Button", "virtual button") {
    constexpr double kLeftWidth = 2775, kGap = 105;
    Frame1.SetCaption("  Virtual Button Option  ");
    Frame1.Move(kContentLeft, kContentTop, kLeftWidth, 1740);
    DesignOptions(optVirtualButton, kLeftWidth);
    optVirtualButton.onClick = [this](int index) { optVirtualButton_Click(index); };

    // Frame2 takes the rest of the content width: right = 480 + 2775 + 105 = 3360, width = 480 +
    // 5655 - 3360 = 2775, so both frames are equally wide.
    const double right = kContentLeft + kLeftWidth + kGap;
    const double width = kContentLeft + kContentWidth - right;
    Frame2.SetCaption("  Right Button Function ");
    Frame2.Move(right, kContentTop, width, 1740);
    optRBFunction(0).SetCaption("Disable ( Off )");
    optRBFunction(1).SetCaption("Enable  ( On )");
    DesignOptions(optRBFunction, width);
    optRBFunction.onClick = [this](int index) { optRBFunction_Click(index); };
    DesignList(cboRBAutoMode, 240, 1110, width - 480);
    cboRBAutoMode.onClick = [this] { cboRBAutoMode_Click(); };

    Frame3.SetCaption("  Right Button Automatic Mode");
    Frame3.Move(kContentLeft, kContentTop + 1740 + kGap, kContentWidth, 735);
    DesignRowLabel(lblRBAutoSTime, "Toggle On", 120, 855);
    DesignList(cboRBAutoSTime, 1005, 300, 735);
    DesignRowLabel(lblRBAutoSTimeSec, "Sec.", 1800, 375);
    DesignRowLabel(lblRBAutoETime, "Toggle Off", 2295, 855);
    DesignList(cboRBAutoETime, 3180, 300, 735);
    DesignRowLabel(lblRBAutoETimeSec, "Sec.", 3975, 375);
    DesignRowLabel(lblRBAutoBeep, "Beep", 4470, 375);
    DesignList(cboRBAutoBeep, 4875, 300, 660);
    // One handler serves the three lists through a reference to each list's pending byte. These
    // lists never change which controls are enabled, so the handler skips EnablingRule.
    cboRBAutoSTime.onClick = [this] { cboRBAutoGroup_Click(cboRBAutoSTime, PendingAutoSTime); };
    cboRBAutoETime.onClick = [this] { cboRBAutoGroup_Click(cboRBAutoETime, PendingAutoETime); };
    cboRBAutoBeep.onClick = [this] { cboRBAutoGroup_Click(cboRBAutoBeep, PendingAutoBeep); };

    // The button row goes 180 below Frame3: 1320 + 1740 + 105 + 735 + 180 = 4080.
    UseButtons(cmdApply, cmdOK, cmdCandel, Frame3.Top() + Frame3.Height() + 180);
}

void VirtualButtonForm::LoadSettings() {
    const DriverParameterBlock& b = Block();
    for (int i : optVirtualButton.Indexes())
        optVirtualButton(i).SetCaption(" " + cp_.names.TouchModeNames[i]);
    // The pending bytes must be set before the options are shown, so that the Click raised by
    // selecting an option finds the index equal to its pending byte and does nothing.
    PendingMode = b.VirtualButton;
    PendingFunction = b.RightButtonFunction;
    PendingAutoMode = b.RightButtonAutoMode;
    PendingAutoSTime = b.RightButtonAutoSTime;
    PendingAutoETime = b.RightButtonAutoETime;
    PendingAutoBeep = b.RightButtonAutoBeep;
    ShowPendingOption(optVirtualButton, PendingMode);
    ShowPendingOption(optRBFunction, PendingFunction);

    // Selecting an entry raises the list's Click, which stores the same value again.
    cboRBAutoMode.AddItem(" Manual Mode");
    cboRBAutoMode.AddItem(" Automatic Mode");
    SelectPending(cboRBAutoMode, PendingAutoMode);
    const std::string separator = cp_.ports.systemSettings.DecimalSeparator();
    for (int i = 0; i < kToggleTimes; ++i) {
        cboRBAutoSTime.AddItem(ToggleTimeText(i, separator));
        cboRBAutoETime.AddItem(ToggleTimeText(i, separator));
    }
    SelectPending(cboRBAutoSTime, PendingAutoSTime);
    SelectPending(cboRBAutoETime, PendingAutoETime);
    cboRBAutoBeep.AddItem("Off");
    cboRBAutoBeep.AddItem("On");
    SelectPending(cboRBAutoBeep, PendingAutoBeep);
    EnablingRule();
}

// The automatic mode exists only in the drag-and-drop mode with the function on; its delays
// only when it is chosen.
void VirtualButtonForm::EnablingRule() {
    bool autoMode = false, group = false;
    // Worked case: mode 4, function 1, auto mode 0 enables the mode list but leaves the delay row
    // disabled. Any other mode disables both.
    if (PendingMode == kDragDropMode) {
        autoMode = PendingFunction == kFunctionEnabled;
        group = PendingAutoMode == kAutomaticMode && autoMode;
    }
    cboRBAutoMode.SetEnabled(autoMode);
    ui::Widget* const automaticModeGroup[] = {&lblRBAutoSTime, &cboRBAutoSTime, &lblRBAutoSTimeSec,
                                              &lblRBAutoETime, &cboRBAutoETime, &lblRBAutoETimeSec,
                                              &lblRBAutoBeep,  &cboRBAutoBeep};
    for (ui::Widget* w : automaticModeGroup) w->SetEnabled(group);
}

bool VirtualButtonForm::ChangeRule() const {
    // The comparison is against the link's block, which cmdApply_Click restores after a failed
    // request, so Apply stays enabled for values the driver did not take.
    const DriverParameterBlock& b = cp_.link.Block();
    if (PendingMode != b.VirtualButton || PendingFunction != b.RightButtonFunction) return true;
    // Outside the drag-and-drop mode with the function on the automatic settings do not matter.
    if (PendingMode != kDragDropMode || PendingFunction != kFunctionEnabled) return false;
    if (PendingAutoMode != b.RightButtonAutoMode) return true;
    // In manual mode, differing delay or beep bytes do not count as a change, because they have no
    // effect.
    if (PendingAutoMode == kManualMode) return false;
    return PendingAutoSTime != b.RightButtonAutoSTime ||
           PendingAutoETime != b.RightButtonAutoETime || PendingAutoBeep != b.RightButtonAutoBeep;
}

void VirtualButtonForm::optVirtualButton_Click(int index) {
    if (!MovePendingOption(optVirtualButton, PendingMode, index)) return;
    EnablingRule();
    cmdApply.SetEnabled(ChangeRule());
}

void VirtualButtonForm::optRBFunction_Click(int index) {
    if (!MovePendingOption(optRBFunction, PendingFunction, index)) return;
    EnablingRule();
    cmdApply.SetEnabled(ChangeRule());
}

void VirtualButtonForm::cboRBAutoMode_Click() {
    if (cboRBAutoMode.ListIndex() < 0) return;
    // The list has only two entries, so the index fits the byte.
    PendingAutoMode = static_cast<std::uint8_t>(cboRBAutoMode.ListIndex());
    EnablingRule();
    cmdApply.SetEnabled(ChangeRule());
}

void VirtualButtonForm::cboRBAutoGroup_Click(ui::ComboBox& cbo, std::uint8_t& pending) {
    if (cbo.ListIndex() < 0) return;
    pending = static_cast<std::uint8_t>(cbo.ListIndex());
    cmdApply.SetEnabled(ChangeRule());
}

bool VirtualButtonForm::ApplySettings() {
    DriverParameterBlock& b = Block();
    b.VirtualButton = PendingMode;
    b.RightButtonFunction = PendingFunction;
    b.RightButtonAutoMode = PendingAutoMode;
    b.RightButtonAutoSTime = PendingAutoSTime;
    b.RightButtonAutoETime = PendingAutoETime;
    b.RightButtonAutoBeep = PendingAutoBeep;
    // The helper follows what the driver took, not what it refused.
    if (!cp_.link.SetTouchMode()) return false;
    // The helper runs exactly when the function is on and the driver does not make the right
    // button by itself; whether a start succeeded is reported at logon, not here.
    if (PendingFunction != kFunctionEnabled ||
        (PendingAutoMode != kManualMode && PendingMode == kDragDropMode))
        cp_.link.CloseRbHelper();
    else
        cp_.link.StartRbHelper(cp_.store.InstallPath);
    Main().ShowStatusLine(MainForm::StatusLine::TouchMode);
    return true;
}

}  // namespace qm
