// The startup program of both hardware builds under Wine against the stand-in driver: a logon
// run that changes Wine's double-click settings for every program started afterwards, writes
// both keys and starts the companions; the screen size sent when the vr program is missing;
// the "/SDC" dialog applying moved scales, its test picture flipping on a real double click
// (and not on a slow one) and the icon's double click opening the about box.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runner/bench.h"
#include "runner/companions.h"
#include "runner/double_click.h"
#include "runner/program_test.h"

// After <windows.h>, which it needs.
#include <tlhelp32.h>

namespace qm::wine {
namespace {

constexpr DWORD kStartMs = 60000;
constexpr DWORD kExitMs = 60000;

std::string Caption(Build build) { return " TouchScreen System Startup #" + ProductTag(build); }

std::string ProgramFile(Build build) { return ProgramFileName(build, "ao"); }

// Suspends every thread of a process while it lives, so a window that stays up for a moment
// only can be looked at.
class Frozen {
  public:
    explicit Frozen(DWORD pid) {
        HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        if (snap == INVALID_HANDLE_VALUE) return;
        THREADENTRY32 t{};
        t.dwSize = sizeof(t);
        for (BOOL more = Thread32First(snap, &t); more; more = Thread32Next(snap, &t)) {
            if (t.th32OwnerProcessID != pid) continue;
            HANDLE h = OpenThread(THREAD_SUSPEND_RESUME, FALSE, t.th32ThreadID);
            if (!h) continue;
            if (SuspendThread(h) != static_cast<DWORD>(-1))
                threads_.push_back(h);
            else
                CloseHandle(h);
        }
        CloseHandle(snap);
    }
    ~Frozen() {
        for (HANDLE h : threads_) {
            ResumeThread(h);
            CloseHandle(h);
        }
    }
    Frozen(const Frozen&) = delete;
    Frozen& operator=(const Frozen&) = delete;
    bool Ok() const { return !threads_.empty(); }

  private:
    std::vector<HANDLE> threads_;
};

class StartupTest : public ProgramTest {
  protected:
    StartupTest() : ProgramTest(ProgramFile) {}
    void SetUp() override {
        CloseCompanions(GetParam());
        ProgramTest::SetUp();
    }
    void TearDown() override {
        CloseCompanions(GetParam());
        ProgramTest::TearDown();
    }

    std::string ShotName(const std::string& what) const {
        return (GetParam() == Build::Serial ? "startup_com_" : "startup_ps2_") + what;
    }
};

TEST_P(StartupTest, LogonRunSetsWindowsDoubleClickStoresItAndStartsTheCompanions) {
    const Build build = GetParam();
    DoubleClickKeys keys(build);
    // Values no earlier run left behind: they differ per build and from Wine's defaults.
    const DoubleClick wanted =
        build == Build::Serial ? DoubleClick{350, 7, 9} : DoubleClick{650, 11, 13};
    ASSERT_TRUE(keys.Store(wanted.time, static_cast<DWORD>(wanted.width),
                           static_cast<DWORD>(wanted.height)));
    ASSERT_TRUE(WriteDword(HKEY_CURRENT_USER, kMouseKey, "DoubleClickSpeed", 1));  // wrong type
    CompanionStandIns companions(build, /*withVr=*/true);
    ASSERT_TRUE(companions.Ok()) << "the companion stand-in was not built";
    const auto before = ProbeDoubleClick();
    ASSERT_TRUE(before);
    ASSERT_NE(*before, wanted);

    ASSERT_TRUE(driver->ClearLog());
    ScopedProcess app(Start(Program()));
    ASSERT_TRUE(app.get()) << "cannot start " << Program();
    HWND logo = WaitForWindow(app.get(), Caption(build), kStartMs);
    ASSERT_NE(logo, nullptr) << "no logo window";
    // Looked at while the work goes on: held still as soon as the first request arrived.
    ASSERT_TRUE(WaitUntil(
        [&] {
            auto log = driver->ReadLog();
            return log && !log->requests.empty();
        },
        kStartMs, 5));
    {
        Frozen hold(app->pid);
        EXPECT_TRUE(hold.Ok());
        ASSERT_TRUE(IsWindow(logo)) << "the run ended before it could be looked at";
        EXPECT_NEAR(Placement(logo).bottom, Px(2025), 1) << "the logo band's height only";
        for (const char* name : {"Frame1", "Frame2", "Shape1", "picLogo", "picIcon"}) {
            HWND w = FindControl(logo, name);
            ASSERT_NE(w, nullptr) << name;
            EXPECT_EQ(IsVisible(w), name[0] == 'p') << name;
        }
        // Read without a message: the program's thread is held.
        char system[96] = {};
        GetWindowTextA(FindControl(logo, "lblSystem"), system, sizeof(system));
        EXPECT_EQ(std::string(system), "TouchScreen System Startup Version 7.0." +
                                           std::string(build == Build::Serial ? "COM" : "PS2"));
        EXPECT_FALSE(Screenshot(ShotName("logon")).empty()) << "no screenshot helper answered";
    }
    EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0))
        << "a quiet run ends by itself, with no message to answer";

