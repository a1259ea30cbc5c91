// Installation under Wine: the driver registrar against Wine's real device installation, the
// setup finisher on its defaults and vendor files, and the whole journey of each build from
// the installation through the first logon and calibrating to the removal and the restart that
// deletes the removal program's own files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixture/install_bench.h"
#include "runner/bench.h"
#include "runner/companions.h"
#include "runner/double_click.h"

namespace qm::wine {
namespace {

using namespace install;

constexpr UINT kErrorFlags = MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kInfoFlags = MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL;
const char* const kRegistrarTitle = "Touchscreen Driver Register";
const char* const kSetupTitle = "TouchScreen Driver Installation";
const char* const kInstalledText = "Driver Installed successfully, no reboot required.";
const std::string kDeviceText = "TouchScreen - PS/2 Mouse Driver V. [7.0.PS2]";

std::string Registrar() { return WindowsDir() + "\\QMwS3reg.exe"; }

// A copy of a fixture INF that also binds `id`, added to the model section `models`.
std::string InfBinding(const std::string& fixture, const std::string& models,
                       const std::string& descKey, const std::string& install,
                       const std::string& id) {
    std::string text = Fixture(fixture);
    const std::string header = "[" + models + "]\r\n";
    const std::size_t at = text.find(header);
    if (at == std::string::npos) return text;
    text.insert(at + header.size(), "%" + descKey + "%=" + install + "," + id + "\r\n");
    return text;
}

// Runs the registrar, answers its one box with OK and returns its exit code; the box and
// the trace are handed back for the caller's checks.
struct RegistrarRun {
    MessageBoxInfo box;
    std::optional<DWORD> exitCode;
    std::string trace;
};
RegistrarRun RunRegistrar(const std::string& arguments, const std::string& shot = "") {
    RegistrarRun run;
    const std::string traceFile = RunnerFolder() + "\\registrar_trace.txt";
    ScopedProcess p(StartWithOutput(Registrar(), arguments, traceFile));
    if (!p.get()) {
        ADD_FAILURE() << "the registrar did not start";
        return run;
    }
    run.box = WaitForMessageBox(p.get(), kStartMs);
    if (run.box) {
        if (!shot.empty()) Screenshot(shot);
        Answer(run.box, IDOK);
    }
    run.exitCode = WaitForExit(p.get(), kExitMs);
    run.trace = ReadFileText(traceFile).value_or("");
    return run;
}

TEST(RegistrarE2E, ArgumentErrorsStopWithCodeTwo) {
    struct Case {
        std::string arguments;
        const char* text;
    };
    const std::string inf = InfDir() + "\\QMWS3PS2.INF";
    const Case cases[] = {
        {"", "STOP: Invalid Parameters!"},
        {inf + " *PNP0F03", "STOP: Invalid Parameters!"},
        {inf + " *PNP0F03 Install now", "STOP: Invalid Parameters!"},
        // An INF path with a blank that its caller did not quote.
        {"C:\\Program Files\\Vestamorel\\QMWS3PS2.INF *PNP0F03 Install",
         "STOP: Invalid Parameters!"},
        {InfDir() + "\\NOSUCH.INF *PNP0F03 Install", "STOP: INF file not found!"},
    };
    ASSERT_TRUE(WriteFileText(inf, Fixture("QMWS3PS2.INF")));
    bool shot = false;
    for (const auto& c : cases) {
        SCOPED_TRACE("arguments: " + c.arguments);
        RegistrarRun run = RunRegistrar(c.arguments, shot ? "" : "registrar_invalid_parameters");
        shot = true;
        ASSERT_TRUE(run.box) << "no box";
        EXPECT_EQ(run.box.title, kRegistrarTitle);
        EXPECT_EQ(run.box.text, c.text);
        EXPECT_EQ(run.box.flags, std::optional<UINT>(kErrorFlags));
        EXPECT_EQ(run.box.shownIcon, BoxIcon::Stop);
        EXPECT_EQ(run.exitCode, std::optional<DWORD>(2));
        EXPECT_EQ(run.trace.find("Search for Device ID"), std::string::npos);
    }
}

TEST(RegistrarE2E, CreatesARootDeviceFindsItAgainAndPutsTheMouseDriverBack) {
    // An ID of this run's own, so a prefix kept from an earlier run holds no such device.
    char id[16];
    std::snprintf(id, sizeof id, "*QMW%04lX",
                  static_cast<unsigned long>((GetTickCount() ^ GetCurrentProcessId()) & 0xFFFF));
    const std::string touchInf = InfDir() + "\\qmwtest.inf";
    const std::string mouseInf = InfDir() + "\\qmwmouse.inf";
    ASSERT_TRUE(WriteFileText(touchInf, InfBinding("QMWS3PS2.INF", "TouchScreen",
                                                   "*pnp0f03.DeviceDesc", "QMTouch_Inst", id)));
    ASSERT_TRUE(WriteFileText(
        mouseInf, InfBinding("MSMOUSE.inf", "StdMouse", "*pnp0f03.DeviceDesc", "Ps2_Inst", id)));
    ASSERT_TRUE(RootDevicesWithId(id).empty());

    RegistrarRun first = RunRegistrar(touchInf + " " + id + " Install", "registrar_installed");
    ASSERT_TRUE(first.box);
    EXPECT_EQ(first.box.title, kRegistrarTitle);
    EXPECT_EQ(first.box.text, kInstalledText);
    EXPECT_EQ(first.box.flags, std::optional<UINT>(kInfoFlags));
    EXPECT_EQ(first.box.shownIcon, BoxIcon::Information);
    EXPECT_EQ(first.exitCode, std::optional<DWORD>(0));
    EXPECT_NE(first.trace.find(std::string("Search for Device ID: [") + id + "]"),
              std::string::npos)
        << first.trace;
    EXPECT_EQ(first.trace.find("Found!"), std::string::npos) << first.trace;
    std::vector<DeviceEntry> devices = RootDevicesWithId(id);
    ASSERT_EQ(devices.size(), 1u) << "one root-enumerated device made";
    EXPECT_EQ(devices[0].description, "TouchScreen PS/2 (*PnP0F03)");

    RegistrarRun second = RunRegistrar(touchInf + " " + id + " Install");
    EXPECT_EQ(second.exitCode, std::optional<DWORD>(0));
    EXPECT_NE(second.trace.find(std::string("Found! [") + id + "]"), std::string::npos)
        << second.trace;
    EXPECT_EQ(RootDevicesWithId(id).size(), 1u) << "no second device";

    RegistrarRun back = RunRegistrar(mouseInf + " " + id + " Remove");
    EXPECT_EQ(back.box.text, kInstalledText) << "no restart needed, also for Remove";
    EXPECT_EQ(back.exitCode, std::optional<DWORD>(0));
    devices = RootDevicesWithId(id);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].description, "Microsoft PS/2 Mouse");
    DeleteFileA(touchInf.c_str());
    DeleteFileA(mouseInf.c_str());
    RemoveRootDevices(id);
    EXPECT_TRUE(RootDevicesWithId(id).empty());
}

