// The control panel's settings dialogs under Wine against the stand-in driver, both builds:
// each dialog the build offers is opened from the main window as a user opens it (its button,
// or Ctrl+J for the serial build's mouse speed), shows the driver's block, takes one change,
// and one Apply is checked in the driver's log and on the main window's status line; then the
// dialog goes by one of the ways out and the main window comes back. The feedback sound test
// button's touch makes two tone requests.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runner/bench.h"
#include "runner/program_test.h"

namespace qm::wine {
namespace {

constexpr DWORD kStartMs = 60000;
constexpr DWORD kUiMs = 15000;
constexpr DWORD kExitMs = 30000;

std::string ProgramFile(Build build) { return ProgramFileName(build, "cp"); }

// The visible top-level window of the process that is the form `name`; nullptr on timeout.
HWND WaitForForm(const Process& app, const std::string& name, DWORD timeoutMs) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND w : TopWindowsOf(app.pid))
                if (ControlName(w) == name) found = w;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// One dialog's run: how it opens, the change made in it, and what one Apply must leave.
struct DialogCase {
    const char* name;
    bool serial, ps2;  // the builds whose main window offers it
    std::function<void(HWND main)> open;
    // Readouts and states right after the load: control name and text.
    std::vector<std::pair<const char*, std::string>> loaded;
    std::function<void(HWND dialog)> change;
    std::vector<std::uint32_t> codes;  // the driver's log of the Apply
    std::function<void(Block&)> applied;
    const char* statusLabel;
    std::string status;
    const char* way;  // how the dialog is left afterwards
};

class SettingsDialogsTest : public ProgramTest {
  protected:
    SettingsDialogsTest() : ProgramTest(ProgramFile) {}
    std::string Shot(const std::string& dialog) const {
        return "settings_" + dialog + (GetParam() == Build::Serial ? "_com" : "_ps2");
    }

