// The right-button helper on the simulated world: start-up and registration, a second copy
// and a registration left behind, arming and its end (the driver clearing the flag, a key, a
// mouse press), the WM_USER commands from other programs, and unloading.
#include "right_button/right_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/driver_codes.h"
#include "common_ui/window_helpers.h"
#include "right_button/frm_rb_main.h"
#include "right_button/rb_pictures.h"
#include "sim/world.h"

namespace qm {
namespace {

// One copy of the helper in a world. Its window is made known to the world's window list
// under its caption, and messages sent to it reach its window procedure, as they would from
// another program.
struct Copy {
    // Each copy has its own application and helper but shares the world, so two copies can meet
    // through the driver and the window list.
    explicit Copy(sim::World& w)
        : world(w), app(w.ui), rb(app, RightButtonPorts::From(w), w.variant) {}

    // Starts the program (the headless run shows the window and returns).
    int Start() {
        // Start() exposes the window only if the form stayed loaded. A second copy, or a failed
        // start, leaves window at 0.
        const int code = rb.Run();
        if (rb.frmMain().IsLoaded()) Expose();
        return code;
    }
    void Expose() {
        RbMainForm& f = rb.frmMain();
        window = FormWindowHandle(f);
        // The caption stored here is what a later copy finds when it checks the registered handle
        // (see ARegistrationNamingNoLiveCopyIsTakenOver).
        world.windows.AddWithHandle({window, f.Caption(), 0, 0});
        world.windows.SetHandler(
            window, [this](std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
                std::intptr_t result = -7;  // what an unhandled message would leave
                // Records whether the form's procedure claimed each message. The result stays −7
                // only when no handler set it.
                handled.push_back(rb.frmMain().DeliverMessage(m, wp, lp, result));
                return result;
            });
    }
    // Defaults to the helper's user message with lParam 0, and returns the window procedure's
    // result.
    std::intptr_t Send(std::uintptr_t wParam, std::intptr_t lParam = 0,
                       std::uint32_t message = QM_WM_USER) {
        return world.windows.Send(window, message, wParam, lParam);
    }
    RbMainForm& frm() { return rb.frmMain(); }

    sim::World& world;
    ui::Application app;
    RightButton rb;
    WindowHandle window = 0;
    std::vector<bool> handled;
};

// The SET requests in the driver's log as (window, state) pairs.
std::vector<std::pair<WindowHandle, int>> Sets(const sim::SimDriver& d) {
    std::vector<std::pair<WindowHandle, int>> out;
    for (const auto& r : d.Log()) {
        if (r.code != IOCTL_TOUCH_SET_RB_STATE) continue;
        RbStateBytes bytes{};
        // Each SET request's input must hold at least a full state record, or copy_n reads past
        // its end.
        std::copy_n(r.input.begin(), bytes.size(), bytes.begin());
        const RbStateBuffer b = DecodeRbState(bytes);
        out.emplace_back(b.RbWindow, b.RbState);
    }
    return out;
}

class RightButtonTest : public ::testing::TestWithParam<const Variant*> {
  protected:
    // Sets a high cap on simulated DoEvents calls, because tests that arm the helper spin through
    // many of them.
    RightButtonTest() : world(*GetParam()) { world.ui.SetDoEventsLimit(100000); }
    sim::World world;
};

// Each test name carries the build's variantName.
INSTANTIATE_TEST_SUITE_P(BothBuilds, RightButtonTest,
                         ::testing::Values(&kSerialVariant, &kPs2Variant),
                         [](const auto& info) { return std::string(info.param->variantName); });

// ---------------------------------------------------------------- start-up

TEST_P(RightButtonTest, StartsRegisteredInTheWorkAreasCornerAsATopmostPictureButton) {
    // The work area is 1024 by 738 pixels. At 15 twips per pixel the window's bottom-right corner
    // lands at (15360, 11070).
    world.systemSettings.SetWorkArea({0, 0, 1024, 738});
    Copy helper(world);
    ASSERT_EQ(helper.Start(), kRightButtonExitNormal);
    RbMainForm& f = helper.frm();

    const std::string letter(GetParam()->variantLetter);
    // The caption has the same " <letter>-RBF" form that the removal test gives its companion
    // window.
    EXPECT_EQ(f.Caption(), " " + letter + "-RBF");
    EXPECT_EQ(helper.app.Title(),
              " TouchScreen Right-Button #QM-" + std::string(GetParam()->variantName));
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.BorderStyle(), ui::vbFixedDialog);
    EXPECT_FALSE(f.ControlBox());
    EXPECT_FALSE(f.ShowInTaskbar());
    EXPECT_TRUE(f.KeyPreview());
    EXPECT_TRUE(f.Topmost());
    EXPECT_EQ(f.BackColor(), ui::vbButtonFace);
    // The message hook is installed at start. CloseUnregistersClosesTheDriverAndUnloads shows it
    // removed again at close.
    EXPECT_TRUE(f.HasMessageHook());

