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
#include "runner/program_test.h"

namespace qm::wine {
namespace {

using namespace install;

// Flags expected on every error box: an OK button, the stop icon, and system-modal display.
constexpr UINT kErrorFlags = MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL;
// The same, but with the information icon, for success notices.
constexpr UINT kInfoFlags = MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL;
const char* const kRegistrarTitle = "Touchscreen Driver Register";
const char* const kSetupTitle = "TouchScreen Driver Installation";
const char* const kInstalledText = "Driver Installed successfully, no reboot required.";
const std::string kDeviceText = "TouchScreen - PS/2 Mouse Driver V. [7.0.PS2]";

// The registrar is expected in the Windows folder.
std::string Registrar() { return WindowsDir() + "\\QMwS3reg.exe"; }

// A copy of a fixture INF that also binds `id`, added to the model section `models`.
std::string InfBinding(const std::string& fixture, const std::string& models,
                       const std::string& descKey, const std::string& install,
                       const std::string& id) {
    // Reads the text of the fixture INF.
    std::string text = Fixture(fixture);
    // Model section headers are matched with CRLF line endings, since that is the line ending of
    // the inserted line too.
    const std::string header = "[" + models + "]\r\n";
    const std::size_t at = text.find(header);
    // Without the section, the INF comes back unchanged and binds nothing extra.
    if (at == std::string::npos) return text;
    // Inserts the binding as the first line of the section. With models "TouchScreen", key
    // "*pnp0f03.DeviceDesc", install "QMTouch_Inst" and id "*QMW1A2B", the line is
    // %*pnp0f03.DeviceDesc%=QMTouch_Inst,*QMW1A2B.
    text.insert(at + header.size(), "%" + descKey + "%=" + install + "," + id + "\r\n");
    return text;
}

// Runs the registrar, answers its one box with OK and returns its exit code; the box and
// the trace are handed back for the caller's checks.
struct RegistrarRun {
    // Empty when no box appeared within kStartMs.
    MessageBoxInfo box;
    // Empty when the registrar did not exit within kExitMs.
    std::optional<DWORD> exitCode;
    // Whatever the registrar wrote to its redirected output, or empty if the file could not be
    // read.
    std::string trace;
};
// Every run writes its output to the same trace file in the runner folder. The screenshot is taken
// before the box is answered, so the picture shows the box, and a missing process reports a
// failure and returns an empty run.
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

// Every argument mistake must stop with one error box and exit code 2, before the registrar starts
// looking for a device.
TEST(RegistrarE2E, ArgumentErrorsStopWithCodeTwo) {
    struct Case {
        std::string arguments;
        const char* text;
    };
    // This INF exists for every case below, so the count cases fail only on their arguments and
    // the last case fails only on the missing file.
    const std::string inf = InfDir() + "\\QMWS3PS2.INF";
    // Argument counts of zero, two and four are all refused; "Install now" and an unquoted path
    // containing a blank each split into extra arguments.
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
    // Only the first case is captured as a screenshot.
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
        // No search line in the trace proves that the registrar stopped before looking for the
        // device.
        EXPECT_EQ(run.trace.find("Search for Device ID"), std::string::npos);
    }
}

TEST(RegistrarE2E, CreatesARootDeviceFindsItAgainAndPutsTheMouseDriverBack) {
    // An ID of this run's own, so a prefix kept from an earlier run holds no such device.
    char id[16];
    // Produces an ID such as "*QMW1A2B" from the low 16 bits of the tick count XOR'd with the
    // process ID; the 16-byte buffer easily holds its 8 characters plus the terminator.
    std::snprintf(id, sizeof id, "*QMW%04lX",
                  static_cast<unsigned long>((GetTickCount() ^ GetCurrentProcessId()) & 0xFFFF));
    const std::string touchInf = InfDir() + "\\qmwtest.inf";
    const std::string mouseInf = InfDir() + "\\qmwmouse.inf";
    // Two INF copies that both bind this ID: the touch one under the TouchScreen models and the
    // mouse one under StdMouse.
    ASSERT_TRUE(WriteFileText(touchInf, InfBinding("QMWS3PS2.INF", "TouchScreen",
                                                   "*pnp0f03.DeviceDesc", "QMTouch_Inst", id)));
    ASSERT_TRUE(WriteFileText(
        mouseInf, InfBinding("MSMOUSE.inf", "StdMouse", "*pnp0f03.DeviceDesc", "Ps2_Inst", id)));
    // No device may carry the ID yet; otherwise the first run would find a device instead of
    // creating one.
    ASSERT_TRUE(RootDevicesWithId(id).empty());

    // The first run must search without finding anything, and create exactly one root device
    // described by the touch INF.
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

    // The second run with the same arguments must find the device it made before and not add
    // another.
    RegistrarRun second = RunRegistrar(touchInf + " " + id + " Install");
    EXPECT_EQ(second.exitCode, std::optional<DWORD>(0));
    EXPECT_NE(second.trace.find(std::string("Found! [") + id + "]"), std::string::npos)
        << second.trace;
    EXPECT_EQ(RootDevicesWithId(id).size(), 1u) << "no second device";

    // Remove with the mouse INF must put the mouse driver back on the same single device, and
    // still report that no restart is needed.
    RegistrarRun back = RunRegistrar(mouseInf + " " + id + " Remove");
    EXPECT_EQ(back.box.text, kInstalledText) << "no restart needed, also for Remove";
    EXPECT_EQ(back.exitCode, std::optional<DWORD>(0));
    devices = RootDevicesWithId(id);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].description, "Microsoft PS/2 Mouse");
    // Removes the INF copies and every device with this ID, so later runs start clean.
    DeleteFileA(touchInf.c_str());
    DeleteFileA(mouseInf.c_str());
    RemoveRootDevices(id);
    EXPECT_TRUE(RootDevicesWithId(id).empty());
}