    // The driver's log since the last clear, or nothing when it cannot be read.
    std::vector<LoggedRequest> Log() {
        auto log = driver->ReadLog();
        EXPECT_TRUE(log.has_value());
        return log ? log->requests : std::vector<LoggedRequest>{};
    }
};

void ClickControl(HWND top, const char* name) {
    HWND w = FindControl(top, name);
    ASSERT_NE(w, nullptr) << "no control " << name;
    Click(w);
    ASSERT_TRUE(Settle(top));
}

void KeyOnControl(HWND top, const char* name, WORD key) {
    HWND w = FindControl(top, name);
    ASSERT_NE(w, nullptr) << "no control " << name;
    PostKey(w, key);
    ASSERT_TRUE(Settle(top));
}

std::vector<DialogCase> Cases(Build build) {
    const bool serial = build == Build::Serial;
    return {
        {"frmFeedbackSound",
         true,
         true,
         [](HWND main) { ClickControl(main, "cmdFeedbackSound"); },
         {{"lblTone", "1000"}, {"lblDuration", "20"}},
         [](HWND d) {
             // The focus starts on the selected option (a group is one tab stop); Down wraps
             // round to the first option and selects it.
             EXPECT_EQ(ControlName(FocusOf(d)), "optFeedbackSound(4)");
             PressKeys(d, VK_DOWN);
             HWND silence = FindControl(d, "optFeedbackSound(1)");
             EXPECT_TRUE(WaitUntil(
                 [&] { return SendMessageA(silence, BM_GETCHECK, 0, 0) == BST_CHECKED; }, kUiMs));
             EXPECT_EQ(SendMessageA(FindControl(d, "optFeedbackSound(4)"), BM_GETCHECK, 0, 0),
                       BST_UNCHECKED);
         },
         {IOCTL_TOUCH_SET_FEEDBACK_SOUND},
         [](Block& b) { b[QM_BLOCK_FEEDBACK_SOUND] = 1; },
         "lblFeedbackSound",
         "Silence ( No Sound )",
         "Esc"},
        {"frmMouseSpeed",
         true,
         true,
         [serial](HWND main) {
             if (serial)
                 PressKeys(main, 'J', {VK_CONTROL});
             else
                 ClickControl(main, "cmdMouseSpeed");
         },
         {{"lblHS", "50%"}, {"lblVS", "50%"}},
         [](HWND d) {
             // "Set Both" is ticked for the equal stored speeds: the vertical scale follows.
             KeyOnControl(d, "hscMouseHSpeed", VK_RIGHT);
             EXPECT_EQ(Text(FindControl(d, "lblVS")), "55%");
             ClickControl(d, "optAcceleration(3)");
         },
         {IOCTL_TOUCH_SET_MOUSE_SPEED},
         [](Block& b) {
             b[QM_BLOCK_MOUSE_H_SPEED] = 11;
             b[QM_BLOCK_MOUSE_V_SPEED] = 11;
             b[QM_BLOCK_MOUSE_ACCELERATION] = 3;
         },
         "lblMouseSpeed",
         "HS=55%, VS=55%, Acceleration=Fast",
         "Enter"},
        {"frmSleepTime",
         true,
         false,
         [](HWND main) { ClickControl(main, "cmdSleepTime"); },
         {{"lblST", " 0"}, {"lblSS", "Disable Power Down Function"}},
         [](HWND d) {
             KeyOnControl(d, "hscSleepTime", VK_NEXT);  // a page: six steps of ten seconds
             EXPECT_EQ(Text(FindControl(d, "lblST")), " 60");
             EXPECT_EQ(Text(FindControl(d, "lblSS")), "Power Down When Idle  1 Min. ");
         },
         {IOCTL_TOUCH_SET_POWER_DOWN},
         [](Block& b) { b[QM_BLOCK_POWER_DOWN_TIME] = 6; },
         "lblSleepTime",
         "Power Down When Idle  1 Min. ",
         "close box"},
        {"frmVirtualButton",
         true,
         true,
         [](HWND main) { ClickControl(main, "cmdVirtualButton"); },
         {{"cboRBAutoSTime", "1.5"}, {"cboRBAutoETime", "3"}},
         [](HWND d) { ClickControl(d, "optRBFunction(0)"); },
         // Then the right-button helper is asked for, to be closed (none is registered).
         {IOCTL_TOUCH_SET_TOUCH_MODE, IOCTL_TOUCH_GET_RB_STATE},
         [](Block& b) { b[QM_BLOCK_RIGHT_BUTTON_FUNCTION] = 0; },
         "lblVirtualButton",
         "Drag Drop Mode, RBF Disable",
         "Cancel"},
    };
}

void Leave(HWND dialog, const std::string& way) {
    if (way == "Esc") {
        PressKeys(dialog, VK_ESCAPE);
    } else if (way == "Enter") {
        PressKeys(dialog, VK_RETURN);
    } else if (way == "close box") {
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
        Click(FindControl(dialog, way == "OK" ? "cmdOK" : "cmdCandel"));
    }
}

TEST_P(SettingsDialogsTest, EachDialogOpensFromTheMainWindowAndOneApplyReachesTheDriver) {
    const Build build = GetParam();
    ScopedProcess app(Start(Program()));
    ASSERT_TRUE(app.get()) << "cannot start " << Program();
    HWND main = WaitForControlPanel(app, build);
    ASSERT_NE(main, nullptr);

    // The block as the driver and the program hold it; each Apply adds its change.
    Block expected = DefaultBlock();
    for (const DialogCase& c : Cases(build)) {
        if (!(build == Build::Serial ? c.serial : c.ps2)) continue;
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(driver->ClearLog());
        c.open(main);
        HWND d = WaitForForm(app.get(), c.name, kUiMs);
        ASSERT_NE(d, nullptr) << "the dialog did not open";
        ASSERT_TRUE(Settle(d));
        EXPECT_TRUE(WaitUntil([&] { return !IsVisible(main); }, kUiMs)) << "main still shown";
        EXPECT_EQ(Text(d), ControlPanelCaption(build)) << "the main window's caption";
        EXPECT_EQ(Text(FindControl(d, "lblSystem")), Text(FindControl(main, "lblSystem")));
        HWND apply = FindControl(d, "cmdApply");
        ASSERT_NE(apply, nullptr);
        EXPECT_FALSE(IsEnabled(apply)) << "Apply is disabled at load";
        for (const auto& [control, text] : c.loaded)
            EXPECT_EQ(Text(FindControl(d, control)), text) << control;
        EXPECT_TRUE(Log().empty()) << "opening a dialog sends nothing";

        c.applied(expected);
        c.change(d);
        EXPECT_TRUE(IsEnabled(apply));
        EXPECT_FALSE(Screenshot(Shot(std::string(c.name).substr(3))).empty())
            << "no screenshot helper answered";
        Click(apply);
        ASSERT_TRUE(Settle(d));
        EXPECT_TRUE(WaitUntil([&] { return !IsEnabled(apply); }, kUiMs));

        const std::vector<LoggedRequest> log = Log();
        std::vector<std::uint32_t> codes;
        for (const LoggedRequest& r : log) codes.push_back(r.code);
        EXPECT_EQ(codes, c.codes);
        if (!log.empty()) {
            ASSERT_GE(log[0].input.size(), QM_PARAMETER_BLOCK_SIZE);
            EXPECT_EQ(log[0].inputLength, QM_PARAMETER_BLOCK_SIZE);
            EXPECT_EQ(log[0].outputLength, QM_PARAMETER_BLOCK_SIZE);
            EXPECT_EQ(Bytes(log[0].input.begin(), log[0].input.begin() + QM_PARAMETER_BLOCK_SIZE),
                      Bytes(expected.begin(), expected.end()))
                << "the whole block with the change";
        }
        EXPECT_EQ(driver->PeekBlock(), std::optional<Block>(expected));
        EXPECT_EQ(Text(FindControl(main, c.statusLabel)), c.status);

        ASSERT_TRUE(driver->ClearLog());
        Leave(d, c.way);
        EXPECT_TRUE(WaitUntilGone(d, kUiMs)) << "still open after " << c.way;
        EXPECT_TRUE(WaitUntil([&] { return IsVisible(main); }, kUiMs)) << "main not back";
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main; }, kUiMs))
            << "in front: \"" << Text(GetForegroundWindow()) << "\"";
        EXPECT_TRUE(Log().empty()) << c.way << " after Apply sends nothing more";
    }
    Click(FindControl(main, "cmdExit"));
    EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
}

