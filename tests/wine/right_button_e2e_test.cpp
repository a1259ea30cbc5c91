// The right-button helper of both hardware builds under Wine against the stand-in driver: its
// window as the user meets it, armed by a real click and released by a touch the driver uses,
// cancelled from the keyboard, and commanded from another process (hide, show, close, an
// unknown command); a second copy and a registration left behind by a copy that is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "runner/bench.h"
#include "runner/program_test.h"

namespace qm::wine {
namespace {

constexpr DWORD kStartMs = 60000;
constexpr DWORD kExitMs = 30000;
constexpr DWORD kReactMs = 10000;

std::string Caption(Build build) { return build == Build::Serial ? " C-RBF" : " P-RBF"; }
std::string Title(Build build) { return " TouchScreen Right-Button #" + ProductTag(build); }
std::string ProgramFile(Build build) { return ProgramFileName(build, "rb"); }

// A press and release of a mouse button at a point of the screen, as the user's hand makes it.
void RealClick(POINT at, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in[3] = {};
    for (INPUT& i : in) {
        i.type = INPUT_MOUSE;
        i.mi.dx = static_cast<LONG>((at.x * 65535 + w / 2) / (w - 1));
        i.mi.dy = static_cast<LONG>((at.y * 65535 + h / 2) / (h - 1));
        i.mi.dwFlags = MOUSEEVENTF_ABSOLUTE;
    }
    in[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
    in[1].mi.dwFlags |= down;
    in[2].mi.dwFlags |= up;
    SendInput(3, in, sizeof(INPUT));
}

POINT CentreOf(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// WM_USER with a command, sent from this process as the control panel sends it. The reply
// comes when the helper has handled it.
bool SendCommand(HWND helper, WPARAM command) {
    DWORD_PTR reply = 0;
    return SendMessageTimeoutA(helper, WM_USER, command, 0, SMTO_NORMAL, kReactMs, &reply) != 0;
}

class RightButtonTest : public ProgramTest {
  protected:
    RightButtonTest() : ProgramTest(ProgramFile) {}

    std::string Shot(const std::string& what) const {
        return (GetParam() == Build::Serial ? "right_button_com_" : "right_button_ps2_") + what;
    }

    // Starts a copy and waits for its window; nullptr (with the reason added) if none came.
    HWND StartHelper(ScopedProcess& app) {
        if (!app.get()) {
            ADD_FAILURE() << "cannot start " << Program();
            return nullptr;
        }
        HWND w = WaitForWindow(app.get(), Caption(GetParam()), kStartMs);
        if (!w) ADD_FAILURE() << "no helper window";
        return w;
    }
    QmBenchState State() {
        std::optional<QmBenchState> s = driver->PeekState();
        EXPECT_TRUE(s.has_value());
        return s.value_or(QmBenchState{});
    }
    bool WaitForState(short rbState, DWORD timeoutMs = kReactMs) {
        return WaitUntil([&] { return State().rbState == rbState; }, timeoutMs, 10);
    }
};

TEST_P(RightButtonTest, SitsInTheWorkAreasCornerArmsOnAClickAndATouchReleasesIt) {
    ScopedProcess app(Start(Program()));
    HWND helper = StartHelper(app);
    ASSERT_TRUE(helper);
    HWND cmdAction = FindControl(helper, "cmdAction");
    ASSERT_TRUE(cmdAction);

    // Registered with its window; the flag clear.
    ASSERT_TRUE(WaitUntil(
        [&] { return State().rbWindow == static_cast<LONG>(reinterpret_cast<INT_PTR>(helper)); },
        kReactMs));
    EXPECT_EQ(State().rbState, 0);

    // A fixed dialog frame with a caption, no system menu, no taskbar button, topmost.
    const LONG style = GetWindowLongA(helper, GWL_STYLE);
    const LONG ex = GetWindowLongA(helper, GWL_EXSTYLE);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_EQ(style & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    EXPECT_NE(ex & WS_EX_DLGMODALFRAME, 0);
    EXPECT_NE(ex & WS_EX_TOPMOST, 0);
    EXPECT_EQ(ex & WS_EX_APPWINDOW, 0);
    EXPECT_NE(GetWindow(helper, GW_OWNER), nullptr) << "an owned window has no taskbar button";
    EXPECT_EQ(Text(helper), Caption(GetParam()));

    // The client area is the button: 600 twips square, at its top-left corner.
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const int side = 600 * dpi / 1440;
    const SIZE client = ClientSize(helper);
    EXPECT_EQ(client.cx, side);
    EXPECT_EQ(client.cy, side);
    const RECT button = Placement(cmdAction);
    EXPECT_EQ(button.left, 0);
    EXPECT_EQ(button.top, 0);
    EXPECT_EQ(button.right - button.left, side);
    // The window's bottom-right corner on the work area's.
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const RECT outer = Placement(helper);  // left, top, width, height
    EXPECT_EQ(outer.left + outer.right, work.right);
    EXPECT_EQ(outer.top + outer.bottom, work.bottom);
    EXPECT_FALSE(Screenshot(Shot("idle")).empty());

    // Armed by a click on the button: it hides, the lit picture shows, the driver is armed.
    ASSERT_TRUE(driver->ClearLog());
    RealClick(CentreOf(cmdAction));
    ASSERT_TRUE(WaitForState(1)) << "the click did not arm the driver";
    ASSERT_TRUE(WaitUntil([&] { return !IsVisible(cmdAction); }, kReactMs));
    EXPECT_TRUE(IsVisible(helper));
    EXPECT_FALSE(Screenshot(Shot("armed")).empty());
    // Still armed a while later: it waits for the touch.
    Sleep(300);
    EXPECT_EQ(State().rbState, 1);
    EXPECT_FALSE(IsVisible(cmdAction));

    // The touch the driver uses clears the flag; the button is back without the user.
    ASSERT_TRUE(driver->Inject({{512, 384, true}, {512, 384, false}}));
    EXPECT_TRUE(WaitUntil([&] { return IsVisible(cmdAction); }, kReactMs));
    EXPECT_EQ(State().rbState, 0);
    EXPECT_EQ(State().rbWindow, static_cast<LONG>(reinterpret_cast<INT_PTR>(helper)));
    // Arm (set 1), polls, disarm (set 0): every set carried the helper's window.
    std::optional<DriverLog> log = driver->ReadLog();
    ASSERT_TRUE(log);
    std::vector<int> sets;
    for (const LoggedRequest& r : log->requests) {
        if (r.code != IOCTL_TOUCH_SET_RB_STATE || r.input.size() < 6) continue;
        const LONG window = static_cast<LONG>(r.input[0] | r.input[1] << 8 | r.input[2] << 16 |
                                              static_cast<unsigned>(r.input[3]) << 24);
        EXPECT_EQ(window, static_cast<LONG>(reinterpret_cast<INT_PTR>(helper)));
        sets.push_back(r.input[4] | r.input[5] << 8);
    }
    EXPECT_EQ(sets, (std::vector<int>{1, 0}));
    const std::vector<std::uint32_t> codes = log->Codes();
    EXPECT_GT(std::count(codes.begin(), codes.end(), IOCTL_TOUCH_GET_RB_STATE), 0);

    ASSERT_TRUE(SendCommand(helper, 0x100E));
    EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
}

TEST_P(RightButtonTest, KeyCancelsTheArmingTheMiddleButtonDoesNot) {
    ScopedProcess app(Start(Program()));
    HWND helper = StartHelper(app);
    ASSERT_TRUE(helper);
    HWND cmdAction = FindControl(helper, "cmdAction");
    ASSERT_TRUE(cmdAction);
    RealClick(CentreOf(cmdAction));
    ASSERT_TRUE(WaitForState(1));
    ASSERT_TRUE(WaitUntil([&] { return !IsVisible(cmdAction); }, kReactMs));

    RealClick(CentreOf(helper), MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP);
    ASSERT_TRUE(Settle(helper));
    Sleep(200);
    EXPECT_EQ(State().rbState, 1) << "the middle button does nothing";
    EXPECT_FALSE(IsVisible(cmdAction));

    PressKeys(helper, VK_ESCAPE);
    EXPECT_TRUE(WaitForState(0)) << "a key disarms the driver";
    EXPECT_TRUE(WaitUntil([&] { return IsVisible(cmdAction); }, kReactMs));

    // And a right press on the window, armed again.
    RealClick(CentreOf(cmdAction));
    ASSERT_TRUE(WaitForState(1));
    ASSERT_TRUE(WaitUntil([&] { return !IsVisible(cmdAction); }, kReactMs));
    RealClick(CentreOf(helper), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    EXPECT_TRUE(WaitForState(0)) << "a right press disarms the driver";
    EXPECT_TRUE(WaitUntil([&] { return IsVisible(cmdAction); }, kReactMs));
}

TEST_P(RightButtonTest, HideShowAndCloseFromAnotherProcess) {
    ScopedProcess app(Start(Program()));
    HWND helper = StartHelper(app);
    ASSERT_TRUE(helper);

    ASSERT_TRUE(SendCommand(helper, 0x1000));
    EXPECT_FALSE(IsWindowVisible(helper));
    EXPECT_TRUE(IsRunning(app.get()));
    ASSERT_TRUE(SendCommand(helper, 0x1001));
    EXPECT_TRUE(IsWindowVisible(helper));

    // Close while armed: the wait ends and the program with it, disarmed and unregistered.
    HWND cmdAction = FindControl(helper, "cmdAction");
    ASSERT_TRUE(cmdAction);
    RealClick(CentreOf(cmdAction));
    ASSERT_TRUE(WaitForState(1));
    ASSERT_TRUE(SendCommand(helper, 0x100E));
    EXPECT_EQ(State().rbWindow, -1) << "unregistered before the reply";
    EXPECT_EQ(State().rbState, 0);
    EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
    EXPECT_EQ(State().openHandles, 1u) << "only the runner's handle is left";
}

TEST_P(RightButtonTest, AnUnknownCommandShowsTheFailureBoxAndTheProgramGoesOn) {
    ScopedProcess app(Start(Program()));
    HWND helper = StartHelper(app);
    ASSERT_TRUE(helper);
    // Sent without waiting for the reply: the box holds the handler until it is answered.
    ASSERT_TRUE(SendNotifyMessageA(helper, WM_USER, 0x1234, 0));
    MessageBoxInfo box = WaitForMessageBox(app.get(), kReactMs);
    ASSERT_TRUE(box);
    EXPECT_EQ(box.text, "RBF_WndProc Fail! wParam=1234h, lParam=0h");
    EXPECT_EQ(box.title, Title(GetParam()));
    // Plain OK box: no icon, not system-modal (flags 0 read back as none).
    EXPECT_EQ(box.flags.value_or(0), static_cast<UINT>(MB_OK));
    EXPECT_STREQ(IconName(box.shownIcon), IconName(BoxIcon::None));
    EXPECT_EQ(box.buttons, (std::vector<std::pair<int, std::string>>{{IDOK, "OK"}}));
    EXPECT_FALSE(Screenshot(Shot("unknown_command")).empty());
    ASSERT_TRUE(Answer(box, IDOK));
    ASSERT_TRUE(Settle(helper));
    EXPECT_TRUE(IsRunning(app.get()));
    EXPECT_TRUE(IsWindowVisible(helper));
    EXPECT_EQ(State().rbWindow, static_cast<LONG>(reinterpret_cast<INT_PTR>(helper)));
    ASSERT_TRUE(SendCommand(helper, 0x100E));
    EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
}

TEST_P(RightButtonTest, ASecondCopyShowsTheFirstAndEnds) {
    ScopedProcess first(Start(Program()));
    HWND helper = StartHelper(first);
    ASSERT_TRUE(helper);
    ASSERT_TRUE(SendCommand(helper, 0x1000));
    ASSERT_FALSE(IsWindowVisible(helper));
    const LONG registered = State().rbWindow;

    ScopedProcess second(Start(Program()));
    ASSERT_TRUE(second.get());
    EXPECT_EQ(WaitForExit(second.get(), kExitMs), std::optional<DWORD>(0));
    EXPECT_TRUE(IsWindowVisible(helper)) << "the first copy was shown";
    EXPECT_EQ(State().rbWindow, registered);
    EXPECT_TRUE(IsRunning(first.get()));
    ASSERT_TRUE(SendCommand(helper, 0x100E));
    EXPECT_EQ(WaitForExit(first.get(), kExitMs), std::optional<DWORD>(0));
}

TEST_P(RightButtonTest, ARegistrationLeftByACopyThatIsGoneIsTakenOver) {
    {
        ScopedProcess crashed(Start(Program()));
        ASSERT_TRUE(StartHelper(crashed));
    }  // killed: no unload, the registration stays behind
    const LONG stale = State().rbWindow;
    ASSERT_NE(stale, -1);

    ScopedProcess app(Start(Program()));
    HWND helper = StartHelper(app);
    ASSERT_TRUE(helper);
    EXPECT_TRUE(WaitUntil(
        [&] { return State().rbWindow == static_cast<LONG>(reinterpret_cast<INT_PTR>(helper)); },
        kReactMs));
    ASSERT_TRUE(SendCommand(helper, 0x100E));
    EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
    EXPECT_EQ(State().rbWindow, -1);
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, RightButtonTest, testing::Values(Build::Serial, Build::Ps2),
                         BuildName);

}  // namespace
}  // namespace qm::wine
