// The virtual button dialog: options and lists from the block, the enabling and change rules
// over touch mode, function and automatic mode, and each Apply with the right-button helper's
// life following it in the simulated world.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "control_panel/frm_virtual_button.h"
#include "dialog_bench.h"

namespace qm::test {
namespace {

// The six block bytes the dialog reads. The load test shows each delay byte is an index into the
// ten-entry time list: start 2 shows "1.5" and end 9 shows "5". A case that gives only mode,
// function and automatic mode keeps the defaults 1, 3 and 1 for the rest.
struct Stored {
    std::uint8_t mode, function, autoMode, sTime = 1, eTime = 3, beep = 1;
};

// Starts from InRangeBlock and overwrites only the six virtual-button bytes, so every other field
// of the block keeps the value InRangeBlock gives it.
DriverParameterBlock With(const Stored& s) {
    DriverParameterBlock b = InRangeBlock();
    b.VirtualButton = s.mode;
    b.RightButtonFunction = s.function;
    b.RightButtonAutoMode = s.autoMode;
    b.RightButtonAutoSTime = s.sTime;
    b.RightButtonAutoETime = s.eTime;
    b.RightButtonAutoBeep = s.beep;
    return b;
}

// Names only the three bytes the enabling rule depends on. std::to_string promotes each uint8_t to
// int, so the trace shows "mode 4" rather than a raw character.
std::string Describe(const Stored& s) {
    return "mode " + std::to_string(s.mode) + ", function " + std::to_string(s.function) +
           ", auto " + std::to_string(s.autoMode);
}

// The right-button helper as the world runs it: a start registers its window with the driver
// unless a copy is registered already (that copy shows itself and the new one ends); RBM_CLOSE
// unregisters it and ends it.
struct HelperWorld {
    // Every launch counts in starts, whatever program it names. Only a command line containing
    // "rb.exe" can bring a helper up, and only while none is registered. For example,
    // "...\QMWS3Crb.exe" matches because "Crb.exe" ends in "rb.exe".
    explicit HelperWorld(DialogBench& bench) : b(bench) {
        b.world.processes.onLaunch = [this](const sim::Launch& l) {
            ++starts;
            // A second start while one is registered adds no window and no registration. This is
            // how the world models the older copy showing itself and the new one ending.
            if (l.commandLine.find("rb.exe") == std::string::npos || Running()) return;
            Run();
        };
    }
    // Tests also call this directly, before the dialog opens, to have a helper already running. It
    // adds a window, registers it with the driver and installs its message handler.
    void Run() {
        // The window title depends on the build variant, so the PS/2 and serial helpers are told
        // apart by their titles.
        window = b.world.windows.Add(b.world.variant.isPs2 ? " P-RBF" : " C-RBF");
        // Running() looks only at this driver registration. Until it is reset to -1, the helper
        // counts as running.
        b.world.driver.SetRbRegistration(window, 0);
        b.world.windows.SetHandler(
            window, [this](std::uint32_t msg, std::uintptr_t w, std::intptr_t) -> std::intptr_t {
                // Only QM_WM_USER with RBM_CLOSE ends the helper. Any other message returns 0 and
                // leaves the registration and the window in place.
                if (msg == QM_WM_USER && w == RBM_CLOSE) {
                    b.world.driver.SetRbRegistration(-1, 0);
                    b.world.windows.Remove(window);
                }
                return 0;
            });
    }
    // The driver's registration decides this, not the window list. A helper whose window exists
    // but whose registration is -1 counts as stopped.
    bool Running() const { return b.world.driver.RbWindow() != -1; }
    // This is every message sent through the simulated windows. The Apply test expects either
    // exactly one RBM_CLOSE or nothing.
    const std::vector<sim::SentMessage>& Messages() const { return b.world.windows.Messages(); }

