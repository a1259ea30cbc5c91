// What every settings dialog does alike, checked on all five: Apply sends the group's request
// with the whole block, takes the driver's answer as the block and writes the main window's
// status line from it; OK applies a pending change once; Cancel sends nothing; every show
// loads afresh; the dialog keys and the tab order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "control_panel/frm_feedback_sound.h"
#include "control_panel/frm_mouse_speed.h"
#include "control_panel/frm_sensitivity.h"
#include "control_panel/frm_sleep_time.h"
#include "control_panel/frm_virtual_button.h"
#include "dialog_bench.h"

namespace qm::test {
namespace {

// Each row runs one dialog through the same checks. The change and changed fields must agree:
// change makes the edit through the UI, and changed makes the same edit on a block copy so a test
// can build the block it expects. build selects the variant whose bench offers that dialog.
struct DialogCase {
    const char* name;
    const Variant* build;  // one that offers the dialog
    // This is the request code the group's Apply must send; the tests pick this dialog's requests
    // out of the driver log by it.
    std::uint32_t code;
    // One pending change, made as a user makes it, and what it does to the block.
    std::function<void(DialogBench&, SettingsDialog&)> change;
    // This is applied to a copy of a block. The Apply test applies it to the block it expects to
    // be sent, and the other tests apply it to the block expected after a successful send.
    std::function<void(DriverParameterBlock&)> changed;
    // The dialog shows that change.
    std::function<bool(SettingsDialog&)> shows;
    // The main window's status line of the dialog's group.
    std::function<ui::Label&(MainForm&)> status;
    // This is the caption once the driver keeps exactly what it was sent, as in the OK and retry
    // tests, where no correction hook is set.
    std::string statusAfterApply;
    // The driver keeps something else than it was sent; the status line must show that.
    std::function<void(DriverParameterBlock&)> driverCorrects;
    // This is checked only by the Apply test, where the driver's afterSet hook runs driverCorrects
    // on what it keeps.
    std::string statusCorrected;
};

// A reference dynamic_cast throws std::bad_cast when the opened dialog is not of that type, so a
// row whose name and form type disagree fails loudly instead of reading the wrong controls.
template <class Dialog>
Dialog& As(SettingsDialog& d) {
    return dynamic_cast<Dialog&>(d);
}

// A fresh vector is built on each call. No lambda captures anything; each works only on the bench,
// dialog or block it is handed.
std::vector<DialogCase> Cases() {
    return {
        {"frmSleepTime", &kSerialVariant, IOCTL_TOUCH_SET_POWER_DOWN,
         [](DialogBench& b, SettingsDialog& d) {
             // One step left must leave the scale at 14, the value changed writes into
             // PowerDownTime. The status text reads 14 as 2 Min. 20 Sec., and driverCorrects' 6 as
             // 1 Min.
             b.world.ui.Scroll(As<SleepTimeForm>(d).hscSleepTime, ui::ScrollAction::LineLeft);
         },
         [](DriverParameterBlock& blk) { blk.PowerDownTime = 14; },
         [](SettingsDialog& d) { return As<SleepTimeForm>(d).hscSleepTime.Value() == 14; },
         [](MainForm& m) -> ui::Label& { return m.lblSleepTime; },
         "Power Down When Idle  2 Min.  20 Sec.",
         [](DriverParameterBlock& blk) { blk.PowerDownTime = 6; }, "Power Down When Idle  1 Min. "},
        {"frmSensitivity", &kPs2Variant, IOCTL_TOUCH_SET_SENSITIVITY,
         [](DialogBench& b, SettingsDialog& d) {
             // After the page step the scale reads 73 while changed writes 54 into Sensitivity, so
             // the scale and the block field do not hold the same number. shows checks the scale,
             // and the block checks use 54.
             b.world.ui.Scroll(As<SensitivityForm>(d).hscSensitivity, ui::ScrollAction::PageRight);
         },
         [](DriverParameterBlock& blk) { blk.Sensitivity = 54; },
         [](SettingsDialog& d) { return As<SensitivityForm>(d).hscSensitivity.Value() == 73; },
         [](MainForm& m) -> ui::Label& { return m.lblSensitivity; }, "Level 73",
         [](DriverParameterBlock& blk) { blk.Sensitivity = 27; }, "Level 100"},
        {"frmFeedbackSound", &kSerialVariant, IOCTL_TOUCH_SET_FEEDBACK_SOUND,
         [](DialogBench& b, SettingsDialog& d) {
             // The captions are compared as the label stores them, so the ampersand stays doubled
             // here.
             b.world.ui.Click(As<FeedbackSoundForm>(d).optFeedbackSound(4));
         },
         [](DriverParameterBlock& blk) { blk.FeedbackSound = 4; },
         [](SettingsDialog& d) { return As<FeedbackSoundForm>(d).optFeedbackSound(4).Value(); },
         [](MainForm& m) -> ui::Label& { return m.lblFeedbackSound; },
         "Both Touch Down && Lift Off", [](DriverParameterBlock& blk) { blk.FeedbackSound = 3; },
         "Lift Off Only"},
        {"frmMouseSpeed", &kPs2Variant, IOCTL_TOUCH_SET_MOUSE_SPEED,
         [](DialogBench& b, SettingsDialog& d) {
             // The correction sets MouseBypass rather than the acceleration, and the status then
             // shows the bypass text instead of the speeds. The status line follows the returned
             // block, not the sent one.
             b.world.ui.Click(As<MouseSpeedForm>(d).optAcceleration(3));
         },
         [](DriverParameterBlock& blk) { blk.MouseAcceleration = 3; },
         [](SettingsDialog& d) { return As<MouseSpeedForm>(d).optAcceleration(3).Value(); },
         [](MainForm& m) -> ui::Label& { return m.lblMouseSpeed; },
         "HS=50%, VS=50%, Acceleration=Fast",
         [](DriverParameterBlock& blk) { blk.MouseBypass = 1; }, "Enable Bypass Mode"},
        {"frmVirtualButton", &kSerialVariant, IOCTL_TOUCH_SET_TOUCH_MODE,
         [](DialogBench& b, SettingsDialog& d) {
             // The correction only sets RightButtonFunction, which flips the status from RBF
             // Disable to RBF Enable.
             b.world.ui.Click(As<VirtualButtonForm>(d).optVirtualButton(4));
         },
         [](DriverParameterBlock& blk) { blk.VirtualButton = 4; },
         [](SettingsDialog& d) { return As<VirtualButtonForm>(d).optVirtualButton(4).Value(); },
         [](MainForm& m) -> ui::Label& { return m.lblVirtualButton; },
         "Drag Drop Mode, RBF Disable",
         [](DriverParameterBlock& blk) { blk.RightButtonFunction = 1; },
         "Drag Drop Mode, RBF Enable ( Manual Mode )"},
    };
}

// The button is found by its control name, and the static_cast takes the result to be a
// CommandButton.
ui::CommandButton& ApplyOf(SettingsDialog& d) {
    return static_cast<ui::CommandButton&>(*d.FindByName("cmdApply"));
}

TEST(SettingsDialogs, ApplySendsTheWholeBlockTakesTheAnswerAndWritesTheStatusLine) {
    for (const DialogCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new bench per dialog gives each row its own starting block and an empty driver log.
        DialogBench b(*c.build);
        auto& d = b.Open<SettingsDialog>(c.name);
        ui::CommandButton& cmdApply = ApplyOf(d);
        // The dialog has nothing pending right after load.
        EXPECT_FALSE(cmdApply.Enabled()) << "disabled at load";
        c.change(b, d);
        ASSERT_TRUE(cmdApply.Enabled());
        EXPECT_TRUE(b.Codes().empty()) << "nothing is sent before Apply";

        // This copy plus the change is byte for byte what Apply must send, because Apply sends the
        // whole block and not only the changed field.
        DriverParameterBlock sent = b.cp.link.Block();
        c.changed(sent);
        int pointerDuringRequest = -1;
        // The hook samples the pointer while the request is in flight, which is the only moment
        // the hourglass should show.
        b.world.driver.beforeRequest = [&](std::uint32_t) {
            pointerDuringRequest = b.app.screen.MousePointer();
        };
        // The driver keeps something other than what it got. A status equal to statusCorrected
        // therefore proves the dialog reads the answer back instead of echoing what it sent.
        b.world.driver.afterSet = [&](std::uint32_t, DriverParameterBlock& kept) {
            c.driverCorrects(kept);
        };
        ASSERT_TRUE(b.world.ui.Click(cmdApply));

        // Exactly one request is expected, carrying the full block in and out through one buffer,
        // and it must be the first code in the log.
        const std::vector<sim::DriverRequest> requests = b.Requests(c.code);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].inSize, QM_PARAMETER_BLOCK_SIZE);
        EXPECT_EQ(requests[0].outSize, QM_PARAMETER_BLOCK_SIZE);
        EXPECT_TRUE(requests[0].sameBuffer);
        EXPECT_EQ(requests[0].input, BlockBytes(sent));
        EXPECT_EQ(b.Codes().front(), c.code);
        EXPECT_EQ(b.cp.link.Block(), b.world.driver.Block()) << "the answer is the block";
        EXPECT_EQ(c.status(b.frmMain()).Caption(), c.statusCorrected);
        EXPECT_EQ(pointerDuringRequest, ui::vbHourglass);
        EXPECT_EQ(b.app.screen.MousePointer(), ui::vbDefault);
        EXPECT_FALSE(cmdApply.Enabled());
        EXPECT_TRUE(d.Visible()) << "Apply keeps the dialog open";
        // After Apply the dialog does not close; the focus moves to OK.
        EXPECT_EQ(b.world.ui.Focused(), d.DefaultButton()) << "the focus goes on to OK";
    }
}

