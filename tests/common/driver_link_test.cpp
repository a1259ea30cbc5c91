/*
 * Tests DriverLink against simulated devices, processes and windows, and also pins down the
 * behaviour of those simulations, which other suites rely on. A World bundles one simulated
 * driver, process table and window list with a link built over them. Most link tests loop over the
 * Requests() table, so every request is checked the same way. Prime fills the driver's side and
 * the link's buffers with deliberately different contents, so each test can tell a buffer that
 * took a reply from one left as it was. The tests then cover reopening after the driver restarts,
 * messages to companion windows and starting companion programs.
 */
#include "common/driver_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "sim/sim_driver.h"
#include "sim/sim_processes.h"
#include "sim/sim_windows.h"

namespace qm {
namespace {

using sim::SimDriver;
using sim::SimProcesses;
using sim::SimWindows;

// Copies any byte range, such as the array Encode returns, into a vector so it compares directly
// with the input and output vectors the simulated driver logs.
template <typename Bytes>
std::vector<std::uint8_t> Vec(const Bytes& b) {
    return {b.begin(), b.end()};
}

// The members are declared with driver, processes and windows before link, so they are constructed
// first and exist when the link takes them.
struct World {
    // The simulated driver is built on the variant's device path; the serial variant is the
    // default.
    explicit World(const Variant& v = kSerialVariant)
        : driver(DevicePath(v)), link(driver, processes, windows, v) {}
    SimDriver driver;
    SimProcesses processes;
    SimWindows windows;
    DriverLink link;
};

// Both variants must make exactly one open. It must use the path and CreateFile-style arguments
// named beside each expectation, and the handle the link keeps must be one the simulation holds
// open.
TEST(DriverLink, OpensTheVariantsDeviceWithTheClassicArguments) {
    for (const Variant* v : {&kSerialVariant, &kPs2Variant}) {
        SCOPED_TRACE(std::string(v->variantName));
        World w(*v);
        ASSERT_TRUE(w.link.OpenDriver());
        ASSERT_EQ(w.driver.Opens().size(), 1u);
        const DeviceOpenArgs& a = w.driver.Opens()[0];
        EXPECT_EQ(a.path, v->isPs2 ? "\\\\.\\QMWS3PS2" : "\\\\.\\QMWS3COM");
        EXPECT_EQ(a.desiredAccess, 0x80000000u);  // GENERIC_READ
        EXPECT_EQ(a.shareMode, 0x3u);             // FILE_SHARE_READ | FILE_SHARE_WRITE
        EXPECT_EQ(a.securityLength, 0u);
        EXPECT_FALSE(a.securityDescriptor);
        EXPECT_FALSE(a.securityInherit);
        EXPECT_EQ(a.creationDisposition, 3u);    // OPEN_EXISTING
        EXPECT_EQ(a.flagsAndAttributes, 0x80u);  // FILE_ATTRIBUTE_NORMAL
        EXPECT_FALSE(a.templateFile);
        EXPECT_TRUE(w.driver.IsOpenHandle(w.link.Handle()));
    }
}

// With the device absent the open fails and leaves kInvalidDeviceHandle. A later request reports
// failure without a single request reaching the log.
TEST(DriverLink, MissingDriverFailsTheOpenAndNothingReachesTheDevice) {
    World w;
    w.driver.SetPresent(false);
    EXPECT_FALSE(w.link.OpenDriver());
    EXPECT_EQ(w.link.Handle(), kInvalidDeviceHandle);
    EXPECT_FALSE(w.link.GetParameters());
    EXPECT_EQ(w.link.LastRequestOk(), 0);
    // The block stays zero, so ComPort 0 reads as "no controller".
    EXPECT_EQ(w.link.Block(), DriverParameterBlock{});
    w.link.CloseDriver();
    EXPECT_TRUE(w.driver.Log().empty());
    EXPECT_EQ(w.driver.BadCloses(), 0);  // -1 is never handed to the close
}

// The second CloseDriver must do nothing: no handle stays open and no close of a closed handle is
// counted as bad.
TEST(DriverLink, CloseReleasesTheHandleOnceOnly) {
    World w;
    ASSERT_TRUE(w.link.OpenDriver());
    w.link.CloseDriver();
    w.link.CloseDriver();  // the control panel can reach two close paths
    EXPECT_EQ(w.driver.OpenHandleCount(), 0u);
    EXPECT_EQ(w.driver.BadCloses(), 0);
    EXPECT_FALSE(w.link.IsOpen());
}

// The driver's state and the program's buffers are primed with different contents, so a
// reply taken into the buffer and a buffer left as it was can be told apart.
DriverParameterBlock DriverSide() {
    DriverParameterBlock p;
    p.BasePort = 0x03F8;
    p.ComPort = 1;
    p.PortTable[0] = {0x03F8, 4, 0x11};
    p.VirtualButton = 4;
    p.FeedbackSound = 2;
    p.FeedbackTone = 1000;
    p.FeedbackDuration = 20;
    p.Sensitivity = 100;
    p.MouseHSpeed = 10;
    p.MouseVSpeed = 10;
    p.MouseAcceleration = 2;
    p.CalibrationData = {100, 512, 900, 80, 500, 950};
    p.Reserved71 = 0xA5;
    p.ScreenWidth = 1024;
    p.ScreenHeight = 768;
    p.McuCode = {1, 2, 3, 4};
    return p;
}

// Fields DriverSide sets, such as BasePort and the mouse speeds, stay at their defaults here.
// Fields DriverSide leaves alone, such as MouseBypass, PowerDownTime and PanelDirection, are set.
// So nearly every group differs between the two blocks.
DriverParameterBlock ProgramSide() {
    DriverParameterBlock p;
    p.ComPort = 2;
    p.PortTable[1] = {0x02F8, 3, 0x22};
    p.VirtualButton = 1;
    p.FeedbackSound = 4;
    p.FeedbackTone = -300;
    p.Sensitivity = 7;
    p.MouseBypass = 1;
    p.PowerDownTime = 9;
    p.RightButtonFunction = 1;
    p.CalibrationData = {-5, -4, -3, -2, -1, 0};
    p.PanelDirection = 5;
    p.Reserved71 = 0x3C;
    p.ScreenWidth = 800;
    p.ScreenHeight = 600;
    return p;
}

// Loads the driver with DriverSide, both registrations, a rotation and one scripted touched
// sample. It loads the link with ProgramSide and small buffers whose values match nothing on the
// driver side. Tests call it after OpenDriver, so the open cannot disturb these contents.
void Prime(World& w) {
    w.driver.Block() = DriverSide();
    w.driver.SetRbRegistration(0x4410, 1);
    w.driver.SetVrRegistration(0x5520);
    w.driver.SetRotation(2);
    w.driver.Script({{321, 654, true, 17, 0}});
    w.link.Block() = ProgramSide();
    w.link.RawPoint() = {11, 22, 1, 0x33, 44};
    w.link.RbState() = {0x7730, 0, 0x5151};
    w.link.VrState() = {0x7740, 3, 0x6161};
}

// One row per link request: the control code, the byte size the driver must see both in and out,
// the call that issues it, and how to read back the link buffer that request uses.
struct RequestCase {
    const char* name;
    std::uint32_t code;
    std::uint32_t size;
    std::function<bool(DriverLink&)> call;
    std::function<std::vector<std::uint8_t>(const DriverLink&)> buffer;
};

// Shared by every request whose buffer is the whole parameter block.
std::vector<std::uint8_t> BlockBytes(const DriverLink& l) { return Vec(Encode(l.Block())); }

// Built once as a function-local static: fifteen rows. Block requests carry 82 bytes, the raw
// point and the rb and vr states 8, and the calibration state and tone 4.
const std::vector<RequestCase>& Requests() {
    static const std::vector<RequestCase> cases = {
        {"GetParameters", IOCTL_TOUCH_GET_PARAMETERS, 82, &DriverLink::GetParameters, BlockBytes},
        {"GetRawPoint", IOCTL_TOUCH_GET_RAW_POINT, 8, &DriverLink::GetRawPoint,
         [](const DriverLink& l) { return Vec(Encode(l.RawPoint())); }},
        {"SetCalibrationState", IOCTL_TOUCH_SET_CALIBRATION_STATE, 4,
         [](DriverLink& l) { return l.SetCalibrationState(5); },
         [](const DriverLink& l) { return Vec(Encode(l.CalibrationState())); }},
        {"SetPortConfig", IOCTL_TOUCH_SET_PORT_CONFIG, 82, &DriverLink::SetPortConfig, BlockBytes},
        {"SetTouchMode", IOCTL_TOUCH_SET_TOUCH_MODE, 82, &DriverLink::SetTouchMode, BlockBytes},
        {"SetFeedbackSound", IOCTL_TOUCH_SET_FEEDBACK_SOUND, 82, &DriverLink::SetFeedbackSound,
         BlockBytes},
        {"SetSensitivity", IOCTL_TOUCH_SET_SENSITIVITY, 82, &DriverLink::SetSensitivity,
         BlockBytes},
        {"SetMouseSpeed", IOCTL_TOUCH_SET_MOUSE_SPEED, 82, &DriverLink::SetMouseSpeed, BlockBytes},
        {"SetCalibration", IOCTL_TOUCH_SET_CALIBRATION, 82, &DriverLink::SetCalibration,
         BlockBytes},
        {"SetScreenSize", IOCTL_TOUCH_SET_SCREEN_SIZE, 82, &DriverLink::SetScreenSize, BlockBytes},
        {"SetPowerDown", IOCTL_TOUCH_SET_POWER_DOWN, 82, &DriverLink::SetPowerDown, BlockBytes},
        {"GetRbState", IOCTL_TOUCH_GET_RB_STATE, 8, &DriverLink::GetRbState,
         [](const DriverLink& l) { return Vec(Encode(l.RbState())); }},
        {"SetRbState", IOCTL_TOUCH_SET_RB_STATE, 8, &DriverLink::SetRbState,
         [](const DriverLink& l) { return Vec(Encode(l.RbState())); }},
        {"GetVrState", IOCTL_TOUCH_GET_VR_STATE, 8, &DriverLink::GetVrState,
         [](const DriverLink& l) { return Vec(Encode(l.VrState())); }},
        {"PlayTone", IOCTL_TOUCH_PLAY_TONE, 4, [](DriverLink& l) { return l.PlayTone(2000, 30); },
         [](const DriverLink& l) { return Vec(Encode(l.Tone())); }},
    };
    return cases;
}

// Each request must make exactly one call on the open handle. The same buffer is passed as both
// input and output, with equal sizes, and success reports the full size returned. The link's
// buffer afterwards equals the driver's output byte for byte.
TEST(DriverLink, EachRequestSendsItsBufferInPlaceAndTakesTheReply) {
    for (const auto& c : Requests()) {
        SCOPED_TRACE(c.name);
        World w;
        ASSERT_TRUE(w.link.OpenDriver());
        Prime(w);
        EXPECT_TRUE(c.call(w.link));
        ASSERT_EQ(w.driver.Log().size(), 1u);
        const sim::DriverRequest& r = w.driver.Log()[0];
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.handle, w.link.Handle());
        EXPECT_EQ(r.inSize, c.size);
        EXPECT_EQ(r.outSize, c.size);
        EXPECT_TRUE(r.sameBuffer);
        EXPECT_TRUE(r.ok);
        EXPECT_NE(w.link.LastRequestOk(), 0);
        EXPECT_EQ(w.link.BytesReturned(), c.size);
        EXPECT_EQ(c.buffer(w.link), r.output) << "the reply replaces the buffer";
    }
}

// FailRequest makes the driver refuse this one code. The link must neither retry nor reopen: one
// logged request, one open, and the handle still open. It must leave zero bytes returned, and its
// buffer, the block and the rb state exactly as they were sent.
TEST(DriverLink, AFailedRequestLeavesItsBufferAsSent) {
    for (const auto& c : Requests()) {
        SCOPED_TRACE(c.name);
        World w;
        ASSERT_TRUE(w.link.OpenDriver());
        Prime(w);
        w.driver.FailRequest(c.code);
        EXPECT_FALSE(c.call(w.link));
        ASSERT_EQ(w.driver.Log().size(), 1u) << "a refusal is the driver's answer: no repeat";
        EXPECT_EQ(w.driver.Opens().size(), 1u);
        EXPECT_TRUE(w.driver.IsOpenHandle(w.link.Handle()));
        EXPECT_EQ(w.link.LastRequestOk(), 0);
        EXPECT_EQ(w.link.BytesReturned(), 0u);
        EXPECT_EQ(c.buffer(w.link), w.driver.Log()[0].input);
        // The block and the registrations the other buffers held are untouched as well.
        EXPECT_EQ(w.link.Block(), ProgramSide());
        EXPECT_EQ(w.link.RbState(), (RbStateBuffer{0x7730, 0, 0x5151}));
    }
}

// A device that fails a request yet leaves garbage in the output buffer: whatever it
// wrote must not become the program's picture of the driver.
class ScribblingDevice final : public Device {
  public:
    // Any open succeeds with the same fixed handle, so the link counts as open.
    DeviceHandle Open(const DeviceOpenArgs&) override { return 0x40; }
    // Records the input first, since the link passes one buffer as both input and output. It then
    // fills the whole output with 0xEE and returns 0 as a refusal, without writing the
    // returned-bytes count.
    std::int32_t IoControl(DeviceHandle, std::uint32_t, const void* in, std::uint32_t inSize,
                           void* out, std::uint32_t outSize, std::uint32_t*) override {
        const auto* p = static_cast<const std::uint8_t*>(in);
        sent.assign(p, p + inSize);
        std::memset(out, 0xEE, outSize);
        return 0;
    }
    void Close(DeviceHandle) override {}
    std::vector<std::uint8_t> sent;
};

// The link runs on the scribbling device; the World only lends its process and window simulations.
// Even though the failed call filled the buffer with 0xEE, the link's buffer must still read as
// the bytes it sent.
TEST(DriverLink, AFailedRequestIgnoresWhatTheDeviceWroteIntoTheBuffer) {
    for (const auto& c : Requests()) {
        SCOPED_TRACE(c.name);
        World w;
        ScribblingDevice device;
        DriverLink link(device, w.processes, w.windows, kSerialVariant);
        ASSERT_TRUE(link.OpenDriver());
        link.Block() = ProgramSide();
        link.RbState() = {0x7730, 0, 0x5151};
        EXPECT_FALSE(c.call(link));
        EXPECT_EQ(c.buffer(link), device.sent);
        EXPECT_EQ(link.Block(), ProgramSide());
    }
}

// A link never opened holds handle 0 and must refuse every request itself, so nothing is logged
// and its block stays default.
TEST(DriverLink, RequestsBeforeAnyOpenFailWithoutReachingTheDevice) {
    for (const auto& c : Requests()) {
        SCOPED_TRACE(c.name);
        World w;
        EXPECT_EQ(w.link.Handle(), 0);
        EXPECT_FALSE(c.call(w.link));
        EXPECT_TRUE(w.driver.Log().empty());
        EXPECT_EQ(w.link.Block(), DriverParameterBlock{});
    }
}

// The driver stopped and started again under an open handle: the request that finds its
// device gone closes the dead handle, opens the device again and repeats itself once with
// the same bytes, so the driver that came back gets it.
TEST(DriverLink, ARequestOnAGoneDeviceReopensOnceAndRepeatsIt) {
    // The first World records the exact bytes a healthy driver receives for this request. The
    // second World replays the request across a restart and must deliver the same bytes.
    for (const auto& c : Requests()) {
        SCOPED_TRACE(c.name);
        // The bytes the request carries to a driver that never went away.
        World live;
        ASSERT_TRUE(live.link.OpenDriver());
        Prime(live);
        ASSERT_TRUE(c.call(live.link));
        const std::vector<std::uint8_t> sent = live.driver.Log().at(0).input;

        World w;
        ASSERT_TRUE(w.link.OpenDriver());
        const DeviceHandle dead = w.link.Handle();
        Prime(w);
        // Stop then Start leaves the handle opened before the restart dead while the device is
        // present again.
        w.driver.Stop();
        w.driver.Start();

        // Expected trace: one request on the dead handle, which the driver counts but does not
        // log. The dead handle is closed and a second open made, and exactly one logged request
        // goes out on the new handle.
        EXPECT_TRUE(c.call(w.link));
        EXPECT_EQ(w.driver.RequestsOnDeadHandles(), 1);
        EXPECT_EQ(w.driver.Opens().size(), 2u);
        EXPECT_FALSE(w.driver.IsOpenHandle(dead));
        EXPECT_NE(w.link.Handle(), dead);
        EXPECT_TRUE(w.driver.IsOpenHandle(w.link.Handle()));
        EXPECT_EQ(w.driver.OpenHandleCount(), 1u) << "the dead handle is closed";
        EXPECT_EQ(w.driver.BadCloses(), 0);
        ASSERT_EQ(w.driver.Log().size(), 1u);
        EXPECT_EQ(w.driver.Log()[0].handle, w.link.Handle());
        EXPECT_EQ(w.driver.Log()[0].input, sent);
        EXPECT_EQ(c.buffer(w.link), w.driver.Log()[0].output);
    }
}

// While the driver stays away each request fails after one open, its buffer as it was;
// the first request after the driver is back reaches it. A link its owner never opened
// or closed makes no open of its own.
TEST(DriverLink, AGoneDeviceIsTriedOncePerRequestUntilItIsBack) {
    // Opens count one before the stop. The first failing request tries the dead handle, closes it
    // and reopens without success. The second request has no handle, yet still tries one open,
    // which makes three opens. After Start the third request's open, the fourth, succeeds.
    World w;
    ASSERT_TRUE(w.link.OpenDriver());
    Prime(w);
    w.driver.Stop();
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        // Each failing request adds exactly one open, and the block keeps ProgramSide because no
        // reply arrived.
        EXPECT_FALSE(w.link.SetPowerDown());
        EXPECT_EQ(w.driver.Opens().size(), 1u + i);
        EXPECT_EQ(w.link.Block(), ProgramSide());
        EXPECT_FALSE(w.link.IsOpen());
        EXPECT_EQ(w.driver.OpenHandleCount(), 0u);
    }
    // Only the first failure had a handle to send on; the second found none, so the dead-handle
    // count stays at one.
    EXPECT_EQ(w.driver.RequestsOnDeadHandles(), 1);
    EXPECT_TRUE(w.driver.Log().empty());

