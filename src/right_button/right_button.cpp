#include "right_button/right_button.h"

#include "right_button/frm_rb_main.h"

namespace qm {

RightButton::RightButton(ui::Application& application, const RightButtonPorts& p, const Variant& v)
    : app(application),
      ports(p),
      variant(v),
      link(p.device, p.processes, p.windows, v),
      frmMain_(std::make_unique<RbMainForm>(*this)) {
    app.SetTitle(Title(v));
}

RightButton::~RightButton() = default;

std::string RightButton::Title(const Variant& v) {
    return " TouchScreen Right-Button #" + ProductTag(v);
}

std::string RightButton::Caption(const Variant& v) {
    return " " + std::string(v.variantLetter) + "-RBF";
}

int RightButton::Run() {
    const int code = app.Run(*frmMain_);
    // Ended without the unload (the forms went without their events): the driver must not
    // keep a registration, or an arming, for a window that is gone.
    if (app.Ended()) frmMain_->ReleaseDriver();
    return code;
}

}  // namespace qm