TEST(SettingsDialogs, OkAppliesAPendingChangeOnceThenClosesAndCancelSendsNothing) {
    struct Way {
        const char* what;
        bool change, applyFirst, ok;
        std::size_t requests;
    };
    // Cancel after Apply still counts one request, because Apply already sent it and Cancel drops
    // only what is pending. OK after Apply also counts one, so OK must not send again.
    const Way ways[] = {
        {"OK without a change", false, false, true, 0},
        {"OK with a pending change", true, false, true, 1},
        {"OK after Apply", true, true, true, 1},
        {"Cancel with a pending change", true, false, false, 0},
        {"Cancel after Apply", true, true, false, 1},
    };
    for (const DialogCase& c : Cases()) {
        for (const Way& w : ways) {
            SCOPED_TRACE(std::string(c.name) + ", " + w.what);
            DialogBench b(*c.build);
            // The block and the caption are taken before the dialog opens, as the state Cancel
            // must leave untouched.
            const DriverParameterBlock before = b.cp.link.Block();
            const std::string statusBefore = c.status(b.frmMain()).Caption();
            auto& d = b.Open<SettingsDialog>(c.name);
            if (w.change) c.change(b, d);
            if (w.applyFirst) b.world.ui.Click(ApplyOf(d));
            b.world.ui.Click(w.ok ? *d.DefaultButton() : *d.CancelButton());

            EXPECT_FALSE(d.IsLoaded());
            EXPECT_TRUE(b.frmMain().Visible());
            EXPECT_EQ(b.app.screen.MousePointer(), ui::vbDefault) << "no hourglass left behind";
            EXPECT_EQ(b.Requests(c.code).size(), w.requests);
            DriverParameterBlock expected = before;
            // No correction hook is set, so the driver keeps what it got. The expected block is
            // therefore the starting block plus changed whenever a request went out.
            if (w.requests) c.changed(expected);
            EXPECT_EQ(b.cp.link.Block(), expected);
            EXPECT_EQ(c.status(b.frmMain()).Caption(),
                      w.requests ? c.statusAfterApply : statusBefore);
        }
    }
}

