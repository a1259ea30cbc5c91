// Every kind of scroll bar the suite shows, read and moved from another process under Wine,
// both builds: the native range and thumb position are the numbers the dialog's readout shows
// (a screen reader's or a kiosk script's view), a thumb position sent as automation tools send
// it lands on that value in the readout, and Apply hands that value on to the driver or the
// product key.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runner/bench.h"
#include "runner/double_click.h"
#include "runner/program_test.h"

namespace qm::wine {
namespace {

constexpr DWORD kStartMs = 60000;
constexpr DWORD kUiMs = 15000;
constexpr DWORD kExitMs = 30000;

std::string BuildName(const testing::TestParamInfo<Build>& info) {
    return info.param == Build::Serial ? "Serial" : "Ps2";
}

// One scroll bar: the form it lives on, what it holds when the form opens, the position a
// script sends, what the readout then shows and where Apply puts the value.
struct BarCase {
    const char* form;  // the control panel's dialog, or "/SDC" for the startup program's
    const char* bar;
    ScrollState loaded;
    int set;
    const char* readout;
    const char* shown;
    const char* applied;  // the block's field, or the product key's value
};

// The block the control panel starts with: the stored speeds differ, so "Set Both" is clear and
// each mouse speed bar moves alone.
Block StartBlock() {
    Block b = DefaultBlock();
    b[QM_BLOCK_MOUSE_V_SPEED] = 4;
    b[QM_BLOCK_POWER_DOWN_TIME] = 3;
    return b;
}

// clang-format off
const std::vector<BarCase> kCases = {
    {"frmFeedbackSound", "hscTone",        {200, 5000, 1000}, 1500, "lblTone",     "1500",       "FeedbackTone"},
    {"frmFeedbackSound", "hscDuration",    {10, 50, 20},      50,   "lblDuration", "50",         "FeedbackDuration"},
    {"frmMouseSpeed",    "hscMouseHSpeed", {1, 20, 10},       20,   "lblHS",       "100%",       "MouseHSpeed"},
    {"frmMouseSpeed",    "hscMouseVSpeed", {1, 20, 4},        1,    "lblVS",       "5%",         "MouseVSpeed"},
    {"frmSleepTime",     "hscSleepTime",   {0, 30, 3},        9,    "lblSS",
     "Power Down When Idle  1 Min.  30 Sec.",                                                    "PowerDownTime"},
    {"/SDC",             "hscTT",          {100, 900, 500},   100,  "lblTT",       "Speed: 100", "DoubleClickSpeed"},
    {"/SDC",             "hscWW",          {0, 64, 32},       64,   "lblWW",       "Width: 64",  "DoubleClickWidth"},
    {"/SDC",             "hscHH",          {0, 64, 32},       5,    "lblHH",       "Hight: 5",   "DoubleClickHeight"},
};
// clang-format on

// The rows of one form in this build (the PS/2 build offers no power save dialog).
std::vector<BarCase> RowsOf(const std::string& form, Build build) {
    std::vector<BarCase> rows;
    for (const BarCase& c : kCases)
        if (c.form == form && !(form == "frmSleepTime" && build == Build::Ps2)) rows.push_back(c);
    return rows;
}

// The value Apply left in the driver's block for a field the table names.
std::optional<int> AppliedField(const Block& b, const std::string& name) {
    if (name == "FeedbackTone") return static_cast<std::int16_t>(U16(b, QM_BLOCK_FEEDBACK_TONE));
    if (name == "FeedbackDuration")
        return static_cast<std::int16_t>(U16(b, QM_BLOCK_FEEDBACK_DURATION));
    if (name == "MouseHSpeed") return b[QM_BLOCK_MOUSE_H_SPEED];
    if (name == "MouseVSpeed") return b[QM_BLOCK_MOUSE_V_SPEED];
    if (name == "PowerDownTime") return b[QM_BLOCK_POWER_DOWN_TIME];
    return std::nullopt;
}

// Reads each bar of an open dialog, sends its thumb position, checks where it landed, then
// applies; false when Apply was not taken.
bool MoveBarsAndApply(HWND dialog, const std::vector<BarCase>& rows) {
    for (const BarCase& c : rows) {
        SCOPED_TRACE(c.bar);
        HWND bar = FindControl(dialog, c.bar);
        EXPECT_NE(bar, nullptr) << "no control";
        if (!bar) continue;
        EXPECT_EQ(ReadScrollBar(bar), std::optional<ScrollState>(c.loaded)) << "at load";
        PostThumbPosition(bar, c.set);
        EXPECT_TRUE(Settle(dialog));
        ScrollState moved = c.loaded;
        moved.pos = c.set;
        EXPECT_EQ(ReadScrollBar(bar), std::optional<ScrollState>(moved)) << "after the script";
        EXPECT_EQ(Text(FindControl(dialog, c.readout)), c.shown);
    }
    HWND apply = FindControl(dialog, "cmdApply");
    if (!apply || !IsEnabled(apply)) return false;
    Click(apply);
    return WaitUntil([&] { return !IsEnabled(apply); }, kStartMs);
}

class PanelScrollBarsTest : public ProgramTest {
  protected:
    PanelScrollBarsTest()
        : ProgramTest([](Build b) -> std::string {
              return b == Build::Serial ? "QMwS3ccp.exe" : "QMwS3pcp.exe";
          }) {}
};

TEST_P(PanelScrollBarsTest, BarsCarryTheirValuesAndAScriptSetsWhatTheUserSees) {
    const Build build = GetParam();
    const std::string caption = " TouchScreen Control Panel #" + ProductTag(build);
    ASSERT_TRUE(driver->SetBlock(StartBlock()));
    ScopedProcess app(Start(Program()));
    ASSERT_TRUE(app.get());
    HWND main = WaitForWindow(app.get(), caption, kStartMs);
    ASSERT_NE(main, nullptr) << "no main window";
    ASSERT_TRUE(Settle(main));

    for (const char* form : {"frmFeedbackSound", "frmMouseSpeed", "frmSleepTime"}) {
        const std::vector<BarCase> rows = RowsOf(form, build);
        if (rows.empty()) continue;
        SCOPED_TRACE(form);
        const std::string button = std::string("cmd") + (form + 3);  // frmX opens from cmdX
        if (button == "cmdMouseSpeed" && build == Build::Serial)
            PressKeys(main, 'J', {VK_CONTROL});  // the serial build hides the button
        else
            Click(FindControl(main, button));
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (HWND w : TopWindowsOf(app->pid))
                    if (ControlName(w) == form) dialog = w;
                return dialog != nullptr;
            },
            kUiMs))
            << "the dialog did not open";
        ASSERT_TRUE(Settle(dialog));

