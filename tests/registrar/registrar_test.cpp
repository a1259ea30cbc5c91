// The driver registrar on a simulated machine: arguments, the device search, the creation of
// a root-enumerated device, the restart notice and the exit codes.
#include "registrar/registrar.h"

#include <gtest/gtest.h>

#include "sim/world.h"

namespace qm {
namespace {

using sim::SimDeviceSetup;
using Call = SimDeviceSetup::Call;

// The low three bits carry the button set. With vbOKOnly, each expected box has a single OK
// button.
constexpr int kErrorFlags = ui::vbOKOnly | ui::vbCritical | ui::vbSystemModal;
constexpr int kInfoFlags = ui::vbOKOnly | ui::vbInformation | ui::vbSystemModal;
// Both INF files exist on the machine and both report the class "Mouse". That class name is what a
// newly created device is named by.
const char* const kTouchInf = "C:\\WINDOWS\\inf\\QMWS3PS2.INF";
const char* const kMouseInf = "C:\\WINDOWS\\inf\\MSMOUSE.inf";

// A PS/2-variant world with both INF files present and an application bound to the world's UI.
struct Machine {
    Machine() : world(kPs2Variant), app(world.ui) {
        world.files.AddFile(kTouchInf);
        world.files.AddFile(kMouseInf);
        setup().AddInf(kTouchInf, "Mouse");
        setup().AddInf(kMouseInf, "Mouse");
        // Any box the test did not script is answered OK when its button bits are vbOKOnly, and 0
        // otherwise.
        world.ui.onUnscripted = [](const sim::HeadlessUi::Box& box) {
            return (box.flags & 7) == ui::vbOKOnly ? ui::vbOK : 0;
        };
    }
    SimDeviceSetup& setup() { return world.deviceSetup; }
    // Builds a new Registrar for each call. The trace lambda only appends, so traces from several
    // runs on one machine pile up until a test clears them.
    int Run(const std::vector<std::string>& args) {
        Registrar registrar(
            app, RegistrarPorts::From(world, [this](const std::string& s) { trace += s; }));
        return registrar.Run(args);
    }
    // An Install run takes exactly three arguments: the touch INF, the device ID and the operation
    // word.
    int Install(const std::string& id = "*PNP0F03") { return Run({kTouchInf, id, "Install"}); }
    const std::vector<sim::HeadlessUi::Box>& Boxes() const { return world.ui.Boxes(); }

    // The world must be declared before app, because members are built in declaration order and
    // app is built from world.ui.
    sim::World world;
    ui::Application app;
    std::string trace;
};

TEST(RegistrarArguments, AnythingButThreeArgumentsStops) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {kTouchInf, "*PNP0F03"},
        {kTouchInf, "*PNP0F03", "Install", "extra"},
        // The command line a caller builds without quotes around "C:\Program Files\x.INF".
        SplitArguments("QMWS3Reg.exe C:\\Program Files\\x.INF *PNP0F03 Install"),
    };
    for (const auto& args : cases) {
        Machine m;
        m.setup().AddDevice({"*PNP0F03"});
        EXPECT_EQ(m.Run(args), kRegistrarExitFailed) << args.size();
        ASSERT_EQ(m.Boxes().size(), 1u);
        EXPECT_EQ(m.Boxes()[0].text, "STOP: Invalid Parameters!");
        EXPECT_EQ(m.Boxes()[0].title, "Touchscreen Driver Register");
        EXPECT_EQ(m.Boxes()[0].flags, kErrorFlags);
        // Argument checking comes before any device-setup call, and the error box sounds no beep.
        EXPECT_TRUE(m.setup().Calls().empty()) << "nothing is touched";
        EXPECT_EQ(m.world.ui.Beeps(), 0);
    }
}

