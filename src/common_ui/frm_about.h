// frmAbout: the suite's about box. Any program shows it with its own header: the system line
// of the window that opens it, that window's branding (logo or styled vendor title) and its
// product icon, under the box's own title " About", with the product's copyright line.
//
//     AboutForm frmAbout(app, AboutOpener{frmMain, frmMain.header,
//                                         logoPresent, store.VenderStyle});
//     frmMain.Hide();
//     frmAbout.Show();   // OK (or Esc, Enter, the close box) shows frmMain again
#pragma once

#include <string>

#include "common_ui/dialog_header.h"
#include "ui/forms.h"

namespace qm {

// What the about box needs from the window that opens it. Everything is read when the box
// loads, not when it is built, so the opener may brand itself after building the box (a main
// window does so in its own load handler).
struct AboutOpener {
    ui::Form& window;                // shown again, with the focus, when the about box unloads
    BrandedHeader& header;           // its system line, vendor title, logo and product icon
    const bool& logoPresent;         // what its own branding found (`LogoPresent`)
    const std::string& venderStyle;  // the product data's `VenderStyle`
};

class AboutForm : public ui::Form {
  public:
    AboutForm(ui::Application& app, const AboutOpener& opener);

    // One line, the same in every program of the suite.
    static const char* const kCopyrightLine;

    BrandedHeader header{*this};
    ui::Label lblCopyright{*this, "lblCopyright"};
    ui::CommandButton cmdOK{*this, "cmdOK"};

  protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

  private:
    AboutOpener opener_;
};

// The one closing button of a small dialog: "&OK", 1215 x 375 twips, both the default and
// the cancel button, so Enter and Esc do what it does.
void DesignOkButton(ui::CommandButton& cmdOK, double left, double top);

}  // namespace qm