    // The client area is the 600 x 600 twips button, at its top-left corner.
    EXPECT_EQ(f.cmdAction.Left(), 0);
    EXPECT_EQ(f.cmdAction.Top(), 0);
    EXPECT_EQ(f.cmdAction.Width(), 600);
    EXPECT_EQ(f.cmdAction.Height(), 600);
    EXPECT_EQ(f.cmdAction.Style(), ui::vbButtonGraphical);
    EXPECT_EQ(f.ScaleWidth(), 600);
    EXPECT_EQ(f.ScaleHeight(), 600);
    // Bottom-right corner on the work area's (15 twips per pixel), above the taskbar.
    EXPECT_EQ(f.Left() + f.Width(), 1024 * 15);
    EXPECT_EQ(f.Top() + f.Height(), 738 * 15);

    // Registered with its own window and the flag clear.
    EXPECT_EQ(world.driver.Codes(),
              (std::vector<std::uint32_t>{IOCTL_TOUCH_GET_RB_STATE, IOCTL_TOUCH_SET_RB_STATE}));
    // The GET comes before the SET, to check for an existing copy. The SET then records this
    // form's own window with state 0.
    EXPECT_EQ(world.driver.RbWindow(), FormWindowHandle(f));
    EXPECT_NE(world.driver.RbWindow(), 0);
    EXPECT_EQ(world.driver.RbState(), 0);
    // The driver handle stays open while the helper runs.
    EXPECT_EQ(world.driver.OpenHandleCount(), 1u);
    EXPECT_TRUE(world.ui.Boxes().empty());
}

// When the work area cannot be read, the full 1024 by 768 screen is used instead, giving 15360 by
// 11520 twips.
TEST_P(RightButtonTest, AWorkAreaTheSystemCannotGiveMeansTheWholeScreen) {
    world.systemSettings.FailWorkArea(true);
    Copy helper(world);
    helper.Start();
    EXPECT_EQ(helper.frm().Left() + helper.frm().Width(), 1024 * 15);
    EXPECT_EQ(helper.frm().Top() + helper.frm().Height(), 768 * 15);
}

TEST_P(RightButtonTest, PicturesAreTheUnlitMouseWithAHandOnTheButtonAndTheLitOneBehindIt) {
    Copy helper(world);
    helper.Start();
    RbMainForm& f = helper.frm();
    ASSERT_TRUE(f.GetPicture());
    ASSERT_TRUE(f.cmdAction.GetPicture());
    EXPECT_EQ(f.GetPicture()->Width(), kRbPictureSize);
    EXPECT_EQ(f.GetPicture()->Height(), kRbPictureSize);
    // Counts the opaque pixels in the lit colour.
    auto litPixels = [](const ui::Picture& p) {
        int n = 0;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) n += p.Opaque(x, y) && p.At(x, y) == kRbLitColor;
        return n;
    };
    EXPECT_GT(litPixels(*f.GetPicture()), 50) << "the right button is lit green";
    EXPECT_EQ(litPixels(*f.cmdAction.GetPicture()), 0) << "both buttons unlit";
    // Seen on screen: the window's own picture shows only while the button is hidden.
    world.ui.AtDoEvents(1, [&] {
        EXPECT_GT(world.ui.Render(f).Count(kRbLitColor), 50);
        world.driver.PushSample({10, 10, true, 2});
        world.driver.DeliverSample();
    });
    // Click() arms the helper and returns when the delivered touch ends the wait, after which the
    // button shows again.
    world.ui.Click(f.cmdAction);
    EXPECT_TRUE(f.cmdAction.Visible());
}