TEST_P(SettingsDialogsTest, TheSoundTestSoundsOnTouchAndOnRelease) {
    Block block = DefaultBlock();
    block[QM_BLOCK_FEEDBACK_SOUND] = 1;  // the test is offered while the sound is silence
    ASSERT_TRUE(driver->SetBlock(block));
    ScopedProcess app(Start(Program()));
    HWND main = WaitForControlPanel(app, GetParam());
    ASSERT_NE(main, nullptr);
    ClickControl(main, "cmdFeedbackSound");
    HWND d = WaitForForm(app.get(), "frmFeedbackSound", kUiMs);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(Settle(d));
    // The pending tone, not the stored one, is what sounds.
    KeyOnControl(d, "hscTone", VK_NEXT);
    ASSERT_EQ(Text(FindControl(d, "lblTone")), "1100");
    ASSERT_TRUE(driver->ClearLog());
    HWND test = FindControl(d, "cmdSoundTest");
    ASSERT_NE(test, nullptr);
    ASSERT_TRUE(IsEnabled(test));
    ClickAt(test, 10, 10);
    ASSERT_TRUE(Settle(d));

    const std::vector<LoggedRequest> log = Log();
    ASSERT_EQ(log.size(), 2u) << "one tone on the touch, one on the release";
    for (const LoggedRequest& r : log) {
        EXPECT_EQ(r.code, IOCTL_TOUCH_PLAY_TONE);
        EXPECT_EQ(r.inputLength, QM_TONE_REQUEST_SIZE);
        ASSERT_GE(r.input.size(), QM_TONE_REQUEST_SIZE);
        EXPECT_EQ(Bytes(r.input.begin(), r.input.begin() + QM_TONE_REQUEST_SIZE),
                  (Bytes{0x4C, 0x04, 20, 0}))
            << "1100 and 20";
    }
    auto state = driver->PeekState();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->lastTone, 1100);
    EXPECT_EQ(state->lastDuration, 20);
    // Alt+C, the access key of "&Cancel", closes it.
    PressKeys(d, 'C', {VK_MENU});
    EXPECT_TRUE(WaitUntilGone(d, kUiMs));
    EXPECT_EQ(driver->PeekBlock(), std::optional<Block>(block)) << "nothing applied";
    Click(FindControl(main, "cmdExit"));
    EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
}

