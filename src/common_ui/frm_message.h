// frmMessage: the one-line progress window of the setup finisher and the removal program. It
// has no control box, so the user cannot close it; the program shows it while it works and
// leaves it up until Windows restarts.
#pragma once

#include <string>

#include "ui/forms.h"

namespace qm {

class MessageForm : public ui::Form {
  public:
    // `picture` is the program's own picture beside the text.
    MessageForm(ui::Application& app, ui::PicturePtr picture);

    ui::Image imgMsg{*this, "imgMsg"};
    ui::Label lblMsg{*this, "lblMsg"};

    // Puts the text in, sizes the window to it (twice the picture's height, or more for a
    // long text), centres picture and text in it, centres the window with the hourglass up,
    // and shows it painted at once.
    void ShowProgressMessage(const std::string& text);

  protected:
    void Form_Load() override;
};

// The pictures of the two programs: a computer being set up, and one being cleared.
ui::PicturePtr SetupPicture();
ui::PicturePtr RemovalPicture();

}  // namespace qm
