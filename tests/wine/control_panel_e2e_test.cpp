// The control panel of both hardware builds under Wine against the stand-in driver: the
// start-up failures as the user meets them, the single-instance rule between two real
// processes, and the main window's status lines and layout read from the real windows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runner/bench.h"
#include "runner/program_test.h"

namespace qm::wine {
namespace {

constexpr DWORD kStartMs = 60000;
constexpr DWORD kExitMs = 30000;
constexpr UINT kErrorBoxFlags = MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr DWORD kControlPanelExitStartFailed = 1;

std::string ProgramFile(Build build) { return ProgramFileName(build, "cp"); }

std::string FixturePath() {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    return path.substr(0, path.find_last_of('\\')) + "\\qm_bench_fixture.exe";
}

// Width in pixels of a label's text in the toolkit's default font ("MS Sans Serif", 8.25
// points), "&" taken as an access-key marker as the label shows it.
int LabelTextWidth(const std::string& text) {
    HDC dc = GetDC(nullptr);
    LOGFONTA lf{};
    lf.lfHeight = -MulDiv(825, GetDeviceCaps(dc, LOGPIXELSY), 7200);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(lf.lfFaceName, "MS Sans Serif");
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return r.right - r.left;
}

// Puts a product value back when the scope ends, whatever the test did to it.
class ValueRestorer {
  public:
    ValueRestorer(Build build, std::string name)
        : key_(ProductKeyPath(build)),
          name_(std::move(name)),
          saved_(ReadString(HKEY_LOCAL_MACHINE, key_, name_)) {}
    ~ValueRestorer() {
        if (saved_)
            WriteString(HKEY_LOCAL_MACHINE, key_, name_, *saved_);
        else
            DeleteValue(HKEY_LOCAL_MACHINE, key_, name_);
    }
    ValueRestorer(const ValueRestorer&) = delete;
    ValueRestorer& operator=(const ValueRestorer&) = delete;
    bool HadValue() const { return saved_.has_value(); }

  private:
    std::string key_, name_;
    std::optional<std::string> saved_;
};

class ControlPanelTest : public ProgramTest {
  protected:
    ControlPanelTest() : ProgramTest(ProgramFile) {}
    void SetUp() override {
        ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        DeleteValue(HKEY_LOCAL_MACHINE, ProductKeyPath(GetParam()), "CalibrationMode");
    }
    void TearDown() override {
        if (!driver || !driver->IsOpen()) {
            StartDriverService(GetParam());
            driver.emplace(GetParam());
        }
        if (driver->IsOpen()) driver->Reset();
        DeleteValue(HKEY_LOCAL_MACHINE, ProductKeyPath(GetParam()), "CalibrationMode");
    }

    // The error box of a failed start: text, title, flags, icon, one OK button; no main
    // window beside it. Answering it ends the program with the start-failure code.
    void ExpectErrorBoxAndEnd(ScopedProcess& app, const std::string& text, const std::string& title,
                              const std::string& shot = "") {
        MessageBoxInfo box = WaitForMessageBox(app.get(), kStartMs);
        ASSERT_TRUE(box) << "no message box; program "
                         << (IsRunning(app.get()) ? "still running" : "ended");
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.title, title);
        ASSERT_TRUE(box.flags.has_value()) << "the box carries no QMMessageBoxFlags";
        EXPECT_EQ(*box.flags, kErrorBoxFlags);
        EXPECT_STREQ(IconName(box.shownIcon), IconName(BoxIcon::Stop));
        EXPECT_EQ(box.buttons, (std::vector<std::pair<int, std::string>>{{IDOK, "OK"}}));
        for (HWND w : TopWindowsOf(app->pid))
            EXPECT_EQ(w, box.window) << "a window beside the box: \"" << Text(w) << "\"";
        if (!shot.empty()) {
            EXPECT_FALSE(Screenshot(shot).empty()) << "no screenshot helper answered";
        }
        ASSERT_TRUE(Answer(box, IDOK));
        EXPECT_EQ(WaitForExit(app.get(), kExitMs),
                  std::optional<DWORD>(kControlPanelExitStartFailed));
    }

    std::string ShotName(const std::string& what) const {
        std::string name =
            GetParam() == Build::Serial ? "control_panel_com_" : "control_panel_ps2_";
        for (char c : what) name += c == ' ' ? '_' : c;
        return name;
    }