    w.driver.Start();
    EXPECT_TRUE(w.link.SetPowerDown());
    EXPECT_EQ(w.driver.Opens().size(), 4u);
    EXPECT_EQ(w.driver.Codes(), std::vector<std::uint32_t>{IOCTL_TOUCH_SET_POWER_DOWN});
    // PowerDownTime 9 comes from ProgramSide, which Prime put in the link's block before the stop.
    EXPECT_EQ(w.driver.Block().PowerDownTime, 9);
    EXPECT_TRUE(w.link.GetParameters()) << "the new handle serves the next requests";
    EXPECT_EQ(w.driver.Opens().size(), 4u);

    // Closed by its owner: a gone device is not looked for again.
    w.link.CloseDriver();
    w.driver.Stop();
    w.driver.Start();
    // After CloseDriver the restart is not looked for, so the request fails and the open count
    // stays at four.
    EXPECT_FALSE(w.link.GetParameters());
    // A fresh World whose link was never opened must make no open of its own, even with a driver
    // that restarted.
    World never;
    never.driver.Stop();
    never.driver.Start();
    EXPECT_FALSE(never.link.GetParameters());
    EXPECT_EQ(w.driver.Opens().size(), 4u);
    EXPECT_TRUE(never.driver.Opens().empty());
    EXPECT_EQ(w.driver.BadCloses(), 0);
}