TEST_P(RightButtonTest, NoDriverShowsTheOpenFailureAndEndsWithoutRegistering) {
    world.driver.SetPresent(false);
    world.ui.Answer(ui::vbOK);
    Copy helper(world);
    EXPECT_EQ(helper.Start(), kRightButtonExitStartFailed);

    ASSERT_EQ(world.ui.Boxes().size(), 1u);
    const auto& box = world.ui.Boxes()[0];
    // The driver's file name is built from the variant name.
    EXPECT_EQ(box.text, "Fail to open QMWS3" + std::string(GetParam()->variantName) + ".sys!");
    EXPECT_EQ(box.title, " TouchScreen Right-Button #QM-" + std::string(GetParam()->variantName));
    EXPECT_EQ(box.flags, ui::vbCritical | ui::vbSystemModal);
    // On this path, one beep comes with the critical box.
    EXPECT_EQ(world.ui.Beeps(), 1);
    EXPECT_TRUE(world.driver.Log().empty());
    EXPECT_FALSE(helper.frm().IsLoaded());
    // The registration is left untouched: the driver was never reached.
    EXPECT_EQ(world.driver.RbWindow(), kNoWindow);
}

// ---------------------------------------------------------------- one copy at a time

TEST_P(RightButtonTest, ASecondCopyShowsTheFirstAndEndsLeavingTheRegistration) {
    Copy first(world);
    // The first copy is hidden so that the second copy's RBM_SHOW has a visible effect.
    first.Start();
    first.Send(RBM_HIDE);
    ASSERT_FALSE(first.frm().Visible());
    const WindowHandle registered = world.driver.RbWindow();
    // Clearing the log leaves only the second copy's requests in Codes() below.
    world.driver.ClearLog();

    Copy second(world);
    EXPECT_EQ(second.Start(), kRightButtonExitNormal);

    EXPECT_TRUE(first.frm().Visible()) << "RBM_SHOW reached the first copy";
    EXPECT_FALSE(second.frm().IsLoaded());
    EXPECT_EQ(world.driver.RbWindow(), registered);
    EXPECT_EQ(world.driver.Codes(), std::vector<std::uint32_t>{IOCTL_TOUCH_GET_RB_STATE})
        << "the second copy sets nothing";
    EXPECT_EQ(world.driver.OpenHandleCount(), 1u) << "the second copy closed its handle";
    const auto& last = world.windows.Messages().back();
    EXPECT_EQ(last.window, registered);
    EXPECT_EQ(last.message, QM_WM_USER);
    EXPECT_EQ(last.wParam, RBM_SHOW);
    EXPECT_EQ(last.lParam, 0);
    EXPECT_TRUE(world.ui.Boxes().empty());
}

// A registration that names no live copy of this program is not deferred to: the new copy
// registers itself and sends nothing.
TEST_P(RightButtonTest, ARegistrationNamingNoLiveCopyIsTakenOver) {
    // Each case builds its own world, so one case's registration cannot carry into the next.
    struct Case {
        const char* what;
        std::function<void(sim::World&)> arrange;
    };
    const std::vector<Case> cases = {
        {"the registered window is gone (a copy that crashed)",
         [](sim::World& w) { w.driver.SetRbRegistration(0x4440, 0); }},
        {"the handle now belongs to another program's window",
         [](sim::World& w) {
             // The handle exists, but under a caption that is not the helper's.
             w.windows.AddWithHandle({0x4440, "Untitled - Notepad", 0, 0});
             w.driver.SetRbRegistration(0x4440, 0);
         }},
        {"the crashed copy left the driver armed",
         [](sim::World& w) { w.driver.SetRbRegistration(0x4440, 1); }},
        {"the record reads 0 (the query failed)",
         [](sim::World& w) {
             w.driver.SetRbRegistration(0x4440, 0);
             w.driver.FailRequest(IOCTL_TOUCH_GET_RB_STATE);
         }},
        {"a negative handle other than -1",
         [](sim::World& w) { w.driver.SetRbRegistration(-2, 0); }},
    };
    for (const Case& c : cases) {
        sim::World w(*GetParam());
        c.arrange(w);
        Copy helper(w);
        EXPECT_EQ(helper.Start(), kRightButtonExitNormal) << c.what;
        EXPECT_TRUE(helper.frm().IsLoaded()) << c.what;
        // In every case the new copy records its own handle with state 0, and sends no message.
        EXPECT_EQ(w.driver.RbWindow(), FormWindowHandle(helper.frm())) << c.what;
        EXPECT_EQ(w.driver.RbState(), 0) << c.what;
        EXPECT_TRUE(w.windows.Messages().empty()) << c.what;
    }
}

