// The setup finisher on a simulated machine: the defaults file, the vendor file, the PS/2
// hardware ID, the driver INF's texts, the registrar's start and the serial restart.
#include "setup_finisher/setup_finisher.h"

#include <gtest/gtest.h>

#include "common_ui/install_steps.h"
#include "setup_finisher/ini_file.h"
#include "sim/world.h"

namespace qm {
namespace {

using RegCall = SimRegistry::Call;

// Tests drive the setup finisher against a simulated world of registry, files, profile reads,
// processes, restart and message boxes, then check what ended up stored, written, launched or
// shown. Each test builds an Install, which installs product data and lazily creates the finisher
// over that world. The tests cover several areas: ini text parsed into bounded numbers and stored
// as registry DWORDs, the PS/2 hardware ID found in the i8042 list, the vendor file's name and
// style, the driver INF rewrite and registrar launch, the serial restart with its failure texts,
// and the progress window's layout.
constexpr int kPlain = ui::vbOKOnly;
const char* const kInstall = "C:\\Program Files\\Touch Screen";
const char* const kWindows = "C:\\WINDOWS";
const char* const kTitle = "TouchScreen Driver Installation";

const char* const kFullIni =
    "[Settings]\r\n"
    "CalibrationMode=1\r\n"
    "VirtualButton=4\r\n"
    "RightButtonFunction=1\r\n"
    "RightButtonAutoMode=1\r\n"
    "RightButtonAutoSTime=3\r\n"
    "RightButtonAutoETime=5\r\n"
    "RightButtonAutoBeep=1\r\n"
    "FeedbackSound=2\r\n"
    "FeedbackTone=1000\r\n"
    "FeedbackDuration=20\r\n"
    "MouseBypass=0\r\n"
    "MouseHSpeed=10\r\n"
    "MouseVSpeed=10\r\n"
    "MouseAcceleration=2\r\n"
    "DoubleClickSpeed=500\r\n"
    "DoubleClickWidth=4\r\n"
    "DoubleClickHeight=4\r\n"
    "PanelDirection=3\r\n";

// Fixture owning one simulated machine with product data under kInstall. Message boxes with no
// scripted answer get vbOK when their button bits are OK-only, and 0 otherwise.
struct Install {
    explicit Install(const Variant& v) : world(v), app(world.ui) {
        world.InstallProductData(kInstall);
        world.ui.onUnscripted = [](const sim::HeadlessUi::Box& b) {
            return (b.flags & 7) == ui::vbOKOnly ? ui::vbOK : 0;
        };
    }
    // The finisher is built on first use, so a test can change files and registry before calling
    // this.
    SetupFinisher& finisher() {
        if (!finisher_) {
            finisher_ = std::make_unique<SetupFinisher>(app, SetupFinisherPorts::From(world),
                                                        world.variant);
        }
        return *finisher_;
    }
    int Run() { return finisher().Run(); }
    // A file the program can both find and read.
    void PutFile(const std::string& path, const std::string& text) {
        world.files.AddFile(path);
        world.profile.PutFile(path, text);
    }
    void PutIni(const std::string& text) { PutFile(std::string(kInstall) + "\\setup.ini", text); }
    std::optional<std::uint32_t> Dword(const char* name) const {
        return world.registry.ReadDword(kHkeyLocalMachine, world.ProductKey(), name);
    }
    std::optional<std::string> String(const char* name) const {
        auto v = world.registry.ReadValue(kHkeyLocalMachine, world.ProductKey(), name);
        // Only REG_SZ values count, and the stored terminating NUL is cut off so comparisons use
        // plain text.
        if (!v || v->type != kRegSz) return std::nullopt;
        return TrimAtNul(v->bytes);
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : world.ui.Boxes()) out.push_back(b.text);
        return out;
    }