    // The main window as it first shows, not yet settled.
    HWND StartMainWindow(ScopedProcess& app) { return WaitForControlPanel(app, GetParam(), false); }
};

TEST_P(ControlPanelTest, StartFailuresShowTheirErrorBoxAndEnd) {
    const Build build = GetParam();
    struct Case {
        const char* what;
        std::string text;
        std::string title;
        // Sets the failure up and returns what undoes it (run however the case ends).
        std::function<std::function<void()>(ControlPanelTest&)> arrange;
        std::optional<std::vector<std::uint32_t>> requests;  // the driver's log afterwards
    };
    const Case cases[] = {
        {"driver missing", "Fail to open " + DriverName(build) + ".sys!",
         ControlPanelCaption(build),
         [build](ControlPanelTest& t) -> std::function<void()> {
             t.driver.reset();  // no handle survives the stop
             EXPECT_TRUE(StopDriverService(build)) << "cannot stop " << DriverName(build);
             BenchDriver gone(build);
             EXPECT_FALSE(gone.IsOpen()) << "the device is still there after the stop";
             return [build, &t] {
                 EXPECT_TRUE(StartDriverService(build)) << "cannot restart " << DriverName(build);
                 t.driver.emplace(build);
             };
         },
         std::nullopt},
        {"controller not found", "TouchScreen Controller Not Found!", ControlPanelCaption(build),
         [](ControlPanelTest& t) -> std::function<void()> {
             Block block = DefaultBlock();
             block[QM_BLOCK_COM_PORT] = 0;
             EXPECT_TRUE(t.driver->SetBlock(block));
             return [] {};
         },
         std::vector<std::uint32_t>{IOCTL_TOUCH_GET_PARAMETERS}},
        {"vendor data missing", "Fail to load data from Register File!", ControlPanelCaption(build),
         [build](ControlPanelTest&) -> std::function<void()> {
             auto restorer = std::make_shared<ValueRestorer>(build, "SystemPath");
             EXPECT_TRUE(restorer->HadValue());
             EXPECT_TRUE(DeleteValue(HKEY_LOCAL_MACHINE, ProductKeyPath(build), "SystemPath"));
             return [restorer] {};  // restored when the last copy goes
         },
         std::vector<std::uint32_t>{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(driver && driver->IsOpen() && driver->ClearLog());
        std::function<void()> undo = c.arrange(*this);
        {
            ScopedProcess app(Start(Program()));
            ASSERT_TRUE(app.get()) << "cannot start " << Program();
            ExpectErrorBoxAndEnd(app, c.text, c.title, ShotName(c.what));
        }
        undo();
        ASSERT_TRUE(driver && driver->IsOpen());
        if (c.requests) {
            auto log = driver->ReadLog();
            ASSERT_TRUE(log);
            EXPECT_EQ(log->Codes(), *c.requests);
        }
        ASSERT_TRUE(driver->Reset());
    }
}

TEST_P(ControlPanelTest, SecondCopyBringsTheRunningWindowForwardAndEnds) {
    ScopedProcess first(Start(Program()));
    HWND main = StartMainWindow(first);
    ASSERT_NE(main, nullptr);

    // Another program's window in front of the control panel.
    ScopedProcess other(Start(FixturePath()));
    HWND otherWindow = WaitForWindow(other.get(), "QM Bench Fixture", kStartMs);
    ASSERT_NE(otherWindow, nullptr);
    SetForegroundWindow(otherWindow);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == otherWindow; }, 5000));

    ScopedProcess second(Start(Program()));
    ASSERT_TRUE(second.get());
    MessageBoxInfo box = WaitForMessageBox(second.get(), kStartMs);
    EXPECT_FALSE(box) << "unexpected box \"" << box.text << "\"";
    EXPECT_EQ(WaitForExit(second.get(), kExitMs),
              std::optional<DWORD>(kControlPanelExitStartFailed));
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main; }, 5000))
        << "in front: \"" << Text(GetForegroundWindow()) << "\"";
    EXPECT_TRUE(IsRunning(first.get()));
    EXPECT_TRUE(IsVisible(main));
    EXPECT_EQ(FindTopWindows(ControlPanelCaption(GetParam())), std::vector<HWND>{main})
        << "one main window only";
}

TEST_P(ControlPanelTest, SecondCopyThatCannotFindTheRunningWindowSaysSo) {
    ScopedProcess first(Start(Program()));
    HWND main = StartMainWindow(first);
    ASSERT_NE(main, nullptr);
    // The running copy is there, but no window carries the caption the second one looks for.
    ASSERT_TRUE(SetWindowTextA(main, "TouchScreen Control Panel (renamed)"));
    ASSERT_EQ(Text(main), "TouchScreen Control Panel (renamed)");

    ScopedProcess second(Start(Program()));
    ASSERT_TRUE(second.get());
    ExpectErrorBoxAndEnd(
        second,
        "Application is running!\r\rPlease find and select the running window from Taskbar.",
        ControlPanelCaption(GetParam()), ShotName("already running"));
    EXPECT_TRUE(IsRunning(first.get()));
}

