// The control panel's port and information dialogs under Wine, opened from the main window as
// a user opens them: the serial port view read from the real window for a block set through
// the stand-in driver, the MCU information by a real Shift+Ctrl middle press, the support
// picture from a real bitmap file (and from one that is not), and the about box.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "runner/bench.h"
#include "runner/program_test.h"

namespace qm::wine {
namespace {

constexpr DWORD kWindowMs = 20000;
constexpr DWORD kExitMs = 30000;

std::string ProgramFile(Build build) { return ProgramFileName(build, "cp"); }
// A top-level window of the process, other than `except`, that carries a control of this
// name; nullptr when none shows within the time.
HWND WaitForDialog(const Process& process, const std::string& control, HWND except = nullptr,
                   DWORD timeoutMs = kWindowMs) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND w : TopWindowsOf(process.pid))
                if (w != except && FindControl(w, control)) found = w;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// The colour shown at (x, y) of a window's client area.
COLORREF ShownPixel(HWND window, int x, int y) {
    const std::vector<COLORREF> shown = ShownPixels(window);
    const SIZE size = ClientSize(window);
    if (x < 0 || y < 0 || x >= size.cx || y >= size.cy) return CLR_INVALID;
    return shown[static_cast<std::size_t>(y * size.cx + x)];
}

// How many pixels shown over a control have exactly this colour.
int CountShown(HWND control, COLORREF colour) {
    const std::vector<COLORREF> shown = ShownPixels(control);
    return static_cast<int>(std::count(shown.begin(), shown.end(), colour));
}

class PortDialogsTest : public VendorFilesTest {
  protected:
    PortDialogsTest() : VendorFilesTest(ProgramFile) {}
    std::string Shot(const std::string& what) const {
        return std::string(GetParam() == Build::Serial ? "port_dialogs_com_"
                                                       : "port_dialogs_ps2_") +
               what;
    }
    HWND StartMainWindow(ScopedProcess& app) { return WaitForControlPanel(app, GetParam()); }
    // The dialog went away and the main window is back in front.
    void ExpectMainWindowBack(ScopedProcess& app, HWND main, HWND dialog) {
        EXPECT_TRUE(WaitUntilGone(dialog, kWindowMs)) << "the dialog is still there";
        EXPECT_TRUE(WaitUntil([&] { return IsVisible(main); }, kWindowMs));
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main; }, kWindowMs))
            << "in front: \"" << Text(GetForegroundWindow()) << "\"";
        EXPECT_EQ(TopWindowsOf(app->pid), std::vector<HWND>{main});
    }
};

// Serial build only: the PS/2 build has no serial port button.
class SerialPortDialogsTest : public PortDialogsTest {};