        EXPECT_TRUE(MoveBarsAndApply(dialog, rows)) << "Apply not offered or not taken";
        auto block = driver->PeekBlock();
        ASSERT_TRUE(block);
        for (const BarCase& c : rows)
            EXPECT_EQ(AppliedField(*block, c.applied), std::optional<int>(c.set))
                << c.bar << " in the driver's " << c.applied;

        EXPECT_FALSE(Screenshot(std::string("scroll_bars_") + (form + 3) +
                                (build == Build::Serial ? "_com" : "_ps2"))
                         .empty());
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(WaitUntilGone(dialog, kUiMs));
        ASSERT_TRUE(WaitUntil([&] { return IsVisible(main); }, kUiMs)) << "main not back";
    }
    Click(FindControl(main, "cmdExit"));
    EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
}

class StartupScrollBarsTest : public ProgramTest {
  protected:
    StartupScrollBarsTest()
        : ProgramTest([](Build b) -> std::string {
              return b == Build::Serial ? "QMwS3cao.exe" : "QMwS3pao.exe";
          }) {}
};

TEST_P(StartupScrollBarsTest, BarsCarryTheirValuesAndAScriptSetsWhatTheUserSees) {
    const Build build = GetParam();
    DoubleClickKeys keys(build);
    ASSERT_TRUE(keys.Store(500, 32, 32));
    ScopedProcess app(Start(Program(), "/SDC"));
    ASSERT_TRUE(app.get());
    HWND dialog =
        WaitForWindow(app.get(), " TouchScreen System Startup #" + ProductTag(build), kStartMs);
    ASSERT_NE(dialog, nullptr) << "no dialog";
    ASSERT_TRUE(Settle(dialog));

    const std::vector<BarCase> rows = RowsOf("/SDC", build);
    EXPECT_TRUE(MoveBarsAndApply(dialog, rows)) << "Apply not offered or not taken";
    for (const BarCase& c : rows)
        EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, ProductKeyPath(build), c.applied),
                  std::optional<DWORD>(static_cast<DWORD>(c.set)))
            << c.applied;

    EXPECT_FALSE(
        Screenshot(std::string("scroll_bars_sdc_") + (build == Build::Serial ? "com" : "ps2"))
            .empty());

    // A person's drag still lands where it is dropped: the speed's thumb, left at its left end
    // (100) by the script, dropped just past the right end (near enough for the bar to keep
    // the drag) is 900.
    HWND speed = FindControl(dialog, "hscTT");
    ASSERT_NE(speed, nullptr);
    const SIZE size = ClientSize(speed);
    const int thumb = GetSystemMetrics(SM_CXHSCROLL) + GetSystemMetrics(SM_CXHTHUMB) / 2;
    RealDrag(speed, thumb, size.cy / 2, size.cx + 10, size.cy / 2);
    EXPECT_TRUE(
        WaitUntil([&] { return Text(FindControl(dialog, "lblTT")) == "Speed: 900"; }, kUiMs))
        << Text(FindControl(dialog, "lblTT"));
    EXPECT_EQ(ReadScrollBar(speed), std::optional<ScrollState>({100, 900, 900}));
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(WaitForExit(app.get(), kExitMs).has_value());
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, PanelScrollBarsTest,
                         testing::Values(Build::Serial, Build::Ps2), BuildName);
INSTANTIATE_TEST_SUITE_P(BothBuilds, StartupScrollBarsTest,
                         testing::Values(Build::Serial, Build::Ps2), BuildName);

}  // namespace
}  // namespace qm::wine