// Expected state of one control of the main window; positions in twips of the client area.
struct ControlCase {
    const char* name;
    bool visible;
    double left, top;  // top < 0: not checked
    std::string text;  // "*": not checked
};

TEST_P(ControlPanelTest, MainWindowShowsTheDriverBlockInTheBuildsLayout) {
    const Build build = GetParam();
    const bool serial = build == Build::Serial;
    Block block = DefaultBlock();
    block[QM_BLOCK_COM_PORT] = 2;
    SetU16(block, QM_BLOCK_BASE_PORT, 0x2F8);
    block[QM_BLOCK_IRQ] = 3;
    block[QM_BLOCK_BAUD_RATE_INDEX] = 11;
    block[QM_BLOCK_VIRTUAL_BUTTON] = 4;
    block[QM_BLOCK_RIGHT_BUTTON_FUNCTION] = 1;
    block[QM_BLOCK_RIGHT_BUTTON_AUTO_MODE] = 1;
    block[QM_BLOCK_FEEDBACK_SOUND] = 4;
    block[QM_BLOCK_SENSITIVITY] = 100;
    block[QM_BLOCK_MOUSE_H_SPEED] = 10;
    block[QM_BLOCK_MOUSE_V_SPEED] = 20;
    block[QM_BLOCK_MOUSE_ACCELERATION] = 2;
    block[QM_BLOCK_MOUSE_BYPASS] = serial ? 0 : 1;
    block[QM_BLOCK_POWER_DOWN_TIME] = 9;
    ASSERT_TRUE(driver->SetBlock(block));
    ASSERT_TRUE(driver->ClearLog());
    ASSERT_TRUE(WriteDword(HKEY_LOCAL_MACHINE, ProductKeyPath(build), "CalibrationMode", 1));

    ScopedProcess app(Start(Program()));
    HWND main = StartMainWindow(app);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Settle(main));
    EXPECT_EQ(Text(main), ControlPanelCaption(build));

    const std::string mouseSpeed =
        serial ? "HS=50%, VS=100%, Acceleration=Medium" : "Enable Bypass Mode";
    const std::vector<ControlCase> common = {
        {"lblSystem", true, -1, -1,
         "TouchScreen Control Panel Version 7.0." + std::string(serial ? "COM" : "PS2")},
        {"cmdVirtualButton", true, 480, 2100, "&Virtual Button"},
        {"lblVirtualButton", true, 2400, 2220, "Drag Drop Mode, RBF Enable ( Automatic Mode )"},
        {"cmdFeedbackSound", true, 480, 2700, "&Feedback Sound"},
        {"lblFeedbackSound", true, 2400, 2820, "Both Touch Down && Lift Off"},
        {"lblSensitivity", false, -1, -1, "Level 27"},
        {"cmdSensivitity", false, -1, -1, "&Touch Sensitivity"},
        {"cmdCalibration", true, 480, 3900, "&Calibration"},
        {"cboCalibration", true, 2340, 3960, " 4 points, mode 2"},
        {"cmdSupport", true, 4440, 3900, "&About"},  // the bench installs no vendor files
        {"cmdExit", true, 5520, 3900, "E&xit"},
        {"cmdTest", false, -1, -1, "&Test"},
        {"cmdSMIon", false, -1, -1, "SMI on"},
        {"cmdSMIoff", false, -1, -1, "SMI Off"},
    };
    const std::vector<ControlCase> layout =
        serial ? std::vector<ControlCase>{
                     {"cmdSerialPort", true, 480, 1500, "&Serial Port"},
                     {"lblSerialPort", true, 2400, 1620, "COM2, Port=02F8, IRQ=3, (115200,N,8,1)"},
                     {"cmdMouseSpeed", false, -1, -1, "&Mouse Speed"},
                     {"lblMouseSpeed", false, -1, -1, mouseSpeed},
                     {"cmdSleepTime", true, 480, 3300, "&Power Save"},
                     {"lblSleepTime", true, 2400, 3420, "Power Down When Idle  1 Min.  30 Sec."},
                     {"lblDetection", false, -1, -1, "*"},
                     {"shpDetection", false, -1, -1, "*"},
                 }
               : std::vector<ControlCase>{
                     {"cmdSerialPort", false, -1, -1, "&Serial Port"},
                     {"lblSerialPort", true, 2400, 1620, "TouchScreen or Mouse found on PS/2 port"},
                     {"cmdMouseSpeed", true, 480, 3300, "&Mouse Speed"},
                     {"lblMouseSpeed", true, 2400, 3420, mouseSpeed},
                     {"cmdSleepTime", false, -1, -1, "&Power Save"},
                     {"lblSleepTime", false, -1, -1, "Disable Power Down Function"},
                     {"lblDetection", true, 960, 1620, "Detection"},
                     {"shpDetection", true, 480, 1500, "*"},
                 };
    for (const auto* cases : {&common, &layout}) {
        for (const ControlCase& c : *cases) {
            SCOPED_TRACE(c.name);
            HWND w = FindControl(main, c.name);
            ASSERT_NE(w, nullptr) << "no control named " << c.name;
            if (c.text != "*") {
                EXPECT_EQ(Text(w), c.text);
            }
            EXPECT_EQ(IsVisible(w), c.visible);
            // A control the layout hides is disabled as well (the design hides them both ways).
            if (!c.visible) {
                EXPECT_FALSE(IsEnabled(w));
            }
            if (c.top >= 0) {
                const RECT r = Placement(w);
                EXPECT_NEAR(r.left, Px(c.left), 1) << "left";
                EXPECT_NEAR(r.top, Px(c.top), 1) << "top";
            }
        }
    }

    // Each status line fits its label: nothing is cut off at the frame.
    for (const char* name : {"lblSerialPort", "lblVirtualButton", "lblFeedbackSound",
                             serial ? "lblSleepTime" : "lblMouseSpeed"}) {
        SCOPED_TRACE(name);
        HWND w = FindControl(main, name);
        ASSERT_NE(w, nullptr);
        EXPECT_LE(LabelTextWidth(Text(w)), ClientSize(w).cx) << Text(w);
    }

    // The calibration list: two items, the stored mode selected and left as it was.
    HWND cbo = FindControl(main, "cboCalibration");
    ASSERT_NE(cbo, nullptr);
    DWORD_PTR count = 0;
    ASSERT_TRUE(SendMessageTimeoutA(cbo, CB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, ProductKeyPath(build), "CalibrationMode"),
              std::optional<DWORD>(1));

    // One row shorter than designed (5850 twips high, 7065 wide with the frames that hold the
    // widest status line), centred across the screen and in the upper 85 percent of it.
    const RECT frame = Placement(main);
    EXPECT_NEAR(frame.right, Px(7065), 1) << "width";
    EXPECT_NEAR(frame.bottom, Px(5850 - 600), 1) << "height";
    const int screenW = Twips(GetSystemMetrics(SM_CXSCREEN)),
              screenH = Twips(GetSystemMetrics(SM_CYSCREEN));
    EXPECT_NEAR(frame.left, Px(screenW / 2 - 7065 / 2), 1) << "left";
    EXPECT_NEAR(frame.top, Px(static_cast<int>(screenH * 0.85 + 0.5) / 2 - 5250 / 2), 1) << "top";

    // The start asked the driver for its block once, with the block's size both ways.
    auto log = driver->ReadLog();
    ASSERT_TRUE(log);
    EXPECT_EQ(log->Codes(), std::vector<std::uint32_t>{IOCTL_TOUCH_GET_PARAMETERS});
    if (!log->requests.empty()) {
        EXPECT_EQ(log->requests[0].inputLength, QM_PARAMETER_BLOCK_SIZE);
        EXPECT_EQ(log->requests[0].outputLength, QM_PARAMETER_BLOCK_SIZE);
        EXPECT_EQ(log->requests[0].status, 0u);
    }

    EXPECT_FALSE(Screenshot(serial ? "control_panel_com" : "control_panel_ps2").empty())
        << "no screenshot helper answered";

    // A middle press on Exit without exactly Shift and Ctrl opens nothing; a left click ends.
    HWND exitButton = FindControl(main, "cmdExit");
    ASSERT_NE(exitButton, nullptr);
    for (WPARAM keys : {WPARAM{0}, WPARAM{MK_CONTROL}, WPARAM{MK_SHIFT}}) {
        ClickAt(exitButton, 10, 10, MouseButton::Middle, keys);
        ASSERT_TRUE(Settle(main));
        EXPECT_TRUE(IsVisible(main)) << "keys " << keys;
        EXPECT_EQ(TopWindowsOf(app->pid), std::vector<HWND>{main}) << "keys " << keys;
    }
    ClickAt(exitButton, 10, 10);
    EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0)) << "Exit ends the program";
}

