// The removal program on a simulated machine: the question, the companions, the uninstaller's
// wait, the files marked for deletion and the two endings.
#include "removal/removal.h"

#include <gtest/gtest.h>

#include "common/driver_codes.h"
#include "removal/frm_main.h"
#include "sim/world.h"

namespace qm {
namespace {

// The folder where the Machine constructor installs product data. The uninstaller command line
// below lies under this same folder.
const char* const kInstall = "C:\\Program Files\\Touch Screen";
const char* const kTitle = "TouchScreen Software Removal";
// The exact command line the removal launches. Uninstaller() keys the simulated process script by
// this string, so any change to the quoting or to the /SILENT switch leaves the launch matched by
// no script.
const char* const kUninstaller = "\"C:\\Program Files\\Touch Screen\\unins000.exe\" /SILENT";
// Every uninstaller-failure warning box is compared against these flags exactly, in both builds.
constexpr int kWarning = ui::vbOKOnly | ui::vbExclamation | ui::vbSystemModal;
constexpr std::uint32_t kWmUser = 0x0400;

// One simulated machine. The members are built in declaration order (world, then app, then
// removal), and the initializer list depends on that: app takes world.ui, and removal takes app
// and ports drawn from world.
struct Machine {
    explicit Machine(const Variant& v, bool installed = true)
        : world(v), app(world.ui), removal(app, RemovalPorts::From(world), v) {
        // Passing installed=false leaves the product data absent, which reaches the load-failure
        // ending.
        if (installed) world.InstallProductData(kInstall);
        // Answers boxes that no test scripted. A box whose low three flag bits equal vbOKOnly gets
        // vbOK. Any other button set gets 0, so an unexpected question box is never answered Yes.
        world.ui.onUnscripted = [](const sim::HeadlessUi::Box& b) {
            return (b.flags & 7) == ui::vbOKOnly ? ui::vbOK : 0;
        };
    }
    RemovalForm& frm() { return removal.frmMain(); }
    int Start() { return removal.Run(); }
    // Shows the question and answers Yes.
    void Remove() {
        Start();
        // This fatal assertion only returns from Remove(). The calling test goes on to run its own
        // expectations afterwards.
        ASSERT_TRUE(world.ui.Click(frm().cmdYes));
    }
    // Collects the text of every box shown so far, in order, so that a whole sequence can be
    // compared at once.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : world.ui.Boxes()) out.push_back(b.text);
        return out;
    }
    // Replaces any earlier script for the uninstaller. As the cases below use it, the fields are:
    // whether the start succeeds; the run time in ms, where nullopt means it never ends; and wait
    // results to force, in order.
    void Uninstaller(sim::ProcessScript script) { world.processes.scripts[kUninstaller] = script; }