// The setting each dialog's failure box names.
std::string FailureText(const std::string& dialog) {
    // Any name other than the first four falls through to the virtual button text, which is the
    // fifth row.
    if (dialog == "frmSleepTime") return "Fail to apply power save settings!";
    if (dialog == "frmSensitivity") return "Fail to apply touch sensitivity settings!";
    if (dialog == "frmFeedbackSound") return "Fail to apply feedback sound settings!";
    if (dialog == "frmMouseSpeed") return "Fail to apply mouse speed settings!";
    return "Fail to apply virtual button settings!";
}

// A request the driver does not take is never shown as applied, by Apply or by OK: the box
// names the setting, the dialog stays with its pending change and Apply, the block and the
// status line keep what the driver holds. The next Apply reaches the driver once it can.
TEST(SettingsDialogs, AFailedApplyShowsTheBoxKeepsThePendingChangeAndCanBeRetried) {
    // arrange makes the driver reject the dialog's request, and mend lets it through again.
    struct Failure {
        const char* what;
        std::function<void(DialogBench&, std::uint32_t code)> arrange, mend;
    };
    // One way stops the whole driver; the other refuses only this dialog's code.
    const Failure failures[] = {
        {"driver stopped", [](DialogBench& b, std::uint32_t) { b.world.driver.Stop(); },
         [](DialogBench& b, std::uint32_t) { b.world.driver.Start(); }},
        {"request refused",
         [](DialogBench& b, std::uint32_t code) { b.world.driver.FailRequest(code); },
         [](DialogBench& b, std::uint32_t code) { b.world.driver.FailRequest(code, false); }},
    };
    for (const DialogCase& c : Cases()) {
        for (const Failure& f : failures) {
            // OK with a pending change must handle a failure as Apply does and stay open instead
            // of closing.
            for (bool viaOk : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + ", " + f.what + (viaOk ? ", OK" : ", Apply"));
                DialogBench b(*c.build);
                const DriverParameterBlock held = b.cp.link.Block();
                const std::string statusBefore = c.status(b.frmMain()).Caption();
                auto& d = b.Open<SettingsDialog>(c.name);
                ui::CommandButton& cmdApply = ApplyOf(d);
                c.change(b, d);
                f.arrange(b, c.code);
                int pointerDuringBox = -1;
                // The hook records the pointer at the moment the box appears, so the hourglass
                // must be gone before the box is shown.
                b.world.ui.onBox = [&](const sim::HeadlessUi::Box&) {
                    pointerDuringBox = b.app.screen.MousePointer();
                };
                // The reply is queued so the modal box returns without a user.
                b.world.ui.Answer(ui::vbOK);
                ASSERT_TRUE(b.world.ui.Click(viaOk ? *d.DefaultButton() : cmdApply));

                ASSERT_EQ(b.world.ui.Boxes().size(), 1u);
                const sim::HeadlessUi::Box& box = b.world.ui.Boxes()[0];
                EXPECT_EQ(box.text, FailureText(c.name));
                EXPECT_EQ(box.title, d.Caption());
                // The box title equals both captions, so the dialog and the main window must share
                // one caption.
                EXPECT_EQ(box.title, b.frmMain().Caption());
                EXPECT_EQ(box.flags, ui::vbOKOnly | ui::vbCritical | ui::vbSystemModal);
                EXPECT_EQ(b.world.ui.Beeps(), 1);
                EXPECT_EQ(pointerDuringBox, ui::vbDefault) << "no hourglass over the box";
                EXPECT_TRUE(d.IsLoaded() && d.Visible()) << "the dialog stays";
                // The main window stays hidden while the dialog is up and shows again only once
                // the dialog closes.
                EXPECT_FALSE(b.frmMain().Visible());
                EXPECT_TRUE(c.shows(d)) << "with the pending change";
                EXPECT_TRUE(cmdApply.Enabled());
                // Neither the panel's block nor the driver's may take the rejected change.
                EXPECT_EQ(b.cp.link.Block(), held) << "the block is what the driver holds";
                EXPECT_EQ(b.world.driver.Block(), held);
                EXPECT_EQ(c.status(b.frmMain()).Caption(), statusBefore);

                // The driver takes it now: Apply reaches it without a restart.
                f.mend(b, c.code);
                // The log is cleared so that the counts below see only the retry.
                b.world.driver.ClearLog();
                ASSERT_TRUE(b.world.ui.Click(cmdApply));
                EXPECT_EQ(b.world.ui.Boxes().size(), 1u) << "no second box";
                EXPECT_EQ(b.Requests(c.code).size(), 1u);
                ASSERT_FALSE(b.Codes().empty());
                EXPECT_EQ(b.Codes().front(), c.code);
                DriverParameterBlock applied = held;
                c.changed(applied);
                EXPECT_EQ(b.world.driver.Block(), applied);
                EXPECT_EQ(b.cp.link.Block(), applied);
                EXPECT_EQ(c.status(b.frmMain()).Caption(), c.statusAfterApply);
                EXPECT_FALSE(cmdApply.Enabled());
                // After the stop and start the driver must hold a single open handle.
                EXPECT_EQ(b.world.driver.OpenHandleCount(), 1u) << "one handle, no dead one kept";
                // The successful Apply left nothing pending, so OK closes without a request.
                b.world.ui.Click(*d.DefaultButton());
                EXPECT_FALSE(d.IsLoaded()) << "nothing pending: OK closes";
                EXPECT_TRUE(b.frmMain().Visible());
            }
        }
    }
}