TEST_P(ControlPanelTest, KeyboardMovesTheFocusAlongTheButtonsAndEnterPressesOne) {
    const bool serial = GetParam() == Build::Serial;
    ScopedProcess app(Start(Program()));
    HWND main = StartMainWindow(app);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Settle(main));
    auto focusIs = [&](const std::string& name) {
        return WaitUntil([&] { return ControlName(FocusOf(main)) == name; }, 5000);
    };
    // The first visible, enabled button of the design has the focus; hidden ones are skipped.
    const std::string first = serial ? "cmdSerialPort" : "cmdVirtualButton";
    const std::string second = serial ? "cmdVirtualButton" : "cmdFeedbackSound";
    ASSERT_TRUE(focusIs(first)) << "focus on \"" << ControlName(FocusOf(main)) << "\"";
    PressKeys(main, VK_TAB);
    EXPECT_TRUE(focusIs(second)) << "focus on \"" << ControlName(FocusOf(main)) << "\"";
    PressKeys(main, VK_TAB, {VK_SHIFT});
    EXPECT_TRUE(focusIs(first)) << "focus on \"" << ControlName(FocusOf(main)) << "\"";
    // Backwards from the first stop the order wraps round to the last one.
    PressKeys(main, VK_TAB, {VK_SHIFT});
    ASSERT_TRUE(focusIs("cmdExit")) << "focus on \"" << ControlName(FocusOf(main)) << "\"";
    // The window has no cancel button: Esc does nothing.
    PressKeys(main, VK_ESCAPE);
    ASSERT_TRUE(Settle(main));
    EXPECT_TRUE(IsRunning(app.get()));
    EXPECT_TRUE(IsVisible(main));
    // Enter presses the focused button.
    PressKeys(main, VK_RETURN);
    EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0)) << "Enter on Exit ends";
}