// The serial finisher on the bench's installation, with defaults and vendor data that reach
// the edges of its number reading (Windows' own profile calls read them here); the journeys
// below run it on the package's defaults.
TEST(FinisherE2E, StoresTheInstalledDefaultsAndVendorThenRestarts) {
    const Build build = Build::Serial;
    std::vector<std::string> names = SettingNames();
    for (const char* n : {"VenderName", "VenderStyle"}) names.push_back(n);
    ProductKeyRestorer restore(build, names);
    for (const auto& n : SettingNames()) DeleteValue(HKEY_LOCAL_MACHINE, ProductKeyPath(build), n);
    const std::string dir = InstallDir(build);
    ASSERT_TRUE(WriteFileText(dir + "\\setup.ini", kSetupIni));
    ASSERT_TRUE(WriteFileText(dir + "\\setup.oem", kSetupOem));
    ScopedProcess finisher(Start(ProgramPath(build, "QMwS3cdi.exe")));
    ASSERT_TRUE(finisher.get());
    MessageBoxInfo box = WaitForMessageBox(finisher.get(), kStartMs);
    ASSERT_TRUE(box) << "no notice";
    EXPECT_EQ(box.title, kSetupTitle);
    EXPECT_EQ(box.flags, std::optional<UINT>(kInfoFlags));
    for (const auto& [name, value] : StoredFromSetupIni())
        EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, ProductKeyPath(build), name), value) << name;
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, ProductKeyPath(build), "VenderName"),
              std::optional<std::string>("Journey Kiosks"));
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, ProductKeyPath(build), "VenderStyle"),
              std::optional<std::string>("21140212"));
    Answer(box, IDOK);
    EXPECT_EQ(WaitForExit(finisher.get(), kExitMs), std::optional<DWORD>(0));
    EXPECT_TRUE(WaitRestartDone());
    DeleteFileA((dir + "\\setup.ini").c_str());
    DeleteFileA((dir + "\\setup.oem").c_str());
}