    // Declared before app because app is built from world.ui, and members initialise in
    // declaration order.
    sim::World world;
    ui::Application app;
    std::unique_ptr<SetupFinisher> finisher_;
};

// SettingFromText takes the leading number of the text, rounds it half to even, and returns -1 for
// empty text, -2 below min and -3 above max. So 2.5 gives 2, 3.5 gives 4, and 501.5 gives 502.
// "&O19" stops at the 9 and gives 1. Rounding happens before the range check: 199.5 becomes 200
// and is accepted, while 5000.51 becomes 5001 and gives -3.
TEST(SetupIniNumbers, ClassicLeadingNumberRoundedHalfToEven) {
    struct Case {
        const char* text;
        std::int32_t min, max, expected;
    };
    // Values too large for 32 bits, such as 1e300 or ten hex F digits, also land on the above-max
    // code. -1e300 lands on the below-max code.
    const Case cases[] = {
        {"", 0, 9, -1},
        {"2.5", 0, 9, 2},
        {"3.5", 0, 9, 4},
        {"-0.5", 0, 1, 0},
        {"&H1F", 0, 64, 31},
        {"&h1f", 0, 64, 31},
        {"&O17", 0, 64, 15},
        {"&O19", 0, 64, 1},
        {"&H", 0, 9, 0},
        {"&X1", 0, 9, 0},
        {"1e2", 100, 900, 100},
        {"1E+2x", 100, 900, 100},
        {"2e", 0, 9, 2},
        {"12abc", 0, 20, 12},
        {"abc", 0, 1, 0},
        {"500.5", 100, 900, 500},
        {"501.5", 100, 900, 502},
        {".5", 0, 9, 0},
        {"1.5", 0, 9, 2},
        {"+7", 0, 9, 7},
        {"  7", 0, 9, 7},
        {"-1", 0, 1, -2},
        {"100", 200, 5000, -2},
        {"5001", 200, 5000, -3},
        {"199.5", 200, 5000, 200},
        {"5000.5", 200, 5000, 5000},
        {"5000.51", 200, 5000, -3},
        {"1e300", 0, 9, -3},
        {"-1e300", 0, 9, -2},
        {"1e999", 0, 9, -3},
        {"99999999999999999999", 0, 9, -3},
        {"&HFFFFFFFFFF", 0, 9, -3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingFromText(c.text, c.min, c.max), c.expected) << '"' << c.text << '"';
    }
}

// Section and key names match whatever their case, blanks and quotes around the value are
// stripped, and a trailing comment after the number is harmless because only the leading number is
// taken.
TEST(SetupIniNumbers, ReadThroughTheProfileCalls) {
    Install m(kSerialVariant);
    m.PutIni("[settings]\r\n  feedbacktone =  \"300\"  \r\nFeedbackSound=2   ; two\r\n");
    ASSERT_TRUE(m.finisher().store.LoadProductData());
    EXPECT_EQ(m.finisher().ReadIniSetting("FeedbackTone", 200, 5000), 300);
    EXPECT_EQ(m.finisher().ReadIniSetting("FeedbackSound", 1, 4), 2);
    EXPECT_EQ(m.finisher().ReadIniSetting("Missing", 0, 1), -1);
    // Text longer than the reader's buffer is cut, never overrun.
    m.PutIni("[Settings]\r\nFeedbackTone=" + std::string(400, '1') + "\r\n");
    EXPECT_EQ(m.finisher().ReadIniSetting("FeedbackTone", 200, 5000), -3);
}

// Twelve values come from eighteen keys because two groups of four are packed into one DWORD each.
// RightButtonAutoMode 1, STime 3, ETime 5 and Beep 1 make bytes 01 03 05 01, which is 16975105.
// MouseHSpeed 10, MouseVSpeed 10, MouseAcceleration 2 and MouseBypass 0 make 0A 0A 02 00, which is
// 168428032.
TEST(SetupIniSettings, AllEighteenKeysAreStoredInOrderWithTheTwoPackedValues) {
    Install m(kPs2Variant);
    m.PutIni(kFullIni);
    ASSERT_TRUE(m.finisher().store.LoadProductData());
    // Calls from loading are cleared so that only the writes made by SaveSettingsFromIni are
    // counted in order.
    m.world.registry.ClearCalls();
    m.finisher().SaveSettingsFromIni();

    struct Expect {
        const char* name;
        std::uint32_t value;
    };
    const Expect expected[] = {
        {"CalibrationMode", 1},     {"VirtualButton", 4},
        {"RightButtonFunction", 1}, {"RightButtonAutomatic", 16975105},
        {"FeedbackSound", 2},       {"FeedbackTone", 1000},
        {"FeedbackDuration", 20},   {"MouseSpeed", 168428032},
        {"DoubleClickSpeed", 500},  {"DoubleClickWidth", 4},
        {"DoubleClickHeight", 4},   {"PanelDirection", 3},
    };
    std::vector<std::string> written;
    for (const auto& c : m.world.registry.Calls())
        if (c.call == RegCall::SetValue) written.push_back(c.target);
    ASSERT_EQ(written.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(written[i], expected[i].name);
        EXPECT_EQ(m.Dword(expected[i].name), expected[i].value) << expected[i].name;
    }
    EXPECT_TRUE(m.world.ui.Boxes().empty());
    // Every key handle opened while saving must be closed again.
    EXPECT_EQ(m.world.registry.OpenHandleCount(), 0u);
}

// An out-of-range or empty key skips only its own value, or the whole packed value it belongs to,
// and later keys are still stored. Text that parses as 0 inside the range is stored.
TEST(SetupIniSettings, InvalidKeysAreSkippedAndAPackedValueNeedsAllFourParts) {
    struct Case {
        const char* change;   // replaces the line of its key in the full file
        const char* skipped;  // the value not written
        std::uint32_t calibrationMode = 1;
    };
    const Case cases[] = {
        {"FeedbackTone=100", "FeedbackTone"},
        {"MouseBypass=", "MouseSpeed"},
        {"MouseAcceleration=5", "MouseSpeed"},
        {"RightButtonAutoETime=abc", nullptr},  // counts as 0, which is valid
        {"RightButtonAutoSTime=-1", "RightButtonAutomatic"},
        {"CalibrationMode=abc", nullptr, 0},
    };
    for (const auto& c : cases) {
        std::string ini = kFullIni;
        // The key is the text before '=' in the change. That key's line is then replaced up to its
        // CRLF, leaving the rest of kFullIni as it was.
        const std::string key = std::string(c.change).substr(0, std::string(c.change).find('='));
        const std::size_t at = ini.find(key + "=");
        ini.replace(at, ini.find("\r\n", at) - at, c.change);
        Install m(kSerialVariant);
        m.PutIni(ini);
        ASSERT_TRUE(m.finisher().store.LoadProductData());
        m.finisher().SaveSettingsFromIni();
        if (c.skipped) {
            EXPECT_FALSE(m.Dword(c.skipped)) << c.change;
        }
        EXPECT_EQ(m.Dword("CalibrationMode"), c.calibrationMode) << c.change;
        EXPECT_EQ(m.Dword("PanelDirection"), 3u) << "the keys after it still stored";
        EXPECT_TRUE(m.world.ui.Boxes().empty());
    }
    // MouseBypass is absent here, so MouseSpeed cannot be packed. DoubleClickSpeed still rounds
    // 501.5 half to even, giving 502.
    Install mouseSpeedWithoutBypass(kSerialVariant);
    mouseSpeedWithoutBypass.PutIni(
        "[Settings]\r\nMouseHSpeed=10\r\nMouseVSpeed=10\r\n"
        "MouseAcceleration=2\r\nDoubleClickSpeed=501.5\r\n");
    mouseSpeedWithoutBypass.finisher().store.LoadProductData();
    mouseSpeedWithoutBypass.finisher().SaveSettingsFromIni();
    EXPECT_FALSE(mouseSpeedWithoutBypass.Dword("MouseSpeed"));
    EXPECT_EQ(mouseSpeedWithoutBypass.Dword("DoubleClickSpeed"), 502u);
}

// A failed SetValue shows one plain box naming the value, and saving goes on with the keys after
// it.
TEST(SetupIniSettings, AFailedWriteIsToldAndTheRestGoOn) {
    Install m(kSerialVariant);
    m.PutIni(kFullIni);
    // Only the MouseSpeed write fails; DoubleClickSpeed, written after it, still arrives.
    m.world.registry.FailCall(RegCall::SetValue, kErrorAccessDenied, "MouseSpeed");
    m.finisher().store.LoadProductData();
    m.finisher().SaveSettingsFromIni();
    ASSERT_EQ(m.world.ui.Boxes().size(), 1u);
    EXPECT_EQ(m.world.ui.Boxes()[0].text, "Fail to save settings! (MouseSpeed)");
    EXPECT_EQ(m.world.ui.Boxes()[0].flags, kPlain);
    EXPECT_EQ(m.world.ui.Boxes()[0].title, kTitle);
    EXPECT_EQ(m.Dword("DoubleClickSpeed"), 500u);

    // No file, or a key that cannot be opened: nothing written and nothing said.
    Install none(kSerialVariant);
    none.finisher().store.LoadProductData();
    none.world.registry.ClearCalls();
    none.finisher().SaveSettingsFromIni();
    EXPECT_TRUE(none.world.registry.Calls().empty());
    // When the product key cannot be created, nothing is stored and no box appears, unlike a
    // failed single write.
    Install locked(kSerialVariant);
    locked.PutIni(kFullIni);
    locked.finisher().store.LoadProductData();
    locked.world.registry.FailCall(RegCall::CreateKey, kErrorAccessDenied);
    locked.finisher().SaveSettingsFromIni();
    EXPECT_TRUE(locked.world.ui.Boxes().empty());
    EXPECT_FALSE(locked.Dword("CalibrationMode"));
}

// The ID is taken from the second segment of the instance path and prefixed with '*' unless it
// already has one. It must start with PNP0F plus two more characters, and it keeps its stored
// case. A path with no further segment is fine, but one that is too short or has another device
// class gives no ID.
TEST(SetupHardwareId, InstancePathsNameTheMouseId) {
    struct Case {
        const char* path;
        std::optional<std::string> id;
    };
    const Case cases[] = {
        {"ACPI\\PNP0F13\\4&1506bd0&0", "*PNP0F13"},
        {"acpi\\pnp0f03\\0", "*pnp0f03"},  // the stored case is kept
        {"Root\\*PNP0F03\\0000", "*PNP0F03"},
        {"ROOT\\*pnp0f0e\\1", "*pnp0f0e"},
        {"ACPI\\PNP0F0B", "*PNP0F0B"},
        {"ACPI\\PNP0F13X", "*PNP0F13"},  // only the first twelve characters count
        {"ACPI\\PNP0303\\4&1", std::nullopt},
        {"ACPI\\PNP0F1", std::nullopt},
        {"Root\\PNP0F03\\0", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Ps2HardwareIdFromPath(c.path), c.id) << c.path;
}

// The finisher walks numbered REG_SZ entries of the i8042 enumeration key, up to COUNT, and stores
// the first mouse ID it finds. With no match, no COUNT or no key, it stores *PNP0F03.
TEST(SetupHardwareId, DetectedFromTheI8042ListOrTheDefault) {
    struct Entry {
        const char* name;
        std::uint32_t type;
        std::string bytes;
    };
    auto sz = [](const char* s) { return std::string(s) + '\0'; };
    struct Case {
        const char* label;
        std::optional<std::uint32_t> count;
        std::vector<Entry> entries;
        const char* stored;
    };
    const Case cases[] = {
        {"second entry",
         2u,
         {{"0", kRegSz, sz("ACPI\\PNP0303\\1")}, {"1", kRegSz, sz("Root\\*PNP0F13\\0000")}},
         "*PNP0F13"},
        {"first match wins",
         2u,
         {{"0", kRegSz, sz("ACPI\\PNP0F0E\\1")}, {"1", kRegSz, sz("ACPI\\PNP0F13\\0")}},
         "*PNP0F0E"},
        {"unreadable entry ends the loop",
         2u,
         {{"0", kRegDword, std::string("\1\0\0\0", 4)}, {"1", kRegSz, sz("ACPI\\PNP0F13\\0")}},
         "*PNP0F03"},
        {"count stops the walk",
         1u,
         {{"0", kRegSz, sz("x")}, {"1", kRegSz, sz("ACPI\\PNP0F13\\0")}},
         "*PNP0F03"},
        {"no count", std::nullopt, {{"0", kRegSz, sz("ACPI\\PNP0F13\\0")}}, "*PNP0F03"},
        {"no list", std::nullopt, {}, "*PNP0F03"},
    };
    for (const auto& c : cases) {
        Install m(kPs2Variant);
        // HardwareID is reset to "old", so any other stored value shows that the finisher wrote
        // it.
        m.world.InstallProductData(kInstall);
        m.world.registry.RemoveValue(kHkeyLocalMachine, m.world.ProductKey(), "HardwareID");
        m.world.registry.PutString(kHkeyLocalMachine, m.world.ProductKey(), "HardwareID", "old");
        // The "no list" case leaves the enumeration key absent altogether, not just empty.
        if (c.count || !c.entries.empty())
            m.world.registry.PutKey(kHkeyLocalMachine, kI8042EnumKey);
        if (c.count) m.world.registry.PutDword(kHkeyLocalMachine, kI8042EnumKey, "COUNT", *c.count);
        for (const auto& e : c.entries)
            m.world.registry.PutValue(kHkeyLocalMachine, kI8042EnumKey, e.name, e.type, e.bytes);
        m.Run();
        EXPECT_EQ(m.String("HardwareID"), c.stored) << c.label;
        EXPECT_TRUE(m.world.ui.Boxes().empty()) << c.label;
        EXPECT_EQ(m.world.registry.OpenHandleCount(), 0u) << c.label;
    }
    // A failed HardwareID write gives its own plain box but does not stop the registrar launch
    // that follows.
    Install failing(kPs2Variant);
    failing.world.registry.FailCall(RegCall::SetValue, kErrorAccessDenied, "HardwareID");
    failing.Run();
    EXPECT_EQ(failing.BoxTexts(), std::vector<std::string>{"Fail to Set Hardware ID!"});
    EXPECT_EQ(failing.world.ui.Boxes()[0].flags, kPlain);
    EXPECT_EQ(failing.world.processes.Launches().size(), 1u) << "the registrar still starts";
}

// Defaults "Acme Kiosks" and "10120204" come from the installed product data. A non-empty TITLE or
// STYLE in the SETUP section, matched in any case and with trailing blanks trimmed, replaces its
// default. An empty TITLE or another section changes nothing.
TEST(SetupVendorFile, TitleAndStyleEachReplaceOnlyWhenGiven) {
    struct Case {
        const char* oem;
        const char* name;
        const char* style;
    };
    const Case cases[] = {
        {"[SETUP]\r\nTITLE=\r\nSTYLE=20120909\r\n", "Acme Kiosks", "20120909"},
        {"[setup]\r\ntitle=Beta Screens  \r\n", "Beta Screens", "10120204"},
        {"[Other]\r\nTITLE=X\r\n", "Acme Kiosks", "10120204"},
    };
    for (const auto& c : cases) {
        Install m(kPs2Variant);
        m.PutFile(std::string(kInstall) + "\\setup.oem", c.oem);
        m.Run();
        EXPECT_EQ(m.String("VenderName"), c.name) << c.oem;
        EXPECT_EQ(m.String("VenderStyle"), c.style) << c.oem;
    }
    // Readable by the profile calls but not there for the file test: not read at all.
    Install hidden(kPs2Variant);
    hidden.world.profile.PutFile(std::string(kInstall) + "\\setup.oem", "[SETUP]\r\nTITLE=X\r\n");
    hidden.Run();
    EXPECT_EQ(hidden.String("VenderName"), "Acme Kiosks");

    // Each failed vendor write gets its own box, in name-then-style order, and the serial run
    // still reaches its restart notice.
    Install failing(kSerialVariant);
    failing.PutFile(std::string(kInstall) + "\\setup.oem", "[SETUP]\r\nTITLE=T\r\nSTYLE=S\r\n");
    failing.world.registry.FailCall(RegCall::SetValue, kErrorAccessDenied, "VenderName");
    failing.world.registry.FailCall(RegCall::SetValue, kErrorAccessDenied, "VenderStyle");
    failing.Run();
    const std::vector<std::string> expected = {
        "Fail to Set Vender Name!", "Fail to Set Vender Style!",
        "Setup has finished installing TouchScreen drivers and utilities on your computer.\r\n\r\n"
        "The Windows must be restarted."};
    EXPECT_EQ(failing.BoxTexts(), expected);
}

TEST(SetupPs2, TheDriverInfIsRewrittenAndTheRegistrarStartedHidden) {
    Install m(kPs2Variant);
    const std::string inf = std::string(kWindows) + "\\inf\\QMWS3PS2.INF";
    m.PutFile(inf,
              "[Version]\r\nSignature=\"$Windows NT$\"\r\n\r\n[Strings]\r\n"
              "OEM_CALL=\"old\"\r\nMouseClassName=\"old class\"\r\nOther=\"kept\"\r\n");
    m.PutFile(std::string(kWindows) + "\\inf\\MSMOUSE.inf",
              "[Strings]\r\nmouclass.SvcDesc = \"Mouse Class Driver\"\r\n"
              "i8042prt.SvcDesc=\"i8042 Keyboard and PS/2 Mouse Port Driver\"\r\n"
              "MouseClassName=\r\n");
    EXPECT_EQ(m.Run(), 0);

    const std::string d = "TouchScreen - PS/2 Mouse Driver V. [7.0.PS2]";
    const std::string expected =
        "[Version]\r\nSignature=\"$Windows NT$\"\r\n\r\n[Strings]\r\n"
        "OEM_CALL=\"" +
        d +
        "\"\r\n"
        "MouseClassName=\"old class\"\r\n"
        "Other=\"kept\"\r\n"
        "*pnp0f03.DeviceDesc=\"" +
        d +
        "(*PnP0F03)\"\r\n"
        "*pnp0f0b.DeviceDesc=\"" +
        d +
        "(*PnP0F0B)\"\r\n"
        "*pnp0f0e.DeviceDesc=\"" +
        d +
        "(*PnP0F0E)\"\r\n"
        "*pnp0f13.DeviceDesc=\"" +
        d +
        "(*PnP0F13)\"\r\n"
        "mouclass.SvcDesc=Mouse Class Driver\r\n"
        "i8042prt.SvcDesc=i8042 Keyboard and PS/2 Mouse Port Driver\r\n";
    EXPECT_EQ(m.world.profile.FileText(inf), expected);

    // The registrar gets the INF path, the detected hardware ID (the default here) and "Install",
    // and is started hidden without waiting. Unlike the serial build, the PS/2 run ends without a
    // restart and leaves the progress window showing.
    ASSERT_EQ(m.world.processes.Launches().size(), 1u);
    const sim::Launch& start = m.world.processes.Launches()[0];
    EXPECT_EQ(start.commandLine,
              "\"C:\\WINDOWS\\QMWS3Reg.exe\" C:\\WINDOWS\\inf\\QMWS3PS2.INF "
              "*PNP0F03 Install");
    EXPECT_EQ(start.showState, kSwHide);
    EXPECT_FALSE(start.forWait);
    EXPECT_TRUE(m.finisher().frmMessage.IsLoaded()) << "the progress window stays up";
    EXPECT_TRUE(m.finisher().frmMessage.Visible());
    EXPECT_EQ(m.finisher().frmMessage.lblMsg.Caption(), "Setup is updating your system...");
    EXPECT_TRUE(m.world.restart.Calls().empty());
    EXPECT_TRUE(m.world.ui.Boxes().empty());

    // A second run leaves the INF as it is.
    Install again(kPs2Variant);
    again.PutFile(inf, *m.world.profile.FileText(inf));
    again.PutFile(std::string(kWindows) + "\\inf\\MSMOUSE.inf",
                  *m.world.profile.FileText(std::string(kWindows) + "\\inf\\MSMOUSE.inf"));
    again.Run();
    EXPECT_EQ(again.world.profile.FileText(inf), expected);
}

// The windows path comes from the product key's WindowsPath value. The executable is always
// quoted, while the INF argument is quoted only when it contains a blank.
TEST(SetupPs2, PathsWithBlanksAreQuotedOnTheRegistrarsCommandLine) {
    struct Case {
        const char* windows;
        const char* line;
    };
    const Case cases[] = {
        {"C:\\WINDOWS",
         "\"C:\\WINDOWS\\QMWS3Reg.exe\" C:\\WINDOWS\\inf\\QMWS3PS2.INF *PNP0F03 Install"},
        {"D:\\My Windows",
         "\"D:\\My Windows\\QMWS3Reg.exe\" \"D:\\My Windows\\inf\\QMWS3PS2.INF\" *PNP0F03 Install"},
    };
    for (const auto& c : cases) {
        Install m(kPs2Variant);
        m.world.registry.PutString(kHkeyLocalMachine, m.world.ProductKey(), "WindowsPath",
                                   c.windows);
        m.Run();
        ASSERT_EQ(m.world.processes.Launches().size(), 1u);
        EXPECT_EQ(m.world.processes.Launches()[0].commandLine, c.line);
    }
}

// The serial run unloads the progress window, shows a system-modal notice, and then asks for a
// restart. Each failing privilege step or the final exit call adds one plain box naming that call
// and its code. In every case the application ends and no registrar is started.
TEST(SetupSerial, NoticeThenRestartWithItsFailureDetails) {
    struct Case {
        PrivilegeStep step;
        std::int32_t code;
        bool exitFails;
        const char* failure;  // nullptr: restart requested
    };
    const Case cases[] = {
        {PrivilegeStep::None, 0, false, nullptr},
        {PrivilegeStep::OpenToken, 0, false, "Fail to restart system! (OpenProcessToken=0)"},
        {PrivilegeStep::LookupPrivilege, 1313, false,
         "Fail to restart system! (LookupPrivilegeValue = 1313)"},
        {PrivilegeStep::AdjustPrivileges, 1300, false,
         "Fail to restart system! (AdjustTokenPrivileges = 1300)"},
        {PrivilegeStep::None, 0, true, "Fail to restart system! (ExitWindowsEx=0)"},
    };
    for (const auto& c : cases) {
        Install m(kSerialVariant);
        m.world.restart.FailPrivilegeStep(c.step, c.code);
        if (c.exitFails) m.world.restart.FailExitSystem();
        bool progressShownAtNotice = true;
        // The callback sees the list before the box is added, so an empty list means the first
        // box, the notice, is being shown.
        m.world.ui.onBox = [&](const sim::HeadlessUi::Box&) {
            if (m.world.ui.Boxes().empty())
                progressShownAtNotice = m.finisher().frmMessage.IsLoaded();
        };
        EXPECT_EQ(m.Run(), 0);
        const auto& boxes = m.world.ui.Boxes();
        ASSERT_EQ(boxes.size(), c.failure ? 2u : 1u);
        EXPECT_EQ(boxes[0].text,
                  "Setup has finished installing TouchScreen drivers and utilities on your "
                  "computer.\r\n\r\nThe Windows must be restarted.");
        EXPECT_EQ(boxes[0].flags, ui::vbOKOnly | ui::vbInformation | ui::vbSystemModal);
        EXPECT_EQ(boxes[0].title, kTitle);
        EXPECT_FALSE(progressShownAtNotice) << "the progress window goes first";
        if (c.failure) {
            EXPECT_EQ(boxes[1].text, c.failure);
            EXPECT_EQ(boxes[1].flags, kPlain);
            EXPECT_EQ(boxes[1].title, kTitle);
        } else {
            EXPECT_TRUE(m.world.restart.RestartRequested());
            // The flags of the last restart call are checked as recorded, without further meaning
            // given to them.
            EXPECT_EQ(m.world.restart.Calls().back().flags, 0x12u);
        }
        EXPECT_TRUE(m.world.processes.Launches().empty()) << "no registrar in the serial build";
        EXPECT_TRUE(m.app.Ended());
    }
}

// Removing SystemPath makes loading the product data fail in both builds. The run then shows one
// plain box while the progress window is visible, returns kSetupFinisherExitNoProductData, and
// stores, launches and restarts nothing.
TEST(SetupStart, MissingProductDataEndsWithItsMessage) {
    for (const Variant* v : {&kSerialVariant, &kPs2Variant}) {
        Install m(*v);
        m.world.registry.RemoveValue(kHkeyLocalMachine, m.world.ProductKey(), "SystemPath");
        m.PutIni(kFullIni);
        bool progressShown = false;
        m.world.ui.onBox = [&](const sim::HeadlessUi::Box&) {
            progressShown = m.finisher().frmMessage.Visible();
        };
        EXPECT_EQ(m.Run(), kSetupFinisherExitNoProductData);
        EXPECT_EQ(m.BoxTexts(), std::vector<std::string>{"Fail to load data from Register File!"});
        EXPECT_EQ(m.world.ui.Boxes()[0].flags, kPlain);
        EXPECT_EQ(m.world.ui.Boxes()[0].title, kTitle);
        EXPECT_TRUE(progressShown);
        EXPECT_FALSE(m.Dword("CalibrationMode"));
        EXPECT_TRUE(m.world.processes.Launches().empty());
        EXPECT_TRUE(m.world.restart.Calls().empty());
    }
}

// For a short text the client area is 960 high, the picture sits at 240 and the label is centred
// vertically. The label is 4110 wide. The form is centred across the screen and within 85% of its
// height, using integer halves.
TEST(SetupProgressWindow, SizedToItsTextAndCentred) {
    Install m(kPs2Variant);
    MessageForm& f = m.finisher().frmMessage;
    f.ShowProgressMessage("Setup is updating your system...");
    EXPECT_EQ(f.Caption(), kTitle);
    EXPECT_FALSE(f.ControlBox());
    EXPECT_FALSE(f.ShowInTaskbar());
    EXPECT_EQ(f.BorderStyle(), ui::vbFixedDialog);
    EXPECT_DOUBLE_EQ(f.ScaleHeight(), 960);
    EXPECT_DOUBLE_EQ(f.imgMsg.Top(), 240);
    EXPECT_DOUBLE_EQ(f.lblMsg.Top(), (960 - f.lblMsg.Height()) / 2);
    EXPECT_DOUBLE_EQ(f.lblMsg.Width(), 4110);
    const ui::Screen& s = m.app.screen;
    EXPECT_DOUBLE_EQ(f.Left(), static_cast<int>(s.Width()) / 2 - static_cast<int>(f.Width()) / 2);
    EXPECT_DOUBLE_EQ(f.Top(),
                     static_cast<int>(s.Height() * 0.85) / 2 - static_cast<int>(f.Height()) / 2);
    EXPECT_EQ(m.app.screen.MousePointer(), ui::vbDefault);

    // A text that wraps to more lines than the picture is high makes the window taller.
    std::string longText;
    for (int i = 0; i < 12; ++i) longText += "Removing files from your system... ";
    f.ShowProgressMessage(longText);
    ASSERT_GT(f.lblMsg.Height(), 960);
    EXPECT_DOUBLE_EQ(f.ScaleHeight(), 240 + f.lblMsg.Height());
    EXPECT_DOUBLE_EQ(f.lblMsg.Top(), 120);
    EXPECT_DOUBLE_EQ(f.imgMsg.Top(), (f.ScaleHeight() - 480) / 2);
    EXPECT_DOUBLE_EQ(f.lblMsg.Width(), 4110);
}

}  // namespace
}  // namespace qm