TEST_P(SerialPortDialogsTest, SerialPortViewShowsTheDriversPortTable) {
    Block block = DefaultBlock();
    block[QM_BLOCK_COM_PORT] = 2;
    SetU16(block, QM_BLOCK_BASE_PORT, 0x2F8);
    block[QM_BLOCK_IRQ] = 3;
    struct Port {
        std::uint16_t base;
        std::uint8_t irq;
    };
    const Port ports[9] = {{0x3F8, 4}, {0x2F8, 3}, {0x3E8, 10}, {0, 254}, {0, 255},
                           {0, 7},     {0, 255},   {0, 255},    {0, 0}};
    for (int n = 0; n < 9; ++n) {
        SetU16(block, QM_BLOCK_PORT_TABLE + 4 * n, ports[n].base);
        block[static_cast<std::size_t>(QM_BLOCK_PORT_TABLE + 4 * n + 2)] = ports[n].irq;
    }
    ASSERT_TRUE(driver->SetBlock(block));
    ASSERT_TRUE(driver->ClearLog());

    ScopedProcess app(Start(Program()));
    HWND main = StartMainWindow(app);
    ASSERT_NE(main, nullptr);
    Click(FindControl(main, "cmdSerialPort"));
    HWND dialog = WaitForDialog(app.get(), "lblCOM(1)", main);
    ASSERT_NE(dialog, nullptr) << "no serial port window";
    ASSERT_TRUE(Settle(dialog));
    EXPECT_FALSE(IsVisible(main));
    EXPECT_EQ(Text(dialog), ControlPanelCaption(GetParam()));
    EXPECT_EQ(Text(FindControl(dialog, "Frame1")), "  Serial Port Information  ");

    const char* const lines[9] = {
        "COM1, BasePort=03F8h, IRQ=4",
        "COM2, BasePort=02F8h, IRQ=3",
        "COM3, BasePort=03E8h, IRQ=10",
        "COM4..Used by Other Device.",
        "COM5..Not Found.",
        "COM6..Unabled (code=7)",
        "COM7..Not Found.",
        "COM8..Not Found.",
        "COM9..Unabled (code=0)",
    };
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE("COM" + std::to_string(n));
        HWND line = FindControl(dialog, "lblCOM(" + std::to_string(n) + ")");
        HWND option = FindControl(dialog, "optDetected(" + std::to_string(n) + ")");
        ASSERT_TRUE(line && option);
        EXPECT_EQ(Text(line), lines[n - 1]);
        const bool marked = n == 2;
        EXPECT_EQ(IsEnabled(option), marked);
        DWORD_PTR check = 0;
        ASSERT_TRUE(SendMessageTimeoutA(option, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &check));
        EXPECT_EQ(check, marked ? static_cast<DWORD_PTR>(BST_CHECKED) : BST_UNCHECKED);
        // The controller's line in black, the others in grey, as the user sees them.
        EXPECT_EQ(CountShown(line, RGB(0, 0, 0)) > 0, marked) << "black text";
        EXPECT_EQ(CountShown(line, RGB(128, 128, 128)) > 0, !marked) << "grey text";
    }
    HWND setup = FindControl(dialog, "cmdSetup");
    ASSERT_NE(setup, nullptr);
    EXPECT_FALSE(IsVisible(setup));
    EXPECT_FALSE(IsEnabled(setup));
    EXPECT_EQ(ControlName(FocusOf(dialog)), "cmdOK");
    EXPECT_FALSE(Screenshot(Shot("serial_port")).empty()) << "no screenshot helper answered";

    PressKeys(dialog, VK_ESCAPE);
    ExpectMainWindowBack(app, main, dialog);
    auto log = driver->ReadLog();
    ASSERT_TRUE(log);
    EXPECT_EQ(log->Codes(), std::vector<std::uint32_t>{IOCTL_TOUCH_GET_PARAMETERS});
    Click(FindControl(main, "cmdExit"));
    EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
}

TEST_P(SerialPortDialogsTest, ShiftCtrlMiddlePressOnTheSerialPortButtonShowsTheMcuInformation) {
    Block block = DefaultBlock();
    block[QM_BLOCK_MCU_MODE] = 0xD4;
    block[QM_BLOCK_MCU_VERSION] = 0x4A;  // not two decimal digits: read as 4, shown 0.4
    const std::uint8_t code[4] = {0x12, 0x34, 0x56, 0x78};
    for (int i = 0; i < 4; ++i) block[static_cast<std::size_t>(QM_BLOCK_MCU_CODE + i)] = code[i];
    ASSERT_TRUE(driver->SetBlock(block));

    ScopedProcess app(Start(Program()));
    HWND main = StartMainWindow(app);
    ASSERT_NE(main, nullptr);
    HWND button = FindControl(main, "cmdSerialPort");
    ASSERT_NE(button, nullptr);
    SetForegroundWindow(main);
    // A middle press with Ctrl alone opens nothing.
    RealMouse(button, 20, 10, MouseButton::Middle, {VK_CONTROL});
    ASSERT_TRUE(Settle(main));
    EXPECT_TRUE(IsVisible(main));
    EXPECT_EQ(TopWindowsOf(app->pid), std::vector<HWND>{main});

    RealMouse(button, 20, 10, MouseButton::Middle, {VK_SHIFT, VK_CONTROL});
    HWND dialog = WaitForDialog(app.get(), "lblMcuInfo", main);
    ASSERT_NE(dialog, nullptr) << "no MCU information window";
    ASSERT_TRUE(Settle(dialog));
    EXPECT_EQ(Text(FindControl(dialog, "lblMcuInfo")),
              "MCU-Mode=D4  MCU-Version=0.4  MCU-Code=12345678");
    EXPECT_EQ(Text(dialog), ControlPanelCaption(GetParam()));
    EXPECT_FALSE(IsVisible(main));
    EXPECT_EQ(WaitForDialog(app.get(), "lblCOM(1)", nullptr, 500), nullptr)
        << "the press opened the serial port view too";
    EXPECT_FALSE(Screenshot(Shot("mcu_info")).empty()) << "no screenshot helper answered";

    PressKeys(dialog, VK_RETURN);
    ExpectMainWindowBack(app, main, dialog);
}

