// The control panel's status lines under Wine, both builds, with the widest text each line can
// show: the runner finds, in the font the labels use, the driver values whose texts are the
// widest (three-digit port values, unknown speeds and modes, the longest names), puts them in
// the stand-in driver's block and checks that each line shows its whole text inside its frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/classic.h"
#include "common/status_texts.h"
#include "runner/bench.h"
#include "runner/program_test.h"

namespace qm::wine {
namespace {

constexpr DWORD kStartMs = 60000;
constexpr DWORD kExitMs = 30000;

std::string BuildName(const testing::TestParamInfo<Build>& info) {
    return info.param == Build::Serial ? "Serial" : "Ps2";
}

// Width in pixels of a label's text in the toolkit's default font ("MS Sans Serif", 8.25
// points), "&" taken as an access-key marker as the label shows it.
class LabelFont {
  public:
    LabelFont() : dc_(GetDC(nullptr)) {
        LOGFONTA lf{};
        lf.lfHeight = -MulDiv(825, GetDeviceCaps(dc_, LOGPIXELSY), 7200);
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpyA(lf.lfFaceName, "MS Sans Serif");
        font_ = CreateFontIndirectA(&lf);
        old_ = SelectObject(dc_, font_);
    }
    ~LabelFont() {
        SelectObject(dc_, old_);
        DeleteObject(font_);
        ReleaseDC(nullptr, dc_);
    }
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

    int Width(const std::string& text) const {
        RECT r{0, 0, 0, 0};
        DrawTextA(dc_, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_CALCRECT | DT_SINGLELINE);
        return r.right - r.left;
    }