    // Every program started from now on uses the new values.
    EXPECT_EQ(ProbeDoubleClick(), std::optional<DoubleClick>(wanted));
    ExpectMouseKey(wanted);
    EXPECT_EQ(keys.Stored(), std::optional<DoubleClick>(wanted));

    // The driver was asked for its block and the helper registration, before the helper it
    // then started registered itself; the vr program started, so no screen size was sent.
    auto log = driver->ReadLog();
    ASSERT_TRUE(log);
    const std::vector<std::uint32_t> codes = log->Codes();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(std::vector<std::uint32_t>(codes.begin(), codes.begin() + 2),
              (std::vector<std::uint32_t>{IOCTL_TOUCH_GET_PARAMETERS, IOCTL_TOUCH_GET_RB_STATE}));
    for (std::uint32_t c : codes) EXPECT_NE(c, IOCTL_TOUCH_SET_SCREEN_SIZE);
    // Both companions run on: the vr program shown, the helper hidden.
    ASSERT_TRUE(WaitUntil(
        [&] {
            auto s = driver->PeekState();
            return s && s->rbWindow != -1 && s->vrWindow != -1;
        },
        kStartMs))
        << "the companions did not register";
    auto state = driver->PeekState();
    HWND vr = reinterpret_cast<HWND>(static_cast<LONG_PTR>(state->vrWindow));
    HWND rb = reinterpret_cast<HWND>(static_cast<LONG_PTR>(state->rbWindow));
    EXPECT_TRUE(IsWindowVisible(vr)) << "the vr program is started shown";
    // The stand-in shows its window as it was asked to, so it tells that the helper was started
    // hidden; the real helper shows itself after loading, whatever it was asked.
    if (!companions.RealHelper()) {
        EXPECT_FALSE(IsWindowVisible(rb)) << "the helper is started hidden";
    }
    EXPECT_TRUE(IsWindow(rb));
    // With the companions gone only the runner's own handle is left: the program closed its.
    CloseCompanions(build);
    state = driver->PeekState();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->openHandles, 1u);
}