// The round trip a dialog makes: read once, edit its own fields in place, send the group.
// The fields the program never touches (reserved bytes included) go back as received.
TEST(DriverLink, EditedBlockGoesBackWithUntouchedBytesAsReceived) {
    // Offset 46 is Sensitivity, as the group table below also lists. Every other byte must go back
    // as it was read, including byte 71 (Reserved71, 0xA5) and byte 7, which carries the 0x11
    // DriverSide placed in PortTable[0].
    World w;
    ASSERT_TRUE(w.link.OpenDriver());
    w.driver.Block() = DriverSide();
    ASSERT_TRUE(w.link.GetParameters());
    const ParameterBytes received = Encode(w.link.Block());

    w.link.Block().Sensitivity = 27;
    ASSERT_TRUE(w.link.SetSensitivity());

    const std::vector<std::uint8_t>& sent = w.driver.Log().back().input;
    for (std::size_t i = 0; i < received.size(); ++i) {
        if (i == 46) {
            EXPECT_EQ(sent[i], 27);
        } else {
            EXPECT_EQ(sent[i], received[i]) << "offset " << i;
        }
    }
    EXPECT_EQ(sent[71], 0xA5);
    EXPECT_EQ(sent[4 + 3], 0x11);  // COM1's reserved byte
    EXPECT_EQ(w.driver.Block().Sensitivity, 27);
}