    sim::World world;
    ui::Application app;
    Removal removal;
};

// The PS2 question: its captions, No as both default and cancel with the focus, and the layout
// derived from the inner width.
TEST(RemovalQuestion, LoadsWithTheProductNameAndLaysItselfOut) {
    Machine m(kPs2Variant);
    m.Start();
    RemovalForm& f = m.frm();
    EXPECT_EQ(f.Caption(), kTitle);
    EXPECT_EQ(f.header.lblSystem.Caption(), "TouchScreen Software Removal Version 7.0.PS2");
    EXPECT_EQ(f.lblAsk.Caption(),
              "Are you sure you want to completely remove TouchScreen V.7.0.PS2 and all of its "
              "components?");
    EXPECT_EQ(f.header.lblOemTitle.Caption(), "Acme Kiosks");
    // Because No is both default and cancel, Enter and Esc both answer No, as the next test
    // checks.
    EXPECT_TRUE(f.cmdNo.Default());
    EXPECT_TRUE(f.cmdNo.Cancel());
    EXPECT_TRUE(f.cmdNo.HasFocus());

    const double inner = f.ScaleWidth();
    // The shape is centred in integer twips. For example, with an inner width of 4800 and a shape
    // width of 3000, int(1800.5) is 1800, and 1800/2 puts Left at 900.
    EXPECT_EQ(f.shpRemoval.Left(), static_cast<int>(inner - f.shpRemoval.Width() + 0.5) / 2);
    EXPECT_EQ(f.shpRemoval.BorderWidth(), 2);
    const double yesLeft = f.cmdYes.Left();
    // Yes and No are centred as a group 1.5 Yes-widths plus one No-width wide. For example, with
    // an inner width of 4800 and both buttons 1200 wide, (4800 − 1800 − 1200)/2 gives 900. The
    // tolerance of 1 allows for rounding.
    EXPECT_NEAR(yesLeft, (inner - 1.5 * f.cmdYes.Width() - f.cmdNo.Width()) / 2, 1);
    EXPECT_DOUBLE_EQ(f.cmdNo.Left(), yesLeft + 1.5 * f.cmdYes.Width());
    // The etched line over the buttons: shadow, then highlight one pixel lower.
    EXPECT_DOUBLE_EQ(f.linShadow.Left(), f.shpRemoval.Left() - 50);
    // The shadow line sits a fixed 187 twips above the buttons' top.
    EXPECT_DOUBLE_EQ(f.linShadow.Top(), f.cmdYes.Top() - 187);
    EXPECT_DOUBLE_EQ(f.linHighlight.Top(), f.linShadow.Top() + 20);
    EXPECT_EQ(f.linShadow.BorderColor(), 0x80000010u);
    EXPECT_EQ(f.linHighlight.BorderColor(), 0x80000014u);
    const ui::Screen& s = m.app.screen;
    // The form is centred on the screen, with each width halved as an integer before subtracting.
    EXPECT_DOUBLE_EQ(f.Left(), static_cast<int>(s.Width()) / 2 - static_cast<int>(f.Width()) / 2);

    // In the serial build only the product tag inside the question changes.
    Machine serial(kSerialVariant);
    serial.Start();
    EXPECT_NE(serial.frm().lblAsk.Caption().find("TouchScreen V.7.0.COM and"), std::string::npos);
}

// Four ways of saying No. Each runs on a fresh machine and must end normally, having touched
// nothing.
TEST(RemovalQuestion, NoEnterAndEscLeaveWithoutChange) {
    const std::vector<std::function<void(Machine&)>> answers = {
        [](Machine& m) { m.world.ui.Click(m.frm().cmdNo); },
        [](Machine& m) { m.world.ui.PressKey(m.frm(), ui::vbKeyReturn); },
        [](Machine& m) { m.world.ui.PressKey(m.frm(), ui::vbKeyEscape); },
        [](Machine& m) { m.world.ui.PressKey(m.frm(), 'N', ui::vbAltMask); },
    };
    for (std::size_t i = 0; i < answers.size(); ++i) {
        Machine m(kPs2Variant);
        // A registration is present, so any driver query would appear in the log. An empty log
        // therefore shows that No skips the companion close.
        m.world.driver.SetRbRegistration(0x120, 0);
        m.Start();
        answers[i](m);
        // The << i tags each failure with the answer that caused it.
        EXPECT_FALSE(m.frm().IsLoaded()) << i;
        EXPECT_TRUE(m.app.Ended()) << i;
        EXPECT_EQ(m.app.ExitCode(), kRemovalExitNormal) << i;
        EXPECT_TRUE(m.world.driver.Log().empty()) << i;
        EXPECT_TRUE(m.world.processes.Launches().empty()) << i;
        EXPECT_TRUE(m.world.processes.DeleteAtRestartList().empty()) << i;
        EXPECT_TRUE(m.world.ui.Boxes().empty()) << i;
    }
}

// Double-clicking the icon swaps the question for the About box. The About box's OK unloads it and
// brings the question back, and nothing is removed.
TEST(RemovalQuestion, TheIconOpensTheAboutBoxAndItsOkComesBack) {
    Machine m(kSerialVariant);
    m.Start();
    ui::Form& about = m.removal.frmAbout();
    ASSERT_TRUE(m.world.ui.DblClick(m.frm().header.imgIcon));
    EXPECT_FALSE(m.frm().Visible());
    ASSERT_TRUE(about.Visible());
    EXPECT_EQ(about.Caption(), " About");
    auto* lblSystem = about.FindByName("lblSystem");
    ASSERT_NE(lblSystem, nullptr);
    EXPECT_EQ(lblSystem->Caption(), "TouchScreen Software Removal Version 7.0.COM");
    // The pointer is back to the default while the About box is up.
    EXPECT_EQ(m.app.screen.MousePointer(), ui::vbDefault);
    auto* ok = dynamic_cast<ui::CommandButton*>(about.FindByName("cmdOK"));
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(m.world.ui.Click(*ok));
    EXPECT_FALSE(about.IsLoaded());
    EXPECT_TRUE(m.frm().Visible());
    EXPECT_TRUE(m.world.processes.Launches().empty()) << "nothing removed";
}

// Without product data, Run returns the failure code before any question is shown, after one plain
// OK box under the removal title.
TEST(RemovalQuestion, MissingProductDataEndsWithItsMessage) {
    Machine m(kSerialVariant, false);
    EXPECT_EQ(m.Start(), kRemovalExitFailed);
    EXPECT_EQ(m.BoxTexts(), std::vector<std::string>{"Fail to load data from Register File!"});
    EXPECT_EQ(m.world.ui.Boxes()[0].flags, ui::vbOKOnly);
    EXPECT_EQ(m.world.ui.Boxes()[0].title, kTitle);
}

// The full PS2 path: query both companions, message them, run the uninstaller, run the registrar
// and queue the files. It then stays up with no restart.
TEST(RemovalRun, Ps2ClosesTheCompanionsWaitsAndHandsTheMouseBack) {
    Machine m(kPs2Variant);
    // Companion windows under test captions. The right-button helper's own caption takes the form
    // " <letter>-RBF", as the other test file checks.
    const WindowHandle rb = m.world.windows.Add(" P-RBF");
    const WindowHandle vr = m.world.windows.Add("vr");
    // The driver reports these handles. The removal queries the RB state, then the VR state, and
    // posts one user message to each window.
    m.world.driver.SetRbRegistration(rb, 0);
    m.world.driver.SetVrRegistration(vr);
    m.Uninstaller({true, 2500, {}});
    std::vector<std::string> progressAtStart;
    // Records the progress label at each launch, which shows the text that is set before each
    // program starts.
    m.world.processes.onLaunch = [&](const sim::Launch&) {
        progressAtStart.push_back(m.removal.frmMessage.lblMsg.Caption());
    };
    m.Remove();

    EXPECT_FALSE(m.frm().Visible());
    const std::vector<std::uint32_t> codes = {IOCTL_TOUCH_GET_RB_STATE, IOCTL_TOUCH_GET_VR_STATE};
    std::vector<std::uint32_t> seen;
    for (const auto& r : m.world.driver.Log()) seen.push_back(r.code);
    EXPECT_EQ(seen, codes);
    // The driver handle opened for the queries is closed again.
    EXPECT_EQ(m.world.driver.OpenHandleCount(), 0u);
    ASSERT_EQ(m.world.windows.Messages().size(), 2u);
    EXPECT_EQ(m.world.windows.Messages()[0].window, rb);
    EXPECT_EQ(m.world.windows.Messages()[0].message, kWmUser);
    EXPECT_EQ(m.world.windows.Messages()[0].wParam, 0x100Eu);
    EXPECT_EQ(m.world.windows.Messages()[1].window, vr);
    EXPECT_EQ(m.world.windows.Messages()[1].wParam, 0x200Eu);

    const auto& launches = m.world.processes.Launches();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].commandLine, kUninstaller);
    // The uninstaller is shown and waited on. The registrar is hidden and left running.
    EXPECT_EQ(launches[0].showState, kSwShowNormal);
    EXPECT_TRUE(launches[0].forWait);
    EXPECT_EQ(launches[1].commandLine,
              "\"C:\\WINDOWS\\QMWS3Reg.exe\" C:\\WINDOWS\\inf\\MSMOUSE.inf *PNP0F03 Remove");
    EXPECT_EQ(launches[1].showState, kSwHide);
    EXPECT_FALSE(launches[1].forWait);
    EXPECT_EQ(progressAtStart, (std::vector<std::string>{"Removing files from your system...",
                                                         "Removal is updating your system..."}));
    // Three waits of one second: the third one sees the uninstaller end.
    EXPECT_EQ(m.world.processes.Waits(), (std::vector<std::uint32_t>{1000, 1000, 1000}));
    EXPECT_EQ(m.world.processes.OpenProcessCount(), 0u);
    // The PS2 build queues two files for deletion at restart. The serial build queues one, as
    // SerialPausesTellsAndRestarts shows.
    EXPECT_EQ(m.world.processes.DeleteAtRestartList(),
              (std::vector<std::string>{"C:\\WINDOWS\\QMWS3Pde.exe", "C:\\WINDOWS\\QMWS3Reg.exe"}));
    // About three seconds passed before the uninstaller started.
    EXPECT_GE(m.world.clock.Now(), 2500u);
    EXPECT_LE(m.world.clock.Now(), 3600u);
    EXPECT_TRUE(m.world.ui.Boxes().empty());
    // The PS2 ending: no notice, no restart request and no end of the application. The progress
    // form stays visible.
    EXPECT_TRUE(m.removal.frmMessage.Visible()) << "stays up until Windows restarts";
    EXPECT_FALSE(m.app.Ended());
    EXPECT_TRUE(m.world.restart.Calls().empty());
}