    // The launch hook captures this object's address, so the object must stay where it was built
    // for as long as the bench can launch processes.
    DialogBench& b;
    // The value stays 0 until Run. Tests copy it before Apply, because RBM_CLOSE removes the
    // window.
    WindowHandle window = 0;
    int starts = 0;
};

// Needs all eight controls of the automatic-delay group on, and GroupDisabled needs all eight off.
// A mixed state fails both, which is why tests check the one they expect instead of negating the
// other.
bool GroupEnabled(VirtualButtonForm& d) {
    return d.lblRBAutoSTime.Enabled() && d.cboRBAutoSTime.Enabled() &&
           d.lblRBAutoSTimeSec.Enabled() && d.lblRBAutoETime.Enabled() &&
           d.cboRBAutoETime.Enabled() && d.lblRBAutoETimeSec.Enabled() &&
           d.lblRBAutoBeep.Enabled() && d.cboRBAutoBeep.Enabled();
}
bool GroupDisabled(VirtualButtonForm& d) {
    return !d.lblRBAutoSTime.Enabled() && !d.cboRBAutoSTime.Enabled() &&
           !d.lblRBAutoSTimeSec.Enabled() && !d.lblRBAutoETime.Enabled() &&
           !d.cboRBAutoETime.Enabled() && !d.lblRBAutoETimeSec.Enabled() &&
           !d.lblRBAutoBeep.Enabled() && !d.cboRBAutoBeep.Enabled();
}

// Runs once with "." and once with "," as the decimal separator, so the time texts are checked
// under both.
TEST(VirtualButtonDialog, LoadFillsTheOptionsAndListsFromTheBlock) {
    for (const char* separator : {".", ","}) {
        SCOPED_TRACE(separator);
        // Stored bytes: drag-drop mode, function on, automatic mode, start index 2, end index 9
        // and beep 0. The dialog should show them as option 4, " Automatic Mode", "1.5", "5" and
        // "Off".
        DialogBench b(kSerialVariant, With({4, 1, 1, 2, 9, 0}));
        // Set before Open, so the time list is built with this separator.
        b.world.systemSettings.SetDecimalSeparator(separator);
        auto& d = b.Open<VirtualButtonForm>("frmVirtualButton");
        const char* const modes[] = {" Stream Mode", " Lift Off Mode", " Touch Down Mode",
                                     " Drag Drop Mode"};
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(d.optVirtualButton(i).Caption(), modes[i - 1]);
            // Only option 4 is selected, and only that option takes the selected text colour.
            EXPECT_EQ(d.optVirtualButton(i).Value(), i == 4);
            EXPECT_EQ(d.optVirtualButton(i).ForeColor(),
                      i == 4 ? SettingsDialog::kSelectedText : SettingsDialog::kOptionText);
        }
        EXPECT_TRUE(d.optRBFunction(1).Value());
        EXPECT_FALSE(d.optRBFunction(0).Value());
        EXPECT_EQ(d.optRBFunction(0).ForeColor(), SettingsDialog::kOptionText);
        EXPECT_EQ(d.cboRBAutoMode.Items(),
                  (std::vector<std::string>{" Manual Mode", " Automatic Mode"}));
        EXPECT_EQ(d.cboRBAutoMode.Text(), " Automatic Mode");
        const std::string s = separator;
        // Ten half-second steps from 0.5 to 5. Whole numbers carry no separator, so only the five
        // half values change with it.
        const std::vector<std::string> times = {"0" + s + "5", "1", "1" + s + "5", "2",
                                                "2" + s + "5", "3", "3" + s + "5", "4",
                                                "4" + s + "5", "5"};
        EXPECT_EQ(d.cboRBAutoSTime.Items(), times);
        EXPECT_EQ(d.cboRBAutoETime.Items(), times);
        EXPECT_EQ(d.cboRBAutoSTime.Text(), "1" + s + "5");
        EXPECT_EQ(d.cboRBAutoETime.Text(), "5");
        EXPECT_EQ(d.cboRBAutoBeep.Items(), (std::vector<std::string>{"Off", "On"}));
        EXPECT_EQ(d.cboRBAutoBeep.Text(), "Off");
        // Loading the stored values is not a change, so Apply starts off.
        EXPECT_FALSE(d.cmdApply.Enabled());
        // Reloaded, the lists start empty again: ten entries, not twenty.
        b.world.ui.Click(d.cmdCandel);
        b.Open<VirtualButtonForm>("frmVirtualButton");
        EXPECT_EQ(d.cboRBAutoSTime.ListCount(), 10);
    }
}

// Covers all sixteen combinations of mode 1 to 4, function 0 or 1 and automatic mode 0 or 1.
TEST(VirtualButtonDialog, EnablingRuleOverModeFunctionAndAutomaticMode) {
    for (std::uint8_t mode = 1; mode <= 4; ++mode) {
        for (std::uint8_t function : {0, 1}) {
            for (std::uint8_t autoMode : {0, 1}) {
                const Stored s{mode, function, autoMode};
                SCOPED_TRACE(Describe(s));
                DialogBench b(kSerialVariant, With(s));
                auto& d = b.Open<VirtualButtonForm>("frmVirtualButton");
                // The automatic-mode list is on only in drag-drop mode with the function on. The
                // delay group also needs automatic mode 1 on top of that.
                const bool list = mode == 4 && function == 1;
                EXPECT_EQ(d.cboRBAutoMode.Enabled(), list);
                EXPECT_TRUE(list && autoMode == 1 ? GroupEnabled(d) : GroupDisabled(d));
                // The function options stay enabled in every mode.
                EXPECT_TRUE(d.optRBFunction(0).Enabled() && d.optRBFunction(1).Enabled());
                EXPECT_FALSE(d.cmdApply.Enabled());
            }
        }
    }
    // The rule runs again after each choice.
    DialogBench b(kSerialVariant, With({2, 0, 1}));
    auto& d = b.Open<VirtualButtonForm>("frmVirtualButton");
    // Drag-drop alone is not enough here, because the stored function byte is 0.
    b.world.ui.Click(d.optVirtualButton(4));
    EXPECT_FALSE(d.cboRBAutoMode.Enabled()) << "the function is off";
    b.world.ui.Click(d.optRBFunction(1));
    EXPECT_TRUE(d.cboRBAutoMode.Enabled());
    EXPECT_TRUE(GroupEnabled(d));
    // Index 0 is " Manual Mode", so the delay group turns off although the list stays on.
    b.world.ui.Pick(d.cboRBAutoMode, 0);
    EXPECT_TRUE(GroupDisabled(d));
    b.world.ui.Pick(d.cboRBAutoMode, 1);
    // Leaving drag-drop disables the list and the group, even though automatic mode was picked
    // just before.
    b.world.ui.Click(d.optVirtualButton(1));
    EXPECT_FALSE(d.cboRBAutoMode.Enabled());
    EXPECT_TRUE(GroupDisabled(d));
}

using Step = std::function<void(DialogBench&, VirtualButtonForm&)>;
// Steps are closures, so a case can list the user's actions in order and replay them on each fresh
// bench.
Step Mode(int i) {
    return [i](DialogBench& b, VirtualButtonForm& d) { b.world.ui.Click(d.optVirtualButton(i)); };
}
Step Function(int i) {
    return [i](DialogBench& b, VirtualButtonForm& d) { b.world.ui.Click(d.optRBFunction(i)); };
}
// A pointer to a combo-box member lets one helper pick in any of the four lists.
Step Pick(ui::ComboBox VirtualButtonForm::*list, int i) {
    return [list, i](DialogBench& b, VirtualButtonForm& d) { b.world.ui.Pick(d.*list, i); };
}

// Apply is on only while a pending value differs from the stored one. Choosing the stored value
// again, or going back to it, turns Apply off.
TEST(VirtualButtonDialog, ChangeRule) {
    const auto autoMode = &VirtualButtonForm::cboRBAutoMode;
    const auto sTime = &VirtualButtonForm::cboRBAutoSTime;
    const auto beep = &VirtualButtonForm::cboRBAutoBeep;
    struct Case {
        const char* what;
        Stored stored;
        std::vector<Step> steps;
        bool apply;
    };
    const Case cases[] = {
        {"another mode", {2, 1, 0}, {Mode(4)}, true},
        {"another mode and back", {2, 1, 0}, {Mode(4), Mode(2)}, false},
        {"the selected mode again", {2, 1, 0}, {Mode(2)}, false},
        {"the selected function again", {4, 1, 0}, {Function(1)}, false},
        {"the function", {1, 0, 0}, {Function(1)}, true},
        {"the function and back", {4, 0, 1}, {Function(1), Function(0)}, false},
        {"automatic delays outside drag-drop do not count (set by code: the lists are off)",
         {2, 1, 1},
         {[](DialogBench&, VirtualButtonForm& d) {
             // These are set by code because the disabled lists cannot be clicked. Index 7 would
             // be "4". In mode 2 the delays count for nothing.
             d.cboRBAutoSTime.SetListIndex(7);
             d.cboRBAutoBeep.SetListIndex(0);
         }},
         false},
        {"automatic delays with the function off do not count",
         {4, 0, 1},
         {[](DialogBench&, VirtualButtonForm& d) { d.cboRBAutoETime.SetListIndex(0); }},
         false},
        {"automatic mode chosen", {4, 1, 0}, {Pick(autoMode, 1)}, true},
        {"a delay while automatic", {4, 1, 1}, {Pick(sTime, 6)}, true},
        {"a delay and back", {4, 1, 1}, {Pick(sTime, 6), Pick(sTime, 1)}, false},
        {"the beep while automatic", {4, 1, 1}, {Pick(beep, 0)}, true},
        {"delays do not count once manual again",
         {4, 1, 0},
         {Pick(autoMode, 1), Pick(sTime, 6), Pick(autoMode, 0)},
         false},
    };
    // Each case gets a new bench, so no pending state carries over from the previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogBench b(kSerialVariant, With(c.stored));
        auto& d = b.Open<VirtualButtonForm>("frmVirtualButton");
        for (const Step& step : c.steps) step(b, d);
        EXPECT_EQ(d.cmdApply.Enabled(), c.apply);
    }
}