// ---------------------------------------------------------------- arming

TEST_P(RightButtonTest, TouchingArmsAndTheDriverClearingTheFlagShowsTheButtonAgain) {
    Copy helper(world);
    helper.Start();
    RbMainForm& f = helper.frm();
    const WindowHandle me = FormWindowHandle(f);
    world.driver.ClearLog();
    int pollsBeforeTouch = 0;
    // Runs before each driver request. On each GET it checks the armed state, and before the fifth
    // GET it delivers a touch.
    world.driver.beforeRequest = [&](std::uint32_t code) {
        if (code != IOCTL_TOUCH_GET_RB_STATE) return;
        EXPECT_FALSE(f.cmdAction.Visible()) << "hidden while armed";
        EXPECT_TRUE(f.Waiting());
        EXPECT_EQ(world.driver.RbState(), 1) << "armed while it polls";
        // The user touches the screen somewhere after a few polls; the driver uses the touch.
        if (++pollsBeforeTouch == 5) {
            world.driver.PushSample({300, 300, true, 1});
            world.driver.DeliverSample();
        }
    };

    // Click() runs the whole wait and returns once it ends.
    ASSERT_TRUE(world.ui.Click(f.cmdAction));

    EXPECT_TRUE(f.cmdAction.Visible());
    EXPECT_FALSE(f.Waiting());
    EXPECT_EQ(world.driver.RbState(), 0);
    EXPECT_EQ(world.driver.RbWindow(), me);
    // Trace: one SET to arm, then five GETs. The fifth GET reads the flag the touch cleared, which
    // ends the wait. A final SET disarms.
    std::vector<std::uint32_t> expected{IOCTL_TOUCH_SET_RB_STATE};
    for (int i = 0; i < 5; ++i) expected.push_back(IOCTL_TOUCH_GET_RB_STATE);
    expected.push_back(IOCTL_TOUCH_SET_RB_STATE);
    EXPECT_EQ(world.driver.Codes(), expected);
    EXPECT_EQ(Sets(world.driver), (std::vector<std::pair<WindowHandle, int>>{{me, 1}, {me, 0}}));
    // Events before and after every poll, then a pause that wakes on input.
    EXPECT_EQ(world.ui.DoEventsCount(), 10);
    // One idle pause per poll, so five for five polls.
    ASSERT_EQ(world.ui.Idles().size(), 5u);
    for (const auto& idle : world.ui.Idles()) {
        EXPECT_TRUE(idle.wakeOnInput);
        // Each pause lasts kPollIntervalMs and wakes early on input.
        EXPECT_EQ(idle.milliseconds, ui::Application::kPollIntervalMs);
    }
}

