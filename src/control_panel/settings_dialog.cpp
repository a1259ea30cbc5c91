#include "control_panel/settings_dialog.h"

#include "control_panel/frm_main.h"
#include "control_panel/product_icon.h"

namespace qm {

namespace {

constexpr double kButtonWidth = 975, kButtonHeight = 435, kButtonGap = 105;
// Below the button row: the client's margin and the window's caption and borders.
constexpr double kBottomMargin = 360, kWindowFrame = 450;

}  // namespace

SettingsDialog::SettingsDialog(ControlPanel& cp, const std::string& name,
                               const std::string& designTitle)
    : ui::Form(cp.app, name), cp_(cp) {
    SetBorderStyle(ui::vbFixedSingle);
    SetCaption(designTitle);
    SetWidth(6705);

    // The header as the main window has it; PrepareDialog brands it like the main window's.
    picLogo.Move(480, 360, 4740, 780);
    picLogo.SetScaleMode(ui::vbPixels);
    picLogo.SetBorderStyle(ui::vbBSNone);
    picLogo.SetTabStop(false);
    lblOemTitle.Move(0, 0, 196, 31);
    lblOemTitle.SetCaption("Vestamorel");
    lblOemTitle.SetBackStyle(ui::vbTransparent);
    lblOemTitle.SetFont({"Times New Roman", 18, true, false, false});
    lblOemTitle.SetForeColor(ui::vbRed);
    lblSystem.Move(0, 40, 207, 13);
    lblSystem.SetCaption("TouchScreen Control Panel Version ");
    lblSystem.SetBackStyle(ui::vbTransparent);
    lblSystem.SetFont({"MS Sans Serif", 8.25, true, false, false});
    lblSystem.SetForeColor(ui::vbBlue);
    lblSystem.SetAutoSize(true);
    picIcon.Move(5280, 360, 780, 780);
    picIcon.SetBorderStyle(ui::vbBSNone);
    picIcon.SetTabStop(false);
    imgIcon.SetPicture(ProductIconPicture());

    Shape1.Move(kContentLeft, 1200, kContentWidth, 15);
    Shape1.SetBorderColor(ui::Rgb(128, 128, 128));
}

void SettingsDialog::UseButtons(ui::CommandButton& apply, ui::CommandButton& ok,
                                ui::CommandButton& cancel, double top) {
    cmdApply_ = &apply;
    cmdOK_ = &ok;
    const double right = kContentLeft + kContentWidth;
    cancel.Move(right - kButtonWidth, top, kButtonWidth, kButtonHeight);
    ok.Move(cancel.Left() - kButtonGap - kButtonWidth, top, kButtonWidth, kButtonHeight);
    apply.Move(ok.Left() - kButtonGap - kButtonWidth, top, kButtonWidth, kButtonHeight);
    apply.SetCaption("&Apply");
    apply.SetEnabled(false);
    ok.SetCaption("&OK");
    ok.SetDefault(true);
    cancel.SetCaption("&Cancel");
    cancel.SetCancel(true);
    apply.onClick = [this] { cmdApply_Click(); };
    ok.onClick = [this] { cmdOK_Click(); };
    cancel.onClick = [this] { cmdCandel_Click(); };
    SetHeight(top + kButtonHeight + kBottomMargin + kWindowFrame);
}

void SettingsDialog::Form_Load() {
    LoadSettings();
    PrepareDialog(cp_, *this, {{picLogo, lblOemTitle, lblSystem}, picIcon, imgIcon});
}

void SettingsDialog::Form_Unload(bool& cancel) {
    (void)cancel;
    cp_.ShowMainWindow();
}

void SettingsDialog::cmdApply_Click() {
    SetMousePointer(ui::vbHourglass);
    ApplySettings();
    // A disabled button cannot keep the focus; it goes on to OK, as in any dialog.
    if (cmdApply_->HasFocus()) cmdOK_->SetFocus();
    cmdApply_->SetEnabled(false);
    SetMousePointer(ui::vbDefault);
}

void SettingsDialog::cmdOK_Click() {
    if (cmdApply_->Enabled()) cmdApply_Click();
    SetMousePointer(ui::vbHourglass);
    Unload();
}

void SettingsDialog::cmdCandel_Click() {
    SetMousePointer(ui::vbHourglass);
    Unload();
}

void SettingsDialog::ShowPendingOption(ui::ControlArray<ui::OptionButton>& options, int pending) {
    if (!options.Contains(pending)) return;
    options(pending).SetValue(true);
    options(pending).SetForeColor(kSelectedText);
}

bool SettingsDialog::MovePendingOption(ui::ControlArray<ui::OptionButton>& options,
                                       std::uint8_t& pending, int index) {
    if (index == pending) return false;
    if (options.Contains(pending)) {
        options(pending).SetValue(false);
        options(pending).SetForeColor(kOptionText);
    }
    pending = static_cast<std::uint8_t>(index);
    options(index).SetValue(true);
    options(index).SetForeColor(kSelectedText);
    return true;
}

}  // namespace qm
