/*
 * Turns each driver record into its fixed-size little-endian byte array and back, at the offsets
 * of driver_codes.h. Compile-time checks tie those offsets to each other and to the struct array
 * sizes. Put and Get helpers write and read 8-, 16- and 32-bit values, with signed fields passed
 * through Bits and Signed16/Signed32 as two's-complement patterns. Each Encode and its Decode
 * touch the same offsets for the same fields, and no function keeps state.
 */
#include "common/wire.h"

#include <cstddef>

namespace qm {

namespace {

// The table of fields must tile the block exactly: no gaps, no overlaps, nothing past 82.
static_assert(QM_BLOCK_PORT_TABLE + QM_PORT_COUNT * QM_PORT_INFO_SIZE == QM_BLOCK_VIRTUAL_BUTTON);
// Two-byte fields placed back to back: a tone at offset t fills t and t+1, so the duration must
// begin at t+2, and so on down to the MCU mode.
static_assert(QM_BLOCK_FEEDBACK_TONE + 2 == QM_BLOCK_FEEDBACK_DURATION);
static_assert(QM_BLOCK_FEEDBACK_DURATION + 2 == QM_BLOCK_SENSITIVITY);
static_assert(QM_BLOCK_CALIBRATION_DATA + QM_CALIBRATION_COUNT * 2 == QM_BLOCK_PANEL_DIRECTION);
static_assert(QM_BLOCK_SCREEN_WIDTH + 2 == QM_BLOCK_SCREEN_HEIGHT);
static_assert(QM_BLOCK_SCREEN_HEIGHT + 2 == QM_BLOCK_MCU_MODE);
// The MCU code is the block's last field and ends exactly at the block's size.
static_assert(QM_BLOCK_MCU_CODE + QM_MCU_CODE_SIZE == QM_PARAMETER_BLOCK_SIZE);
// The struct arrays must hold the counts the offsets were built from, or the Encode and Decode
// loops would step into the next field.
static_assert(std::tuple_size_v<decltype(DriverParameterBlock::PortTable)> == QM_PORT_COUNT);
static_assert(std::tuple_size_v<decltype(DriverParameterBlock::CalibrationData)> ==
              QM_CALIBRATION_COUNT);
static_assert(std::tuple_size_v<decltype(DriverParameterBlock::McuCode)> == QM_MCU_CODE_SIZE);
static_assert(QM_RAW_SAMPLE_COUNT + 2 == QM_RAW_POINT_SIZE);
// The reserved word closes the state buffer, and both state buffers are one size, which lets one
// template encode either.
static_assert(QM_STATE_RESERVED + 2 == QM_RB_STATE_SIZE && QM_RB_STATE_SIZE == QM_VR_STATE_SIZE);
static_assert(QM_TONE_DURATION + 2 == QM_TONE_REQUEST_SIZE);

// No bounds check: callers pass offsets from driver_codes.h, which the asserts above tie to the
// array sizes.
template <std::size_t N>
void Put8(std::array<std::uint8_t, N>& b, std::size_t at, std::uint8_t v) {
    b[at] = v;
}

template <std::size_t N>
void Put16(std::array<std::uint8_t, N>& b, std::size_t at, std::uint16_t v) {
    // Rules out only arrays too short for any 16-bit value; the offset itself is not checked.
    static_assert(N >= 2);
    // Low byte first: 0x03F8 is stored as F8 03.
    b[at] = static_cast<std::uint8_t>(v & 0xFFu);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

template <std::size_t N>
void Put32(std::array<std::uint8_t, N>& b, std::size_t at, std::uint32_t v) {
    static_assert(N >= 4);
    // Byte i takes bits 8i..8i+7 and the cast keeps just those, so -1 becomes FF FF FF FF.
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

template <std::size_t N>
std::uint16_t Get16(const std::array<std::uint8_t, N>& b, std::size_t at) {
    // Both bytes are promoted to int before the shift, so F8 03 reads back as 0x03F8 without
    // overflow.
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

template <std::size_t N>
std::uint32_t Get32(const std::array<std::uint8_t, N>& b, std::size_t at) {
    std::uint32_t v = 0;
    // Widened before shifting, so a top byte of 0x80 or more moved 24 bits does not land in a
    // signed int's sign bit.
    for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
    return v;
}

// Signed fields travel as their two's-complement bit pattern.
std::uint16_t Bits(std::int16_t v) { return static_cast<std::uint16_t>(v); }
std::uint32_t Bits(std::int32_t v) { return static_cast<std::uint32_t>(v); }
// Conversion to a narrower signed type wraps modulo 2^16 under C++20: 0xFFFF gives -1, 0x8000
// gives -32768.
std::int16_t Signed16(std::uint16_t v) { return static_cast<std::int16_t>(v); }
std::int32_t Signed32(std::uint32_t v) { return static_cast<std::int32_t>(v); }

}  // namespace

// The zero-filled start means any byte no field covers is sent as 0; the order of the writes does
// not matter while no two offsets overlap.
ParameterBytes Encode(const DriverParameterBlock& p) {
    ParameterBytes b{};
    Put8(b, QM_BLOCK_IRQ, p.Irq);
    Put8(b, QM_BLOCK_COM_PORT, p.ComPort);
    Put8(b, QM_BLOCK_VIRTUAL_BUTTON, p.VirtualButton);
    Put8(b, QM_BLOCK_FEEDBACK_SOUND, p.FeedbackSound);
    Put8(b, QM_BLOCK_SENSITIVITY, p.Sensitivity);
    Put8(b, QM_BLOCK_MOUSE_BYPASS, p.MouseBypass);
    Put8(b, QM_BLOCK_MOUSE_H_SPEED, p.MouseHSpeed);
    Put8(b, QM_BLOCK_MOUSE_V_SPEED, p.MouseVSpeed);
    Put8(b, QM_BLOCK_MOUSE_ACCELERATION, p.MouseAcceleration);
    Put8(b, QM_BLOCK_POWER_DOWN_TIME, p.PowerDownTime);
    Put8(b, QM_BLOCK_BAUD_RATE_INDEX, p.BaudRateIndex);
    Put8(b, QM_BLOCK_RIGHT_BUTTON_FUNCTION, p.RightButtonFunction);
    Put8(b, QM_BLOCK_RIGHT_BUTTON_AUTO_MODE, p.RightButtonAutoMode);
    Put8(b, QM_BLOCK_RIGHT_BUTTON_AUTO_S_TIME, p.RightButtonAutoSTime);
    Put8(b, QM_BLOCK_RIGHT_BUTTON_AUTO_E_TIME, p.RightButtonAutoETime);
    Put8(b, QM_BLOCK_RIGHT_BUTTON_AUTO_BEEP, p.RightButtonAutoBeep);
    Put8(b, QM_BLOCK_PANEL_DIRECTION, p.PanelDirection);
    Put8(b, QM_BLOCK_RESERVED71, p.Reserved71);
    Put8(b, QM_BLOCK_MCU_MODE, p.McuMode);
    Put8(b, QM_BLOCK_MCU_VERSION, p.McuVersion);
    Put16(b, QM_BLOCK_BASE_PORT, p.BasePort);
    // Entry i begins i port-info sizes into the table; its base, IRQ and reserved byte sit at the
    // same relative offsets in every entry.
    for (std::size_t i = 0; i < p.PortTable.size(); ++i) {
        const std::size_t at = QM_BLOCK_PORT_TABLE + i * QM_PORT_INFO_SIZE;
        Put16(b, at + QM_PORT_INFO_BASE, p.PortTable[i].PortBase);
        Put8(b, at + QM_PORT_INFO_IRQ, p.PortTable[i].PortIrq);
        Put8(b, at + QM_PORT_INFO_RESERVED, p.PortTable[i].Reserved);
    }
    // Signed words go out as bit patterns: a tone of -1 is written FF FF.
    Put16(b, QM_BLOCK_FEEDBACK_TONE, Bits(p.FeedbackTone));
    Put16(b, QM_BLOCK_FEEDBACK_DURATION, Bits(p.FeedbackDuration));
    for (std::size_t i = 0; i < p.CalibrationData.size(); ++i) {
        Put16(b, QM_BLOCK_CALIBRATION_DATA + 2 * i, Bits(p.CalibrationData[i]));
    }
    Put16(b, QM_BLOCK_SCREEN_WIDTH, p.ScreenWidth);
    Put16(b, QM_BLOCK_SCREEN_HEIGHT, p.ScreenHeight);
    for (std::size_t i = 0; i < p.McuCode.size(); ++i) Put8(b, QM_BLOCK_MCU_CODE + i, p.McuCode[i]);
    return b;
}

// Starts from the struct's defaults, but every field is overwritten, so the result depends only on
// the bytes.
DriverParameterBlock DecodeParameterBlock(const ParameterBytes& b) {
    DriverParameterBlock p;
    p.Irq = b[QM_BLOCK_IRQ];
    p.ComPort = b[QM_BLOCK_COM_PORT];
    p.VirtualButton = b[QM_BLOCK_VIRTUAL_BUTTON];
    p.FeedbackSound = b[QM_BLOCK_FEEDBACK_SOUND];
    p.Sensitivity = b[QM_BLOCK_SENSITIVITY];
    p.MouseBypass = b[QM_BLOCK_MOUSE_BYPASS];
    p.MouseHSpeed = b[QM_BLOCK_MOUSE_H_SPEED];
    p.MouseVSpeed = b[QM_BLOCK_MOUSE_V_SPEED];
    p.MouseAcceleration = b[QM_BLOCK_MOUSE_ACCELERATION];
    p.PowerDownTime = b[QM_BLOCK_POWER_DOWN_TIME];
    p.BaudRateIndex = b[QM_BLOCK_BAUD_RATE_INDEX];
    p.RightButtonFunction = b[QM_BLOCK_RIGHT_BUTTON_FUNCTION];
    p.RightButtonAutoMode = b[QM_BLOCK_RIGHT_BUTTON_AUTO_MODE];
    p.RightButtonAutoSTime = b[QM_BLOCK_RIGHT_BUTTON_AUTO_S_TIME];
    p.RightButtonAutoETime = b[QM_BLOCK_RIGHT_BUTTON_AUTO_E_TIME];
    p.RightButtonAutoBeep = b[QM_BLOCK_RIGHT_BUTTON_AUTO_BEEP];
    p.PanelDirection = b[QM_BLOCK_PANEL_DIRECTION];
    p.Reserved71 = b[QM_BLOCK_RESERVED71];
    p.McuMode = b[QM_BLOCK_MCU_MODE];
    p.McuVersion = b[QM_BLOCK_MCU_VERSION];
    p.BasePort = Get16(b, QM_BLOCK_BASE_PORT);
    for (std::size_t i = 0; i < p.PortTable.size(); ++i) {
        const std::size_t at = QM_BLOCK_PORT_TABLE + i * QM_PORT_INFO_SIZE;
        p.PortTable[i].PortBase = Get16(b, at + QM_PORT_INFO_BASE);
        p.PortTable[i].PortIrq = b[at + QM_PORT_INFO_IRQ];
        p.PortTable[i].Reserved = b[at + QM_PORT_INFO_RESERVED];
    }
    // The reverse of Bits: FF FF comes back as -1.
    p.FeedbackTone = Signed16(Get16(b, QM_BLOCK_FEEDBACK_TONE));
    p.FeedbackDuration = Signed16(Get16(b, QM_BLOCK_FEEDBACK_DURATION));
    for (std::size_t i = 0; i < p.CalibrationData.size(); ++i) {
        p.CalibrationData[i] = Signed16(Get16(b, QM_BLOCK_CALIBRATION_DATA + 2 * i));
    }
    p.ScreenWidth = Get16(b, QM_BLOCK_SCREEN_WIDTH);
    p.ScreenHeight = Get16(b, QM_BLOCK_SCREEN_HEIGHT);
    for (std::size_t i = 0; i < p.McuCode.size(); ++i) p.McuCode[i] = b[QM_BLOCK_MCU_CODE + i];
    return p;
}

RawPointBytes Encode(const RawPointBuffer& r) {
    RawPointBytes b{};
    Put16(b, QM_RAW_X, Bits(r.RawX));
    Put16(b, QM_RAW_Y, Bits(r.RawY));
    Put8(b, QM_RAW_STATUS, r.RawStatus);
    // The reserved byte goes back exactly as it was received.
    Put8(b, QM_RAW_RESERVED, r.Reserved);
    Put16(b, QM_RAW_SAMPLE_COUNT, Bits(r.SampleCount));
    return b;
}

RawPointBuffer DecodeRawPoint(const RawPointBytes& b) {
    RawPointBuffer r;
    r.RawX = Signed16(Get16(b, QM_RAW_X));
    r.RawY = Signed16(Get16(b, QM_RAW_Y));
    r.RawStatus = b[QM_RAW_STATUS];
    r.Reserved = b[QM_RAW_RESERVED];
    r.SampleCount = Signed16(Get16(b, QM_RAW_SAMPLE_COUNT));
    return r;
}

CalibrationStateBytes Encode(const CalibrationStateRequest& c) {
    CalibrationStateBytes b{};
    // The whole request is one 4-byte value at offset 0; Put32's check requires the array to hold
    // at least 4 bytes.
    Put32(b, 0, Bits(c.State));
    return b;
}

CalibrationStateRequest DecodeCalibrationState(const CalibrationStateBytes& b) {
    CalibrationStateRequest c;
    c.State = Signed32(Get32(b, 0));
    return c;
}

// RbStateBuffer and VrStateBuffer share one shape: a window, a word and a reserved word.
namespace {

// Bytes must be given explicitly, since no argument names the array type; the reserved word is
// written unchanged.
template <class Bytes>
Bytes EncodeWindowWord(std::int32_t window, std::int16_t word, std::uint16_t reserved) {
    Bytes b{};
    Put32(b, QM_STATE_WINDOW, Bits(window));
    Put16(b, QM_STATE_WORD, Bits(word));
    Put16(b, QM_STATE_RESERVED, reserved);
    return b;
}

template <class Buffer, class Bytes>
Buffer DecodeWindowWord(const Bytes& b, std::int32_t Buffer::*window, std::int16_t Buffer::*word) {
    Buffer r;
    r.*window = Signed32(Get32(b, QM_STATE_WINDOW));
    r.*word = Signed16(Get16(b, QM_STATE_WORD));
    r.Reserved = Get16(b, QM_STATE_RESERVED);
    return r;
}

}  // namespace

RbStateBytes Encode(const RbStateBuffer& r) {
    return EncodeWindowWord<RbStateBytes>(r.RbWindow, r.RbState, r.Reserved);
}

RbStateBuffer DecodeRbState(const RbStateBytes& b) {
    // Buffer and Bytes are deduced from the member pointers and the byte array.
    return DecodeWindowWord(b, &RbStateBuffer::RbWindow, &RbStateBuffer::RbState);
}

VrStateBytes Encode(const VrStateBuffer& v) {
    return EncodeWindowWord<VrStateBytes>(v.VrWindow, v.Rotation, v.Reserved);
}

VrStateBuffer DecodeVrState(const VrStateBytes& b) {
    return DecodeWindowWord(b, &VrStateBuffer::VrWindow, &VrStateBuffer::Rotation);
}

// Tone and duration are two signed words, written as their bit patterns.
ToneBytes Encode(const ToneRequest& t) {
    ToneBytes b{};
    Put16(b, QM_TONE_TONE, Bits(t.Tone));
    Put16(b, QM_TONE_DURATION, Bits(t.Duration));
    return b;
}

ToneRequest DecodeTone(const ToneBytes& b) {
    ToneRequest t;
    t.Tone = Signed16(Get16(b, QM_TONE_TONE));
    t.Duration = Signed16(Get16(b, QM_TONE_DURATION));
    return t;
}

}  // namespace qm
