#include "control_panel/settings_dialog.h"

#include "common_ui/frm_about.h"
#include "common_ui/message_boxes.h"
#include "common_ui/product_icon.h"
#include "control_panel/frm_main.h"

namespace qm {

namespace {

constexpr double kButtonWidth = 975, kButtonHeight = 435, kButtonGap = 105;
// Below the button row: the client's margin and the window's caption and borders.
constexpr double kBottomMargin = 360, kWindowFrame = 450;

}  // namespace

SettingsDialog::SettingsDialog(ControlPanel& cp, const std::string& name,
                               const std::string& designTitle, const std::string& setting)
    : ui::Form(cp.app, name), cp_(cp), setting_(setting) {
    SetBorderStyle(ui::vbFixedSingle);
    SetCaption(designTitle);
    SetWidth(6705);

    // The header as the main window has it; PrepareDialog brands it like the main window's.
    header.Design(ProductIconPicture());
    Shape1.Move(kContentLeft, 1200, kContentWidth, 15);
    Shape1.SetBorderColor(ui::Rgb(128, 128, 128));
    Shape2.SetBorderColor(ui::Rgb(192, 192, 192));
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
    Shape2.Move(kContentLeft, top - 90, kContentWidth, 15);
    apply.onClick = [this] { (void)cmdApply_Click(); };
    ok.onClick = [this] { cmdOK_Click(); };
    cancel.onClick = [this] { cmdCandel_Click(); };
    SetHeight(top + kButtonHeight + kBottomMargin + kWindowFrame);
}

void SettingsDialog::Form_Load() {
    LoadSettings();
    PrepareDialog(cp_, *this, header);
}

void SettingsDialog::Form_Unload(bool& cancel) {
    (void)cancel;
    cp_.ShowMainWindow();
}

// The hourglass is the screen's pointer, as the main window's: it shows at once, over every
// window of the program, while a handler runs.
bool SettingsDialog::cmdApply_Click() {
    ui::Screen& screen = App().screen;
    screen.SetMousePointer(ui::vbHourglass);
    // A failed request leaves the pending values in the block; the block must keep showing
    // what the driver holds, to the status lines and to the next dialog.
    const DriverParameterBlock held = Block();
    if (!ApplySettings()) {
        Block() = held;
        screen.SetMousePointer(ui::vbDefault);
        ErrorBox(App(), "Fail to apply " + setting_ + " settings!", Caption());
        return false;
    }
    // A disabled button cannot keep the focus; it goes on to OK, as in any dialog.
    if (cmdApply_->HasFocus()) cmdOK_->SetFocus();
    cmdApply_->SetEnabled(false);
    screen.SetMousePointer(ui::vbDefault);
    return true;
}

void SettingsDialog::cmdOK_Click() {
    if (cmdApply_->Enabled() && !cmdApply_Click()) return;
    UnloadUnderHourglass();
}

void SettingsDialog::cmdCandel_Click() { UnloadUnderHourglass(); }

void SettingsDialog::UnloadUnderHourglass() {
    ui::Screen& screen = App().screen;
    screen.SetMousePointer(ui::vbHourglass);
    Unload();
    screen.SetMousePointer(ui::vbDefault);
}

void SettingsDialog::DesignBar(ui::HScrollBar& bar, int min, int max, int smallChange,
                               int largeChange, int value) {
    bar.SetMin(min);
    bar.SetMax(max);
    bar.SetSmallChange(smallChange);
    bar.SetLargeChange(largeChange);
    bar.SetValue(value);
}

void SettingsDialog::DesignScaleRow(ui::Label& left, ui::Label* middle, ui::Label& right,
                                    double width, double top, double inset) {
    constexpr double kCaptionWidth = 975, kHeight = 255;
    left.Move(inset, top, kCaptionWidth, kHeight);
    right.Move(width - inset - kCaptionWidth, top, kCaptionWidth, kHeight);
    right.SetAlignment(ui::vbRightJustify);
    if (!middle) return;
    middle->Move((width - kCaptionWidth) / 2, top, kCaptionWidth, kHeight);
    middle->SetAlignment(ui::vbCenter);
}

void SettingsDialog::DesignOptions(ui::ControlArray<ui::OptionButton>& options, double width) {
    const int first = options.LBound();
    for (int i : options.Indexes()) {
        options(i).Move(240, 300 + (i - first) * 345, width - 360, 255);
        options(i).SetForeColor(kOptionText);
    }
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