TEST(SettingsDialogs, EveryShowLoadsAfreshWithApplyDisabled) {
    for (const DialogCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        DialogBench b(*c.build);
        auto& d = b.Open<SettingsDialog>(c.name);
        c.change(b, d);
        ASSERT_TRUE(c.shows(d));
        // Escape acts as Cancel and unloads the dialog.
        b.world.ui.PressKey(d, ui::vbKeyEscape);
        ASSERT_FALSE(d.IsLoaded());
        // The test keeps using d after reopening, so Open must bring back the same dialog object.
        b.Open<SettingsDialog>(c.name);
        EXPECT_FALSE(c.shows(d)) << "a cancelled change is gone";
        // Closing through the window box must also drop the edit without sending it.
        b.world.ui.CloseBox(d);
        // Meanwhile the block changed (as another dialog's Apply changes it).
        c.changed(b.cp.link.Block());

        b.Open<SettingsDialog>(c.name);
        EXPECT_TRUE(c.shows(d)) << "the changed block is what the dialog shows";
        EXPECT_FALSE(ApplyOf(d).Enabled());
        // Both the caption and the system label are copied from the main window on each load.
        EXPECT_EQ(d.Caption(), b.frmMain().Caption());
        EXPECT_EQ(d.header.lblSystem.Caption(), b.frmMain().header.lblSystem.Caption());
    }
}