TEST(RegistrarArguments, MissingInfStopsBeforeAnySearch) {
    // A file that is not there, a path that is a folder, and an empty path all give the same box.
    // The folder is added so that the second path really names a folder.
    for (const char* inf : {"C:\\WINDOWS\\inf\\NONE.INF", "C:\\WINDOWS\\inf", ""}) {
        Machine m;
        m.world.files.AddFolder("C:\\WINDOWS\\inf");
        EXPECT_EQ(m.Run({inf, "*PNP0F03", "Install"}), kRegistrarExitFailed);
        ASSERT_EQ(m.Boxes().size(), 1u);
        EXPECT_EQ(m.Boxes()[0].text, "STOP: INF file not found!");
        EXPECT_EQ(m.Boxes()[0].flags, kErrorFlags);
        EXPECT_TRUE(m.setup().Calls().empty());
    }
}

// The first field, the program name, is dropped. Spaces and tabs separate fields, and quotes only
// group text, so quotes inside a field join its parts: a"b c"d becomes "ab cd".
TEST(RegistrarArguments, SplitByTheUsualRules) {
    struct Case {
        const char* line;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"QMWS3Reg.exe a b c", {"a", "b", "c"}},
        {"\"C:\\Win dows\\QMWS3Reg.exe\" \"C:\\Win dows\\inf\\Q.INF\" *PNP0F03 Install",
         {"C:\\Win dows\\inf\\Q.INF", "*PNP0F03", "Install"}},
        {"reg  \t a\t\tb   ", {"a", "b"}},
        {"reg", {}},
        {"reg \"\" x", {"", "x"}},
        {"reg a\"b c\"d", {"ab cd"}},
        {"reg \\\\\"a b\\\\\" c", {"\\a b\\", "c"}},  // 2n backslashes + quote: n, grouping
        {"reg \\\"a", {"\"a"}},                       // 2n+1: n and a literal quote
        {"reg C:\\dir\\ x", {"C:\\dir\\", "x"}},      // backslashes alone stay
        {"reg \"a\"\"b\"", {"a\"b"}},                 // "" inside quotes is a quote
        {"reg \"unterminated b", {"unterminated b"}},
        {"\"unterminated program", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitArguments(c.line), c.args) << c.line;
}

// The list is read only within the given byte count. It ends at the first empty string or at the
// end of the buffer, whichever comes first, and a last entry without a NUL runs to the end.
TEST(RegistrarSearch, HardwareIdListsAreReadWithinTheirSize) {
    struct Case {
        std::string bytes;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {std::string("*PNP0F03\0PS2\0\0", 14), {"*PNP0F03", "PS2"}},
        {std::string("\0\0", 2), {}},
        {"", {}},
        {std::string("*PNP0F03\0PS2", 12), {"*PNP0F03", "PS2"}},  // no final empty string
        {"*PNP0F03", {"*PNP0F03"}},                               // not even a NUL
        {std::string("A\0\0B\0\0", 6), {"A"}},                    // the list ends at ""
        {std::string("A\0B\0\0", 5), {"A", "B"}},                 // odd size
    };
    for (const auto& c : cases) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        EXPECT_EQ(HardwareIdEntries(data, static_cast<std::uint32_t>(c.bytes.size())), c.entries);
    }
    // A null buffer yields no entries, even when a size is given.
    EXPECT_TRUE(HardwareIdEntries(nullptr, 10).empty());
}

