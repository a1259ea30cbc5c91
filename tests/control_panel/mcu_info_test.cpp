// The MCU information: the text for the firmware's bytes, good and bad, and the service
// gesture that opens the dialog.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "control_panel/frm_mcu_info.h"
#include "panel_fixture.h"

namespace qm {
namespace {

using paneltest::Panel;

// The mode and each code byte print as two uppercase hex digits with leading zeros, so 0x0A
// becomes "0A". The version byte prints its high nibble, a point, then its low nibble, so 0x42
// becomes "4.2".
TEST(McuInfoText, ModeVersionAndCodeWithTwoBlanksBetween) {
    struct Case {
        std::uint8_t mode, version;
        std::array<std::uint8_t, 4> code;
        const char* text;
    };
    const Case cases[] = {
        {0xD4, 0x42, {0x12, 0x34, 0x56, 0x78}, "MCU-Mode=D4  MCU-Version=4.2  MCU-Code=12345678"},
        {0x00, 0x00, {0, 0, 0, 0}, "MCU-Mode=00  MCU-Version=0.0  MCU-Code=00000000"},
        {0x0A, 0x07, {0x0A, 0xB0, 0x01, 0xFF}, "MCU-Mode=0A  MCU-Version=0.7  MCU-Code=0AB001FF"},
        {0xFF, 0x99, {0xFF, 0xFF, 0xFF, 0xFF}, "MCU-Mode=FF  MCU-Version=9.9  MCU-Code=FFFFFFFF"},
        // Version bytes that are not two decimal digits read up to the first letter.
        {0x01, 0x4A, {1, 2, 3, 4}, "MCU-Mode=01  MCU-Version=0.4  MCU-Code=01020304"},
        {0x01, 0xA0, {1, 2, 3, 4}, "MCU-Mode=01  MCU-Version=0.0  MCU-Code=01020304"},
        {0x01, 0xFF, {1, 2, 3, 4}, "MCU-Mode=01  MCU-Version=0.0  MCU-Code=01020304"},
        {0x01, 0x0A, {1, 2, 3, 4}, "MCU-Mode=01  MCU-Version=0.0  MCU-Code=01020304"},
    };
    // Streaming the expected text names the failing row, because the loop would otherwise report
    // every case at the same line.
    for (const Case& c : cases) EXPECT_EQ(McuInfoText(c.mode, c.version, c.code), c.text) << c.text;
}

// All 256 version bytes are checked, so none can widen the text or put a letter in the version.
TEST(McuInfoText, EveryVersionByteGivesOneDigitPointOneDigit) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text = McuInfoText(0, static_cast<std::uint8_t>(byte), {0, 0, 0, 0});
        const std::size_t at = text.find("MCU-Version=");
        ASSERT_NE(at, std::string::npos);
        // The offset 12 is the length of "MCU-Version=", and the three characters after it are the
        // version.
        const std::string version = text.substr(at + 12, 3);
        SCOPED_TRACE(version);
        // The length 47 works out as "MCU-Mode=" (9) + 2 digits + 2 blanks + "MCU-Version=" (12) +
        // 3 + 2 blanks + "MCU-Code=" (9) + 8 digits. It holds only if every version takes exactly
        // three characters.
        ASSERT_EQ(text.size(), 47u) << "byte " << byte;
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version[0])) && version[1] == '.' &&
                    std::isdigit(static_cast<unsigned char>(version[2])))
            << "byte " << byte;
        // The byte's hex digits read as a decimal number up to the first letter:
        // 0x23 is 23, 0x4A is 4, 0xA0 and 0x0A are 0.
        const int hi = byte >> 4, lo = byte & 15;
        // For 0x23, hi=2 and lo=3, so v=23. For 0x4A, lo is above 9, so v=hi=4. For 0xA0, hi is
        // above 9, so v=0.
        const int v = hi > 9 ? 0 : lo > 9 ? hi : hi * 10 + lo;
        // v is at most 99, so v/10 and v%10 are each a single digit. For example, 23 gives "2.3"
        // and 4 gives "0.4".
        const std::string expected = std::to_string(v / 10) + "." + std::to_string(v % 10);
        EXPECT_EQ(version, expected) << "byte " << byte;
    }
}

// Each press in the list differs from the gesture by its button or its modifiers, including
// Shift+Ctrl with Alt added. None of them may load the dialog.
TEST(McuInfoDialog, MiddlePressWithShiftAndCtrlOnTheSerialPortButtonOpensIt) {
    Panel p;
    DriverParameterBlock& b = p.world.driver.Block();
    b.McuMode = 0xD4;
    b.McuVersion = 0x23;
    b.McuCode = {0xDE, 0xAD, 0x0B, 0x07};
    ASSERT_EQ(p.Start(), kControlPanelExitNormal);
    ui::Form& dialog = p.cp.frmMcuInfo();
    // frmMcuInfo hands back the base form, so the cast is needed to reach the dialog's own labels.
    auto& f = static_cast<McuInfoForm&>(dialog);

    struct Press {
        int button, shift;
    };
    const Press nothing[] = {
        {ui::vbMiddleButton, 0},
        {ui::vbMiddleButton, ui::vbShiftMask},
        {ui::vbMiddleButton, ui::vbCtrlMask},
        {ui::vbMiddleButton, ui::vbShiftMask | ui::vbCtrlMask | ui::vbAltMask},
        {ui::vbRightButton, ui::vbShiftMask | ui::vbCtrlMask},
    };
    // Each wrong press is a full down and up on the serial port button. The main window must stay
    // shown afterwards.
    for (const Press& press : nothing) {
        p.world.ui.MouseDown(p.frm().cmdSerialPort, press.button, press.shift);
        p.world.ui.MouseUp(p.frm().cmdSerialPort, press.button, press.shift);
        EXPECT_FALSE(f.IsLoaded()) << "button " << press.button << " shift " << press.shift;
        EXPECT_TRUE(p.frm().Visible());
    }

    // The dialog opens on the press itself, with no MouseUp.
    ASSERT_TRUE(p.world.ui.MouseDown(p.frm().cmdSerialPort, ui::vbMiddleButton,
                                     ui::vbShiftMask | ui::vbCtrlMask));
    ASSERT_TRUE(f.Visible());
    EXPECT_FALSE(p.frm().Visible());
    EXPECT_FALSE(p.cp.frmSerialPort().IsLoaded()) << "the MCU view, not the ports";
    // McuVersion 0x23 reads as "2.3". The code bytes DE AD 0B 07 keep the leading zeros of 0B and
    // 07.
    EXPECT_EQ(f.lblMcuInfo.Caption(), "MCU-Mode=D4  MCU-Version=2.3  MCU-Code=DEAD0B07");
    EXPECT_EQ(f.Caption(), p.Title());
    EXPECT_EQ(f.header.lblSystem.Caption(), "TouchScreen Control Panel Version 7.0.COM");
    EXPECT_EQ(f.header.lblOemTitle.Caption(), "Acme Kiosks");
    // The text comes from the block that the start-up read fetched, so the log holds that single
    // request.
    EXPECT_EQ(p.world.driver.Codes(), std::vector<std::uint32_t>{IOCTL_TOUCH_GET_PARAMETERS})
        << "no request of its own";

    // Escape unloads the dialog and returns the activation and focus to the main window.
    ASSERT_TRUE(p.world.ui.PressKey(f, ui::vbKeyEscape));
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(p.MainWindowBack());
}

}  // namespace
}  // namespace qm