TEST(SettingsDialogs, KeyboardReachesEveryControlAndTheButtonsLast) {
    for (const DialogCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        DialogBench b(*c.build);
        auto& d = b.Open<SettingsDialog>(c.name);
        c.change(b, d);
        // Tab from the first stop walks the dialog's controls, then Apply, OK, Cancel, and
        // wraps round.
        std::vector<std::string> order;
        // Passing no start control returns the first tab stop.
        ui::Widget* first = d.NextTabStop(nullptr, false);
        ASSERT_NE(first, nullptr);
        first->SetFocus();
        // The 40-step cap ends the loop if Tab never wraps back to the first stop. Breaking at the
        // wrap leaves each stop in order exactly once.
        for (int i = 0; i < 40; ++i) {
            order.push_back(d.ActiveControl()->Name());
            b.world.ui.PressKey(d, ui::vbKeyTab);
            if (d.ActiveControl() == first) break;
        }
        ASSERT_GE(order.size(), 4u);
        // The names are compared exactly as the controls carry them.
        EXPECT_EQ(std::vector<std::string>(order.end() - 3, order.end()),
                  (std::vector<std::string>{"cmdApply", "cmdOK", "cmdCandel"}));
        // Alt+A is Apply.
        b.world.ui.PressKey(d, 'A', ui::vbAltMask);
        EXPECT_EQ(b.Requests(c.code).size(), 1u);
        EXPECT_TRUE(d.Visible());
        // Enter is OK, whichever control has the focus (a button presses itself).
        first->SetFocus();
        b.world.ui.PressKey(d, ui::vbKeyReturn);
        EXPECT_FALSE(d.IsLoaded());
        // Apply already cleared the pending change, so OK closes without a second request.
        EXPECT_EQ(b.Requests(c.code).size(), 1u) << "nothing was pending any more";
    }
}

}  // namespace
}  // namespace qm::test