// ---- the journeys: the real setup programs in a fresh prefix --------------------------------
// run.sh runs each PackageJourney test alone, in a new prefix that has seen nothing of the
// bench, with QM_PACKAGE_DIR naming the folder of the setup programs.

const char* const kRemovalTitle = "TouchScreen Software Removal";
constexpr DWORD kSetupMs = 180000;

std::string Letter(Build build) { return build == Build::Serial ? "c" : "p"; }
std::string Program(Build build, const char* role) { return "QMwS3" + Letter(build) + role; }
std::string RemovalFile(Build build) {
    return WindowsDir() + "\\QMWS3" + (build == Build::Serial ? "C" : "P") + "de.exe";
}
std::string Group(Build build) {
    return CommonProgramsDir() + "\\TouchScreen " + ProductTag(build);
}
std::string SystemDir() {
    char dir[MAX_PATH] = {};
    GetSystemDirectoryA(dir, MAX_PATH);
    return dir;
}
bool SamePath(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}
std::string Shot(Build build, const std::string& what) {
    return "package_" + what + (build == Build::Serial ? "_serial" : "_ps2");
}

// The simple settings of setup.ini, stored as they stand.
const char* const kPlainSettings[] = {"CalibrationMode",  "VirtualButton",    "RightButtonFunction",
                                      "FeedbackSound",    "FeedbackTone",     "FeedbackDuration",
                                      "DoubleClickSpeed", "DoubleClickWidth", "DoubleClickHeight",
                                      "PanelDirection"};

class PackageJourney : public testing::Test {
  protected:
    // The setup run unattended into `dir` (empty: its own folder), up to the setup finisher's
    // first window; the time from the setup's start to that window is reported.
    void RunSetup(Build build, const std::string& dir) {
        const std::string setup = SetupProgram(build);
        ASSERT_TRUE(FileExists(setup)) << setup << " is missing (QM_PACKAGE_DIR)";
        std::string args = "/VERYSILENT /SUPPRESSMSGBOXES /LOG=\"" + WindowsDir() + "\\setup-" +
                           ProductTag(build) + ".log\"";
        if (!dir.empty()) args += " /DIR=\"" + dir + "\"";
        const DWORD start = GetTickCount();
        ScopedProcess process(Start(setup, args));
        ASSERT_TRUE(process.get()) << "the setup did not start";
        HWND finisher = WaitForCaption(kSetupTitle, kSetupMs);
        const DWORD ms = GetTickCount() - start;
        ASSERT_TRUE(finisher) << "the setup finisher showed nothing";
        std::printf("[ timing ] %s: %lu ms from the setup's start to the finisher's window\n",
                    setup.c_str(), static_cast<unsigned long>(ms));
        RecordProperty("setup_to_finisher_ms_" + ProductTag(build), static_cast<int>(ms));
        // The setup ends without waiting for the finisher.
        EXPECT_EQ(WaitForExit(process.get(), kSetupMs), std::optional<DWORD>(0));
    }

