// The startup program's logon run: the mode flag, the order of its work, every message it can
// show and what follows each, the double-click settings it hands to Windows and stores, the
// companions it starts and the pause at the end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "startup_run.h"

namespace qm::test {
namespace {

using Call = sim::SimSystemSettings::SetCall;

// These are both hardware builds; tests that loop over them check the same expectations for each.
const Variant* const kBuilds[] = {&kSerialVariant, &kPs2Variant};

// The build name goes into SCOPED_TRACE, so a failure names its build.
std::string Build(const Variant& v) { return std::string(v.variantName); }

// The REG_SZ bytes Windows' mouse key must hold for a number: its digits and the NUL.
SimRegistry::RawValue Text(const std::string& digits) {
    // A REG_SZ value holds its text plus a terminating NUL, so 400 becomes the four bytes '4',
    // '0', '0', NUL. Comparing raw bytes catches a missing terminator.
    return {kRegSz, digits + std::string(1, '\0')};
}

// Dialog mode needs the whole argument string to equal /SDC, ignoring letter case. Leading or
// trailing spaces, an extra word, a wrong slash, a shorter or longer flag, an embedded NUL and
// very long inputs all give the logon run.
TEST(StartupMode, OnlyTheExactFlagInAnyCaseOpensTheDialog) {
    struct Case {
        std::string arguments;
        bool dialog;
    };
    const Case cases[] = {
        {"", false},
        {"/SDC", true},
        {"/sdc", true},
        {"/sDc", true},
        {"/SDC x", false},
        {"/SDC ", false},
        {" /SDC", false},
        {"SDC", false},
        {"/SD", false},
        {"/SDCC", false},
        {"\\SDC", false},
        {std::string("/SDC\0", 5), false},
        {"/\xD3\xC4\xC3", false},  // bytes that are not letters of the flag in any case
        {std::string(1 << 20, 'x'), false},
        {"/SDC" + std::string(1 << 16, ' '), false},
    };
    for (const Case& c : cases) {
        // Only the first 12 characters are traced, so the megabyte-long cases do not flood the
        // output.
        SCOPED_TRACE("arguments of " + std::to_string(c.arguments.size()) +
                     " chars: " + c.arguments.substr(0, 12));
        EXPECT_EQ(StartupProgram::IsDialogMode(c.arguments), c.dialog);
    }
}

// Both spellings show the form with its settings frame and leave the application running. They
// make no system call, driver open, launch or message box.
TEST(StartupMode, DialogModeDoesNoLogonWorkAndStaysOpen) {
    for (const std::string& arguments : {std::string("/sdc"), std::string("/SDC")}) {
        StartupRun run(kSerialVariant, arguments);
        EXPECT_EQ(run.Run(), 0);
        EXPECT_FALSE(run.app.Ended());
        EXPECT_TRUE(run.frm().Visible());
        EXPECT_TRUE(run.frm().Frame1.Visible());
        EXPECT_TRUE(run.world.systemSettings.SetCalls().empty());
        EXPECT_TRUE(run.world.driver.Opens().empty());
        EXPECT_TRUE(run.world.processes.Launches().empty());
        EXPECT_TRUE(run.world.ui.Boxes().empty());
    }
}

// This is a full logon run for each build, with 400/10/12 stored and a parameter block that asks
// for the right-button helper. The two AtDoEvents hooks check the screen before any work and the
// state during the pause.
TEST(LogonRun, AppliesTheSettingsStartsTheCompanionsPausesAndEnds) {
    for (const Variant* v : kBuilds) {
        SCOPED_TRACE(Build(*v));
        StartupRun run(*v);
        run.StoreDoubleClick(400, 10, 12);
        DriverParameterBlock& b = run.world.driver.Block();
        b.RightButtonFunction = 1;
        b.RightButtonAutoMode = 0;
        b.VirtualButton = 1;

        // What the user sees before the work starts, and while the run pauses.
        bool checked = false, paused = false;
        // At the second DoEvents the run is pausing: the settings are applied, both companions are
        // launched, and the driver is already closed.
        run.world.ui.AtDoEvents(2, [&] {
            paused = true;
            EXPECT_EQ(run.world.systemSettings.SetCalls().size(), 3u);
            EXPECT_EQ(run.world.processes.Launches().size(), 2u);
            EXPECT_EQ(run.world.driver.OpenHandleCount(), 0u) << "closed before the pause";
        });
        // At the first DoEvents only the form has been painted. It uses its short logon layout
        // (height 2025) with the settings frames hidden and the default pointer.
        run.world.ui.AtDoEvents(1, [&] {
            StartupForm& f = run.frm();
            checked = true;
            EXPECT_TRUE(run.world.systemSettings.SetCalls().empty()) << "painted before the work";
            EXPECT_TRUE(f.Visible());
            EXPECT_EQ(f.Caption(), run.Title());
            EXPECT_EQ(f.header.lblSystem.Caption(),
                      "TouchScreen System Startup Version " + VersionText(*v));
            EXPECT_EQ(f.Height(), 2025);
            EXPECT_FALSE(f.Frame1.Visible());
            EXPECT_FALSE(f.Frame2.Visible());
            EXPECT_FALSE(f.Shape1.Visible());
            EXPECT_TRUE(f.header.picLogo.IsShowing());
            EXPECT_TRUE(f.header.picIcon.IsShowing());
            EXPECT_EQ(run.app.screen.MousePointer(), ui::vbDefault);
        });

        EXPECT_EQ(run.Run(), 0);
        EXPECT_TRUE(checked);
        EXPECT_TRUE(paused);
        EXPECT_EQ(run.app.Title(), run.Title());
        EXPECT_TRUE(run.app.Ended());
        EXPECT_FALSE(run.frm().IsLoaded());
        EXPECT_TRUE(run.world.ui.Boxes().empty());

        // Width and height go to Windows before the time. Each value also lands in Windows' mouse
        // key as REG_SZ text.
        const std::vector<Call> calls = {{kSpiSetDoubleClkWidth, 10, 2},
                                         {kSpiSetDoubleClkHeight, 12, 2},
                                         {kSpiSetDoubleClickTime, 400, 2}};
        EXPECT_EQ(run.world.systemSettings.SetCalls(), calls);
        EXPECT_EQ(run.SystemTime(), 400u);
        EXPECT_EQ(run.SystemWidth(), 10);
        EXPECT_EQ(run.SystemHeight(), 12);
        EXPECT_EQ(run.MouseValue("DoubleClickSpeed")->bytes, Text("400").bytes);
        EXPECT_EQ(run.MouseValue("DoubleClickWidth")->bytes, Text("10").bytes);
        EXPECT_EQ(run.MouseValue("DoubleClickHeight")->bytes, Text("12").bytes);
        EXPECT_EQ(run.MouseValue("DoubleClickHeight")->type, kRegSz);

        ASSERT_EQ(run.world.driver.Opens().size(), 1u);
        EXPECT_EQ(run.world.driver.Opens()[0].path, DevicePath(*v));
        // The run makes two driver requests: it reads the parameter block, then reads the
        // right-button state because RightButtonFunction is 1 and the touch mode is not 4.
        EXPECT_EQ(run.world.driver.Codes(), (std::vector<std::uint32_t>{IOCTL_TOUCH_GET_PARAMETERS,
                                                                        IOCTL_TOUCH_GET_RB_STATE}));
        EXPECT_EQ(run.world.driver.OpenHandleCount(), 0u);
        EXPECT_EQ(run.world.driver.BadCloses(), 0);

        const auto& launches = run.world.processes.Launches();
        ASSERT_EQ(launches.size(), 2u);
        // The VR program starts first, shown normally; the right-button helper starts second,
        // hidden. Neither is waited for.
        EXPECT_EQ(launches[0].commandLine, run.Command(Role::VrProgram));
        EXPECT_EQ(launches[0].showState, kSwShowNormal);
        EXPECT_EQ(launches[1].commandLine, run.Command(Role::RightButton));
        EXPECT_EQ(launches[1].showState, kSwHide);
        EXPECT_FALSE(launches[0].forWait || launches[1].forWait) << "never waited for";

        // The pause: one second from the whole second the run began on, through the polling
        // step only.
        EXPECT_GE(run.world.clock.Now(), 1000u);
        EXPECT_LT(run.world.clock.Now(), 1000u + ui::Application::kPollIntervalMs);
        EXPECT_EQ(run.world.clock.SleptMilliseconds(),
                  run.world.ui.Idles().size() * ui::Application::kPollIntervalMs);
        EXPECT_EQ(run.world.registry.OpenHandleCount(), 0u);
    }
}

// Each case makes one step fail. It expects a single error box with its text, the program's title
// and the error flags, plus one beep. The columns then record how far the run got before it ended.
TEST(LogonRun, EveryMessageShowsItsTextAndTheRunGoesOnAsDefined) {
    struct Case {
        const char* what;
        std::function<void(StartupRun&)> arrange;
        std::string text;
        bool settingsApplied;  // the three system calls were made
        bool driverOpened;     // an open was attempted
        std::size_t launches;  // companion starts
        bool paused;           // the one-second pause ran
    };
    for (const Variant* v : kBuilds) {
        const Case cases[] = {
            {"second instance, running window not found",
             [](StartupRun& r) { r.app.SetPrevInstance(true); },
             "Application is running!\r\rPlease find and select the running window from Taskbar.",
             false, false, 0, false},
            {"product data missing",
             [](StartupRun& r) {
                 // Removing only HardwareID is enough for the product data to count as missing, so
                 // nothing after the load runs.
                 r.world.registry.RemoveValue(kHkeyLocalMachine, r.world.ProductKey(),
                                              "HardwareID");
             },
             "Fail to load data from Register File!", false, false, 0, false},
            {"a double-click call fails",
             [](StartupRun& r) { r.world.systemSettings.FailAction(kSpiSetDoubleClickTime); },
             "Fail to SetDoubleClock (T)!", true, true, 1, true},
            {"driver missing", [](StartupRun& r) { r.world.driver.SetPresent(false); },
             "Fail to open " + DriverFileName(*v) + "!", true, true, 0, false},
            {"no controller", [](StartupRun& r) { r.world.driver.Block().ComPort = 0; },
             "TouchScreen Controller Not Found!", true, true, 0, false},
            {"parameter read fails",
             [](StartupRun& r) { r.world.driver.FailRequest(IOCTL_TOUCH_GET_PARAMETERS); },
             "TouchScreen Controller Not Found!", true, true, 0, false},
            {"right-button helper cannot start",
             [](StartupRun& r) {
                 r.world.driver.Block().RightButtonFunction = 1;
                 // An exec result of 2 makes the helper's start fail. It still counts as a launch,
                 // so two launches are recorded, and the pause still runs.
                 r.world.processes.execResults[r.Command(Role::RightButton)] = 2;
             },
             "Fail to initialize Right Button Function!", true, true, 2, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(Build(*v) + ": " + c.what);
            StartupRun run(*v);
            c.arrange(run);
            run.world.ui.Answer(ui::vbOK);
            EXPECT_EQ(run.Run(), 0) << "the program sets no exit code of its own";
            ASSERT_EQ(run.world.ui.Boxes().size(), 1u);
            const auto& box = run.world.ui.Boxes()[0];
            EXPECT_EQ(box.text, c.text);
            EXPECT_EQ(box.title, run.Title());
            EXPECT_EQ(box.flags, kErrorFlags);
            EXPECT_EQ(run.world.ui.Beeps(), 1);

            EXPECT_EQ(run.world.systemSettings.SetCalls().size(), c.settingsApplied ? 3u : 0u);
            EXPECT_EQ(run.world.driver.Opens().size(), c.driverOpened ? 1u : 0u);
            EXPECT_EQ(run.world.processes.Launches().size(), c.launches);
            // A clock at 1000 ms or later means the one-second pause ran. Early stops end at 0.
            EXPECT_EQ(run.world.clock.Now() >= 1000, c.paused) << run.world.clock.Now();
            // Every path, including the early stops, must leave no driver or registry handle open.
            EXPECT_EQ(run.world.driver.OpenHandleCount(), 0u) << "closed on every path";
            EXPECT_EQ(run.world.driver.BadCloses(), 0);
            EXPECT_EQ(run.world.registry.OpenHandleCount(), 0u);
            EXPECT_TRUE(run.app.Ended());
            EXPECT_FALSE(run.frm().IsLoaded());
        }
    }
}

// The child window with the same title (parent 0x500) is skipped. The top-level window gets
// SetForeground and then BringToTop. No box is shown, nothing is written or started, and there is
// no pause, so the clock stays at 0.
TEST(LogonRun, SecondInstanceBringsTheRunningWindowForwardAndDoesNothingElse) {
    for (const Variant* v : kBuilds) {
        SCOPED_TRACE(Build(*v));
        StartupRun run(*v);
        run.app.SetPrevInstance(true);
        run.world.windows.Add(run.Title(), /*parent=*/0x500);  // a child window is skipped
        const WindowHandle running = run.world.windows.Add(run.Title());
        EXPECT_EQ(run.Run(), 0);
        EXPECT_TRUE(run.world.ui.Boxes().empty());
        const std::vector<sim::WindowCall> expected = {
            {sim::WindowCallKind::SetForeground, running},
            {sim::WindowCallKind::BringToTop, running}};
        EXPECT_EQ(run.world.windows.Calls(), expected);
        EXPECT_TRUE(run.world.systemSettings.SetCalls().empty());
        EXPECT_TRUE(run.world.driver.Opens().empty());
        EXPECT_TRUE(run.world.processes.Launches().empty());
        EXPECT_FALSE(run.StoredDword("DoubleClickSpeed")) << "nothing written";
        EXPECT_EQ(run.world.clock.Now(), 0u);
    }
}

// Each failed step adds a letter in a fixed order: W, H and T for the width, height and time
// calls, R for Windows' mouse key, and lower-case w, h and t for a refused value write. With no
// failure there is no box.
TEST(DoubleClickApply, FailureLettersNameEachFailedStepInOrder) {
    const std::uint32_t actions[] = {kSpiSetDoubleClkWidth, kSpiSetDoubleClkHeight,
                                     kSpiSetDoubleClickTime};
    struct Case {
        const char* what;
        std::vector<std::uint32_t> failingCalls;
        bool keyFails;
        std::vector<std::string> failingWrites;
        std::string text;  // empty: no box
        bool productKeyWritten;
    };
    const Case cases[] = {
        {"everything fails",
         {actions[0], actions[1], actions[2]},
         true,
         {},
         "Fail to SetDoubleClock (WHTR)!",
         false},
        {"the three writes fail",
         {},
         false,
         {"DoubleClickWidth", "DoubleClickHeight", "DoubleClickSpeed"},
         "Fail to SetDoubleClock (wht)!",
         false},
        {"height call and speed write",
         {actions[1]},
         false,
         {"DoubleClickSpeed"},
         "Fail to SetDoubleClock (Ht)!",
         true},
        {"width call alone", {actions[0]}, false, {}, "Fail to SetDoubleClock (W)!", true},
        {"mouse key alone", {}, true, {}, "Fail to SetDoubleClock (R)!", false},
        {"nothing fails", {}, false, {}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartupRun run(kSerialVariant);
        for (std::uint32_t a : c.failingCalls) run.world.systemSettings.FailAction(a);
        // If the mouse key cannot be created, the product key is never written either, as the
        // "everything fails" and "mouse key alone" cases show.
        if (c.keyFails) run.world.registry.FailCall(SimRegistry::Call::CreateKey, 5, kMouseKey);
        for (const std::string& name : c.failingWrites)
            run.world.registry.FailCall(SimRegistry::Call::SetValue, 5, name);
        if (!c.text.empty()) run.world.ui.Answer(ui::vbOK);
        run.Run();
        if (c.text.empty()) {
            EXPECT_TRUE(run.world.ui.Boxes().empty());
        } else {
            ASSERT_FALSE(run.world.ui.Boxes().empty());
            EXPECT_EQ(run.world.ui.Boxes()[0].text, c.text);
            EXPECT_EQ(run.world.ui.Boxes()[0].title, run.Title());
        }
        // Every call is attempted whatever failed before it.
        EXPECT_EQ(run.world.systemSettings.SetCalls().size(), 3u);
        // The product key is written only once the mouse key opened (a write refused by name is
        // refused in both keys here).
        EXPECT_EQ(run.StoredDword("DoubleClickWidth").has_value(), c.productKeyWritten);
        EXPECT_EQ(run.world.registry.OpenHandleCount(), 0u);
        // The VR program still launches: a settings failure never ends the run.
        EXPECT_EQ(run.world.processes.Launches().size(), 1u) << "the run goes on";
    }
}

// On the PS2 build, the mouse key receives width, height and speed, and the product key then
// receives speed, width and height. A DWORD already in the mouse key is overwritten with REG_SZ
// text.
TEST(DoubleClickApply, MouseKeyTakesWidthHeightSpeedInOrderAsTexts) {
    StartupRun run(kPs2Variant);
    run.StoreDoubleClick(900, 0, 64);
    // A value of the wrong type in Windows' key is simply replaced.
    run.world.registry.PutDword(kHkeyCurrentUser, kMouseKey, "DoubleClickSpeed", 7);
    // Clearing the recorded calls after arranging leaves only the run's own writes in the log.
    run.world.registry.ClearCalls();
    run.Run();
    std::vector<std::string> writes;
    for (const auto& call : run.world.registry.Calls())
        if (call.call == SimRegistry::Call::SetValue) writes.push_back(call.target);
    const std::vector<std::string> expected = {"DoubleClickWidth", "DoubleClickHeight",
                                               "DoubleClickSpeed",  // the mouse key, then
                                               "DoubleClickSpeed", "DoubleClickWidth",
                                               "DoubleClickHeight"};  // the product key
    EXPECT_EQ(writes, expected);
    EXPECT_EQ(run.MouseValue("DoubleClickSpeed")->type, kRegSz);
    EXPECT_EQ(run.MouseValue("DoubleClickSpeed")->bytes, Text("900").bytes);
    EXPECT_EQ(run.MouseValue("DoubleClickWidth")->bytes, Text("0").bytes);
    EXPECT_EQ(run.MouseValue("DoubleClickHeight")->bytes, Text("64").bytes);
}

// Each stored value is judged on its own: unreadable gives its default, out of range its
// range's nearer end; the others are applied as stored, and what is stored back is what
// reached Windows.
TEST(DoubleClickApply, StoredValuesAreJudgedOneByOneAndWhatIsAppliedIsStoredBack) {
    // The defaults are 500 for speed and 32 for width and height. The speed range is 100..900 and
    // the size range 0..64. Values are read unsigned, so 0x80000000 and 0xFFFFFFFF clamp up to 64.
    struct Case {
        const char* what;
        std::function<void(StartupRun&)> arrange;
        std::uint32_t speed, width, height;  // what reaches Windows and the keys
    };
    // put stores 300/20/24 and then overwrites one value, so only that value is under test.
    auto put = [](const char* name, std::uint32_t value) {
        return [=](StartupRun& r) {
            r.StoreDoubleClick(300, 20, 24);
            r.world.registry.PutDword(kHkeyLocalMachine, r.world.ProductKey(), name, value);
        };
    };
    const Case cases[] = {
        {"nothing stored", [](StartupRun&) {}, 500, 32, 32},
        {"height missing",
         [](StartupRun& r) {
             r.StoreDoubleClick(300, 20, 24);
             r.world.registry.RemoveValue(kHkeyLocalMachine, r.world.ProductKey(),
                                          "DoubleClickHeight");
         },
         300, 20, 32},
        {"speed stored as text",
         [](StartupRun& r) {
             r.StoreDoubleClick(300, 20, 24);
             r.world.registry.PutString(kHkeyLocalMachine, r.world.ProductKey(), "DoubleClickSpeed",
                                        "300");
         },
         500, 20, 24},
        {"width stored as binary",
         [](StartupRun& r) {
             // A four-byte REG_BINARY value is not a DWORD, so the width falls back to 32. A text
             // value holding a valid number is treated the same way.
             r.StoreDoubleClick(300, 20, 24);
             r.world.registry.PutValue(kHkeyLocalMachine, r.world.ProductKey(), "DoubleClickWidth",
                                       kRegBinary, std::string("\x14\0\0\0", 4));
         },
         300, 32, 24},
        {"speed far above the range", [](StartupRun& r) { r.StoreDoubleClick(100000, 10, 12); },
         900, 10, 12},
        {"speed below the range", put("DoubleClickSpeed", 99), 100, 20, 24},
        {"speed zero", put("DoubleClickSpeed", 0), 100, 20, 24},
        {"speed just above the range", put("DoubleClickSpeed", 901), 900, 20, 24},
        {"width above the range", put("DoubleClickWidth", 65), 300, 64, 24},
        // The registry editor shows 4294967295: far above the range, not below it.
        {"height all ones", put("DoubleClickHeight", 0xFFFFFFFFu), 300, 20, 64},
        {"all three out of range", [](StartupRun& r) { r.StoreDoubleClick(50, 65, 0x80000000u); },
         100, 64, 64},
        {"lowest ends", [](StartupRun& r) { r.StoreDoubleClick(100, 0, 0); }, 100, 0, 0},
        {"highest ends", [](StartupRun& r) { r.StoreDoubleClick(900, 64, 64); }, 900, 64, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartupRun run(kSerialVariant);
        c.arrange(run);
        run.Run();
        EXPECT_TRUE(run.world.ui.Boxes().empty());
        const std::vector<Call> calls = {{kSpiSetDoubleClkWidth, c.width, 2},
                                         {kSpiSetDoubleClkHeight, c.height, 2},
                                         {kSpiSetDoubleClickTime, c.speed, 2}};
        EXPECT_EQ(run.world.systemSettings.SetCalls(), calls);
        // What is stored back equals what was sent, so a clamped or defaulted value replaces the
        // stored one.
        EXPECT_EQ(run.StoredDword("DoubleClickSpeed"), std::optional<std::uint32_t>(c.speed));
        EXPECT_EQ(run.StoredDword("DoubleClickWidth"), std::optional<std::uint32_t>(c.width));
        EXPECT_EQ(run.StoredDword("DoubleClickHeight"), std::optional<std::uint32_t>(c.height));
        EXPECT_EQ(run.MouseValue("DoubleClickSpeed")->bytes, Text(std::to_string(c.speed)).bytes);
        EXPECT_EQ(run.MouseValue("DoubleClickWidth")->bytes, Text(std::to_string(c.width)).bytes);
        EXPECT_EQ(run.MouseValue("DoubleClickHeight")->bytes, Text(std::to_string(c.height)).bytes);
    }
}

// The helper is considered only when RightButtonFunction is exactly 1. Touch mode 4 with a
// non-zero automatic mode needs no request. Otherwise the state is read once, and with no
// registered window the helper is started hidden. With a registered window, automatic mode 1 and
// touch mode 1 or 2, a second read precedes RBM_HIDE.
TEST(LogonCompanions, RightButtonHelperIsStartedHiddenOrHiddenByTheRule) {
    struct Case {
        int function, autoMode, touchMode;
        bool registered;
        int rbRequests;  // 0xF3010 requests sent
        bool started;
        bool hidden;  // RBM_HIDE sent to the registered window
    };
    const Case cases[] = {
        {0, 0, 1, false, 0, false, false},  // function off
        {2, 0, 1, false, 0, false, false},  // only 1 means on
        {1, 1, 4, false, 0, false, false},  // automatic drag-drop: the driver does it
        {1, 2, 4, true, 0, false, false},
        {1, 0, 4, false, 1, true, false},  // drag-drop without automatic mode
        {1, 0, 4, true, 1, false, false},
        {1, 0, 1, false, 1, true, false},
        {1, 1, 1, false, 1, true, false},  // started, and not told to hide in the same run
        {1, 1, 1, true, 2, false, true},
        {1, 1, 2, true, 2, false, true},
        {1, 2, 1, true, 1, false, false},  // automatic mode but not exactly 1: left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("function " + std::to_string(c.function) + ", auto " +
                     std::to_string(c.autoMode) + ", touch mode " + std::to_string(c.touchMode) +
                     (c.registered ? ", registered" : ", none registered"));
        StartupRun run(kSerialVariant);
        DriverParameterBlock& b = run.world.driver.Block();
        b.RightButtonFunction = static_cast<std::uint8_t>(c.function);
        b.RightButtonAutoMode = static_cast<std::uint8_t>(c.autoMode);
        b.VirtualButton = static_cast<std::uint8_t>(c.touchMode);
        WindowHandle helper = kNoWindow;
        if (c.registered) {
            // This gives the helper's window an existing handle and makes the driver report it as
            // registered.
            helper = run.world.windows.Add("QMWS3Crb");
            run.world.driver.SetRbRegistration(helper, 0);
        }
        run.Run();
        EXPECT_TRUE(run.world.ui.Boxes().empty());

        std::vector<std::uint32_t> codes = {IOCTL_TOUCH_GET_PARAMETERS};
        // The expected requests are one parameter read followed by rbRequests state reads.
        codes.insert(codes.end(), static_cast<std::size_t>(c.rbRequests), IOCTL_TOUCH_GET_RB_STATE);
        EXPECT_EQ(run.world.driver.Codes(), codes);

        std::vector<std::string> started;
        for (const auto& l : run.world.processes.Launches())
            if (l.commandLine == run.Command(Role::RightButton)) {
                started.push_back(l.commandLine);
                EXPECT_EQ(l.showState, kSwHide);
            }
        // At most one helper start is expected, always hidden.
        EXPECT_EQ(started.size(), c.started ? 1u : 0u);

        const auto& sent = run.world.windows.Messages();
        if (c.hidden) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].window, helper);
            EXPECT_EQ(sent[0].message, QM_WM_USER);
            EXPECT_EQ(sent[0].wParam, RBM_HIDE);
            EXPECT_EQ(sent[0].lParam, 0);
        } else {
            EXPECT_TRUE(sent.empty());
        }
    }
}

// The second state read unregisters the helper, so the run must send no hide message. It also does
// not start a new helper.
TEST(LogonCompanions, HelperThatGoesAwayBeforeTheHideIsNotSentIt) {
    StartupRun run(kSerialVariant);
    DriverParameterBlock& b = run.world.driver.Block();
    b.RightButtonFunction = 1;
    b.RightButtonAutoMode = 1;
    b.VirtualButton = 1;
    const WindowHandle helper = run.world.windows.Add("QMWS3Crb");
    run.world.driver.SetRbRegistration(helper, 0);
    int rbReads = 0;
    run.world.driver.beforeRequest = [&](std::uint32_t code) {
        if (code == IOCTL_TOUCH_GET_RB_STATE && ++rbReads == 2)
            run.world.driver.SetRbRegistration(kNoWindow, 0);
    };
    run.Run();
    EXPECT_EQ(rbReads, 2);
    EXPECT_TRUE(run.world.windows.Messages().empty());
    EXPECT_TRUE(run.world.processes.Launches().size() == 1u) << "only the vr program";
}

// A start result of 31 or less counts as failure. The run then puts the screen metrics into the
// parameter block and sends it with SET_SCREEN_SIZE. Results of 32 and above leave the driver's
// 640×480 untouched.
TEST(LogonCompanions, ScreenSizeGoesToTheDriverOnlyWhenTheVrProgramCannotStart) {
    struct Case {
        std::uint32_t execResult;
        bool sizeSent;
    };
    const Case cases[] = {{0, true}, {2, true}, {31, true}, {32, false}, {33, false}};
    for (const Variant* v : kBuilds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(Build(*v) + ", start result " + std::to_string(c.execResult));
            StartupRun run(*v);
            run.world.systemSettings.SetMetric(kSmCxScreen, 1280);
            run.world.systemSettings.SetMetric(kSmCyScreen, 1024);
            run.world.driver.Block().ScreenWidth = 640;
            run.world.driver.Block().ScreenHeight = 480;
            run.world.processes.execResults[run.Command(Role::VrProgram)] = c.execResult;
            run.Run();
            EXPECT_TRUE(run.world.ui.Boxes().empty()) << "no message either way";
            ASSERT_EQ(run.world.processes.Launches().size(), 1u);
            EXPECT_EQ(run.world.processes.Launches()[0].showState, kSwShowNormal);
            if (c.sizeSent) {
                EXPECT_EQ(run.world.driver.Codes(),
                          (std::vector<std::uint32_t>{IOCTL_TOUCH_GET_PARAMETERS,
                                                      IOCTL_TOUCH_SET_SCREEN_SIZE}));
                const auto& sent = run.world.driver.Log().back().input;
                ASSERT_EQ(sent.size(), QM_PARAMETER_BLOCK_SIZE);
                // Width and height are little-endian 16-bit words at bytes 72–73 and 74–75 of the
                // sent block. For example, 1280 is the byte 0x00 followed by 0x05.
                EXPECT_EQ(sent[72] | sent[73] << 8, 1280);
                EXPECT_EQ(sent[74] | sent[75] << 8, 1024);
                EXPECT_EQ(run.world.driver.Block().ScreenWidth, 1280);
                EXPECT_EQ(run.world.driver.Block().ScreenHeight, 1024);
            } else {
                EXPECT_EQ(run.world.driver.Codes(),
                          std::vector<std::uint32_t>{IOCTL_TOUCH_GET_PARAMETERS});
                EXPECT_EQ(run.world.driver.Block().ScreenWidth, 640);
            }
            EXPECT_GE(run.world.clock.Now(), 1000u) << "the pause follows either way";
        }
    }
}

// The pause starts from the program clock rounded to the nearest whole second, with halves going
// to the even second, and then lasts one second. 12500 → 12000 → 13000; 13500 → 14000 → 15000;
// 86399600 → 86400000 → 86401000, with no wrap at a day boundary.
TEST(LogonPause, StartsOnTheNearestWholeSecondOfTheProgramsClock) {
    struct Case {
        std::uint64_t startMs;
        std::uint64_t endMs;
    };
    const Case cases[] = {
        {12500, 13000},        // a half on an even second: half a second
        {13500, 15000},        // a half on an odd second: a second and a half
        {86399600, 86401000},  // where a time-of-day clock would pass midnight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startMs);
        StartupRun run(kSerialVariant);
        run.world.clock.Advance(c.startMs);
        run.Run();
        EXPECT_GE(run.world.clock.Now(), c.endMs);
        // The end may overshoot by less than one polling step, because the wait only checks the
        // clock between polls.
        EXPECT_LT(run.world.clock.Now(), c.endMs + ui::Application::kPollIntervalMs);
    }
}

}  // namespace
}  // namespace qm::test