// One companion command: the call that issues it, the state query it must make first, the wParam
// expected in its message, and whether it uses the vr registration rather than the rb one.
struct CompanionCommand {
    const char* name;
    std::function<void(DriverLink&)> call;
    std::uint32_t query;
    std::uintptr_t wParam;
    bool vr;
};

const CompanionCommand kCommands[] = {
    {"ShowRbHelper", &DriverLink::ShowRbHelper, IOCTL_TOUCH_GET_RB_STATE, 0x1001, false},
    {"HideRbHelper", &DriverLink::HideRbHelper, IOCTL_TOUCH_GET_RB_STATE, 0x1000, false},
    {"CloseRbHelper", &DriverLink::CloseRbHelper, IOCTL_TOUCH_GET_RB_STATE, 0x100E, false},
    {"CloseVrProgram", &DriverLink::CloseVrProgram, IOCTL_TOUCH_GET_VR_STATE, 0x200E, true},
};

// The rb registration is given state 0, so only the window matters to these tests.
void Register(World& w, const CompanionCommand& c, WindowHandle window) {
    if (c.vr) {
        w.driver.SetVrRegistration(window);
    } else {
        w.driver.SetRbRegistration(window, 0);
    }
}

// Each command must issue its one query and send exactly one message, 0x0400 with the command's
// wParam and lParam 0, to the window the driver reported.
TEST(DriverLink, CompanionCommandGoesToTheWindowTheDriverReports) {
    for (const auto& c : kCommands) {
        SCOPED_TRACE(c.name);
        World w;
        ASSERT_TRUE(w.link.OpenDriver());
        const WindowHandle companion = w.windows.Add("companion");
        Register(w, c, companion);
        c.call(w.link);
        EXPECT_EQ(w.driver.Codes(), std::vector<std::uint32_t>{c.query});
        ASSERT_EQ(w.windows.Messages().size(), 1u);
        const sim::SentMessage& m = w.windows.Messages()[0];
        EXPECT_EQ(m.window, companion);
        EXPECT_EQ(m.message, 0x0400u);
        EXPECT_EQ(m.wParam, c.wParam);
        EXPECT_EQ(m.lParam, 0);
    }
}

