// What the control panel's settings dialogs share: the branded header, the Apply / OK /
// Cancel buttons, the end of the load (PrepareDialog) and the way back to the main window.
//
// A dialog derives from SettingsDialog, declares its own controls and, last of all (so they
// come last in the tab order), its three buttons, which it hands over with UseButtons. It
// then writes two steps of its own:
//   LoadSettings   the controls from the parameter block (the load steps before PrepareDialog)
//   ApplySettings  the pending values into the block, the group's request and, only when the
//                  driver took it, the main window's status line from the block it returned;
//                  returns whether the driver took it
// and enables cmdApply by its change rule. The rest is done here: Apply runs ApplySettings
// under the hourglass and disables itself; OK applies a pending change and unloads; Cancel
// unloads and sends nothing; every unload (OK, Cancel, Esc, Enter, the close box) shows the
// main window again with the focus.
//
// A request the driver did not take is never shown as applied: the block goes back to what
// the driver holds, the error box names the setting ("Fail to apply power save settings!"),
// and the dialog stays open with its pending values and Apply enabled, for OK as for Apply,
// so the user can try again (the driver link reaches a driver that has come back).
#pragma once

#include <cstdint>
#include <string>

#include "common/wire.h"
#include "common_ui/dialog_header.h"
#include "control_panel/control_panel.h"
#include "ui/forms.h"

namespace qm {

class MainForm;

class SettingsDialog : public ui::Form {
  public:
    BrandedHeader header{*this};
    ui::Shape Shape1{*this, "Shape1"};  // the rule under the header
    ui::Shape Shape2{*this, "Shape2"};  // the rule above the buttons

    // The option buttons' text colours: black for the selected element, teal for the others.
    static constexpr ui::Color kSelectedText = ui::Rgb(0, 0, 0);
    static constexpr ui::Color kOptionText = ui::Rgb(0, 128, 128);

  protected:
    // The client area: the header above kContentTop, the dialog's own controls below it.
    static constexpr double kContentTop = 1320;
    static constexpr double kContentLeft = 480;
    static constexpr double kContentWidth = 5655;

    // `setting` names the group in the failure text, e.g. "power save".
    SettingsDialog(ControlPanel& cp, const std::string& name, const std::string& designTitle,
                   const std::string& setting);

    virtual void LoadSettings() = 0;
    virtual bool ApplySettings() = 0;

    // The dialog's Apply, OK and Cancel buttons in one row at `top` (right-aligned with the
    // content); the form ends a margin below them.
    void UseButtons(ui::CommandButton& apply, ui::CommandButton& ok, ui::CommandButton& cancel,
                    double top);

    // Design helpers. A scale bar's range, steps and design value.
    static void DesignBar(ui::HScrollBar& bar, int min, int max, int smallChange, int largeChange,
                          int value);
    // A row of captions along a scale in a frame `width` wide: the end captions `inset` from
    // the edges (the right one right-aligned), and the middle one, if any, centred.
    static void DesignScaleRow(ui::Label& left, ui::Label* middle, ui::Label& right, double width,
                               double top, double inset);
    // An option group down a frame `width` wide, its text teal until an element is selected.
    static void DesignOptions(ui::ControlArray<ui::OptionButton>& options, double width);

    DriverParameterBlock& Block() { return cp_.link.Block(); }
    MainForm& Main() { return cp_.frmMain(); }

    // An option group whose pending value is the selected element's index. Shows the pending
    // value at load: its element selected (which fires its Click; the handler sees the index
    // equal to the pending value and returns) with black text. A value with no element (a
    // stored byte outside the table) selects none.
    static void ShowPendingOption(ui::ControlArray<ui::OptionButton>& options, int pending);
    // The user picked `index`: the previously pending element is deselected and coloured teal,
    // the pending value becomes the index, the new element is selected and coloured black.
    // False (and nothing changes) when the index is the pending value already.
    static bool MovePendingOption(ui::ControlArray<ui::OptionButton>& options,
                                  std::uint8_t& pending, int index);

    ControlPanel& cp_;

  private:
    void Form_Load() final;
    void Form_Unload(bool& cancel) override;
    bool cmdApply_Click();
    void cmdOK_Click();
    void cmdCandel_Click();
    void UnloadUnderHourglass();

    ui::CommandButton* cmdApply_ = nullptr;
    ui::CommandButton* cmdOK_ = nullptr;
    std::string setting_;
};

}  // namespace qm