  private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// Byte values worth trying for a field whose small values name something: 0 to 11 (every
// name table) and the byte that shows the widest number (the field's value times `scale`).
std::vector<int> ByteCandidates(const LabelFont& font, int scale = 1) {
    std::vector<int> values;
    for (int v = 0; v <= 11; ++v) values.push_back(v);
    int widest = 12;
    for (int v = 12; v <= 255; ++v)
        if (font.Width(NumberText(v * scale)) > font.Width(NumberText(widest * scale))) widest = v;
    values.push_back(widest);
    return values;
}

// The widest text of `text` over every combination of the candidates, and its arguments.
struct Widest {
    std::string text;
    std::vector<int> args;
};
Widest FindWidest(const LabelFont& font, const std::vector<std::vector<int>>& candidates,
                  const std::function<std::string(const std::vector<int>&)>& text) {
    Widest best;
    int bestWidth = -1;
    std::vector<int> args(candidates.size());
    std::function<void(std::size_t)> walk = [&](std::size_t i) {
        if (i == candidates.size()) {
            const std::string t = text(args);
            const int w = font.Width(t);
            if (w > bestWidth) best = {t, args}, bestWidth = w;
            return;
        }
        for (int v : candidates[i]) {
            args[i] = v;
            walk(i + 1);
        }
    };
    walk(0);
    return best;
}

class StatusLinesTest : public ProgramTest {
  protected:
    StatusLinesTest()
        : ProgramTest([](Build b) -> std::string {
              return b == Build::Serial ? "QMwS3ccp.exe" : "QMwS3pcp.exe";
          }) {}
};

TEST_P(StatusLinesTest, TheWidestTextOfEachLineFitsItsFrame) {
    const bool serial = GetParam() == Build::Serial;
    NameTables names;
    FillNameTables(names);
    LabelFont font;
    const std::vector<int> bytes = ByteCandidates(font);
    std::vector<int> allBytes;
    for (int v = 0; v <= 255; ++v) allBytes.push_back(v);
    // Hex4 shows every digit, so the widest base address repeats the widest hex digit.
    int digit = 0;
    for (int d = 1; d < 16; ++d)
        if (font.Width(Hex4(d)) > font.Width(Hex4(digit))) digit = d;
    std::vector<int> comPorts(bytes.begin() + 1, bytes.end());  // 0: no controller, no window

    Block block = DefaultBlock();
    struct Line {
        const char* label;
        const char* frame;
        std::string text;
    };
    std::vector<Line> lines;

    if (serial) {
        const Widest port =
            FindWidest(font, {comPorts, bytes, bytes}, [&](const std::vector<int>& a) {
                return SerialPortLineText(names, a[0], digit * 0x1111, a[1], a[2]);
            });
        block[QM_BLOCK_COM_PORT] = static_cast<std::uint8_t>(port.args[0]);
        SetU16(block, QM_BLOCK_BASE_PORT, static_cast<std::uint16_t>(digit * 0x1111));
        block[QM_BLOCK_IRQ] = static_cast<std::uint8_t>(port.args[1]);
        block[QM_BLOCK_BAUD_RATE_INDEX] = static_cast<std::uint8_t>(port.args[2]);
        lines.push_back({"lblSerialPort", "shpSerialPort", port.text});

        const Widest power = FindWidest(
            font, {allBytes}, [](const std::vector<int>& a) { return PowerDownText(a[0]); });
        block[QM_BLOCK_POWER_DOWN_TIME] = static_cast<std::uint8_t>(power.args[0]);
        lines.push_back({"lblSleepTime", "shpSleepTime", power.text});
    } else {
        lines.push_back(
            {"lblSerialPort", "shpSerialPort", "TouchScreen or Mouse found on PS/2 port"});
        const std::vector<int> speeds = ByteCandidates(font, 5);  // shown as percent, 5 a step
        const Widest speed =
            FindWidest(font, {speeds, speeds, bytes, {0, 1}}, [&](const std::vector<int>& a) {
                return MouseSpeedText(names, a[0], a[1], a[2], a[3]);
            });
        block[QM_BLOCK_MOUSE_H_SPEED] = static_cast<std::uint8_t>(speed.args[0]);
        block[QM_BLOCK_MOUSE_V_SPEED] = static_cast<std::uint8_t>(speed.args[1]);
        block[QM_BLOCK_MOUSE_ACCELERATION] = static_cast<std::uint8_t>(speed.args[2]);
        block[QM_BLOCK_MOUSE_BYPASS] = static_cast<std::uint8_t>(speed.args[3]);
        lines.push_back({"lblMouseSpeed", "shpMouseSpeed", speed.text});
    }
    const Widest mode = FindWidest(font, {bytes, bytes, bytes}, [&](const std::vector<int>& a) {
        return TouchModeText(names, a[0], a[1], a[2]);
    });
    block[QM_BLOCK_VIRTUAL_BUTTON] = static_cast<std::uint8_t>(mode.args[0]);
    block[QM_BLOCK_RIGHT_BUTTON_FUNCTION] = static_cast<std::uint8_t>(mode.args[1]);
    block[QM_BLOCK_RIGHT_BUTTON_AUTO_MODE] = static_cast<std::uint8_t>(mode.args[2]);
    lines.push_back({"lblVirtualButton", "shpVirtualButton", mode.text});
    const Widest sound = FindWidest(font, {allBytes}, [&](const std::vector<int>& a) {
        return FeedbackSoundText(names, a[0]);
    });
    block[QM_BLOCK_FEEDBACK_SOUND] = static_cast<std::uint8_t>(sound.args[0]);
    lines.push_back({"lblFeedbackSound", "shpFeedbackSound", sound.text});

    ASSERT_TRUE(driver->SetBlock(block));
    ScopedProcess app(Start(Program()));
    ASSERT_TRUE(app.get());
    HWND main =
        WaitForWindow(app.get(), " TouchScreen Control Panel #" + ProductTag(GetParam()), kStartMs);
    ASSERT_NE(main, nullptr) << "no main window";
    ASSERT_TRUE(Settle(main));

    for (const Line& line : lines) {
        SCOPED_TRACE(line.label);
        HWND label = FindControl(main, line.label);
        HWND frame = FindControl(main, line.frame);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(Text(label), line.text);
        EXPECT_TRUE(IsVisible(label));
        // Placement gives left, top, width and height.
        const RECT l = Placement(label), f = Placement(frame);
        const int width = font.Width(line.text);
        EXPECT_LE(width, l.right) << "\"" << line.text << "\" is " << width << " px for a label of "
                                  << l.right << " px";
        // The text runs from the label's left edge and must end inside the frame's border.
        EXPECT_GE(l.left, f.left);
        EXPECT_LT(l.left + width, f.left + f.right - 1) << "past the frame";
    }
    EXPECT_FALSE(Screenshot(std::string("status_lines_widest_") + (serial ? "com" : "ps2")).empty())
        << "no screenshot helper answered";
    Click(FindControl(main, "cmdExit"));
    EXPECT_EQ(WaitForExit(app.get(), kExitMs), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, StatusLinesTest, testing::Values(Build::Serial, Build::Ps2),
                         BuildName);

}  // namespace
}  // namespace qm::wine