TEST(RemovalRun, NoCompanionsOrNoDriverSkipTheCloseWithoutAWord) {
    Machine none(kPs2Variant);
    // kNoWindow registrations are still queried, which gives two log entries, but no message is
    // sent to either.
    none.world.driver.SetRbRegistration(kNoWindow, 0);
    none.world.driver.SetVrRegistration(kNoWindow);
    none.Remove();
    EXPECT_EQ(none.world.driver.Log().size(), 2u);
    EXPECT_TRUE(none.world.windows.Messages().empty());
    EXPECT_EQ(none.world.processes.Launches().size(), 2u);

    Machine missing(kSerialVariant);
    // With no driver there are no queries and no messages. The serial build then launches only the
    // uninstaller.
    missing.world.driver.SetPresent(false);
    missing.Remove();
    EXPECT_TRUE(missing.world.driver.Log().empty());
    EXPECT_TRUE(missing.world.windows.Messages().empty());
    EXPECT_EQ(missing.world.processes.Launches().size(), 1u);
    EXPECT_EQ(missing.BoxTexts().size(), 1u) << "only the restart notice";
}

// Each uninstaller behaviour is run in both builds, and the expected waits are counted per case.
TEST(RemovalRun, TheUninstallerMustEndWithinTenWaits) {
    struct Case {
        const char* label;
        sim::ProcessScript script;
        const char* warning;  // nullptr: ended in time
        std::size_t waits;
    };
    // At 9500 ms the tenth one-second wait, covering 9000 to 10000, sees the end. At 10001 the
    // tenth wait still times out. A failed start waits 0 times. Forced results stop the loop
    // early: Timeout then Failed gives 2 waits, and Abandoned gives 1.
    const Case cases[] = {
        {"ends in time", {true, 9500, {}}, nullptr, 10},
        {"takes too long", {true, std::nullopt, {}}, "Fail to remove files! (WAIT_TIMEOUT)", 10},
        {"ends just too late", {true, 10001, {}}, "Fail to remove files! (WAIT_TIMEOUT)", 10},
        {"missing", {false, 0, {}}, "Fail to remove files! (Startup)", 0},
        {"wait fails",
         {true, 5000, {WaitResult::Timeout, WaitResult::Failed}},
         "Fail to remove files! (WAIT_FAILED)",
         2},
        {"abandoned",
         {true, 5000, {WaitResult::Abandoned}},
         "Fail to remove files! (WAIT_ABANDONED)",
         1},
    };
    for (const Variant* v : {&kSerialVariant, &kPs2Variant}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.label) + " " + std::string(v->variantName));
            Machine m(*v);
            m.Uninstaller(c.script);
            m.Remove();
            EXPECT_EQ(m.world.processes.Waits().size(), c.waits);
            // On every path each process handle is closed, and none is closed twice or wrongly.
            EXPECT_EQ(m.world.processes.OpenProcessCount(), 0u);
            EXPECT_EQ(m.world.processes.BadCloses(), 0);
            // On failure: one warning, a failed exit code, nothing queued for deletion, no
            // registrar and no restart.
            if (c.warning) {
                EXPECT_EQ(m.BoxTexts(), std::vector<std::string>{c.warning});
                EXPECT_EQ(m.world.ui.Boxes()[0].flags, kWarning);
                EXPECT_EQ(m.world.ui.Boxes()[0].title, kTitle);
                EXPECT_TRUE(m.app.Ended());
                EXPECT_EQ(m.app.ExitCode(), kRemovalExitFailed);
                EXPECT_TRUE(m.world.processes.DeleteAtRestartList().empty());
                EXPECT_EQ(m.world.processes.Launches().size(), 1u) << "no registrar";
                EXPECT_TRUE(m.world.restart.Calls().empty());
            } else {
                // On success the PS2 build queues two files and the serial build queues one.
                EXPECT_EQ(m.world.processes.DeleteAtRestartList().size(), v->isPs2 ? 2u : 1u);
            }
        }
    }
}