// ---- the journey ----------------------------------------------------------------------------

struct RawPointXY {
    std::int16_t x;
    std::int16_t y;
};
// Raw corner touches, in the same order as the prompts named in kCornerNames.
const RawPointXY kCorners[] = {{100, 120}, {900, 120}, {900, 880}, {100, 880}};
const char* const kCornerNames[] = {"TOP-LEFT", "TOP-RIGHT", "DOWN-RIGHT", "DOWN-LEFT"};
// What the calibration engine makes of the four corners above.
const std::uint16_t kCornerCalibration[6] = {87, 500, 913, 103, 500, 897};

// Follows one build from the setup finisher through logon, calibration and removal, one member
// function per stage, with a TearDown that puts back the files removal deletes.
class JourneyTest : public testing::TestWithParam<Build> {
  protected:
    Build build() const { return GetParam(); }
    bool Ps2() const { return GetParam() == Build::Ps2; }
    // Picks program file names, for example QMwS3pdi.exe for the PS/2 build and QMwS3cdi.exe for
    // the serial build.
    std::string Letter() const { return Ps2() ? "p" : "c"; }
    std::string Install() const { return InstallDir(build()); }
    // Keeps the two builds' screenshots from overwriting each other.
    std::string Shot(const std::string& what) const { return what + (Ps2() ? "_ps2" : "_serial"); }