// Any key, and a left or right press on the window, end the wait; the middle button does
// nothing. The driver is disarmed either way.
TEST_P(RightButtonTest, KeysAndLeftOrRightPressesCancelTheMiddleButtonDoesNot) {
    struct Case {
        const char* what;
        std::function<void(sim::HeadlessUi&, RbMainForm&)> act;
        bool cancels;
    };
    const std::vector<Case> cases = {
        {"Esc", [](sim::HeadlessUi& ui, RbMainForm& f) { ui.PressKey(f, ui::vbKeyEscape); }, true},
        {"a letter", [](sim::HeadlessUi& ui, RbMainForm& f) { ui.PressKey(f, ui::vbKeyA); }, true},
        {"Shift alone",
         [](sim::HeadlessUi& ui, RbMainForm& f) {
             ui.PressKey(f, ui::vbKeyShift, ui::vbShiftMask);
         },
         true},
        {"left press",
         [](sim::HeadlessUi& ui, RbMainForm& f) { ui.MouseDown(f, ui::vbLeftButton); }, true},
        {"right press",
         [](sim::HeadlessUi& ui, RbMainForm& f) { ui.MouseDown(f, ui::vbRightButton); }, true},
        {"middle press",
         [](sim::HeadlessUi& ui, RbMainForm& f) { ui.MouseDown(f, ui::vbMiddleButton); }, false},
        {"pointer moving over it",
         [](sim::HeadlessUi& ui, RbMainForm& f) { ui.MouseMove(f, 0, 0, 5, 5); }, false},
    };
    for (const Case& c : cases) {
        sim::World w(*GetParam());
        // Each case runs in its own world with a lower DoEvents cap.
        w.ui.SetDoEventsLimit(10000);
        Copy helper(w);
        helper.Start();
        RbMainForm& f = helper.frm();
        // The action happens at the third event. The touch at the fortieth event ends any wait
        // that was not cancelled.
        w.ui.AtDoEvents(3, [&] { c.act(w.ui, f); });
        // Had the user not cancelled, the driver uses a touch much later.
        w.ui.AtDoEvents(40, [&] {
            w.driver.PushSample({1, 1, true, 1});
            w.driver.DeliverSample();
        });
        w.ui.Click(f.cmdAction);
        EXPECT_TRUE(f.cmdAction.Visible()) << c.what;
        EXPECT_EQ(w.driver.RbState(), 0) << c.what;
        const int events = w.ui.DoEventsCount();
        if (c.cancels)
            EXPECT_LE(events, 4) << c.what << ": the wait ends at its next test";
        else
            EXPECT_GE(events, 40) << c.what << ": the wait goes on until the touch";
        // Whatever ended the wait, the last SET disarms while keeping the form's own window
        // registered.
        EXPECT_EQ(Sets(w.driver).back(), std::make_pair(FormWindowHandle(f), 0)) << c.what;
    }
}

TEST_P(RightButtonTest, AFailingQueryKeepsWaitingUntilTheUserCancels) {
    Copy helper(world);
    helper.Start();
    // Every GET now fails, so the flag can never read as cleared.
    world.driver.FailRequest(IOCTL_TOUCH_GET_RB_STATE);
    // Esc at the 200th event: at two events per poll that is 100 polls, and only the pauses
    // advance the clock, so it reads 100 × kPollIntervalMs.
    world.ui.AtDoEvents(200, [&] { world.ui.PressKey(helper.frm(), ui::vbKeyEscape); });
    world.ui.Click(helper.frm().cmdAction);
    EXPECT_TRUE(helper.frm().cmdAction.Visible());
    EXPECT_EQ(world.driver.RbState(), 0);
    // The wait cost virtual time only: one short pause per poll.
    EXPECT_EQ(world.clock.Now(), 100u * ui::Application::kPollIntervalMs);
}

// ---------------------------------------------------------------- commands from other programs