TEST(RegistrarInstall, PresentDeviceGetsTheDriverWithoutRestart) {
    Machine m;
    m.setup().AddDevice({"ACPI\\PNP0303", "*PNP0303"});
    // The match is the second device's second hardware ID, so the trace lists all four IDs in
    // order before "Found!".
    const std::size_t mouse = m.setup().AddDevice({"ACPI\\PNP0F13", "*PNP0F03"}, kMouseInf);
    EXPECT_EQ(m.Install(), kRegistrarExitNoRestart);
    ASSERT_EQ(m.Boxes().size(), 1u);
    EXPECT_EQ(m.Boxes()[0].text, "Driver Installed successfully, no reboot required.");
    EXPECT_EQ(m.Boxes()[0].title, "Touchscreen Driver Register");
    EXPECT_EQ(m.Boxes()[0].flags, kInfoFlags);
    // The present device is switched to the touch INF, with the force flag. OpenSets of 0 shows
    // every opened device list was destroyed.
    EXPECT_EQ(m.setup().Devices()[mouse].driverInf, kTouchInf);
    EXPECT_EQ(m.setup().LastUpdateFlags(), kInstallFlagForce);
    EXPECT_EQ(m.setup().OpenSets(), 0u);
    EXPECT_TRUE(m.world.restart.Calls().empty());
    EXPECT_EQ(m.trace,
              "Search for Device ID: [*PNP0F03]\n"
              "Compare device ID: [ACPI\\PNP0303]\n"
              "Compare device ID: [*PNP0303]\n"
              "Compare device ID: [ACPI\\PNP0F13]\n"
              "Compare device ID: [*PNP0F03]\n"
              "Found! [*PNP0F03]\n");
}

TEST(RegistrarInstall, NoMatchCreatesARootDeviceAndASecondRunFindsIt) {
    Machine m;
    m.setup().AddDevice({"*PNP0F03"});  // the ID differs in case only
    // The comparison is case-sensitive: "*pnp0f03" does not match "*PNP0F03", so the search fails
    // and a root device is created.
    EXPECT_EQ(m.Install("*pnp0f03"), kRegistrarExitNoRestart);
    const auto& devices = m.setup().Devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_TRUE(devices[1].rootEnumerated);
    // The stored hardware IDs are the ID followed by two NULs, an empty list terminator after the
    // one entry: 8 characters plus 2 NULs make 10 bytes.
    EXPECT_EQ(*devices[1].hardwareIds, std::string("*pnp0f03\0\0", 10));
    EXPECT_EQ(devices[1].driverInf, kTouchInf);
    // The search reads the one device's hardware IDs and ends when the second enumeration fails.
    // Creation then reads the INF class, makes a list and a device, sets the IDs, registers,
    // updates the driver and destroys the list.
    const std::vector<Call> expected = {
        Call::GetAllPresentDevices,  Call::EnumDeviceInfo,       Call::GetHardwareIdProperty,
        Call::GetHardwareIdProperty, Call::EnumDeviceInfo,       Call::DestroyDeviceInfoList,
        Call::GetInfClass,           Call::CreateDeviceInfoList, Call::CreateDeviceInfo,
        Call::SetHardwareIdProperty, Call::RegisterDevice,       Call::UpdateDriver,
        Call::DestroyDeviceInfoList};
    EXPECT_EQ(m.setup().CallKinds(), expected);
    // Entry 8 is CreateDeviceInfo, and its detail is the class read from the INF.
    EXPECT_EQ(m.setup().Calls()[8].detail, "Mouse") << "named by the INF's class";
    // A failure with a known system message is traced as that message with its own CRLF, followed
    // by "\n".
    EXPECT_NE(m.trace.find("EnumDeviceInfo FAILURE: No more data is available.\r\n\n"),
              std::string::npos);
    EXPECT_EQ(m.setup().OpenSets(), 0u);

    // A second run finds the device it made and creates nothing more.
    Machine& again = m;
    again.trace.clear();
    EXPECT_EQ(again.Install("*pnp0f03"), kRegistrarExitNoRestart);
    EXPECT_EQ(m.setup().Devices().size(), 2u);
    EXPECT_NE(again.trace.find("Found! [*pnp0f03]"), std::string::npos);
}

