// frmMain of the right-button helper: one small topmost picture button in the bottom-right
// corner of the work area. Touching it arms the driver, which turns the next touch into a
// right-button action; the window polls until the driver reports the arming used up, or a
// key or a left or right press on the window cancels it. Other programs hide, show and close
// it with WM_USER commands, which RBF_WndProc handles.
#pragma once

#include <cstdint>

#include "right_button/right_button.h"
#include "ui/forms.h"

namespace qm {

class RbMainForm : public ui::Form {
  public:
    explicit RbMainForm(RightButton& rb);

    ui::CommandButton cmdAction{*this, "cmdAction"};

    // True from the touch on the button until the wait ends.
    bool Waiting() const { return waiting_; }
    // The window procedure installed over the form's own: the three commands, and the
    // failure box for any other WM_USER command; other messages go to the saved one.
    bool RBF_WndProc(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                     std::intptr_t& result);
    // The end of the unload: unregisters, closes the driver and puts the saved window
    // procedure back. Nothing the second time.
    void ReleaseDriver();

  protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_MouseDown(int button, int shift, double x, double y) override;

  private:
    void Initialize();
    // False (and the program ends) when another live copy is registered.
    bool Register();
    void cmdAction_Click();

    RightButton& rb_;
    bool waiting_ = false;
    bool registered_ = false;
    MessageHook savedProc_;
    bool subclassed_ = false;
};

}  // namespace qm