    // The serial finisher's notice, answered: Windows restarts.
    void AnswerSerialNotice() {
        MessageBoxInfo box = WaitForMessageBoxTitled(kSetupTitle, kStartMs);
        ASSERT_TRUE(box) << "no restart notice";
        EXPECT_EQ(box.text,
                  "Setup has finished installing TouchScreen drivers and utilities on your "
                  "computer.\r\n\r\nThe Windows must be restarted.");
        Screenshot("package_setup_notice_serial");
        Answer(box, IDOK);
        ASSERT_TRUE(WaitRestartDone());
    }

    // What the setup left: the product key, the files, the logon entry, the Start-menu group
    // and the list entry; the finisher's settings from the installed setup.ini.
    void ExpectInstalled(Build build, const std::string& dir) {
        SCOPED_TRACE("installed " + ProductTag(build) + " in " + dir);
        const std::string key = ProductKeyPath(build);
        const std::pair<const char*, std::string> values[] = {
            {"VenderName", "Vestamorel"},
            {"VenderStyle", "11181209"},
            {"InstallPath", dir},
            {"WindowsPath", WindowsDir()},
            {"SystemPath", SystemDir()},
            {"HardwareID", build == Build::Serial ? "*ZKX0001" : "*PNP0F03"}};
        for (const auto& [name, value] : values) {
            EXPECT_EQ(ValueType(HKEY_LOCAL_MACHINE, key, name), std::optional<DWORD>(REG_SZ))
                << name;
            const auto stored = ReadString(HKEY_LOCAL_MACHINE, key, name);
            EXPECT_TRUE(stored && SamePath(*stored, value))
                << name << ": " << stored.value_or("(none)");
        }
        for (const char* role : {"cp", "ao", "rb", "di"})
            EXPECT_TRUE(FileExists(dir + "\\" + Program(build, role) + ".exe")) << role;
        for (const char* file : {"setup.ini", "setup.oem", "unins000.exe", "unins000.dat"})
            EXPECT_TRUE(FileExists(dir + "\\" + file)) << file;
        EXPECT_TRUE(FileExists(RemovalFile(build)));
        EXPECT_TRUE(FileExists(SystemDir() + "\\drivers\\" + DriverName(build) + ".sys"));
        if (build == Build::Ps2) {
            EXPECT_TRUE(FileExists(WindowsDir() + "\\QMWS3Reg.exe"));
            EXPECT_TRUE(FileExists(InfDir() + "\\QMWS3PS2.INF"));
        } else {
            const std::string service = "System\\CurrentControlSet\\Services\\QMWS3COM";
            EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, service, "Type"), std::optional<DWORD>(1));
            EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, service, "Start"), std::optional<DWORD>(1));
        }
        EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kRunKey, "TouchScreen " + ProductTag(build)),
                  std::optional<std::string>("\"" + dir + "\\" + Program(build, "ao") + ".exe\""));

        struct Link {
            const char* name;
            std::string path;
            const char* arguments;
        };
        const Link links[] = {
            {"TouchScreen Control Panel", dir + "\\" + Program(build, "cp") + ".exe", ""},
            {"Double-Click Settings", dir + "\\" + Program(build, "ao") + ".exe", "/SDC"},
            {"Remove TouchScreen", RemovalFile(build), ""}};
        for (const auto& l : links) {
            auto target = ReadShortcut(Group(build) + "\\" + l.name + ".lnk");
            ASSERT_TRUE(target) << "no shortcut " << l.name;
            EXPECT_TRUE(SamePath(target->path, l.path)) << l.name << ": " << target->path;
            EXPECT_EQ(target->arguments, l.arguments) << l.name;
        }

        const std::string list = ListKey(build);
        EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, list, "DisplayName"),
                  std::optional<std::string>("TouchScreen V.7.0." +
                                             std::string(build == Build::Serial ? "COM" : "PS2")));
        EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, list, "Publisher"),
                  std::optional<std::string>("Vestamorel"));
        const auto uninstall = ReadString(HKEY_LOCAL_MACHINE, list, "UninstallString");
        EXPECT_TRUE(uninstall && SamePath(*uninstall, "\"" + RemovalFile(build) + "\""))
            << uninstall.value_or("(none)");
        EXPECT_TRUE(ReadString(HKEY_LOCAL_MACHINE, list, "DisplayIcon").has_value());
        // The installer's own uninstaller has no entry of its own.
        for (const auto& sub : SubKeys(HKEY_LOCAL_MACHINE, kUninstallKey))
            EXPECT_FALSE(sub.find(ProductTag(build)) != std::string::npos &&
                         sub != "TouchScreen " + ProductTag(build))
                << "a second entry: " << sub;

        // The finisher stored the installed defaults.
        const std::string ini = dir + "\\setup.ini";
        auto number = [&](const char* name) {
            return static_cast<DWORD>(GetPrivateProfileIntA("Settings", name, -1, ini.c_str()));
        };
        for (const char* name : kPlainSettings)
            EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, key, name), std::optional<DWORD>(number(name)))
                << name;
        EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, key, "MouseSpeed"),
                  std::optional<DWORD>(number("MouseHSpeed") << 24 | number("MouseVSpeed") << 16 |
                                       number("MouseAcceleration") << 8 | number("MouseBypass")));
        EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, key, "RightButtonAutomatic"),
                  std::optional<DWORD>(
                      number("RightButtonAutoMode") << 24 | number("RightButtonAutoSTime") << 16 |
                      number("RightButtonAutoETime") << 8 | number("RightButtonAutoBeep")));
    }

    // The logon after the restart ran the startup program from the logon entry: Windows has
    // the installed double-click values. The entry's command also runs as it stands.
    void ExpectLogonRun(Build build, const std::string& dir) {
        SCOPED_TRACE("logon " + ProductTag(build));
        const std::string width = std::to_string(GetPrivateProfileIntA(
            "Settings", "DoubleClickWidth", -1, (dir + "\\setup.ini").c_str()));
        EXPECT_TRUE(WaitUntil(
            [&] {
                return ReadString(HKEY_CURRENT_USER, "Control Panel\\Mouse", "DoubleClickWidth") ==
                       std::optional<std::string>(width);
            },
            kStartMs))
            << "the logon did not apply the double-click width " << width;
        const std::string startup = Program(build, "ao") + ".exe";
        ASSERT_TRUE(WaitUntil([&] { return !ProcessRunning(startup.c_str()); }, kStartMs))
            << "the startup program of the logon did not end";
        auto command = ReadString(HKEY_LOCAL_MACHINE, kRunKey, "TouchScreen " + ProductTag(build));
        ASSERT_TRUE(command);
        const auto [program, arguments] = SplitCommand(*command);
        ScopedProcess run(Start(program, arguments));
        ASSERT_TRUE(run.get()) << "cannot start " << *command;
        EXPECT_EQ(WaitForExit(run.get(), kExitMs), std::optional<DWORD>(0));
    }

    // The control panel from its Start-menu shortcut finds the controller.
    void OpenControlPanel(Build build) {
        SCOPED_TRACE("control panel " + ProductTag(build));
        auto target = ReadShortcut(Group(build) + "\\TouchScreen Control Panel.lnk");
        ASSERT_TRUE(target);
        ScopedProcess panel(Start(target->path));
        HWND main = WaitForWindow(panel.get(), " TouchScreen Control Panel #" + ProductTag(build),
                                  kStartMs);
        if (!main) {
            MessageBoxInfo box = WaitForMessageBox(panel.get(), 100);
            FAIL() << "no control panel" << (box ? ": \"" + box.text + "\"" : "");
        }
        if (build == Build::Serial) {
            EXPECT_EQ(Text(FindControl(main, "lblSerialPort")).rfind("COM1", 0), 0u)
                << Text(FindControl(main, "lblSerialPort"));
        }
        Screenshot(Shot(build, "control_panel"));
        Click(FindControl(main, "cmdExit"));
        EXPECT_EQ(WaitForExit(panel.get(), kExitMs), std::optional<DWORD>(0));
    }

    // A second setup while the right-button helper runs from the logon and the control panel
    // is open: the helper is asked to close, the open panel stops the setup before any file is
    // replaced, with a message in the setup's log.
    void SetupOverRunningCopy(const std::string& dir) {
        SCOPED_TRACE("setup over a running copy");
        const std::string helper = Program(Build::Serial, "rb") + ".exe";
        ASSERT_TRUE(WaitUntil([&] { return ProcessRunning(helper.c_str()); }, kStartMs))
            << "no right-button helper from the logon";
        auto target = ReadShortcut(Group(Build::Serial) + "\\TouchScreen Control Panel.lnk");
        ASSERT_TRUE(target);
        ScopedProcess panel(Start(target->path));
        ASSERT_TRUE(WaitForWindow(panel.get(), " TouchScreen Control Panel #QM-COM", kStartMs));
        const std::string log = WindowsDir() + "\\setup-again.log";
        ScopedProcess again(
            Start(SetupProgram(Build::Serial),
                  "/VERYSILENT /SUPPRESSMSGBOXES /LOG=\"" + log + "\" /DIR=\"" + dir + "\""));
        ASSERT_TRUE(again.get());
        const auto code = WaitForExit(again.get(), kSetupMs);
        // 7: the setup's preparing step refused.
        EXPECT_EQ(code, std::optional<DWORD>(7)) << "the setup went on over an open control panel";
        EXPECT_FALSE(ProcessRunning(helper.c_str())) << "the helper was not closed";
        EXPECT_TRUE(IsRunning(panel.get()));
        EXPECT_NE(
            ReadFileText(log).value_or("").find(
                "Fail to install TouchScreen V.7.0.COM! (TouchScreen Control Panel is running"),
            std::string::npos)
            << ReadFileText(log).value_or("(no log)");
        EXPECT_FALSE(ProcessRunning(Program(Build::Serial, "di").append(".exe").c_str()))
            << "the finisher ran again";
        Kill(panel.get());
    }

    // What the real unins000.exe removed, seen before Windows restarts.
    void ExpectRemoved(Build build, const std::string& dir) {
        SCOPED_TRACE("removed " + ProductTag(build));
        // The uninstaller's last act, from its copy in the temporary folder once the process
        // the removal program waited for has ended: the folder with unins000.exe.
        EXPECT_TRUE(WaitUntil([&] { return !FolderExists(dir); }, 10000)) << dir;
        EXPECT_FALSE(ReadString(HKEY_LOCAL_MACHINE, kRunKey, "TouchScreen " + ProductTag(build)));
        EXPECT_FALSE(FolderExists(Group(build)));
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, ListKey(build)));
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, ProductKeyPath(build)));
        // The removal program (and the registrar) go at the restart; Windows' mouse INF stays.
        EXPECT_TRUE(FileExists(RemovalFile(build)));
        EXPECT_TRUE(IsPendingDeletion(RemovalFile(build)));
        if (build == Build::Ps2) {
            EXPECT_TRUE(FileExists(WindowsDir() + "\\QMWS3Reg.exe"));
            EXPECT_TRUE(IsPendingDeletion(WindowsDir() + "\\QMWS3Reg.exe"));
            EXPECT_TRUE(FileExists(InfDir() + "\\MSMOUSE.inf"));
        }
    }

    // The removal started from the list entry's uninstall command, up to the restart.
    void Remove(Build build, const std::string& dir) {
        SCOPED_TRACE("removal " + ProductTag(build));
        auto command = ReadString(HKEY_LOCAL_MACHINE, ListKey(build), "UninstallString");
        ASSERT_TRUE(command);
        const auto [program, arguments] = SplitCommand(*command);
        ScopedProcess removal(Start(program, arguments));
        HWND question = WaitForWindow(removal.get(), kRemovalTitle, kStartMs);
        ASSERT_TRUE(question) << "no question";
        Screenshot(Shot(build, "removal_question"));
        Click(FindControl(question, "cmdYes"));
        if (build == Build::Ps2) {
            MessageBoxInfo box = WaitForMessageBoxTitled(kRegistrarTitle, kStartMs * 2);
            ASSERT_TRUE(box) << "the registrar showed nothing";
            EXPECT_EQ(box.text, kInstalledText);
            ExpectRemoved(build, dir);
            Screenshot(Shot(build, "removal_done"));
            Answer(box, IDOK);
            // The progress window stays; the user restarts Windows (the journey's next step).
            EXPECT_TRUE(IsRunning(removal.get()));
        } else {
            MessageBoxInfo box = WaitForMessageBox(removal.get(), kStartMs);
            ASSERT_TRUE(box) << "no notice";
            EXPECT_EQ(box.text,
                      "Removal is complete to uninstall TouchScreen drivers and utilities.\r\n\r\n"
                      "The Windows must be restarted.");
            ExpectRemoved(build, dir);
            Screenshot(Shot(build, "removal_done"));
            Answer(box, IDOK);
            EXPECT_EQ(WaitForExit(removal.get(), kExitMs), std::optional<DWORD>(0));
            ASSERT_TRUE(WaitRestartDone());
        }
    }
};