TEST(RegistrarInstall, DevicesWithoutOrWithOddPropertiesAreWalkedSafely) {
    Machine m;
    // A device whose ID property is missing is skipped, not treated as a failure of the whole
    // search.
    m.setup().AddDeviceRaw(std::nullopt);                    // no hardware IDs: skipped
    m.setup().AddDeviceRaw(std::string("*PNP0F0", 7));       // cut short, no NUL
    m.setup().AddDeviceRaw(std::string("X\0*PNP0F03", 10));  // no final empty string
    EXPECT_EQ(m.Install(), kRegistrarExitNoRestart);
    // The seven bytes without a NUL are still compared, as "*PNP0F0". The match on the third
    // device is found without a final empty string.
    EXPECT_NE(m.trace.find("Compare device ID: [*PNP0F0]\n"), std::string::npos);
    EXPECT_NE(m.trace.find("Found! [*PNP0F03]\n"), std::string::npos);
    EXPECT_EQ(m.setup().Devices().size(), 3u) << "no device created";
}

TEST(RegistrarInstall, AStaleErrorLeftBySuccessfulCallsChangesNothing) {
    // Wine's calls may succeed leaving an older code in place; each judged step clears it.
    Machine m;
    // Calls that succeed leave 126 as the last error. The install must succeed both with a
    // matching device and when it has to create one.
    m.setup().SetErrorLeftBySuccess(126);
    m.setup().AddDevice({"*PNP0F03"});
    EXPECT_EQ(m.Install(), kRegistrarExitNoRestart);
    Machine fresh;
    fresh.setup().SetErrorLeftBySuccess(126);
    EXPECT_EQ(fresh.Install(), kRegistrarExitNoRestart) << fresh.trace;
    EXPECT_EQ(fresh.setup().Devices().size(), 1u);
}

TEST(RegistrarInstall, EachFailureEndsWithItsBoxAndCode) {
    struct Case {
        Call failing;
        std::uint32_t code;
        bool devicePresent;
        const char* text;
        const char* traced;
    };
    // Any failure during the search gives a box naming ERROR_NO_MORE_ITEMS, whatever its code. Any
    // failure after the search found nothing names InstallRootEnumeratedDriver. Codes without a
    // system message are traced as lowercase hex, for example "(0xe000020b)".
    const Case cases[] = {
        {Call::GetAllPresentDevices, 5, false, "Driver Installed Fail! (ERROR_NO_MORE_ITEMS)",
         "GetClassDevs(All Present Devices) FAILURE: (0x5)\n"},
        {Call::EnumDeviceInfo, 5, true, "Driver Installed Fail! (ERROR_NO_MORE_ITEMS)",
         "EnumDeviceInfo FAILURE: (0x5)\n"},
        {Call::GetHardwareIdProperty, 2, true, "Driver Installed Fail! (ERROR_NO_MORE_ITEMS)",
         "GetDeviceRegistryProperty FAILURE: The system cannot find the file specified.\r\n\n"},
        {Call::UpdateDriver, 0xE000020B, true,
         "Driver Installed Fail! (UpdateDriverForPlugAndPlayDevices)",
         "UpdateDriverForPlugAndPlayDevices FAILURE: (0xe000020b)\n"},
        {Call::GetInfClass, 2, false, "Driver Installed Fail! (InstallRootEnumeratedDriver)",
         "GetINFClass FAILURE: The system cannot find the file specified.\r\n\n"},
        {Call::CreateDeviceInfoList, 8, false,
         "Driver Installed Fail! (InstallRootEnumeratedDriver)", "CreateDeviceInfoList FAILURE"},
        {Call::CreateDeviceInfo, 8, false, "Driver Installed Fail! (InstallRootEnumeratedDriver)",
         "CreateDeviceInfo FAILURE"},
        {Call::SetHardwareIdProperty, 8, false,
         "Driver Installed Fail! (InstallRootEnumeratedDriver)",
         "SetDeviceRegistryProperty FAILURE"},
        {Call::RegisterDevice, 8, false, "Driver Installed Fail! (InstallRootEnumeratedDriver)",
         "CallClassInstaller(REGISTERDEVICE) FAILURE"},
        {Call::UpdateDriver, 8, false, "Driver Installed Fail! (InstallRootEnumeratedDriver)",
         "UpdateDriverForPlugAndPlayDevices FAILURE"},
    };
    for (const auto& c : cases) {
        Machine m;
        if (c.devicePresent) m.setup().AddDevice({"*PNP0F03"});
        m.setup().Fail(c.failing, c.code);
        SCOPED_TRACE(c.traced);
        EXPECT_EQ(m.Install(), kRegistrarExitFailed);
        ASSERT_EQ(m.Boxes().size(), 1u);
        EXPECT_EQ(m.Boxes()[0].text, c.text);
        EXPECT_EQ(m.Boxes()[0].flags, kErrorFlags);
        EXPECT_EQ(m.Boxes()[0].title, "Touchscreen Driver Register");
        EXPECT_NE(m.trace.find(c.traced), std::string::npos) << m.trace;
        // Even on failure, every opened device list is destroyed exactly once.
        EXPECT_EQ(m.setup().OpenSets(), 0u);
        EXPECT_EQ(m.setup().BadDestroys(), 0);
        // No half-installed device stays behind.
        for (std::size_t i = 0; i < m.setup().Devices().size(); ++i) {
            EXPECT_FALSE(m.setup().Devices()[i].rootEnumerated && m.setup().IsPresent(i));
        }
        EXPECT_TRUE(m.world.restart.Calls().empty());
    }
}