TEST_P(RightButtonTest, HideAndShowWorkIdleAndArmed) {
    Copy helper(world);
    helper.Start();
    RbMainForm& f = helper.frm();
    // Both commands return 0, and the form stays loaded while hidden.
    EXPECT_EQ(helper.Send(RBM_HIDE), 0);
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(helper.Send(RBM_SHOW), 0);
    EXPECT_TRUE(f.Visible());

    // A hide at the second event of an armed wait does not end it.
    world.ui.AtDoEvents(2, [&] {
        helper.Send(RBM_HIDE);
        EXPECT_FALSE(f.Visible());
        EXPECT_TRUE(f.Waiting()) << "hiding does not end the wait";
    });
    // The show at the fourth event makes the form visible with the button still hidden. The touch
    // then ends the wait.
    world.ui.AtDoEvents(4, [&] {
        helper.Send(RBM_SHOW);
        EXPECT_TRUE(f.Visible());
        EXPECT_FALSE(f.cmdAction.Visible()) << "still armed: the lit picture shows";
        world.driver.PushSample({1, 1, true, 1});
        world.driver.DeliverSample();
    });
    world.ui.Click(f.cmdAction);
    EXPECT_TRUE(f.cmdAction.Visible());
    // Each of the four commands was claimed by the helper's procedure.
    EXPECT_EQ(helper.handled, (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(world.ui.Boxes().empty());
}

TEST_P(RightButtonTest, AnyOtherCommandShowsTheFailureBoxAndTheProgramGoesOn) {
    struct Case {
        std::uintptr_t wParam;
        std::intptr_t lParam;
        const char* text;
    };
    // Values print in uppercase hex with an "h" suffix. An lParam of −1 prints as FFFFFFFF.
    const std::vector<Case> cases = {
        {0x1234, 0, "RBF_WndProc Fail! wParam=1234h, lParam=0h"},
        {0, 0, "RBF_WndProc Fail! wParam=0h, lParam=0h"},
        {0x100F, 0xABC, "RBF_WndProc Fail! wParam=100Fh, lParam=ABCh"},
        {0x200E, -1, "RBF_WndProc Fail! wParam=200Eh, lParam=FFFFFFFFh"},
        {0xFFFFFFFFu, 0x7FFFFFFF, "RBF_WndProc Fail! wParam=FFFFFFFFh, lParam=7FFFFFFFh"},
    };
    Copy helper(world);
    helper.Start();
    const std::string title = helper.app.Title();
    for (const Case& c : cases) {
        // The answer is queued before each send, because the box appears during Send().
        world.ui.Answer(ui::vbOK);
        // An unknown command still returns 0, and the program goes on.
        EXPECT_EQ(helper.Send(c.wParam, c.lParam), 0);
        ASSERT_FALSE(world.ui.Boxes().empty());
        const auto& box = world.ui.Boxes().back();
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.flags, ui::vbOKOnly);
        EXPECT_EQ(box.title, title);
    }
    // Exactly one box per case.
    EXPECT_EQ(world.ui.Boxes().size(), cases.size());
    EXPECT_TRUE(helper.frm().IsLoaded());
    EXPECT_TRUE(helper.frm().Visible());
    EXPECT_EQ(world.driver.RbWindow(), FormWindowHandle(helper.frm()));
}

TEST_P(RightButtonTest, MessagesOtherThanWmUserGoToTheSavedProcedure) {
    Copy helper(world);
    std::vector<std::uint32_t> seenByEarlierHook;
    // A procedure the window had before the helper subclassed it.
    helper.frm().SetMessageHook(
        [&](std::uint32_t m, std::uintptr_t, std::intptr_t, std::intptr_t& r) {
            seenByEarlierHook.push_back(m);
            r = 99;
            return true;
        });
    helper.Start();
    EXPECT_EQ(helper.Send(0, 0, QM_WM_USER + 5), 99);
    // RBM_HIDE is handled by the helper and never reaches the earlier hook.
    EXPECT_EQ(helper.Send(RBM_HIDE), 0);
    EXPECT_EQ(seenByEarlierHook, std::vector<std::uint32_t>{QM_WM_USER + 5});
    EXPECT_TRUE(world.ui.Boxes().empty());

    // Unloading puts it back.
    helper.Send(RBM_CLOSE);
    std::intptr_t r = 0;
    // SetMessageHook returns the hook it replaces. After the close, that is the earlier hook
    // again.
    auto back = helper.frm().SetMessageHook(nullptr);
    ASSERT_TRUE(back);
    // Calling the restored hook directly yields 99 and records the message.
    EXPECT_TRUE(back(QM_WM_USER, 0x1234, 0, r));
    EXPECT_EQ(r, 99);
    EXPECT_EQ(seenByEarlierHook.back(), QM_WM_USER);
    EXPECT_TRUE(world.ui.Boxes().empty());
}

// ---------------------------------------------------------------- unloading

TEST_P(RightButtonTest, CloseUnregistersClosesTheDriverAndUnloads) {
    Copy helper(world);
    helper.Start();
    // The handle is captured before the close, so it can be checked afterwards.
    const DeviceHandle handle = helper.rb.link.Handle();
    world.driver.ClearLog();

    EXPECT_EQ(helper.Send(RBM_CLOSE), 0);

    EXPECT_FALSE(helper.frm().IsLoaded());
    EXPECT_TRUE(helper.app.Forms().empty()) << "nothing left: the program ends";
    // Unregistering is a single SET of kNoWindow with state 0.
    EXPECT_EQ(Sets(world.driver), (std::vector<std::pair<WindowHandle, int>>{{kNoWindow, 0}}));
    EXPECT_EQ(world.driver.Codes(), std::vector<std::uint32_t>{IOCTL_TOUCH_SET_RB_STATE});
    EXPECT_FALSE(world.driver.IsOpenHandle(handle));
    EXPECT_EQ(world.driver.BadCloses(), 0);
    EXPECT_FALSE(helper.frm().HasMessageHook());

    // A later query finds nobody registered, and a start after it registers afresh.
    world.driver.ClearLog();
    // A new copy finds nobody registered and registers itself.
    Copy next(world);
    next.Start();
    EXPECT_TRUE(next.frm().IsLoaded());
    EXPECT_EQ(world.driver.RbWindow(), FormWindowHandle(next.frm()));
}

TEST_P(RightButtonTest, CloseWhileArmedEndsTheWaitDisarmedUnregisteredAndUnloaded) {
    Copy helper(world);
    helper.Start();
    RbMainForm& f = helper.frm();
    const WindowHandle me = FormWindowHandle(f);
    world.driver.ClearLog();
    // RBM_CLOSE arrives at the third event of an armed wait. Within Send() the driver is already
    // unregistered and disarmed.
    world.ui.AtDoEvents(3, [&] {
        ASSERT_EQ(world.driver.RbState(), 1);
        helper.Send(RBM_CLOSE);
        EXPECT_EQ(world.driver.RbWindow(), kNoWindow) << "unregistered before the sender goes on";
        EXPECT_EQ(world.driver.RbState(), 0);
    });
    world.ui.Click(f.cmdAction);

    // The wait ends after the close without loading the form again.
    EXPECT_FALSE(f.IsLoaded()) << "the window is not loaded again";
    EXPECT_FALSE(f.cmdAction.Visible() && f.IsLoaded());
    EXPECT_TRUE(helper.app.Forms().empty());
    EXPECT_EQ(world.driver.RbWindow(), kNoWindow);
    EXPECT_EQ(world.driver.RbState(), 0);
    EXPECT_EQ(Sets(world.driver),
              (std::vector<std::pair<WindowHandle, int>>{{me, 1}, {kNoWindow, 0}}));
    // Nothing reached the driver after the unregistration.
    EXPECT_EQ(world.driver.Codes().back(), IOCTL_TOUCH_SET_RB_STATE);
    // The driver handle is closed, and the wait ended by the fourth event.
    EXPECT_EQ(world.driver.OpenHandleCount(), 0u);
    EXPECT_LE(world.ui.DoEventsCount(), 4);
}

TEST_P(RightButtonTest, AProgramEndedWhileArmedStillLeavesTheDriverClear) {
    Copy helper(world);
    helper.Start();
    RbMainForm& f = helper.frm();
    // The system's quit message ends the program inside the wait: forms go without events.
    world.ui.AtDoEvents(3, [&] { helper.app.End(0); });
    world.ui.Click(f.cmdAction);
    EXPECT_EQ(world.driver.RbState(), 1) << "armed until the program's end runs";

    helper.rb.Run();  // the entry's run returns: the end of the program

    // Returning from Run() performs the final cleanup: no registration, state 0 and the handle
    // closed.
    EXPECT_EQ(world.driver.RbWindow(), kNoWindow);
    EXPECT_EQ(world.driver.RbState(), 0);
    EXPECT_EQ(world.driver.OpenHandleCount(), 0u);
}

}  // namespace
}  // namespace qm