// A kernel-driver service for the file the setup placed, loaded at every start of Windows.
bool RegisterDriverService(Build build) {
    SC_HANDLE scm = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CREATE_SERVICE);
    if (!scm) return false;
    const std::string name = DriverName(build);
    const std::string image = "\\SystemRoot\\system32\\drivers\\" + name + ".sys";
    SC_HANDLE service =
        CreateServiceA(scm, name.c_str(), name.c_str(), SERVICE_ALL_ACCESS, SERVICE_KERNEL_DRIVER,
                       SERVICE_SYSTEM_START, SERVICE_ERROR_NORMAL, image.c_str(), nullptr, nullptr,
                       nullptr, nullptr, nullptr);
    const bool ok = service != nullptr || GetLastError() == ERROR_SERVICE_EXISTS;
    if (service) CloseServiceHandle(service);
    CloseServiceHandle(scm);
    return ok;
}

// Whether the driver's device opens, given the start of Windows time to load it.
bool DriverLoaded(Build build) {
    return WaitUntil([&] { return BenchDriver(build).IsOpen(); }, kStartMs, 250);
}

// A journey is a sequence of steps, each ending where Windows restarts: run.sh runs the steps
// of one journey in order, in one fresh prefix, and restarts Wine between them (every program
// ends, and the next start loads the drivers and runs the logon entries as Windows' start does).