// The right-button helper's life follows Apply: started when the function is switched on
// (manual mode), closed when it is switched off.
TEST_P(SettingsDialogsTest, ApplyStartsAndClosesTheRightButtonHelper) {
    const Build build = GetParam();
    const std::string helperFile = build == Build::Serial ? "QMwS3crb.exe" : "QMwS3prb.exe";
    if (!FileExists(ProgramPath(build, helperFile)))
        GTEST_SKIP() << helperFile << " is not built: the helper's start and close are not checked";
    Block block = DefaultBlock();
    block[QM_BLOCK_RIGHT_BUTTON_FUNCTION] = 0;  // drag-drop, manual, function off: no helper
    ASSERT_TRUE(driver->SetBlock(block));
    auto registered = [&] {
        auto state = driver->PeekState();
        return state ? state->rbWindow : -2;
    };
    ASSERT_EQ(registered(), -1);

    ScopedProcess app(Start(Program()));
    HWND main = WaitForControlPanel(app, build);
    ASSERT_NE(main, nullptr);
    ClickControl(main, "cmdVirtualButton");
    HWND d = WaitForForm(app.get(), "frmVirtualButton", kUiMs);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(Settle(d));

    ClickControl(d, "optRBFunction(1)");
    Click(FindControl(d, "cmdApply"));
    ASSERT_TRUE(WaitUntil([&] { return registered() != -1; }, kStartMs))
        << "the helper did not register";
    HWND helper = reinterpret_cast<HWND>(static_cast<INT_PTR>(registered()));
    ASSERT_TRUE(IsWindow(helper));
    DWORD pid = 0;
    GetWindowThreadProcessId(helper, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    ASSERT_NE(process, nullptr);
    // The start returns to the dialog once the helper waits for input: the status line then.
    HWND status = FindControl(main, "lblVirtualButton");
    EXPECT_TRUE(WaitUntil(
        [&] { return Text(status) == "Drag Drop Mode, RBF Enable ( Manual Mode )"; }, kStartMs))
        << Text(status);
    EXPECT_TRUE(WaitUntil([&] { return !IsEnabled(FindControl(d, "cmdApply")); }, kUiMs));
    EXPECT_FALSE(Screenshot(Shot("VirtualButton_helper")).empty());

    ASSERT_TRUE(driver->ClearLog());
    ClickControl(d, "optRBFunction(0)");
    Click(FindControl(d, "cmdApply"));
    EXPECT_EQ(WaitForSingleObject(process, kExitMs), WAIT_OBJECT_0) << "the helper still runs";
    CloseHandle(process);
    EXPECT_EQ(registered(), -1) << "the helper unregistered";
    const std::vector<LoggedRequest> log = Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].code, IOCTL_TOUCH_SET_TOUCH_MODE);
    EXPECT_EQ(log[1].code, IOCTL_TOUCH_GET_RB_STATE) << "the dialog asks for the helper's window";
    EXPECT_TRUE(WaitUntil([&] { return Text(status) == "Drag Drop Mode, RBF Disable"; }, kUiMs))
        << Text(status);

    Click(FindControl(d, "cmdOK"));
    EXPECT_TRUE(WaitUntilGone(d, kUiMs));
    Click(FindControl(main, "cmdExit"));
    EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
}