TEST_P(SerialPortDialogsTest, SupportPictureFromTheVendorsBitmapAndAFileThatIsNone) {
    const std::string bitmap = folder + "\\QMVender.Bmp";
    struct Case {
        const char* what;
        int width, height;  // pixels
    };
    // The second is wider than the 1024-pixel screen: its window starts left of it.
    const Case cases[] = {{"support", 300, 200}, {"support_wide", 1100, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteBitmap(bitmap, c.width, c.height));
        ScopedProcess app(Start(Program()));
        HWND main = StartMainWindow(app);
        ASSERT_NE(main, nullptr);
        HWND support = FindControl(main, "cmdSupport");
        ASSERT_EQ(Text(support), "S&upport");
        Click(support);
        HWND dialog = WaitForDialog(app.get(), "picSupport", main);
        ASSERT_NE(dialog, nullptr) << "no support window";
        ASSERT_TRUE(Settle(dialog));
        EXPECT_EQ(Text(dialog), ControlPanelCaption(GetParam()));

        // The picture 60 twips from the top, the button 120 below it and 120 under the button.
        const int margin = Px(60);
        HWND picture = FindControl(dialog, "picSupport");
        HWND ok = FindControl(dialog, "cmdOK");
        ASSERT_TRUE(picture && ok);
        const RECT pic = Placement(picture), button = Placement(ok);
        EXPECT_EQ(pic.left, 0);
        EXPECT_EQ(pic.top, margin);
        EXPECT_EQ(ClientSize(picture).cx, c.width);
        EXPECT_EQ(ClientSize(picture).cy, c.height);
        // (Placement gives the width and height in right and bottom.)
        EXPECT_EQ(ClientSize(dialog).cx, c.width);
        EXPECT_NEAR(ClientSize(dialog).cy, c.height + 5 * margin + button.bottom, 1);
        EXPECT_NEAR(button.top, 3 * margin + c.height, 1);
        EXPECT_NEAR(button.left, (c.width - button.right) / 2, 1);
        // Centred across the screen; a window wider than it has a negative left edge.
        RECT frame{};
        GetWindowRect(dialog, &frame);
        const int screen = GetSystemMetrics(SM_CXSCREEN);
        EXPECT_NEAR(frame.left, screen / 2 - (frame.right - frame.left) / 2, 1);
        if (c.width > screen) {
            EXPECT_LT(frame.left, 0);
        }
        // The three bands of the file, as shown.
        if (c.width <= screen) {
            EXPECT_EQ(ShownPixel(picture, c.width / 6, c.height / 2), RGB(0, 0, 0xC0));
            EXPECT_EQ(ShownPixel(picture, c.width / 2, c.height / 2), RGB(0, 0xC0, 0));
            EXPECT_EQ(ShownPixel(picture, c.width * 5 / 6, c.height / 2), RGB(0xC0, 0, 0));
        }
        EXPECT_FALSE(Screenshot(Shot(c.what)).empty()) << "no screenshot helper answered";
        PressKeys(dialog, VK_RETURN);
        ExpectMainWindowBack(app, main, dialog);
        Click(FindControl(main, "cmdExit"));
        EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
    }

    // A file that is there but is no picture: the error box, then the main window.
    ASSERT_TRUE(WriteFileBytes(bitmap, "BM, and then not a bitmap at all"));
    ScopedProcess app(Start(Program()));
    HWND main = StartMainWindow(app);
    ASSERT_NE(main, nullptr);
    Click(FindControl(main, "cmdSupport"));
    MessageBoxInfo box = WaitForMessageBox(app.get(), kWindowMs);
    ASSERT_TRUE(box) << "no error box";
    EXPECT_EQ(box.text, "Fail to load support picture! (" + bitmap + ")");
    EXPECT_EQ(box.title, ControlPanelCaption(GetParam()));
    ASSERT_TRUE(box.flags.has_value());
    EXPECT_EQ(*box.flags, static_cast<UINT>(MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL));
    EXPECT_STREQ(IconName(box.shownIcon), IconName(BoxIcon::Stop));
    EXPECT_FALSE(Screenshot(Shot("support_not_a_bitmap")).empty());
    ASSERT_TRUE(Answer(box, IDOK));
    EXPECT_TRUE(WaitUntil([&] { return IsVisible(main); }, kWindowMs));
    EXPECT_TRUE(
        WaitUntil([&] { return TopWindowsOf(app->pid) == std::vector<HWND>{main}; }, kWindowMs));
    EXPECT_TRUE(IsRunning(app.get()));
}