TEST(VirtualButtonDialog, ApplyStartsOrClosesTheRightButtonHelper) {
    // The serial helper's command line, with the quotes around a path that contains a space.
    const std::string serialHelper = "\"C:\\Program Files\\TouchScreen\\QMWS3Crb.exe\"";
    struct Case {
        std::string what;
        const Variant* build;
        Stored stored;
        bool runningBefore;
        std::vector<Step> steps;
        bool starts;  // a start, else a close
        bool runningAfter;
        std::string status;
    };
    // A vector rather than an array, because the four "function off" cases are appended below.
    std::vector<Case> cases = {
        {"drag-drop, manual: started",
         &kSerialVariant,
         {2, 1, 0},
         false,
         {Mode(4)},
         true,
         true,
         "Drag Drop Mode, RBF Enable ( Manual Mode )"},
        {"drag-drop, automatic: a running one closed",
         &kSerialVariant,
         {4, 1, 0},
         true,
         {Pick(&VirtualButtonForm::cboRBAutoMode, 1)},
         false,
         false,
         "Drag Drop Mode, RBF Enable ( Automatic Mode )"},
        {"drag-drop, automatic, none running: nothing to close",
         &kSerialVariant,
         {4, 1, 0},
         false,
         {Pick(&VirtualButtonForm::cboRBAutoMode, 1)},
         false,
         false,
         "Drag Drop Mode, RBF Enable ( Automatic Mode )"},
        {"lift-off with the function: started, no mode suffix",
         &kSerialVariant,
         {2, 0, 1},
         false,
         {Function(1)},
         true,
         true,
         "Lift Off Mode, RBF Enable"},
        {"started while one runs: the running one stays",
         &kSerialVariant,
         {1, 1, 0},
         true,
         {Mode(3)},
         true,
         true,
         "Touch Down Mode, RBF Enable"},
        {"PS/2 build starts its own helper",
         &kPs2Variant,
         {3, 0, 0},
         false,
         {Function(1)},
         true,
         true,
         "Touch Down Mode, RBF Enable"},
    };
    const char* const modeNames[] = {"Stream Mode", "Lift Off Mode", "Touch Down Mode",
                                     "Drag Drop Mode"};
    // For each mode, turning the function off with a helper running should close it and show "RBF
    // Disable" after the mode name.
    for (std::uint8_t mode = 1; mode <= 4; ++mode)
        cases.push_back({std::string("function off in ") + modeNames[mode - 1] + ": closed",
                         &kSerialVariant,
                         {mode, 1, 1},
                         true,
                         {Function(0)},
                         false,
                         false,
                         std::string(modeNames[mode - 1]) + ", RBF Disable"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogBench b(*c.build, With(c.stored));
        HelperWorld helper(b);
        // Registering before Open means the dialog sees a helper already running when Apply runs.
        if (c.runningBefore) helper.Run();
        // Copied now, because a close removes the window and the message's target is compared
        // against this value.
        const WindowHandle window = helper.window;
        auto& d = b.Open<VirtualButtonForm>("frmVirtualButton");
        for (const Step& step : c.steps) step(b, d);
        // Each case's steps must amount to a change; otherwise the click would do nothing.
        ASSERT_TRUE(d.cmdApply.Enabled());
        b.world.ui.Click(d.cmdApply);

        EXPECT_EQ(helper.Running(), c.runningAfter);
        EXPECT_EQ(b.frmMain().lblVirtualButton.Caption(), c.status);
        const auto& launches = b.world.processes.Launches();
        // A start sets the touch mode and launches the helper hidden, and sends no message. In the
        // "while one runs" case, the hook sees the registration and leaves the running copy as it
        // was.
        if (c.starts) {
            EXPECT_EQ(b.Codes(), std::vector<std::uint32_t>{IOCTL_TOUCH_SET_TOUCH_MODE});
            ASSERT_EQ(launches.size(), 1u);
            EXPECT_EQ(
                launches[0].commandLine,
                c.build->isPs2 ? "\"C:\\Program Files\\TouchScreen\\QMWS3Prb.exe\"" : serialHelper);
            EXPECT_EQ(launches[0].showState, kSwHide);
            EXPECT_TRUE(helper.Messages().empty());
        } else {
            // On the close path, the RB state query follows the mode change in both sub-cases. A
            // message is sent only when a helper was registered, and no process is launched.
            EXPECT_EQ(b.Codes(), (std::vector<std::uint32_t>{IOCTL_TOUCH_SET_TOUCH_MODE,
                                                             IOCTL_TOUCH_GET_RB_STATE}));
            EXPECT_TRUE(launches.empty());
            if (c.runningBefore) {
                ASSERT_EQ(helper.Messages().size(), 1u);
                const sim::SentMessage& m = helper.Messages()[0];
                // The close goes to the window registered before Apply, with a zero lParam.
                EXPECT_EQ(m.window, window);
                EXPECT_EQ(m.message, QM_WM_USER);
                EXPECT_EQ(m.wParam, RBM_CLOSE);
                EXPECT_EQ(m.lParam, 0);
            } else {
                EXPECT_TRUE(helper.Messages().empty());
            }
        }
    }
}

// Turning the function off and then cancelling must leave no trace: no driver call, no message and
// no launch.
TEST(VirtualButtonDialog, CancelLeavesTheHelperAlone) {
    DialogBench b(kSerialVariant, With({4, 1, 0}));
    HelperWorld helper(b);
    helper.Run();
    auto& d = b.Open<VirtualButtonForm>("frmVirtualButton");
    b.world.ui.Click(d.optRBFunction(0));
    b.world.ui.Click(d.cmdCandel);
    EXPECT_TRUE(helper.Running());
    EXPECT_TRUE(b.Codes().empty());
    EXPECT_TRUE(helper.Messages().empty());
    EXPECT_EQ(helper.starts, 0);
}

TEST(VirtualButtonDialog, StoredBytesOutsideTheListsStayUntilTheUserChooses) {
    // Every byte is outside its list: mode 7, function 3, automatic mode 5, delays 12 and 200, and
    // beep 9.
    DialogBench b(kSerialVariant, With({7, 3, 5, 12, 200, 9}));
    HelperWorld helper(b);
    helper.Run();
    auto& d = b.Open<VirtualButtonForm>("frmVirtualButton");
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(d.optVirtualButton(i).Value()) << i;
    EXPECT_FALSE(d.optRBFunction(0).Value() || d.optRBFunction(1).Value());
    for (ui::ComboBox* list :
         {&d.cboRBAutoMode, &d.cboRBAutoSTime, &d.cboRBAutoETime, &d.cboRBAutoBeep}) {
        // With no matching entry, each list shows no selection and empty text instead of being
        // forced to its first item.
        EXPECT_EQ(list->ListIndex(), -1) << list->Name();
        EXPECT_EQ(list->Text(), "") << list->Name();
    }
    EXPECT_FALSE(d.cboRBAutoMode.Enabled());
    EXPECT_FALSE(d.cmdApply.Enabled());

    // Mode 4 differs from the stored 7, so this single choice is already a change.
    b.world.ui.Click(d.optVirtualButton(4));
    EXPECT_TRUE(d.cmdApply.Enabled());
    // The list needs function 1, and the stored 3 is not 1.
    EXPECT_FALSE(d.cboRBAutoMode.Enabled()) << "function 3 is not on";
    b.world.ui.Click(d.optRBFunction(1));
    EXPECT_TRUE(d.cboRBAutoMode.Enabled());
    // The list is on, but the group needs automatic mode 1, and the stored byte is 5.
    EXPECT_TRUE(GroupDisabled(d)) << "automatic mode 5 is not automatic";
    // OK writes the two choices the user made. The four untouched bytes stay exactly as stored,
    // even those outside every list.
    b.world.ui.Click(d.cmdOK);
    const DriverParameterBlock& kept = b.world.driver.Block();
    EXPECT_EQ(kept.VirtualButton, 4);
    EXPECT_EQ(kept.RightButtonFunction, 1);
    EXPECT_EQ(kept.RightButtonAutoMode, 5);
    EXPECT_EQ(kept.RightButtonAutoSTime, 12);
    EXPECT_EQ(kept.RightButtonAutoETime, 200);
    EXPECT_EQ(kept.RightButtonAutoBeep, 9);
    EXPECT_FALSE(helper.Running()) << "not the manual mode: the driver's own automatic mode";
}

// Typing into a list changes neither pending value, so Apply and the enabled group stay as loaded.
// Only a pick changes the pending value.
TEST(VirtualButtonDialog, TypingIntoAListChangesNothing) {
    DialogBench b(kSerialVariant, With({4, 1, 1, 1, 3, 1}));
    auto& d = b.Open<VirtualButtonForm>("frmVirtualButton");
    b.world.ui.Edit(d.cboRBAutoSTime, "4");
    b.world.ui.Edit(d.cboRBAutoMode, " Manual Mode");
    EXPECT_EQ(d.PendingAutoSTime, 1);
    EXPECT_EQ(d.PendingAutoMode, 1);
    EXPECT_FALSE(d.cmdApply.Enabled());
    EXPECT_TRUE(GroupEnabled(d));
}

}  // namespace
}  // namespace qm::test
