// frmSupport: the vendor's support picture, "QMVender.Bmp" in the install folder, with the
// window fitted around it. A file that went away since the main window looked, or that is
// not a readable bitmap, gets an error box and the main window comes back.
#pragma once

#include <cstddef>
#include <string>

#include "control_panel/control_panel.h"
#include "ui/forms.h"

namespace qm {

class SupportForm : public ui::Form {
  public:
    explicit SupportForm(ControlPanel& cp);

    // The largest file read as a support picture; anything larger is refused unread.
    static constexpr std::size_t kMaxFileBytes = ui::kMaxBmpFileBytes;

    ui::PictureBox picSupport{*this, "picSupport"};
    ui::CommandButton cmdOK{*this, "cmdOK"};

  protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

  private:
    ControlPanel& cp_;
};

}  // namespace qm