    // Every setting taken from setup.ini must appear as a DWORD under the product key, alongside
    // the two vendor strings.
    void CheckSettingsStored() {
        for (const auto& [name, value] : StoredFromSetupIni())
            EXPECT_EQ(ReadDword(HKEY_LOCAL_MACHINE, ProductKeyPath(build()), name), value) << name;
        EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, ProductKeyPath(build()), "VenderName"),
                  std::optional<std::string>("Journey Kiosks"));
        EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, ProductKeyPath(build()), "VenderStyle"),
                  std::optional<std::string>("21140212"));
    }

    // The installer's last step: the setup finisher.
    void FinishSetup() {
        // The finisher is the last step the installer runs.
        ScopedProcess finisher(Start(ProgramPath(build(), "QMwS3" + Letter() + "di.exe")));
        ASSERT_TRUE(finisher.get());
        // On PS/2 the finisher runs the registrar and keeps its own progress window open. The
        // checks then cover the stored settings, the HardwareID changed from "*OLD", the INF
        // strings the finisher rewrote, and the *PNP0F03 device now carrying the touch driver's
        // package.
        if (Ps2()) {
            HWND progress = WaitForWindow(finisher.get(), kSetupTitle, kStartMs);
            ASSERT_TRUE(progress) << "no progress window";
            EXPECT_EQ(Text(FindControl(progress, "lblMsg")), "Setup is updating your system...");
            // The box is found by title, because it belongs to the registrar process rather than
            // to the finisher; the timeout is doubled because two programs have to start.
            MessageBoxInfo box = WaitForMessageBoxTitled(kRegistrarTitle, kStartMs * 2);
            ASSERT_TRUE(box) << "the registrar showed nothing";
            Screenshot(Shot("journey_setup_progress"));
            EXPECT_EQ(box.text, kInstalledText);
            EXPECT_EQ(box.flags, std::optional<UINT>(kInfoFlags));
            Answer(box, IDOK);
            // Waits until the box has gone before checking what was stored.
            ASSERT_TRUE(WaitUntilGone(box.window, kExitMs));

            CheckSettingsStored();
            EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, ProductKeyPath(build()), "HardwareID"),
                      std::optional<std::string>("*PNP0F03"));
            const std::string inf = InfDir() + "\\QMWS3PS2.INF";
            EXPECT_EQ(IniValue(inf, "Strings", "OEM_CALL"), kDeviceText);
            EXPECT_EQ(IniValue(inf, "Strings", "*pnp0f13.DeviceDesc"), kDeviceText + "(*PnP0F13)");
            EXPECT_EQ(IniValue(inf, "Strings", "mouclass.SvcDesc"), "Mouse Class Driver");
            EXPECT_EQ(IniValue(inf, "Strings", "MouseClassName"),
                      "Mice and other pointing devices");
            // The device carries the touch driver's package, under the texts the finisher wrote.
            bool touchDevice = false;
            for (const auto& d : RootDevicesWithId("*PNP0F03"))
                touchDevice |= d.description == kDeviceText + "(*PnP0F03)";
            EXPECT_TRUE(touchDevice) << "no *PNP0F03 device with the touch driver's package";
            // The progress window stays until Windows restarts or the user logs off.
            EXPECT_TRUE(IsVisible(progress));
            EXPECT_TRUE(IsRunning(finisher.get()));
        } else {
            // On the serial build the notice comes from the finisher itself. The settings are
            // checked before OK is pressed, so they must already be stored by the time the notice
            // shows.
            MessageBoxInfo box = WaitForMessageBox(finisher.get(), kStartMs);
            ASSERT_TRUE(box) << "no notice";
            Screenshot(Shot("journey_setup_notice"));
            EXPECT_EQ(box.title, kSetupTitle);
            EXPECT_EQ(box.text,
                      "Setup has finished installing TouchScreen drivers and utilities on your "
                      "computer.\r\n\r\nThe Windows must be restarted.");
            EXPECT_EQ(box.flags, std::optional<UINT>(kInfoFlags));
            CheckSettingsStored();
            Answer(box, IDOK);
            // The restart request goes through under Wine and the finisher ends.
            EXPECT_EQ(WaitForExit(finisher.get(), kExitMs), std::optional<DWORD>(0));
            EXPECT_TRUE(WaitRestartDone());
        }
    }

    // The first logon after the installation: the startup program runs without arguments, puts
    // the double-click values the finisher stored into Windows and the mouse key, and starts the
    // right-button helper when the driver's block asks for it. The logon run reads the
    // right-button settings from the driver, not from the product key, and the bench's driver
    // keeps a block of its own: that block decides whether a helper is expected.
    void Logon() {
        // Closes any companions left from earlier runs, because the ASSERT below requires that no
        // helper be registered.
        CloseCompanions(build());
        CompanionStandIns companions(build(), /*withVr=*/true);
        ASSERT_TRUE(companions.Ok()) << "the companion stand-in was not built";
        BenchDriver driver(build());
        ASSERT_TRUE(driver.IsOpen()) << "the touch driver does not answer";
        auto before = driver.PeekState();
        ASSERT_TRUE(before);
        ASSERT_EQ(before->rbWindow, -1) << "a helper is still registered";
        auto block = driver.PeekBlock();
        ASSERT_TRUE(block);
        ASSERT_NE((*block)[QM_BLOCK_COM_PORT], 0) << "the driver reports no controller";
        // A helper is expected when the right-button function is 1, unless auto mode is on
        // together with virtual button 4. For example, function 1 with auto mode 0 expects a
        // helper, while function 1 with auto mode 2 and virtual button 4 does not.
        const bool helperWanted = (*block)[QM_BLOCK_RIGHT_BUTTON_FUNCTION] == 1 &&
                                  !((*block)[QM_BLOCK_RIGHT_BUTTON_AUTO_MODE] != 0 &&
                                    (*block)[QM_BLOCK_VIRTUAL_BUTTON] == 4);

        const auto& stored = StoredFromSetupIni();
        const DoubleClick installed{*stored.at("DoubleClickSpeed"),
                                    static_cast<int>(*stored.at("DoubleClickWidth")),
                                    static_cast<int>(*stored.at("DoubleClickHeight"))};
        // Windows must start with different values; otherwise the check after the startup run
        // would prove nothing.
        ASSERT_NE(ProbeDoubleClick(), std::optional<DoubleClick>(installed))
            << "Windows already has the installed values";

        // Clearing the log leaves only the startup program's own requests in it.
        ASSERT_TRUE(driver.ClearLog());
        ScopedProcess startup(Start(ProgramPath(build(), "QMwS3" + Letter() + "ao.exe")));
        ASSERT_TRUE(startup.get()) << "the startup program did not start";
        EXPECT_EQ(WaitForExit(startup.get(), kExitMs), std::optional<DWORD>(0));
        EXPECT_EQ(ProbeDoubleClick(), std::optional<DoubleClick>(installed));
        ExpectMouseKey(installed);

        auto log = driver.ReadLog();
        ASSERT_TRUE(log);
        const std::vector<std::uint32_t> codes = log->Codes();
        ASSERT_FALSE(codes.empty());
        // The startup program's first request must be the block read that the expected outcome was
        // worked out from.
        EXPECT_EQ(codes[0], IOCTL_TOUCH_GET_PARAMETERS);
        if (helperWanted) {
            ASSERT_GE(codes.size(), 2u);
            // When a helper is wanted, the state read comes second, and the helper must then
            // register a window that actually exists.
            EXPECT_EQ(codes[1], IOCTL_TOUCH_GET_RB_STATE);
            ASSERT_TRUE(WaitUntil(
                [&] {
                    auto s = driver.PeekState();
                    return s && s->rbWindow != -1;
                },
                kStartMs))
                << "the right-button helper did not register";
            // The int32 window value is sign-extended through LONG_PTR before it is turned into a
            // handle.
            HWND rb = reinterpret_cast<HWND>(static_cast<LONG_PTR>(driver.PeekState()->rbWindow));
            EXPECT_TRUE(IsWindow(rb));
        } else {
            // With no helper wanted, there must be no right-button state read and no registration.
            for (std::uint32_t c : codes) EXPECT_NE(c, IOCTL_TOUCH_GET_RB_STATE);
            auto s = driver.PeekState();
            ASSERT_TRUE(s);
            EXPECT_EQ(s->rbWindow, -1) << "a helper was started";
        }
        // The calibration runs with no companion of this logon left.
        CloseCompanions(build());
        auto after = driver.PeekState();
        ASSERT_TRUE(after);
        // Both registrations must be cleared once the companions are closed.
        EXPECT_EQ(after->rbWindow, -1) << "the helper did not go";
        EXPECT_EQ(after->vrWindow, -1) << "the vr program did not go";
    }

    // The user calibrates the panel in the control panel with four touches.
    void Calibrate() {
        // A reset empties the queue and restores the default block before the control panel reads
        // it.
        BenchDriver driver(build());
        ASSERT_TRUE(driver.IsOpen()) << "the touch driver does not answer";
        ASSERT_TRUE(driver.Reset());
        ScopedProcess panel(Start(ProgramPath(build(), "QMwS3" + Letter() + "cp.exe")));
        HWND main = WaitForWindow(panel.get(), " TouchScreen Control Panel #" + ProductTag(build()),
                                  kStartMs);
        ASSERT_TRUE(main) << "no control panel";
        Click(FindControl(main, "cmdCalibration"));
        HWND screen = WaitForWindow(panel.get(), "Calibration", kStartMs);
        ASSERT_TRUE(screen) << "no calibration screen";
        HWND line2 = FindControl(screen, "lblMesg2");
        for (int i = 0; i < 4; ++i) {
            const std::string wanted =
                std::string("show on the ") + kCornerNames[i] + " of the screen";
            ASSERT_TRUE(
                WaitUntil([&] { return IsVisible(line2) && Text(line2) == wanted; }, kStartMs))
                << "no prompt for " << kCornerNames[i];
            // Each corner gets four touched samples and one release at the same point.
            std::vector<Sample> samples(4, Sample{kCorners[i].x, kCorners[i].y, true});
            samples.push_back(Sample{kCorners[i].x, kCorners[i].y, false});
            ASSERT_TRUE(driver.Inject(samples));
            // An empty queue means the panel has read all five samples, and only then does the
            // loop wait for the next prompt.
            ASSERT_TRUE(WaitUntil(
                [&] {
                    auto s = driver.PeekState();
                    return s && s->samplesQueued == 0;
                },
                kStartMs));
        }
        MessageBoxInfo keep = WaitForMessageBox(panel.get(), kStartMs);
        ASSERT_TRUE(keep) << "no question after the fourth touch";
        // Answering Yes keeps the calibration; the panel's main window must come back before the
        // block is read.
        Answer(keep, IDYES);
        ASSERT_TRUE(WaitUntil([&] { return IsVisible(main); }, kExitMs));
        auto block = driver.PeekBlock();
        ASSERT_TRUE(block);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(U16(*block, QM_BLOCK_CALIBRATION_DATA + 2 * i), kCornerCalibration[i]) << i;
        Click(FindControl(main, "cmdExit"));
        EXPECT_EQ(WaitForExit(panel.get(), kExitMs), std::optional<DWORD>(0));
    }

    // The user removes the package with the removal program in the Windows folder.
    void Remove() {
        ASSERT_TRUE(PlaceUninstaller(Install(), 1000));
        // For example QMWS3Pde.exe for the PS/2 build.
        const std::string removalFile = WindowsDir() + "\\QMWS3" + (Ps2() ? "P" : "C") + "de.exe";
        ScopedProcess removal(Start(removalFile));
        HWND question = WaitForWindow(removal.get(), "TouchScreen Software Removal", kStartMs);
        ASSERT_TRUE(question) << "no question";
        Screenshot(Shot("journey_removal_question"));
        Click(FindControl(question, "cmdYes"));
        HWND progress = nullptr;
        // The progress window is recognised as any top-level window of the removal process that
        // has an lblMsg control, since its title is not checked.
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (HWND w : TopWindowsOf(removal->pid))
                    if (FindControl(w, "lblMsg")) progress = w;
                return progress != nullptr;
            },
            kStartMs))
            << "no progress window";
        EXPECT_EQ(Text(FindControl(progress, "lblMsg")), "Removing files from your system...");
        Screenshot(Shot("journey_removal_progress"));

        // On PS/2, removal runs the registrar to put the mouse driver back, marks its own file and
        // the registrar for deletion at restart, and stays running. On serial it shows a restart
        // notice, exits with 0 and restarts.
        if (Ps2()) {
            MessageBoxInfo box = WaitForMessageBoxTitled(kRegistrarTitle, kStartMs * 2);
            ASSERT_TRUE(box) << "the registrar showed nothing";
            EXPECT_EQ(box.text, kInstalledText);
            EXPECT_EQ(Text(FindControl(progress, "lblMsg")), "Removal is updating your system...");
            Answer(box, IDOK);
            bool mouseBack = false;
            for (const auto& d : RootDevicesWithId("*PNP0F03"))
                mouseBack |= d.description == "Microsoft PS/2 Mouse";
            EXPECT_TRUE(mouseBack) << "the *PNP0F03 device did not get the mouse driver back";
            EXPECT_TRUE(IsPendingDeletion(WindowsDir() + "\\QMWS3Pde.exe"));
            EXPECT_TRUE(IsPendingDeletion(WindowsDir() + "\\QMWS3Reg.exe"));
            EXPECT_TRUE(IsRunning(removal.get())) << "stays until Windows restarts";
            // No restart was needed for the device; the user restarts Windows later.
            ASSERT_TRUE(RestartPrefix());
        } else {
            MessageBoxInfo box = WaitForMessageBox(removal.get(), kStartMs);
            ASSERT_TRUE(box) << "no notice";
            EXPECT_EQ(box.text,
                      "Removal is complete to uninstall TouchScreen drivers and utilities.\r\n\r\n"
                      "The Windows must be restarted.");
            EXPECT_EQ(box.flags, std::optional<UINT>(kInfoFlags));
            // Checked before OK is pressed, so the deletion must already be scheduled by the time
            // the notice shows.
            EXPECT_TRUE(IsPendingDeletion(removalFile));
            Answer(box, IDOK);
            EXPECT_EQ(WaitForExit(removal.get(), kExitMs), std::optional<DWORD>(0));
            EXPECT_TRUE(WaitRestartDone());
        }
        // The removal program must have run the uninstaller with /SILENT.
        EXPECT_NE(UninstallerLog(Install()).find("/SILENT"), std::string::npos);
        // The restart deletes the program's own files.
        EXPECT_TRUE(WaitUntil([&] { return !FileExists(removalFile); }, kExitMs))
            << removalFile << " is still there";
        if (Ps2()) {
            // On PS/2 the restart also removes the registrar.
            EXPECT_FALSE(FileExists(WindowsDir() + "\\QMWS3Reg.exe"));
        }
    }

    void TearDown() override {
        // The package goes back in place for the tests after this one.
        for (const char* file : {"QMwS3cde.exe", "QMwS3pde.exe", "QMwS3reg.exe"}) {
            const std::string target = WindowsDir() + "\\" + file;
            // file[5] is the letter after "QMwS3": 'c' copies from the serial build, while 'p' and
            // 'r' copy from the PS/2 build.
            const Build from = file[5] == 'c' ? Build::Serial : Build::Ps2;
            if (!FileExists(target)) CopyInto(ProgramPath(from, file), target);
        }
        // Clears the pending deletions, so a later restart does not delete the files that were
        // just restored.
        ClearPendingDeletions();
        if (Ps2()) RemoveRootDevices("*PNP0F03");
        DeleteFileA((Install() + "\\setup.ini").c_str());
        DeleteFileA((Install() + "\\setup.oem").c_str());
    }
};