TEST(RemovalRun, WindowEventsRunBetweenTheWaits) {
    Machine m(kPs2Variant);
    m.Uninstaller({true, std::nullopt, {}});
    // Each one-second wait that times out passes virtual time: note how many times window
    // events had run by then.
    std::vector<int> eventsAtWait;
    // The uninstaller never ends, so all ten waits time out and each one fires this hook.
    m.world.processes.onTimePassed = [&](std::uint32_t) {
        eventsAtWait.push_back(m.world.ui.DoEventsCount());
    };
    m.Remove();
    ASSERT_EQ(eventsAtWait.size(), 10u);
    // Consecutive counts differ by exactly one, so window events run once between each pair of
    // waits.
    for (std::size_t i = 1; i < eventsAtWait.size(); ++i)
        EXPECT_EQ(eventsAtWait[i], eventsAtWait[i - 1] + 1) << "events before wait " << i + 1;
}

// The serial ending: the completion notice, then a restart. A failed privilege step or a failed
// exit call adds a second, OK-only box with its error text.
TEST(RemovalRun, SerialPausesTellsAndRestarts) {
    struct Case {
        PrivilegeStep step;
        bool exitFails;
        const char* failure;
    };
    const Case cases[] = {
        {PrivilegeStep::None, false, nullptr},
        {PrivilegeStep::AdjustPrivileges, false,
         "Fail to restart system! (AdjustTokenPrivileges = 1300)"},
        {PrivilegeStep::None, true, "Fail to restart system! (ExitWindowsEx=0)"},
    };
    for (const auto& c : cases) {
        Machine m(kSerialVariant);
        // With step None, no privilege step fails. The 1300 is the error code that the expected
        // failure text reports.
        m.world.restart.FailPrivilegeStep(c.step, 1300);
        if (c.exitFails) m.world.restart.FailExitSystem();
        std::uint64_t noticeAt = 0;
        bool progressAtNotice = true;
        // Captures the time of the first box, and whether the progress form was still loaded at
        // that moment.
        m.world.ui.onBox = [&](const sim::HeadlessUi::Box&) {
            if (noticeAt == 0) {
                noticeAt = m.world.clock.Now();
                progressAtNotice = m.removal.frmMessage.IsLoaded();
            }
        };
        m.Remove();
        const std::string notice =
            "Removal is complete to uninstall TouchScreen drivers and utilities.\r\n\r\nThe "
            "Windows must be restarted.";
        std::vector<std::string> expected = {notice};
        if (c.failure) expected.push_back(c.failure);
        EXPECT_EQ(m.BoxTexts(), expected);
        EXPECT_EQ(m.world.ui.Boxes()[0].flags,
                  ui::vbOKOnly | ui::vbInformation | ui::vbSystemModal);
        if (c.failure) {
            EXPECT_EQ(m.world.ui.Boxes()[1].flags, ui::vbOKOnly);
        }
        // The progress form is unloaded before the notice appears.
        EXPECT_FALSE(progressAtNotice);
        // Three seconds before the uninstaller, ten after it.
        EXPECT_GE(noticeAt, 12500u);
        EXPECT_LE(noticeAt, 13600u);
        EXPECT_EQ(m.world.processes.DeleteAtRestartList(),
                  std::vector<std::string>{"C:\\WINDOWS\\QMWS3Cde.exe"});
        EXPECT_EQ(m.world.processes.Launches().size(), 1u) << "no registrar in the serial build";
        // A restart is requested only when no failure was injected.
        EXPECT_EQ(m.world.restart.RestartRequested(), c.failure == nullptr);
        EXPECT_TRUE(m.app.Ended());
    }
}

}  // namespace
}  // namespace qm