TEST_P(PortDialogsTest, AboutBoxFromTheAboutButtonAndTheIcon) {
    ScopedProcess app(Start(Program()));
    HWND main = StartMainWindow(app);
    ASSERT_NE(main, nullptr);
    HWND support = FindControl(main, "cmdSupport");
    ASSERT_EQ(Text(support), "&About");
    const std::string vendor =
        ReadString(HKEY_LOCAL_MACHINE, ProductKeyPath(GetParam()), "VenderName").value_or("?");

    Click(support);
    HWND about = WaitForWindow(app.get(), " About", kWindowMs);
    ASSERT_NE(about, nullptr) << "no about box";
    ASSERT_TRUE(Settle(about));
    EXPECT_FALSE(IsVisible(main));
    EXPECT_EQ(Text(FindControl(about, "lblSystem")), Text(FindControl(main, "lblSystem")));
    EXPECT_EQ(Text(FindControl(about, "lblOemTitle")), vendor);
    const std::string copyright = Text(FindControl(about, "lblCopyright"));
    EXPECT_EQ(copyright.rfind("Copyright (C) ", 0), 0u) << copyright;
    EXPECT_EQ(copyright.find('\n'), std::string::npos);
    EXPECT_EQ(ControlName(FocusOf(about)), "cmdOK");
    EXPECT_FALSE(Screenshot(Shot("about")).empty()) << "no screenshot helper answered";
    PressKeys(about, VK_ESCAPE);
    ExpectMainWindowBack(app, main, about);

    // A double click on the product icon opens it too; OK closes it.
    HWND icon = FindControl(main, "picIcon");
    ASSERT_NE(icon, nullptr);
    const SIZE box = ClientSize(icon);
    RealMouse(icon, box.cx / 2, box.cy / 2, MouseButton::Left, {}, 2);
    about = WaitForWindow(app.get(), " About", kWindowMs);
    ASSERT_NE(about, nullptr) << "the double click opened no about box";
    ASSERT_TRUE(Settle(about));
    Click(FindControl(about, "cmdOK"));
    ExpectMainWindowBack(app, main, about);
    Click(FindControl(main, "cmdExit"));
    EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(SerialBuild, SerialPortDialogsTest, testing::Values(Build::Serial),
                         BuildName);
INSTANTIATE_TEST_SUITE_P(BothBuilds, PortDialogsTest, testing::Values(Build::Serial, Build::Ps2),
                         BuildName);

}  // namespace
}  // namespace qm::wine