// Runs the four stages in order. Each stage's ASSERT only returns from its own member function, so
// HasFatalFailure stops the test before the next stage runs on a broken state.
TEST_P(JourneyTest, InstallCalibrateRemoveAndRestart) {
    std::vector<std::string> names = SettingNames();
    for (const char* n : {"VenderName", "VenderStyle", "HardwareID"}) names.push_back(n);
    // The restorer and DoubleClickKeys are RAII objects that put the product key values and
    // double-click keys back when the test ends.
    ProductKeyRestorer restore(build(), names);
    DoubleClickKeys doubleClick(build());  // the logon run changes them
    // Deletes the settings so the finisher has to write every one of them.
    for (const auto& n : SettingNames())
        DeleteValue(HKEY_LOCAL_MACHINE, ProductKeyPath(build()), n);
    ClearPendingDeletions();
    ASSERT_TRUE(WriteFileText(Install() + "\\setup.ini", kSetupIni));
    ASSERT_TRUE(WriteFileText(Install() + "\\setup.oem", kSetupOem));
    if (Ps2()) {
        RemoveRootDevices("*PNP0F03");  // left by a run that was cut short
        ASSERT_TRUE(WriteFileText(InfDir() + "\\QMWS3PS2.INF", Fixture("QMWS3PS2.INF")));
        ASSERT_TRUE(WriteFileText(InfDir() + "\\MSMOUSE.inf", Fixture("MSMOUSE.inf")));
        // "*OLD" makes the finisher's change to the HardwareID visible.
        ASSERT_TRUE(WriteString(HKEY_LOCAL_MACHINE, ProductKeyPath(build()), "HardwareID", "*OLD"));
    }

    // This trace stays active for the rest of the test; the inner traces add the name of each
    // later stage.
    SCOPED_TRACE("installation");
    FinishSetup();
    if (HasFatalFailure()) return;
    {
        SCOPED_TRACE("logon");
        Logon();
        if (HasFatalFailure()) return;
    }
    {
        SCOPED_TRACE("calibration");
        Calibrate();
        if (HasFatalFailure()) return;
    }
    SCOPED_TRACE("removal");
    Remove();
}

// Instantiates the journey for both builds, with BuildName giving each instance its readable
// suffix.
INSTANTIATE_TEST_SUITE_P(BothBuilds, JourneyTest, testing::Values(Build::Serial, Build::Ps2),
                         BuildName);

}  // namespace
}  // namespace qm::wine
