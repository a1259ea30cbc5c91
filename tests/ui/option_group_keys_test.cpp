// Option buttons and the keyboard, as in any dialog: a group is one tab stop (its selected
// button), and the arrow keys move through the group, selecting where they land.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/headless_ui.h"

namespace qm {
namespace {

using namespace ui;

class Dialog : public Form {
  public:
    explicit Dialog(Application& app) : Form(app, "frmDialog") {
        optMode.onClick = [this](int i) { clicks.push_back(i); };
    }
    CommandButton cmdFirst{*this, "cmdFirst"};
    Frame Frame1{*this, "Frame1"};
    ControlArray<OptionButton> optMode{Frame1, "optMode", {1, 2, 3, 4}};
    Frame Frame2{*this, "Frame2"};
    ControlArray<OptionButton> optOther{Frame2, "optOther", {0, 1}};
    CommandButton cmdLast{*this, "cmdLast"};
    std::vector<int> clicks;
};

class OptionKeys : public ::testing::Test {
  protected:
    std::vector<std::string> TabRound() {
        std::vector<std::string> names;
        frm.cmdFirst.SetFocus();
        do {
            names.push_back(frm.ActiveControl()->Name());
            ui.PressKey(frm, vbKeyTab);
        } while (frm.ActiveControl() != &frm.cmdFirst && names.size() < 20);
        return names;
    }
    sim::HeadlessUi ui;
    Application app{ui};
    Dialog frm{app};
};

TEST_F(OptionKeys, AGroupIsOneTabStopOnceAButtonIsSelected) {
    frm.Show();
    EXPECT_EQ(TabRound(),
              (std::vector<std::string>{"cmdFirst", "optMode(1)", "optMode(2)", "optMode(3)",
                                        "optMode(4)", "optOther(0)", "optOther(1)", "cmdLast"}))
        << "nothing selected: every button is a stop";
    frm.optMode(3).SetValue(true);
    frm.optOther(0).SetValue(true);
    EXPECT_EQ(TabRound(),
              (std::vector<std::string>{"cmdFirst", "optMode(3)", "optOther(0)", "cmdLast"}));
    // A selected button that cannot take the focus does not hide the others.
    frm.optMode(3).SetEnabled(false);
    EXPECT_EQ(TabRound()[1], "optMode(1)");
}

TEST_F(OptionKeys, ArrowsMoveThroughTheGroupAndSelect) {
    frm.Show();
    frm.optMode(2).SetValue(true);
    frm.clicks.clear();
    frm.optMode(2).SetFocus();
    ui.PressKey(frm, vbKeyDown);
    EXPECT_EQ(frm.ActiveControl(), &frm.optMode(3));
    EXPECT_TRUE(frm.optMode(3).Value());
    EXPECT_FALSE(frm.optMode(2).Value());
    ui.PressKey(frm, vbKeyRight);
    ui.PressKey(frm, vbKeyDown);  // wraps round to the first
    EXPECT_EQ(frm.ActiveControl(), &frm.optMode(1));
    frm.optMode(4).SetEnabled(false);
    ui.PressKey(frm, vbKeyUp);  // back past the first, over the disabled one
    EXPECT_EQ(frm.ActiveControl(), &frm.optMode(3));
    ui.PressKey(frm, vbKeyLeft);
    EXPECT_EQ(frm.ActiveControl(), &frm.optMode(2));
    EXPECT_EQ(frm.clicks, (std::vector<int>{3, 4, 1, 3, 2}));
    EXPECT_FALSE(frm.optOther(0).Value() || frm.optOther(1).Value()) << "another group";
    // Shifted arrows are not the group's.
    ui.PressKey(frm, vbKeyDown, vbShiftMask);
    EXPECT_EQ(frm.ActiveControl(), &frm.optMode(2));
}

}  // namespace
}  // namespace qm