// Four situations times four commands make sixteen runs. In every run the query is still issued
// and no message may go out, whether the registration is -1, 0 or unreadable.
TEST(DriverLink, CompanionCommandSendsNothingWithoutARegisteredWindow) {
    struct Situation {
        const char* name;
        std::function<void(World&, const CompanionCommand&)> arrange;
    };
    const Situation situations[] = {
        {"none registered (-1)", [](World& w, const CompanionCommand& c) { Register(w, c, -1); }},
        // The buffer still holds its zeros, and no window has handle 0.
        {"query fails at start",
         [](World& w, const CompanionCommand& c) { w.driver.FailRequest(c.query); }},
        {"driver reports window 0", [](World& w, const CompanionCommand& c) { Register(w, c, 0); }},
        // An earlier reply left a window in the buffer; it may be gone and its handle reused.
        {"query fails after an earlier reply",
         [](World& w, const CompanionCommand& c) {
             // The successful Get leaves a real window handle in the link's buffer. The later
             // failed query must not let that stale handle be used.
             Register(w, c, w.windows.Add("since closed"));
             if (c.vr) {
                 w.link.GetVrState();
             } else {
                 w.link.GetRbState();
             }
             w.driver.FailRequest(c.query);
         }},
    };
    for (const auto& c : kCommands) {
        for (const auto& s : situations) {
            SCOPED_TRACE(std::string(c.name) + ", " + s.name);
            World w;
            ASSERT_TRUE(w.link.OpenDriver());
            s.arrange(w, c);
            c.call(w.link);
            // The query is checked as the last request because the arrange step may already have
            // made an earlier Get.
            EXPECT_EQ(w.driver.Codes().back(), c.query);
            EXPECT_TRUE(w.windows.Messages().empty());
        }
    }
}

// The full path is quoted, so the spaces in the install folder stay one argument. The rb helper
// starts hidden and the vr program shown normally, neither is started for waiting, and no driver
// request is needed.
TEST(DriverLink, CompanionsStartByQuotedFullPath) {
    struct StartCase {
        const Variant* variant;
        bool vr;
        const char* commandLine;
        std::int32_t show;
    };
    const StartCase cases[] = {
        {&kSerialVariant, false, "\"C:\\Program Files\\Vesta Touch\\QMWS3Crb.exe\"", kSwHide},
        {&kSerialVariant, true, "\"C:\\Program Files\\Vesta Touch\\QMWS3Cvr.exe\"", kSwShowNormal},
        {&kPs2Variant, false, "\"C:\\Program Files\\Vesta Touch\\QMWS3Prb.exe\"", kSwHide},
        {&kPs2Variant, true, "\"C:\\Program Files\\Vesta Touch\\QMWS3Pvr.exe\"", kSwShowNormal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine);
        World w(*c.variant);
        const std::string install = "C:\\Program Files\\Vesta Touch";
        EXPECT_TRUE(c.vr ? w.link.StartVrProgram(install) : w.link.StartRbHelper(install));
        ASSERT_EQ(w.processes.Launches().size(), 1u);
        EXPECT_EQ(w.processes.Launches()[0].commandLine, c.commandLine);
        EXPECT_EQ(w.processes.Launches()[0].showState, c.show);
        EXPECT_FALSE(w.processes.Launches()[0].forWait);
        EXPECT_TRUE(w.driver.Log().empty());  // starting needs no driver
    }
}