const std::string kSerialDir = "C:\\Program Files\\Touch Kiosk\\Serial Build";
const std::string kSerialDefaultDir = "C:\\Program Files\\Vestamorel\\QM-COM";
const std::string kPs2Dir = "C:\\Program Files\\Touch Kiosk\\PS2 Build";

// The serial package alone, set up into a folder with a blank; the finisher restarts Windows.
TEST_F(PackageJourney, Serial1Setup) {
    ASSERT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, ProductKeyPath(Build::Serial)))
        << "not a fresh prefix";
    RunSetup(Build::Serial, kSerialDir);
    if (HasFatalFailure()) return;
    ExpectInstalled(Build::Serial, kSerialDir);
    AnswerSerialNotice();
}

// After the restart: the driver loaded, the logon ran, the control panel from its shortcut;
// a second setup over the running copy; the removal from the list entry, which restarts.
TEST_F(PackageJourney, Serial2Restarted) {
    ASSERT_TRUE(DriverLoaded(Build::Serial)) << "the driver did not load at the restart";
    ExpectLogonRun(Build::Serial, kSerialDir);
    OpenControlPanel(Build::Serial);
    if (HasFatalFailure()) return;
    SetupOverRunningCopy(kSerialDir);
    Remove(Build::Serial, kSerialDir);
}