TEST(RegistrarInstall, AFailedDriverUpdateRemovesTheNewDeviceAgain) {
    Machine m;
    m.setup().Fail(Call::UpdateDriver, 8);
    EXPECT_EQ(m.Install(), kRegistrarExitFailed);
    const auto kinds = m.setup().CallKinds();
    ASSERT_GE(kinds.size(), 2u);
    // The removal comes just before the last call, so the new device is gone before the list is
    // closed.
    EXPECT_EQ(kinds[kinds.size() - 2], Call::RemoveDevice);
    // The next search sees no device with the ID: nothing was left behind.
    m.setup().ClearFailures();
    m.trace.clear();
    // A separate registrar searches directly, with failures cleared, to show that the removed
    // device is not found.
    Registrar r(m.app, RegistrarPorts::From(m.world, [&](const std::string& s) { m.trace += s; }));
    EXPECT_EQ(r.FindPresentDevice("*PNP0F03"), Registrar::Search::NotFound);

    // When the removal fails too, both are traced and the box is the same.
    Machine both;
    both.setup().Fail(Call::UpdateDriver, 8);
    both.setup().Fail(Call::RemoveDevice, 5);
    EXPECT_EQ(both.Install(), kRegistrarExitFailed);
    // The removal failure is traced with its hex code, and the box text stays the one for the
    // update failure.
    EXPECT_NE(both.trace.find("CallClassInstaller(REMOVE) FAILURE: (0x5)"), std::string::npos);
    EXPECT_EQ(both.Boxes().back().text, "Driver Installed Fail! (InstallRootEnumeratedDriver)");
}

TEST(RegistrarRestart, TheNoticeWordingFollowsTheOperationWord) {
    struct Case {
        const char* word;
        const char* title;
        const char* first;
    };
    // Only the exact word "Remove" gives the removal wording. "remove" and "Removed" get the setup
    // wording, so the match is case-sensitive and exact.
    const Case cases[] = {
        {"Remove", "TouchScreen Software Removal",
         "Removal is complete to uninstall TouchScreen drivers and utilities."},
        {"remove", "TouchScreen Software Setup",
         "Setup has finished installing TouchScreen drivers and utilities on your computer."},
        {"Install", "TouchScreen Software Setup",
         "Setup has finished installing TouchScreen drivers and utilities on your computer."},
        {"Removed", "TouchScreen Software Setup",
         "Setup has finished installing TouchScreen drivers and utilities on your computer."},
    };
    for (const auto& c : cases) {
        Machine m;
        m.setup().AddDevice({"*PNP0F03"});
        m.setup().SetRestartNeeded(true);
        // The operation word changes only the notice's wording. The exit code stays the restart
        // code.
        EXPECT_EQ(m.Run({kMouseInf, "*PNP0F03", c.word}), kRegistrarExitRestart) << c.word;
        ASSERT_EQ(m.Boxes().size(), 1u);
        EXPECT_EQ(m.Boxes()[0].text, std::string(c.first) + "\n\nThe Windows must be restarted.");
        EXPECT_EQ(m.Boxes()[0].title, c.title);
        EXPECT_EQ(m.Boxes()[0].flags, kInfoFlags);
        // Two restart calls are recorded, and the second carries the flags and reason checked
        // next.
        ASSERT_EQ(m.world.restart.Calls().size(), 2u);
        EXPECT_EQ(m.world.restart.Calls()[1].flags, 0x12u);
        EXPECT_EQ(m.world.restart.Calls()[1].reason, 0u);
        EXPECT_TRUE(m.world.restart.RestartRequested());
    }
}