TEST_P(StartupTest, MissingVrProgramMeansTheScreenSizeGoesToTheDriver) {
    const Build build = GetParam();
    DoubleClickKeys keys(build);
    CompanionStandIns companions(build, /*withVr=*/false);
    ASSERT_FALSE(FileExists(ProgramPath(build, CompanionFile(build, "vr"))));
    Block block = DefaultBlock();
    SetU16(block, QM_BLOCK_SCREEN_WIDTH, 640);
    SetU16(block, QM_BLOCK_SCREEN_HEIGHT, 480);
    block[QM_BLOCK_RIGHT_BUTTON_FUNCTION] = 0;
    ASSERT_TRUE(driver->SetBlock(block));
    ASSERT_TRUE(driver->ClearLog());

    ScopedProcess app(Start(Program()));
    ASSERT_TRUE(app.get());
    EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
    auto log = driver->ReadLog();
    ASSERT_TRUE(log);
    EXPECT_EQ(log->Codes(), (std::vector<std::uint32_t>{IOCTL_TOUCH_GET_PARAMETERS,
                                                        IOCTL_TOUCH_SET_SCREEN_SIZE}));
    auto after = driver->PeekBlock();
    ASSERT_TRUE(after);
    EXPECT_EQ(U16(*after, QM_BLOCK_SCREEN_WIDTH), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(U16(*after, QM_BLOCK_SCREEN_HEIGHT), GetSystemMetrics(SM_CYSCREEN));
    if (log->requests.size() == 2) {
        EXPECT_EQ(log->requests[1].inputLength, QM_PARAMETER_BLOCK_SIZE);
        EXPECT_EQ(log->requests[1].status, 0u);
    }
}

// Stored double-click values are judged one by one: one of the wrong type gets its default,
// one out of range its range's nearer end, the others go to Windows as stored; both keys end
// holding what Windows was given.
TEST_P(StartupTest, LogonRunJudgesEachStoredDoubleClickValueOnItsOwn) {
    const Build build = GetParam();
    const std::string product = ProductKeyPath(build);
    struct Case {
        const char* what;
        DWORD speed, width, height;
        const char* speedText;  // stored as REG_SZ instead, when given
        DoubleClick applied;
    };
    const Case cases[] = {
        {"speed far above the range", 100000, 10, 12, nullptr, {900, 10, 12}},
        {"speed of the wrong type, width above the range", 0, 65, 7, "300", {500, 64, 7}},
        {"speed below the range, size at the range's ends", 50, 0, 64, nullptr, {100, 0, 64}},
    };
    DoubleClickKeys keys(build);
    CompanionStandIns companions(build, /*withVr=*/false);
    Block block = DefaultBlock();
    block[QM_BLOCK_RIGHT_BUTTON_FUNCTION] = 0;  // no companion needed: the run is the values'
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(driver->SetBlock(block));
        ASSERT_TRUE(keys.Store(c.speed, c.width, c.height));
        if (c.speedText) {
            ASSERT_TRUE(WriteString(HKEY_LOCAL_MACHINE, product, "DoubleClickSpeed", c.speedText));
        }
        ScopedProcess app(Start(Program()));
        ASSERT_TRUE(app.get());
        EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0))
            << "a quiet run, with no message to answer";
        EXPECT_EQ(ProbeDoubleClick(), std::optional<DoubleClick>(c.applied));
        ExpectMouseKey(c.applied);
        EXPECT_EQ(keys.Stored(), std::optional<DoubleClick>(c.applied));
    }
}

// Sets a scale through the messages its arrows and page areas send: to its left end, then a
// number of page steps to the right.
void SetScale(HWND bar, int pages) {
    HWND frame = GetParent(bar);
    const LPARAM from = reinterpret_cast<LPARAM>(bar);
    PostMessageA(frame, WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), from);
    for (int i = 0; i < pages; ++i)
        PostMessageA(frame, WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), from);
}

// Real mouse input at the centre of `control`: two clicks `gapMs` apart, or a double click
// as fast as the input goes.
void ClickTwice(HWND control, DWORD gapMs) {
    const SIZE size = ClientSize(control);
    if (gapMs == 0) {
        RealMouse(control, size.cx / 2, size.cy / 2, MouseButton::Left, {}, 2);
        return;
    }
    RealMouse(control, size.cx / 2, size.cy / 2);
    Sleep(gapMs);
    RealMouse(control, size.cx / 2, size.cy / 2);
}