// A result of 31 or less counts as a failure, and 32 or more as a start. Both companion starts
// follow the same threshold.
TEST(DriverLink, StartSucceedsFromResult32) {
    struct ResultCase {
        std::uint32_t result;
        bool started;
    };
    const ResultCase cases[] = {{0, false}, {2, false}, {31, false}, {32, true}, {33, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        World w;
        w.processes.defaultExecResult = c.result;
        EXPECT_EQ(w.link.StartRbHelper("C:\\QM"), c.started);
        EXPECT_EQ(w.link.StartVrProgram("C:\\QM"), c.started);
    }
}

// The touch driver model the other suites rely on.

TEST(TouchDriverModel, EachSetRequestTakesOnlyItsGroup) {
    // Offsets of each group's fields in the block.
    struct Group {
        const char* name;
        std::function<bool(DriverLink&)> send;
        std::vector<int> offsets;
    };
    // The port table group is bytes 4 through 39.
    std::vector<int> portTable;
    for (int i = 4; i < 40; ++i) portTable.push_back(i);
    // Offsets no group lists, 0 to 3, 52, 71 and 76 to 81, keep the driver's bytes under every set
    // request.
    const Group groups[] = {
        {"port config", &DriverLink::SetPortConfig, portTable},
        {"touch mode", &DriverLink::SetTouchMode, {40, 53, 54, 55, 56, 57}},
        {"feedback sound", &DriverLink::SetFeedbackSound, {41, 42, 43, 44, 45}},
        {"sensitivity", &DriverLink::SetSensitivity, {46}},
        {"mouse speed", &DriverLink::SetMouseSpeed, {47, 48, 49, 50}},
        {"calibration",
         &DriverLink::SetCalibration,
         {58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70}},
        {"screen size", &DriverLink::SetScreenSize, {72, 73, 74, 75}},
        {"power down", &DriverLink::SetPowerDown, {51}},
    };
    // before[i] is i + 1, which runs 1 to 82, and edited[i] is 0xF0 - i, which runs 0xF0 down to
    // 0x9F. The two never meet, so every byte shows which side it came from.
    ParameterBytes before{}, edited{};
    for (std::size_t i = 0; i < before.size(); ++i) {
        before[i] = static_cast<std::uint8_t>(i + 1);
        edited[i] = static_cast<std::uint8_t>(0xF0 - i);
    }
    for (const auto& g : groups) {
        SCOPED_TRACE(g.name);
        World w;
        ASSERT_TRUE(w.link.OpenDriver());
        w.driver.Block() = DecodeParameterBlock(before);
        w.link.Block() = DecodeParameterBlock(edited);
        ASSERT_TRUE(g.send(w.link));
        const ParameterBytes after = Encode(w.driver.Block());
        for (int i = 0; i < static_cast<int>(after.size()); ++i) {
            const bool inGroup =
                std::find(g.offsets.begin(), g.offsets.end(), i) != g.offsets.end();
            EXPECT_EQ(after[i], inGroup ? edited[i] : before[i]) << "offset " << i;
        }
        // The reply to a set request is the driver's whole block, so the link's block afterwards
        // matches the merged result, not just its own edits.
        EXPECT_EQ(Encode(w.link.Block()), after) << "the driver's block is returned";
    }
}

// A script entry gives the coordinates, whether the sample is touched, a counter and extra flags.
// When the script runs out, reads keep returning the last sample.
TEST(TouchDriverModel, RawSamplesFollowTheScriptAndTheLastRepeats) {
    World w;
    ASSERT_TRUE(w.link.OpenDriver());
    w.driver.Script({{100, 200, false, 1, 0}, {300, 400, true, 2, 0x03}});
    const RawPointBuffer expected[] = {
        {100, 200, 0x00, 0, 1},
        {300, 400, 0x0B, 0, 2},
        {300, 400, 0x0B, 0, 2},  // used up: the last sample again, same counter
    };
    for (const auto& e : expected) {
        ASSERT_TRUE(w.link.GetRawPoint());
        EXPECT_EQ(w.link.RawPoint(), e);
    }
}

// SetRbState with state 1 arms the driver. A touched sample delivered before the arming does not
// clear it, and neither does an untouched one. Only the next touched sample resets the state and
// the third field to 0. DeliverSample then returns false because the script is used up.
TEST(TouchDriverModel, ArmingIsClearedByTheNextTouchedSampleOnly) {
    World w;
    ASSERT_TRUE(w.link.OpenDriver());
    w.driver.Script({{1, 1, true, 1, 0}, {2, 2, false, 2, 0}, {3, 3, true, 3, 0}});
    ASSERT_TRUE(w.driver.DeliverSample());  // touched, but before the arming
    w.link.RbState() = {0x1234, 1, 0};
    ASSERT_TRUE(w.link.SetRbState());
    EXPECT_EQ(w.link.RbState().RbState, 1);

    ASSERT_TRUE(w.driver.DeliverSample());  // not touched: still armed
    ASSERT_TRUE(w.link.GetRbState());
    EXPECT_EQ(w.link.RbState().RbState, 1);

    ASSERT_TRUE(w.driver.DeliverSample());  // the touch that becomes the right click
    ASSERT_TRUE(w.link.GetRbState());
    EXPECT_EQ(w.link.RbState(), (RbStateBuffer{0x1234, 0, 0}));
    EXPECT_FALSE(w.driver.DeliverSample());
}

// A fresh driver reports -1 for both windows. Writing a window registers it, and writing -1
// unregisters it. The buffer is cleared to zeros before the final read, so the -1 must come from
// the reply.
TEST(TouchDriverModel, RegistrationsAreMinusOneUntilSetAndAfterUnregistering) {
    World w;
    ASSERT_TRUE(w.link.OpenDriver());
    ASSERT_TRUE(w.link.GetRbState());
    ASSERT_TRUE(w.link.GetVrState());
    EXPECT_EQ(w.link.RbState().RbWindow, -1);
    EXPECT_EQ(w.link.VrState().VrWindow, -1);

    w.link.RbState() = {0x2222, 0, 0};
    ASSERT_TRUE(w.link.SetRbState());
    EXPECT_EQ(w.driver.RbWindow(), 0x2222);
    w.link.RbState() = {-1, 0, 0};
    ASSERT_TRUE(w.link.SetRbState());
    w.link.RbState() = {};
    ASSERT_TRUE(w.link.GetRbState());
    EXPECT_EQ(w.link.RbState().RbWindow, -1);

    w.driver.SetVrRegistration(0x3330);
    w.driver.SetRotation(3);
    ASSERT_TRUE(w.link.GetVrState());
    EXPECT_EQ(w.link.VrState(), (VrStateBuffer{0x3330, 3, 0}));
}

// Calibration states and tones are kept in the order they were sent, repeated values included.
TEST(TouchDriverModel, RecordsCalibrationStatesAndTones) {
    World w;
    ASSERT_TRUE(w.link.OpenDriver());
    for (int state : {3, 5, 4, 0}) ASSERT_TRUE(w.link.SetCalibrationState(state));
    ASSERT_TRUE(w.link.PlayTone(200, 10));
    ASSERT_TRUE(w.link.PlayTone(5000, 50));
    EXPECT_EQ(w.driver.CalibrationStates(), (std::vector<std::int32_t>{3, 5, 4, 0}));
    EXPECT_EQ(w.driver.Tones(), (std::vector<ToneRequest>{{200, 10}, {5000, 50}}));
}

// The buffer starts with 0x77 in byte 0 and zeros after it, and the driver's ComPort is set to 3.
// A reply written despite a refusal would show in the bytes checked. Every refusal must return 0
// and set the returned count from 99 to 0.
TEST(TouchDriverModel, RefusesWrongSizesUnknownCodesAndForeignHandles) {
    World w;
    ASSERT_TRUE(w.link.OpenDriver());
    const DeviceHandle h = w.link.Handle();
    w.driver.Block().ComPort = 3;
    std::uint8_t buffer[82] = {0x77};
    std::uint32_t returned = 99;
    struct Bad {
        const char* name;
        DeviceHandle handle;
        std::uint32_t code;
        std::uint32_t inSize;
        std::uint32_t outSize;
    };
    const Bad cases[] = {
        {"block too short", h, IOCTL_TOUCH_GET_PARAMETERS, 81, 81},
        {"output size differs", h, IOCTL_TOUCH_GET_PARAMETERS, 82, 80},
        {"raw point with a block", h, IOCTL_TOUCH_GET_RAW_POINT, 82, 82},
        {"unknown code", h, 0xF2020u, 82, 82},
        {"handle never opened", h + 4, IOCTL_TOUCH_GET_PARAMETERS, 82, 82},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            w.driver.IoControl(c.handle, c.code, buffer, c.inSize, buffer, c.outSize, &returned),
            0);
        EXPECT_EQ(returned, 0u);
        EXPECT_EQ(buffer[0], 0x77);
        EXPECT_EQ(buffer[3], 0);
    }
    EXPECT_EQ(w.driver.Opens().size(), 1u);
    // A different device name is not this driver.
    DeviceOpenArgs other = w.driver.Opens()[0];
    other.path = "\\\\.\\QMWS3PS2";
    // The same arguments with a different device path must not open this driver.
    EXPECT_EQ(w.driver.Open(other), kInvalidDeviceHandle);
}