TEST(RegistrarRestart, NoRestartNeededEndsWithZeroAlsoForRemove) {
    Machine m;
    m.setup().AddDevice({"*PNP0F03"});
    // "Remove" with no restart needed still exits with the no-restart code and the install
    // wording.
    EXPECT_EQ(m.Run({kMouseInf, "*PNP0F03", "Remove"}), kRegistrarExitNoRestart);
    EXPECT_EQ(m.Boxes().at(0).text, "Driver Installed successfully, no reboot required.");
    // The run still updates the device to the named INF; here that is the mouse INF.
    EXPECT_EQ(m.setup().Devices()[0].driverInf, kMouseInf);
}

TEST(RegistrarRestart, FailuresAreTracedAndARefusedRestartIsToldWithCodeOne) {
    struct Case {
        PrivilegeStep step;
        const char* trace;
    };
    // The step names are traced one after another with no separator. Each expected string ends
    // with "ExitWindowsEx", so the restart is attempted after any privilege failure.
    const Case cases[] = {
        {PrivilegeStep::OpenToken, "OpenProcessTokenAdjustTokenPrivilegesExitWindowsEx"},
        {PrivilegeStep::LookupPrivilege, "AdjustTokenPrivilegesExitWindowsEx"},
        {PrivilegeStep::AdjustPrivileges, "AdjustTokenPrivilegesExitWindowsEx"},
    };
    for (const auto& c : cases) {
        Machine m;
        m.setup().AddDevice({"*PNP0F03"});
        m.setup().SetRestartNeeded(true);
        m.world.restart.FailPrivilegeStep(c.step, kErrorNotAllAssigned);
        // A refused restart does not change the exit code. It only adds a second box after the
        // notice.
        EXPECT_EQ(m.Install(), kRegistrarExitRestart);
        EXPECT_NE(m.trace.find(c.trace), std::string::npos) << m.trace;
        ASSERT_EQ(m.Boxes().size(), 2u) << "the notice, then the refusal";
        EXPECT_EQ(m.Boxes()[1].text,
                  "Fail to autometic restart! The Windows must be restarted by yourself.");
        EXPECT_EQ(m.Boxes()[1].title, "TouchScreen Software Setup");
        EXPECT_EQ(m.Boxes()[1].flags, kInfoFlags);
    }
    Machine exitFails;
    exitFails.setup().AddDevice({"*PNP0F03"});
    exitFails.setup().SetRestartNeeded(true);
    // Here only the final exit call fails, while every privilege step succeeds.
    exitFails.world.restart.FailExitSystem();
    EXPECT_EQ(exitFails.Install(), kRegistrarExitRestart);
    // 13 is the length of "ExitWindowsEx". The trace must end with that name.
    EXPECT_EQ(exitFails.trace.substr(exitFails.trace.size() - 13), "ExitWindowsEx");
    EXPECT_EQ(exitFails.Boxes().size(), 2u);
}

}  // namespace
}  // namespace qm