// The driver stopped while a dialog is open: OK does not pass a change the driver never got
// for applied. The box names the setting, the dialog stays with its change and Apply, the
// main window keeps what the driver holds; the driver started again gets the change from
// Apply without a restart of the control panel.
TEST_P(SettingsDialogsTest, AStoppedDriverFailsOkWithABoxAndTheDriverBackGetsTheApply) {
    const Build build = GetParam();
    ScopedProcess app(Start(Program()));
    ASSERT_TRUE(app.get()) << "cannot start " << Program();
    HWND main = WaitForControlPanel(app, build);
    ASSERT_NE(main, nullptr);
    HWND status = FindControl(main, "lblFeedbackSound");
    const std::string statusBefore = Text(status);

    ClickControl(main, "cmdFeedbackSound");
    HWND d = WaitForForm(app.get(), "frmFeedbackSound", kUiMs);
    ASSERT_NE(d, nullptr) << "the dialog did not open";
    ASSERT_TRUE(Settle(d));
    PressKeys(d, VK_DOWN);  // from "Both" round to "Silence"
    HWND silence = FindControl(d, "optFeedbackSound(1)");
    ASSERT_TRUE(
        WaitUntil([&] { return SendMessageA(silence, BM_GETCHECK, 0, 0) == BST_CHECKED; }, kUiMs));
    KeyOnControl(d, "hscTone", VK_NEXT);  // a page: 1000 to 1100
    ASSERT_EQ(Text(FindControl(d, "lblTone")), "1100");
    HWND apply = FindControl(d, "cmdApply");
    ASSERT_TRUE(IsEnabled(apply));

    // Whatever happens below, the driver runs again for the tests after this one.
    struct Restart {
        ProgramTest& t;
        Build build;
        ~Restart() {
            if (t.driver && t.driver->IsOpen()) return;
            StartDriverService(build);
            t.driver.emplace(build);
        }
    } restart{*this, build};
    driver.reset();  // the runner's handle must not outlive the device
    ASSERT_TRUE(StopDriverService(build)) << "cannot stop " << DriverName(build);

    Click(FindControl(d, "cmdOK"));
    MessageBoxInfo box = WaitForMessageBox(app.get(), kUiMs);
    ASSERT_TRUE(box) << "no box after OK";
    EXPECT_EQ(box.text, "Fail to apply feedback sound settings!");
    EXPECT_EQ(box.title, ControlPanelCaption(build));
    EXPECT_EQ(box.shownIcon, BoxIcon::Stop) << IconName(box.shownIcon);
    ASSERT_TRUE(box.flags.has_value());
    EXPECT_EQ(*box.flags & (MB_ICONMASK | MB_SYSTEMMODAL), MB_ICONHAND | MB_SYSTEMMODAL);
    EXPECT_FALSE(Screenshot(Shot("FeedbackSound_driver_stopped")).empty());
    ASSERT_TRUE(Answer(box, IDOK));
    EXPECT_TRUE(WaitUntilGone(box.window, kUiMs));
    ASSERT_TRUE(Settle(d));
    EXPECT_TRUE(IsVisible(d)) << "the dialog stays";
    EXPECT_FALSE(IsVisible(main));
    EXPECT_TRUE(IsEnabled(apply)) << "Apply is offered again";
    EXPECT_EQ(Text(FindControl(d, "lblTone")), "1100") << "the change stays pending";
    EXPECT_EQ(SendMessageA(silence, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(Text(status), statusBefore) << "the status line keeps what the driver holds";

    ASSERT_TRUE(StartDriverService(build)) << "cannot start " << DriverName(build);
    driver.emplace(build);
    ASSERT_TRUE(driver->IsOpen());
    Click(apply);
    ASSERT_TRUE(Settle(d));
    EXPECT_TRUE(WaitUntil([&] { return !IsEnabled(apply); }, kUiMs)) << "Apply did not go through";
    EXPECT_FALSE(WaitForMessageBox(app.get(), 500)) << "no box this time";
    const std::vector<LoggedRequest> log = Log();
    std::vector<std::uint32_t> codes;
    for (const LoggedRequest& r : log) codes.push_back(r.code);
    EXPECT_EQ(codes, std::vector<std::uint32_t>{IOCTL_TOUCH_SET_FEEDBACK_SOUND});
    auto held = driver->PeekBlock();
    ASSERT_TRUE(held);
    EXPECT_EQ(U16(*held, QM_BLOCK_FEEDBACK_TONE), 1100);
    EXPECT_EQ((*held)[QM_BLOCK_FEEDBACK_SOUND], 1);
    EXPECT_EQ(Text(status), "Silence ( No Sound )");

    Click(FindControl(d, "cmdOK"));
    EXPECT_TRUE(WaitUntilGone(d, kUiMs)) << "nothing pending: OK closes";
    EXPECT_TRUE(WaitUntil([&] { return IsVisible(main); }, kUiMs));
    Click(FindControl(main, "cmdExit"));
    EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, SettingsDialogsTest,
                         testing::Values(Build::Serial, Build::Ps2), BuildName);

}  // namespace
}  // namespace qm::wine