// beforeRequest runs ahead of each request. Here it delivers one sample per GetRbState poll. The
// first poll delivers the untouched sample, so the state stays armed; the second delivers the
// touched one, which clears it, giving two polls. The cap of ten only stops a broken model from
// looping forever.
TEST(TouchDriverModel, BeforeRequestLetsTheWorldMoveBetweenPolls) {
    // The right-button helper's wait: poll until the driver has used the arming.
    World w;
    ASSERT_TRUE(w.link.OpenDriver());
    w.driver.Script({{5, 5, false, 1, 0}, {6, 6, true, 2, 0}});
    w.link.RbState() = {0x1010, 1, 0};
    ASSERT_TRUE(w.link.SetRbState());
    w.driver.beforeRequest = [&](std::uint32_t code) {
        if (code == IOCTL_TOUCH_GET_RB_STATE) w.driver.DeliverSample();
    };
    int polls = 0;
    do {
        ASSERT_TRUE(w.link.GetRbState());
        ++polls;
    } while (w.link.RbState().RbState != 0 && polls < 10);
    EXPECT_EQ(polls, 2);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

using sim::ProcessScript;

// The removal program's wait: up to ten one-second waits on virtual time.
TEST(ProcessModel, WaitsFollowTheScriptedCourseOnVirtualTime) {
    // In a script the first field says whether the process starts, the second its run time in
    // milliseconds (nullopt never ends), and the third forced wait results returned in order.
    struct Course {
        const char* name;
        ProcessScript script;
        std::vector<WaitResult> results;
        std::uint64_t elapsed;
    };
    using W = WaitResult;
    // Each Timeout adds 1000 ms, and a Signalled wait adds only the rest. For 2.5 s the waits end
    // at 1000, 2000 and then 2500. Exactly 2 s signals at 2000 instead of timing out. A forced
    // Failed adds nothing.
    const Course courses[] = {
        {"ends at once", {true, 0, {}}, {W::Signalled}, 0},
        {"runs 2.5 s", {true, 2500, {}}, {W::Timeout, W::Timeout, W::Signalled}, 2500},
        {"runs exactly 2 s", {true, 2000, {}}, {W::Timeout, W::Signalled}, 2000},
        {"never ends", {true, std::nullopt, {}}, std::vector<W>(10, W::Timeout), 10000},
        {"wait fails", {true, std::nullopt, {W::Failed}}, {W::Failed}, 0},
        {"abandoned after a time-out",
         {true, 0, {W::Timeout, W::Abandoned}},
         {W::Timeout, W::Abandoned},
         1000},
    };
    for (const auto& c : courses) {
        SCOPED_TRACE(c.name);
        SimProcesses processes;
        std::uint64_t followed = 0;
        // The time hook must see the same total as ElapsedMs, so code that follows virtual time
        // through it stays in step.
        processes.onTimePassed = [&](std::uint32_t ms) { followed += ms; };
        processes.scripts["C:\\QM\\unins000.exe /SILENT"] = c.script;
        const ProcessHandle p = processes.StartForWait("C:\\QM\\unins000.exe /SILENT", 1);
        ASSERT_NE(p, 0u);
        std::vector<WaitResult> seen;
        // Mirrors the removal program's loop: it stops at the first result that is not a time-out.
        for (int i = 0; i < 10; ++i) {
            seen.push_back(processes.Wait(p, 1000));
            if (seen.back() != WaitResult::Timeout) break;
        }
        EXPECT_EQ(seen, c.results);
        EXPECT_EQ(processes.ElapsedMs(), c.elapsed);
        EXPECT_EQ(followed, c.elapsed);
        processes.CloseProcess(p);
        EXPECT_EQ(processes.OpenProcessCount(), 0u);
    }
}

// A process scripted not to start returns handle 0 but is still recorded as a launch. An Exec with
// no scripted result returns 33.
TEST(ProcessModel, RecordsStartsClosesAndDeletions) {
    SimProcesses processes;
    processes.scripts["missing.exe"] = {false, 0, {}};
    processes.execResults["C:\\QM\\QMWS3Reg.exe Remove"] = 2;
    EXPECT_EQ(processes.StartForWait("missing.exe", 1), 0u);
    EXPECT_EQ(processes.Exec("C:\\QM\\QMWS3Reg.exe Remove", kSwHide), 2u);
    EXPECT_EQ(processes.Exec("other.exe", kSwShowNormal), 33u);
    ASSERT_EQ(processes.Launches().size(), 3u);
    EXPECT_TRUE(processes.Launches()[0].forWait);
    EXPECT_EQ(processes.Launches()[1].showState, kSwHide);
    EXPECT_FALSE(processes.Launches()[2].forWait);

    const ProcessHandle p = processes.StartForWait("unins000.exe", 1);
    processes.CloseProcess(p);
    // After its handle is closed the process can no longer be waited on, and the second close is
    // counted as bad.
    EXPECT_EQ(processes.Wait(p, 1000), WaitResult::Failed);  // waiting on a closed handle
    processes.CloseProcess(p);
    EXPECT_EQ(processes.BadCloses(), 1);

    // Files marked for deletion at restart are listed in the order they were marked.
    EXPECT_TRUE(processes.DeleteAtRestart("C:\\WINDOWS\\QMWS3Pde.exe"));
    EXPECT_TRUE(processes.DeleteAtRestart("C:\\WINDOWS\\QMWS3Reg.exe"));
    EXPECT_EQ(processes.DeleteAtRestartList(),
              (std::vector<std::string>{"C:\\WINDOWS\\QMWS3Pde.exe", "C:\\WINDOWS\\QMWS3Reg.exe"}));
}

}  // namespace
}  // namespace qm