TEST_P(StartupTest, DialogAppliesTheScalesAndTheTestPictureFollowsWindows) {
    const Build build = GetParam();
    DoubleClickKeys keys(build);
    ASSERT_TRUE(keys.Store(500, 32, 32));
    ASSERT_TRUE(driver->ClearLog());

    ScopedProcess app(Start(Program(), "/SDC"));
    ASSERT_TRUE(app.get());
    HWND dialog = WaitForWindow(app.get(), Caption(build), kStartMs);
    ASSERT_NE(dialog, nullptr) << "no dialog";
    ASSERT_TRUE(Settle(dialog));
    const auto now = ProbeDoubleClick();
    ASSERT_TRUE(now);
    EXPECT_EQ(Text(FindControl(dialog, "lblSiTT")), std::to_string(now->time));
    EXPECT_EQ(Text(FindControl(dialog, "lblSiWW")), std::to_string(now->width));
    EXPECT_EQ(Text(FindControl(dialog, "lblSiHH")), std::to_string(now->height));
    EXPECT_TRUE(IsVisible(FindControl(dialog, "imgOFF")));
    EXPECT_FALSE(IsVisible(FindControl(dialog, "imgON")));
    EXPECT_FALSE(Screenshot(ShotName("dialog")).empty()) << "no screenshot helper answered";

    // Speed 200 ms, a 10 x 10 rectangle.
    SetScale(FindControl(dialog, "hscTT"), 2);
    SetScale(FindControl(dialog, "hscWW"), 2);
    SetScale(FindControl(dialog, "hscHH"), 2);
    ASSERT_TRUE(Settle(dialog));
    EXPECT_EQ(Text(FindControl(dialog, "lblTT")), "Speed: 200");
    EXPECT_EQ(Text(FindControl(dialog, "lblWW")), "Width: 10");
    EXPECT_EQ(Text(FindControl(dialog, "lblHH")), "Hight: 10");
    HWND apply = FindControl(dialog, "cmdApply");
    ASSERT_TRUE(IsEnabled(apply));
    Click(apply);
    ASSERT_TRUE(WaitUntil([&] { return !IsEnabled(apply); }, kStartMs)) << "Apply stays offered";
    EXPECT_EQ(Text(FindControl(dialog, "lblSiTT")), "200");
    EXPECT_EQ(Text(FindControl(dialog, "lblSiWW")), "10");
    EXPECT_EQ(Text(FindControl(dialog, "lblSiHH")), "10");
    const DoubleClick applied{200, 10, 10};
    EXPECT_EQ(ProbeDoubleClick(), std::optional<DoubleClick>(applied));
    ExpectMouseKey(applied);
    EXPECT_EQ(keys.Stored(), std::optional<DoubleClick>(applied));

    // Two clicks further apart than 200 ms are no double click; two quick ones are.
    HWND picture = FindControl(dialog, "picTest");
    HWND on = FindControl(dialog, "imgON");
    ASSERT_TRUE(picture && on);
    ClickTwice(picture, 450);
    ASSERT_TRUE(Settle(dialog));
    EXPECT_FALSE(IsVisible(on)) << "a slow double click flipped the picture";
    Sleep(450);  // the next click must not pair with the last one
    ClickTwice(picture, 0);
    EXPECT_TRUE(WaitUntil([&] { return IsVisible(on); }, 10000)) << "the double click did not flip";
    EXPECT_FALSE(IsVisible(FindControl(dialog, "imgOFF")));
    EXPECT_FALSE(Screenshot(ShotName("dialog_on")).empty()) << "no screenshot helper answered";

    // A double click on the icon swaps the dialog for the suite's about box, with this
    // program's system line; its OK brings the dialog back.
    ClickTwice(FindControl(dialog, "picIcon"), 0);
    HWND about = WaitForWindow(app.get(), " About", kStartMs);
    ASSERT_NE(about, nullptr) << "no about box";
    EXPECT_TRUE(WaitUntilGone(dialog, 10000)) << "the dialog stays up beside the about box";
    EXPECT_EQ(Text(FindControl(about, "lblSystem")),
              "TouchScreen System Startup Version 7.0." +
                  std::string(build == Build::Serial ? "COM" : "PS2"));
    EXPECT_FALSE(Screenshot(ShotName("about")).empty()) << "no screenshot helper answered";
    Click(FindControl(about, "cmdOK"));
    EXPECT_TRUE(WaitUntil([&] { return IsVisible(dialog); }, 10000)) << "the dialog did not return";

    // OK with nothing pending ends the program and changes nothing more.
    Click(FindControl(dialog, "cmdOK"));
    EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
    EXPECT_EQ(ProbeDoubleClick(), std::optional<DoubleClick>(applied));
    auto log = driver->ReadLog();
    ASSERT_TRUE(log);
    EXPECT_TRUE(log->Codes().empty()) << "the dialog never talks to the driver";
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, StartupTest, testing::Values(Build::Serial, Build::Ps2),
                         BuildName);

}  // namespace
}  // namespace qm::wine