TEST_P(ControlPanelTest, VendorFilesBrandTheHeaderAndSwitchTheSupportButton) {
    const Build build = GetParam();
    const std::string folder = InstallDir(build);
    ASSERT_FALSE(folder.empty());
    struct Case {
        const char* what;
        bool logo, vendorBitmap, cut;
        std::string support;
        bool supportEnabled;
    };
    const Case cases[] = {
        {"logo", true, false, false, "&About", true},
        {"vendor bitmap", false, true, false, "S&upport", true},
        {"cut", false, true, true, "", false},
    };
    const char* const files[] = {"QMLogo.Bmp", "QMVender.Bmp", "QMVender.Cut"};
    auto removeFiles = [&] {
        for (const char* f : files) DeleteFileA((folder + "\\" + f).c_str());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        removeFiles();
        if (c.logo) {
            ASSERT_TRUE(WriteBitmap(folder + "\\QMLogo.Bmp", 316, 52));
        }
        if (c.vendorBitmap) {
            ASSERT_TRUE(WriteBitmap(folder + "\\QMVender.Bmp", 64, 64));
        }
        if (c.cut) {
            ASSERT_TRUE(WriteBitmap(folder + "\\QMVender.Cut", 1, 1));
        }

        ScopedProcess app(Start(Program()));
        HWND main = StartMainWindow(app);
        if (!main) {
            removeFiles();
            FAIL();
        }
        ASSERT_TRUE(Settle(main));
        HWND title = FindControl(main, "lblOemTitle");
        HWND system = FindControl(main, "lblSystem");
        HWND support = FindControl(main, "cmdSupport");
        ASSERT_TRUE(title && system && support);
        EXPECT_EQ(Text(support), c.support);
        EXPECT_EQ(IsEnabled(support), c.supportEnabled);
        // With the logo no vendor name shows, and the system line moves up to the corner.
        EXPECT_EQ(IsVisible(title), !c.logo);
        const RECT line = Placement(system);
        EXPECT_EQ(line.left, c.logo ? 2 : 0);
        EXPECT_EQ(line.top, c.logo ? 38 : 40);
        if (c.logo) {
            EXPECT_FALSE(Screenshot(ShotName("logo")).empty()) << "no screenshot helper answered";
        }
        ClickAt(support, 10, 10);  // a disabled button opens nothing
        ASSERT_TRUE(Settle(main));
        if (c.supportEnabled) {  // the support picture or the about box; leave it again
            ASSERT_TRUE(WaitUntil([&] { return !IsVisible(main); }, 10000));
            for (HWND w : TopWindowsOf(app->pid))
                if (w != main) Click(FindControl(w, "cmdOK"));
            ASSERT_TRUE(WaitUntil([&] { return IsVisible(main); }, 10000));
        }
        Click(FindControl(main, "cmdExit"));
        EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
    }
    removeFiles();
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, ControlPanelTest, testing::Values(Build::Serial, Build::Ps2),
                         BuildName);

}  // namespace
}  // namespace qm::wine
