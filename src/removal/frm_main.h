// frmMain of the removal program: the question whether to remove the driver and its
// utilities, with Yes and No (No is the default and the cancel button).
#pragma once

#include "common_ui/dialog_header.h"
#include "ui/forms.h"

namespace qm {

class Removal;

class RemovalForm : public ui::Form {
  public:
    explicit RemovalForm(Removal& removal);

    BrandedHeader header{*this};
    ui::Shape shpRemoval{*this, "shpRemoval"};
    ui::Image imgRemoval{*this, "imgRemoval"};
    ui::Label lblText{*this, "lblText"};
    ui::Label lblAsk{*this, "lblAsk"};
    // The etched separator above the buttons, drawn as two one-pixel lines.
    ui::Shape linShadow{*this, "linShadow"};
    ui::Shape linHighlight{*this, "linHighlight"};
    ui::CommandButton cmdYes{*this, "cmdYes"};
    ui::CommandButton cmdNo{*this, "cmdNo"};

  protected:
    void Form_Load() override;
    void Form_Activate() override;

  private:
    void LayOut();
    void imgIcon_DblClick();

    Removal& removal_;
    bool firstActivate_ = false;
};

}  // namespace qm
