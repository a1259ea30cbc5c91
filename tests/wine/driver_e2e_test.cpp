// The stand-in touch driver, reached through the real Win32 calls the programs make, for both
// device names: what every program test under Wine builds on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/bench.h"
#include "runner/program_test.h"

namespace qm::wine {
namespace {

// Copies every byte of the fixed-size block into a growable buffer, so a block can be passed where
// a request buffer is needed.
Bytes ToBytes(const Block& b) { return Bytes(b.begin(), b.end()); }

// Copies at most the block's size. A shorter buffer leaves the remaining bytes zero, because `b{}`
// value-initialises them, and a longer buffer is cut at the block's end.
Block ToBlock(const Bytes& bytes) {
    Block b{};
    std::memcpy(b.data(), bytes.data(), std::min(bytes.size(), b.size()));
    return b;
}

// Reads four bytes at offset `at` in host byte order; memcpy avoids an unaligned read. Nothing
// checks that `at + 4` fits, so callers only pass offsets inside replies of known size.
std::int32_t I32(const Bytes& b, size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The two-byte counterpart of I32, with the same unchecked offset.
std::int16_t I16(const Bytes& b, size_t at) {
    std::int16_t v = 0;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

// Lays out a right-button state request: window in bytes 0–3, state in bytes 4–5, the rest zero up
// to QM_RB_STATE_SIZE. It is the same layout that I32(…, 0) and I16(…, 4) read back from
// IOCTL_TOUCH_GET_RB_STATE.
Bytes RbBuffer(std::int32_t window, std::int16_t state) {
    Bytes b(QM_RB_STATE_SIZE, 0);
    std::memcpy(b.data(), &window, 4);
    std::memcpy(b.data() + 4, &state, 2);
    return b;
}

// Runs each TEST_P once for each build, as instantiated at the end, each time with a handle on
// that build's device.
class DriverTest : public testing::TestWithParam<Build> {
  protected:
    // An assertion failure here ends the test before its body runs. The Reset puts block,
    // registrations, queue and log back to their load state, as
    // PrivateRequestsSetTheBlockAndResetEverything checks, so every test starts from
    // DefaultBlock().
    void SetUp() override {
        ASSERT_TRUE(driver.IsOpen())
            << "cannot open \\\\.\\" << DriverName(GetParam()) << " (error " << driver.LastError()
            << "): is the driver started?";
        ASSERT_TRUE(driver.Reset());
    }
    void TearDown() override {
        // Resets only an open handle, so a device that failed to open adds no second failure.
        // Resetting leaves the driver at load state for the tests and programs that come after.
        if (driver.IsOpen()) driver.Reset();
    }

    // Sends `code` with one buffer that serves as input and reply. EXPECT rather than ASSERT lets
    // a failed request still return its buffer, so the caller's checks show whatever came back.
    Bytes Get(std::uint32_t code, size_t size) {
        Bytes b(size, 0xEE);  // garbage in: the driver must fill the reply itself
        EXPECT_TRUE(driver.Request(code, b))
            << std::hex << code << " failed, error " << std::dec << driver.LastError();
        return b;
    }

    // Opened when the fixture is constructed, before SetUp checks it, and held for the whole test;
    // its own handle is one of the driver's open handles.
    BenchDriver driver{GetParam()};
};

TEST_P(DriverTest, OpensAsTheProgramsOpenItSeveralTimesAtOnce) {
    // Read access, shared read and write, a zeroed security record: several programs hold
    // such handles at the same time.
    SECURITY_ATTRIBUTES sa{};
    // The Win32 device namespace path, for example \\.\QMWS3COM for the serial build.
    const std::string path = "\\\\.\\" + DriverName(GetParam());
    // Both handles are opened with the same sharing flags, and both must succeed while the
    // fixture's handle is also open.
    HANDLE first = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE second = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(first, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_NE(second, INVALID_HANDLE_VALUE) << GetLastError();

    // Every program request asks for no write access, so the read handle serves them all.
    Bytes block(QM_PARAMETER_BLOCK_SIZE, 0);
    DWORD returned = 0;
    // One 82-byte buffer serves as input and output on the second handle; success, a byte count of
    // 82 and COM port 1 show that a read-only handle is enough for this request.
    EXPECT_TRUE(DeviceIoControl(second, IOCTL_TOUCH_GET_PARAMETERS, block.data(), 82, block.data(),
                                82, &returned, nullptr));
    EXPECT_EQ(returned, 82u);
    EXPECT_EQ(block[QM_BLOCK_COM_PORT], 1);

    // Asks through the fixture's handle for the driver's own view of its state, including how many
    // handles are open.
    auto state = driver.PeekState();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->openHandles, 3u);  // the fixture's own handle and these two
    CloseHandle(first);
    CloseHandle(second);
    // Closing both handles must bring the count back down to the fixture's one; the pointer was
    // already checked above.
    EXPECT_EQ(driver.PeekState()->openHandles, 1u);
}

// Opens by raw device name, without the fixture. Only the two full names open; a bare prefix, a
// longer name and a file name must all fail with ERROR_FILE_NOT_FOUND.
TEST(DriverNames, OnlyTheTwoDeviceNamesExist) {
    for (const char* name : {"QMWS3COM", "QMWS3PS2"})
        EXPECT_TRUE(BenchDriver(name).IsOpen()) << name;
    for (const char* name : {"QMWS3", "QMWS3XXX", "QMWS3COM.sys"}) {
        BenchDriver missing(name);
        EXPECT_FALSE(missing.IsOpen()) << name;
        EXPECT_EQ(missing.LastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << name;
    }
}

// A handle for each build: a setting changed on the serial device must leave the PS/2 device at
// its reset value of 4 for the feedback sound.
TEST(DriverNames, TheTwoDriversKeepSeparateSettings) {
    BenchDriver serial(Build::Serial), ps2(Build::Ps2);
    ASSERT_TRUE(serial.Reset() && ps2.Reset());
    Block changed = DefaultBlock();
    // 1 differs from the reset value of 4, so a change that leaked to the other device would show.
    changed[QM_BLOCK_FEEDBACK_SOUND] = 1;
    Bytes b = ToBytes(changed);
    ASSERT_TRUE(serial.Request(IOCTL_TOUCH_SET_FEEDBACK_SOUND, b));
    EXPECT_EQ((*serial.PeekBlock())[QM_BLOCK_FEEDBACK_SOUND], 1);
    EXPECT_EQ((*ps2.PeekBlock())[QM_BLOCK_FEEDBACK_SOUND], 4);
    // Puts the serial device back to load state, since this test has no fixture TearDown to do it;
    // the PS/2 device was never changed.
    serial.Reset();
}

// Separate input and output buffers, both pre-filled with 0xEE. The reply must cover the whole
// block and match DefaultBlock byte for byte, including the COM1 settings: base port 0x3F8, IRQ 4
// and baud index 4.
TEST_P(DriverTest, ReturnsTheWholeBlockShowingAControllerOnCom1) {
    DWORD returned = 0;
    Bytes in(QM_PARAMETER_BLOCK_SIZE, 0xEE), out(QM_PARAMETER_BLOCK_SIZE, 0xEE);
    ASSERT_TRUE(driver.Request(IOCTL_TOUCH_GET_PARAMETERS, in, out, &returned));
    EXPECT_EQ(returned, static_cast<DWORD>(QM_PARAMETER_BLOCK_SIZE));
    const Block block = ToBlock(out);
    EXPECT_EQ(block, DefaultBlock());
    EXPECT_EQ(block[QM_BLOCK_COM_PORT], 1);
    // The base port is a two-byte field, so it is read with U16 rather than as one byte.
    EXPECT_EQ(U16(block, QM_BLOCK_BASE_PORT), 0x3F8);
    EXPECT_EQ(block[QM_BLOCK_IRQ], 4);
    EXPECT_EQ(block[QM_BLOCK_BAUD_RATE_INDEX], 4);
}

// The fields each set request takes, by field name and width.
struct GroupCase {
    // Label used in SCOPED_TRACE output.
    const char* request;
    // The set request's control code.
    std::uint32_t code;
    // Byte ranges copied from the request's input into the driver's block; for example
    // {QM_BLOCK_PORT_TABLE, 36} covers 36 bytes starting at the port table.
    std::vector<std::pair<int, int>> fields;  // offset, width
};

// Built once, on first use, as a function-local static. It lists, for each set request, the only
// byte ranges it takes from its input; every other input byte must be ignored.
const std::vector<GroupCase>& GroupCases() {
    static const std::vector<GroupCase> cases = {
        {"port config", IOCTL_TOUCH_SET_PORT_CONFIG, {{QM_BLOCK_PORT_TABLE, 36}}},
        {"touch mode",
         IOCTL_TOUCH_SET_TOUCH_MODE,
         {{QM_BLOCK_VIRTUAL_BUTTON, 1},
          {QM_BLOCK_RIGHT_BUTTON_FUNCTION, 1},
          {QM_BLOCK_RIGHT_BUTTON_AUTO_MODE, 1},
          {QM_BLOCK_RIGHT_BUTTON_AUTO_S_TIME, 1},
          {QM_BLOCK_RIGHT_BUTTON_AUTO_E_TIME, 1},
          {QM_BLOCK_RIGHT_BUTTON_AUTO_BEEP, 1}}},
        {"feedback sound",
         IOCTL_TOUCH_SET_FEEDBACK_SOUND,
         {{QM_BLOCK_FEEDBACK_SOUND, 1},
          {QM_BLOCK_FEEDBACK_TONE, 2},
          {QM_BLOCK_FEEDBACK_DURATION, 2}}},
        {"sensitivity", IOCTL_TOUCH_SET_SENSITIVITY, {{QM_BLOCK_SENSITIVITY, 1}}},
        {"mouse speed",
         IOCTL_TOUCH_SET_MOUSE_SPEED,
         {{QM_BLOCK_MOUSE_BYPASS, 1},
          {QM_BLOCK_MOUSE_H_SPEED, 1},
          {QM_BLOCK_MOUSE_V_SPEED, 1},
          {QM_BLOCK_MOUSE_ACCELERATION, 1}}},
        {"calibration",
         IOCTL_TOUCH_SET_CALIBRATION,
         {{QM_BLOCK_CALIBRATION_DATA, 12}, {QM_BLOCK_PANEL_DIRECTION, 1}}},
        {"screen size",
         IOCTL_TOUCH_SET_SCREEN_SIZE,
         {{QM_BLOCK_SCREEN_WIDTH, 2}, {QM_BLOCK_SCREEN_HEIGHT, 2}}},
        {"power down", IOCTL_TOUCH_SET_POWER_DOWN, {{QM_BLOCK_POWER_DOWN_TIME, 1}}},
    };
    return cases;
}

// For each request: reset, send a block in which every byte differs from the default, and expect
// only that request's ranges to change. For the feedback sound case, the byte at
// QM_BLOCK_FEEDBACK_SOUND goes from 4 to 0xFB while every byte outside the three feedback fields
// stays at its default.
TEST_P(DriverTest, EachSetRequestTakesOnlyItsGroupAndReturnsTheWholeBlock) {
    for (const auto& c : GroupCases()) {
        SCOPED_TRACE(c.request);
        // Resets before each case so the changes from the previous request do not carry over into
        // `before`.
        ASSERT_TRUE(driver.Reset());
        const Block before = DefaultBlock();
        Block sent = before;
        // The bitwise complement guarantees that no sent byte equals the default, so any byte
        // taken from outside the group shows up as a difference.
        for (auto& byte : sent) byte = static_cast<std::uint8_t>(~byte);  // every byte differs
        Block expected = before;
        for (auto [offset, width] : c.fields)
            for (int i = 0; i < width; ++i) expected[offset + i] = sent[offset + i];

        Bytes buffer = ToBytes(sent);
        // With a single buffer, the reply overwrites the sent bytes in place; the next line
        // compares that reply with the expected block.
        ASSERT_TRUE(driver.Request(c.code, buffer)) << driver.LastError();
        EXPECT_EQ(ToBlock(buffer), expected) << "reply is not the driver's whole block";
        EXPECT_EQ(*driver.PeekBlock(), expected);
        // The change must be visible three ways: in the reply, in the bench view of the block, and
        // to a later program request.
        EXPECT_EQ(ToBlock(Get(IOCTL_TOUCH_GET_PARAMETERS, 82)), expected);
    }
}

// The inner scope closes the setting handle before the second handle opens, so the value 9 has to
// be kept by the driver rather than by the handle.
TEST_P(DriverTest, SettingsOutliveTheHandleThatSentThem) {
    {
        BenchDriver program(GetParam());
        Block b = DefaultBlock();
        b[QM_BLOCK_POWER_DOWN_TIME] = 9;
        Bytes buffer = ToBytes(b);
        ASSERT_TRUE(program.Request(IOCTL_TOUCH_SET_POWER_DOWN, buffer));
    }
    BenchDriver next(GetParam());
    // A zeroed buffer, so the 9 can only have come from the driver.
    Bytes buffer(82, 0);
    ASSERT_TRUE(next.Request(IOCTL_TOUCH_GET_PARAMETERS, buffer));
    EXPECT_EQ(buffer[QM_BLOCK_POWER_DOWN_TIME], 9);
}

// A raw point reply is 8 bytes: int16 x at 0, int16 y at 2, flags at byte 4 with bit value 8
// meaning touched, a reserved byte 5 and an int16 sample counter at 6. At load it reads 512, 512,
// untouched.
TEST_P(DriverTest, RawPointsComeFromTheQueueAndTheLastOneRepeats) {
    Bytes first = Get(IOCTL_TOUCH_GET_RAW_POINT, 8);
    EXPECT_EQ(I16(first, 0), 512);
    EXPECT_EQ(I16(first, 2), 512);
    EXPECT_EQ(first[4] & 8, 0) << "untouched at load";
    EXPECT_EQ(first[5], 0) << "reserved byte";
    // The counter's load value is not fixed, so every later check is made relative to it.
    const std::int16_t count0 = I16(first, 6);
    EXPECT_EQ(I16(Get(IOCTL_TOUCH_GET_RAW_POINT, 8), 6), count0) << "no new sample, same counter";

    // Three queued samples; each read takes one and adds 1 to the counter. The fourth expected
    // entry has the same values and delta 3, which checks that an empty queue repeats the last
    // sample without counting it again.
    ASSERT_TRUE(driver.Inject({{0, 1023, true}, {100, 200, true}, {1023, 0, false}}));
    struct Expect {
        std::int16_t x, y;
        bool touched;
        int countDelta;
    } expected[] = {
        {0, 1023, true, 1}, {100, 200, true, 2}, {1023, 0, false, 3}, {1023, 0, false, 3}};
    for (const auto& e : expected) {
        Bytes p = Get(IOCTL_TOUCH_GET_RAW_POINT, 8);
        EXPECT_EQ(I16(p, 0), e.x);
        EXPECT_EQ(I16(p, 2), e.y);
        EXPECT_EQ((p[4] & 8) != 0, e.touched);
        // The cast keeps the comparison in int16, so the expected value wraps the same way the
        // driver's counter does.
        EXPECT_EQ(I16(p, 6), static_cast<std::int16_t>(count0 + e.countDelta));
    }
}

// A window of −1 means no helper is registered. The test registers with state 0, arms with state
// 1, and then checks that only a touched sample clears the arming while the registration stays
// until −1 is sent.
TEST_P(DriverTest, RightButtonRegistrationAndArming) {
    Bytes none = Get(IOCTL_TOUCH_GET_RB_STATE, 8);
    EXPECT_EQ(I32(none, 0), -1) << "no helper registered at load";
    EXPECT_EQ(I16(none, 4), 0);

    // Registering with state 0 must store the window without arming.
    Bytes reg = RbBuffer(0x00010042, 0);
    ASSERT_TRUE(driver.Request(IOCTL_TOUCH_SET_RB_STATE, reg));
    EXPECT_EQ(I32(Get(IOCTL_TOUCH_GET_RB_STATE, 8), 0), 0x00010042);

    // A touch before arming does not disarm a later arming.
    ASSERT_TRUE(driver.Inject({{10, 10, true}}));
    // Arms with the same window that was registered; the read-back state must be 1.
    Bytes arm = RbBuffer(0x00010042, 1);
    ASSERT_TRUE(driver.Request(IOCTL_TOUCH_SET_RB_STATE, arm));
    EXPECT_EQ(I16(Get(IOCTL_TOUCH_GET_RB_STATE, 8), 4), 1);
    ASSERT_TRUE(driver.Inject({{10, 10, false}}));
    EXPECT_EQ(I16(Get(IOCTL_TOUCH_GET_RB_STATE, 8), 4), 1)
        << "an untouched sample keeps the arming";
    ASSERT_TRUE(driver.Inject({{20, 20, true}}));
    Bytes after = Get(IOCTL_TOUCH_GET_RB_STATE, 8);
    EXPECT_EQ(I16(after, 4), 0) << "the touch is turned into the right-button action";
    EXPECT_EQ(I32(after, 0), 0x00010042) << "the registration stays";

    // A window of −1 is how a registration is removed.
    Bytes unregister = RbBuffer(-1, 0);
    ASSERT_TRUE(driver.Request(IOCTL_TOUCH_SET_RB_STATE, unregister));
    EXPECT_EQ(I32(Get(IOCTL_TOUCH_GET_RB_STATE, 8), 0), -1);
}

// Reads the vr registration (window −1, rotation 0 at load), then stores rotations 1, 3 and 7
// under one window through the bench's SetVrState. Each value must read back unchanged, and −1
// removes the registration.
TEST_P(DriverTest, VrRegistrationAndRotation) {
    Bytes none = Get(IOCTL_TOUCH_GET_VR_STATE, 8);
    EXPECT_EQ(I32(none, 0), -1);
    EXPECT_EQ(I16(none, 4), 0);
    // 7 is deliberately outside the valid range; the driver must store it as given.
    for (std::int16_t rotation : {1, 3, 7}) {  // 7: out of range, passed on for the engine to judge
        ASSERT_TRUE(driver.SetVrState(0x00020010, rotation));
        Bytes vr = Get(IOCTL_TOUCH_GET_VR_STATE, 8);
        EXPECT_EQ(I32(vr, 0), 0x00020010);
        EXPECT_EQ(I16(vr, 4), rotation);
    }
    ASSERT_TRUE(driver.SetVrState(-1, 0));
    EXPECT_EQ(I32(Get(IOCTL_TOUCH_GET_VR_STATE, 8), 0), -1);
}

// Sends four calibration state codes and then a tone; the state must record only the last code, 0,
// along with the tone's two values, while the log keeps all five requests in order with their
// input bytes.
TEST_P(DriverTest, StateCodesAndTonesAreRecorded) {
    for (std::int32_t code : {3, 5, 4, 0}) {
        Bytes b(4, 0);
        std::memcpy(b.data(), &code, 4);
        ASSERT_TRUE(driver.Request(IOCTL_TOUCH_SET_CALIBRATION_STATE, b));
    }
    Bytes tone(4, 0);
    // The tone request carries two int16 values, 2500 then 30, packed into four bytes.
    const std::int16_t t = 2500, d = 30;
    std::memcpy(tone.data(), &t, 2);
    std::memcpy(tone.data() + 2, &d, 2);
    ASSERT_TRUE(driver.Request(IOCTL_TOUCH_PLAY_TONE, tone));

    auto state = driver.PeekState();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->lastCalibrationState, 0);
    EXPECT_EQ(state->lastTone, 2500);
    EXPECT_EQ(state->lastDuration, 30);

    auto log = driver.ReadLog();
    ASSERT_TRUE(log);
    const std::vector<std::uint32_t> codes = {
        IOCTL_TOUCH_SET_CALIBRATION_STATE, IOCTL_TOUCH_SET_CALIBRATION_STATE,
        IOCTL_TOUCH_SET_CALIBRATION_STATE, IOCTL_TOUCH_SET_CALIBRATION_STATE,
        IOCTL_TOUCH_PLAY_TONE};
    EXPECT_EQ(log->Codes(), codes);
    std::vector<std::int32_t> states;
    // Reads the int32 sent in each of the first four logged inputs, to check that the log kept
    // every code and not just the last.
    for (int i = 0; i < 4; ++i) states.push_back(I32(log->requests[i].input, 0));
    EXPECT_EQ(states, (std::vector<std::int32_t>{3, 5, 4, 0}));
    EXPECT_EQ(log->requests[4].input, tone);
}

// Pairs each program request with its one accepted buffer size. Every other size, including
// matching input and output sizes that are both wrong, must fail with ERROR_INVALID_PARAMETER and
// leave everything unchanged.
TEST_P(DriverTest, WrongBufferSizesAreRefusedAndChangeNothing) {
    struct SizeCase {
        std::uint32_t code;
        size_t size;
    } cases[] = {
        {IOCTL_TOUCH_GET_PARAMETERS, 82},
        {IOCTL_TOUCH_GET_RAW_POINT, 8},
        {IOCTL_TOUCH_SET_CALIBRATION_STATE, 4},
        {IOCTL_TOUCH_SET_PORT_CONFIG, 82},
        {IOCTL_TOUCH_SET_TOUCH_MODE, 82},
        {IOCTL_TOUCH_SET_FEEDBACK_SOUND, 82},
        {IOCTL_TOUCH_SET_SENSITIVITY, 82},
        {IOCTL_TOUCH_SET_MOUSE_SPEED, 82},
        {IOCTL_TOUCH_SET_CALIBRATION, 82},
        {IOCTL_TOUCH_SET_SCREEN_SIZE, 82},
        {IOCTL_TOUCH_SET_POWER_DOWN, 82},
        {IOCTL_TOUCH_GET_RB_STATE, 8},
        {IOCTL_TOUCH_SET_RB_STATE, 8},
        {IOCTL_TOUCH_GET_VR_STATE, 8},
        {IOCTL_TOUCH_PLAY_TONE, 4},
    };
    for (const auto& c : cases) {
        // Too short, too long, and input and output of different sizes.
        const std::pair<size_t, size_t> wrong[] = {{c.size - 1, c.size - 1},
                                                   {c.size + 1, c.size + 1},
                                                   {c.size, c.size - 1},
                                                   {c.size - 1, c.size}};
        for (auto [in, out] : wrong) {
            SCOPED_TRACE(testing::Message() << std::hex << "code " << c.code << std::dec << " in "
                                            << in << " out " << out);
            // The input is filled with 0x01 so that a set request the driver wrongly applied would
            // change the block, and the output is filled with 0x77 so that any write into it
            // shows.
            Bytes input(in, 0x01), output(out, 0x77);
            EXPECT_FALSE(driver.Request(c.code, input, output));
            EXPECT_EQ(driver.LastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
            EXPECT_EQ(output, Bytes(out, 0x77)) << "a refused request hands nothing back";
        }
    }
    // After every refused set and RB_STATE request, the block must still be the default and no
    // window may be registered.
    EXPECT_EQ(*driver.PeekBlock(), DefaultBlock());
    EXPECT_EQ(driver.PeekState()->rbWindow, -1);
}

// Codes the driver does not know must fail with ERROR_INVALID_FUNCTION rather than
// ERROR_INVALID_PARAMETER, even with a buffer of block size.
TEST_P(DriverTest, UnknownCodesAreRefused) {
    for (std::uint32_t code : {0xF2000u, 0xF2020u, 0xF20D0u, 0xF3030u, 0xF4020u, 0xF5020u}) {
        Bytes b(82, 0);
        EXPECT_FALSE(driver.Request(code, b)) << std::hex << code;
        EXPECT_EQ(driver.LastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION))
            << std::hex << code;
    }
}

// Makes four program requests (one of them refused) and two bench requests. The log must hold
// exactly the four program requests, with input bytes, lengths and status, and ClearLog must empty
// it and reset its total.
TEST_P(DriverTest, LogKeepsEveryProgramRequestInOrderWithItsBytes) {
    Block changed = DefaultBlock();
    changed[QM_BLOCK_FEEDBACK_SOUND] = 2;
    Bytes get(82, 0), set = ToBytes(changed), rb(8, 0), shortBuffer(81, 0), none;
    driver.Request(IOCTL_TOUCH_GET_PARAMETERS, get);
    driver.Request(IOCTL_TOUCH_SET_FEEDBACK_SOUND, set);
    driver.Request(IOCTL_TOUCH_GET_RB_STATE, rb);
    // The same 81-byte buffer is used for input and output, so the request is refused; the log
    // must still record it.
    driver.Request(IOCTL_TOUCH_SET_SENSITIVITY, shortBuffer, shortBuffer);
    driver.PeekBlock();  // private requests stay out of the log
    driver.Inject({{1, 1, true}});

    auto log = driver.ReadLog();
    ASSERT_TRUE(log);
    EXPECT_EQ(log->Codes(), (std::vector<std::uint32_t>{
                                IOCTL_TOUCH_GET_PARAMETERS, IOCTL_TOUCH_SET_FEEDBACK_SOUND,
                                IOCTL_TOUCH_GET_RB_STATE, IOCTL_TOUCH_SET_SENSITIVITY}));
    // The comparison is against a fresh copy of `changed`, because `set` was overwritten by the
    // reply.
    EXPECT_EQ(log->requests[1].input, ToBytes(changed)) << "input bytes as sent, not the reply";
    EXPECT_EQ(log->requests[1].inputLength, 82);
    EXPECT_EQ(log->requests[1].status, 0u);
    EXPECT_EQ(log->requests[3].inputLength, 81);
    EXPECT_NE(log->requests[3].status, 0u) << "a refused request is logged with its failure";

    // After ClearLog, both the entries and the running total start again from zero.
    ASSERT_TRUE(driver.ClearLog());
    EXPECT_TRUE(driver.ReadLog()->requests.empty());
    EXPECT_EQ(driver.ReadLog()->total, 0u);
}

// Sends 40 more requests than the log holds, each carrying its own index. With capacity N, only
// the newest N entries survive, indices 40 to N + 39; `total` counts all N + 40 requests and
// `dropped` counts the 40 oldest.
TEST_P(DriverTest, LogIsABoundedRingThatKeepsTheNewest) {
    const int sent = QM_BENCH_LOG_CAPACITY + 40;
    for (std::int32_t i = 0; i < sent; ++i) {
        Bytes b(4, 0);
        std::memcpy(b.data(), &i, 4);
        ASSERT_TRUE(driver.Request(IOCTL_TOUCH_SET_CALIBRATION_STATE, b));
    }
    auto log = driver.ReadLog();
    ASSERT_TRUE(log);
    ASSERT_EQ(log->requests.size(), static_cast<size_t>(QM_BENCH_LOG_CAPACITY));
    EXPECT_EQ(log->total, static_cast<std::uint32_t>(sent));
    EXPECT_EQ(log->dropped, 40u);
    EXPECT_EQ(I32(log->requests.front().input, 0), 40);
    EXPECT_EQ(I32(log->requests.back().input, 0), sent - 1);
}

// SetBlock replaces the whole block, so a COM port of 0, meaning no controller, shows through a
// program's GET. The test then sets up a registration, a rotation and two queued samples, checks
// three refusals, and verifies that Reset clears all of it, including the last calibration state,
// back to −1.
TEST_P(DriverTest, PrivateRequestsSetTheBlockAndResetEverything) {
    Block noController = DefaultBlock();
    noController[QM_BLOCK_COM_PORT] = 0;
    ASSERT_TRUE(driver.SetBlock(noController));
    EXPECT_EQ(Get(IOCTL_TOUCH_GET_PARAMETERS, 82)[QM_BLOCK_COM_PORT], 0);

    Bytes reg = RbBuffer(0x1234, 1);
    driver.Request(IOCTL_TOUCH_SET_RB_STATE, reg);
    driver.SetVrState(0x5678, 2);
    driver.Inject({{5, 5, false}, {6, 6, false}});
    EXPECT_EQ(driver.PeekState()->samplesQueued, 2u);

    Bytes wrong(81, 0), none;
    // A set-block request must carry exactly 82 bytes; 81 is refused.
    EXPECT_FALSE(driver.Request(QM_BENCH_SET_BLOCK, wrong, none)) << "set block wants 82 bytes";
    // Seven bytes do not make up whole samples, so the request is refused.
    EXPECT_FALSE(driver.Request(QM_BENCH_INJECT_SAMPLES, Bytes(7, 0), none))
        << "whole samples only";
    // A full queue's worth of samples on top of the two already queued must be refused.
    EXPECT_FALSE(driver.Inject(std::vector<Sample>(QM_BENCH_SAMPLE_QUEUE, Sample{})))
        << "the queue is bounded";

    ASSERT_TRUE(driver.Reset());
    EXPECT_EQ(*driver.PeekBlock(), DefaultBlock());
    auto state = driver.PeekState();
    EXPECT_EQ(state->rbWindow, -1);
    EXPECT_EQ(state->rbState, 0);
    EXPECT_EQ(state->vrWindow, -1);
    EXPECT_EQ(state->rotation, 0);
    EXPECT_EQ(state->samplesQueued, 0u);
    EXPECT_EQ(state->lastCalibrationState, -1);
    EXPECT_TRUE(driver.ReadLog()->requests.empty());
}

// Instantiates DriverTest for both builds, with BuildName giving each instance its readable
// suffix.
INSTANTIATE_TEST_SUITE_P(BothBuilds, DriverTest, testing::Values(Build::Serial, Build::Ps2),
                         BuildName);

}  // namespace
}  // namespace qm::wine