// The restart after the removal deleted the removal program.
TEST_F(PackageJourney, Serial3Removed) {
    EXPECT_FALSE(FileExists(RemovalFile(Build::Serial)));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, ProductKeyPath(Build::Serial)));
    // The service entry went with the uninstaller: no driver at this start.
    Sleep(5000);  // the time a driver at this start would have had
    EXPECT_FALSE(BenchDriver(Build::Serial).IsOpen());
}

// The PS/2 package beside the serial one: the serial package in its own folder first.
TEST_F(PackageJourney, SideBySide1SerialSetup) {
    ASSERT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, ProductKeyPath(Build::Ps2))) << "not a fresh prefix";
    RunSetup(Build::Serial, "");
    if (HasFatalFailure()) return;
    ExpectInstalled(Build::Serial, kSerialDefaultDir);
    AnswerSerialNotice();
}

// The PS/2 setup: the finisher's progress window, the registrar's device, and the window
// staying until the user restarts.
TEST_F(PackageJourney, SideBySide2Ps2Setup) {
    // Windows' own mouse INF, which the finisher and the registrar read.
    ASSERT_TRUE(WriteFileText(InfDir() + "\\MSMOUSE.inf", Fixture("MSMOUSE.inf")));
    RunSetup(Build::Ps2, kPs2Dir);
    if (HasFatalFailure()) return;
    HWND progress = WaitForCaption(kSetupTitle, kStartMs);
    ASSERT_TRUE(progress);
    EXPECT_EQ(Text(FindControl(progress, "lblMsg")), "Setup is updating your system...");
    MessageBoxInfo box = WaitForMessageBoxTitled(kRegistrarTitle, kStartMs * 2);
    ASSERT_TRUE(box) << "the registrar showed nothing";
    Screenshot("package_setup_progress_ps2");
    EXPECT_EQ(box.text, kInstalledText);
    Answer(box, IDOK);
    ExpectInstalled(Build::Ps2, kPs2Dir);
    EXPECT_EQ(IniValue(InfDir() + "\\QMWS3PS2.INF", "Strings", "OEM_CALL"), kDeviceText);
    bool touchDevice = false;
    for (const auto& d : RootDevicesWithId("*PNP0F03"))
        touchDevice |= d.description == kDeviceText + "(*PnP0F03)";
    EXPECT_TRUE(touchDevice) << "no *PNP0F03 device with the touch driver's package";
    EXPECT_TRUE(IsVisible(progress)) << "the finisher's window stays until Windows restarts";
    // The stand-in INF adds no service (see fixture/QMWS3PS2.INF): the bench registers the
    // driver file the setup placed, as the real INF's service entry does.
    EXPECT_TRUE(RegisterDriverService(Build::Ps2));
}

// After the restart: the PS/2 driver, the logon, the control panel; the removal from the list
// entry up to the registrar's box.
TEST_F(PackageJourney, SideBySide3Ps2Restarted) {
    ASSERT_TRUE(DriverLoaded(Build::Ps2)) << "the driver did not load at the restart";
    ExpectLogonRun(Build::Ps2, kPs2Dir);
    OpenControlPanel(Build::Ps2);
    if (HasFatalFailure()) return;
    Remove(Build::Ps2, kPs2Dir);
}

// After the restart: the PS/2 removal program and the registrar are gone, and the serial
// package still works.
TEST_F(PackageJourney, SideBySide4Ps2Removed) {
    EXPECT_FALSE(FileExists(RemovalFile(Build::Ps2)));
    EXPECT_FALSE(FileExists(WindowsDir() + "\\QMWS3Reg.exe"));
    EXPECT_TRUE(FileExists(InfDir() + "\\MSMOUSE.inf"));
    ExpectInstalled(Build::Serial, kSerialDefaultDir);
    ASSERT_TRUE(DriverLoaded(Build::Serial)) << "the serial driver is gone";
    OpenControlPanel(Build::Serial);
}

}  // namespace
}  // namespace qm::wine
