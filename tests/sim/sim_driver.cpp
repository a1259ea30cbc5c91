/*
 * Implements the simulated touch driver behind the Device port. Open hands out handles only for
 * the configured path while the device is present, and Stop moves every open handle to a dead set.
 * IoControl checks the handle and buffer sizes, then passes the request to Serve, which answers
 * from the 82-byte parameter block, the raw-sample script and the right-button and vr
 * registrations. The log records each request that reaches the driver, including failed ones.
 */
#include "sim/sim_driver.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qm::sim {

namespace {

// Copies exactly b.size() bytes, so v must hold at least that many; any extra bytes are ignored.
template <typename Bytes>
Bytes ToArray(const std::vector<std::uint8_t>& v) {
    Bytes b{};
    std::copy_n(v.begin(), b.size(), b.begin());
    return b;
}

template <typename Bytes>
void FromArray(const Bytes& b, std::vector<std::uint8_t>& v) {
    // Replaces v's contents rather than appending, so a reply buffer can be reused.
    v.assign(b.begin(), b.end());
}

// Each set request names one group; the driver takes those byte ranges and nothing else.
// False for a code that is not a set request.
bool TakeGroup(std::uint32_t code, const std::vector<std::uint8_t>& sent,
               DriverParameterBlock& block) {
    // QmSetRequestRanges fills at most two ranges and returns how many it filled.
    QmBlockRange ranges[2];
    const unsigned n = QmSetRequestRanges(code, ranges);
    if (n == 0) return false;
    // Starts from the block's current bytes, so fields outside the named ranges keep their stored
    // values whatever the request carried.
    ParameterBytes kept = Encode(block);
    for (unsigned r = 0; r < n; ++r) {
        // Relies on IoControl having checked that the input is the full request size, so each
        // range lies inside `sent`.
        std::copy_n(sent.begin() + ranges[r].offset, ranges[r].length,
                    kept.begin() + ranges[r].offset);
    }
    block = DecodeParameterBlock(kept);
    return true;
}

}  // namespace

SimDriver::SimDriver(std::string devicePath) : devicePath_(std::move(devicePath)) {}

DeviceHandle SimDriver::Open(const DeviceOpenArgs& args) {
    opens_.push_back(args);
    // The open is recorded before this check, so refused opens also appear in Opens().
    if (!present_ || args.path != devicePath_) return kInvalidDeviceHandle;
    const DeviceHandle h = nextHandle_;
    // Handle values only grow, so a closed handle is never handed out again.
    nextHandle_ += 4;
    openHandles_.insert(h);
    return h;
}

void SimDriver::Close(DeviceHandle handle) {
    // A handle counts as closed if it was live or dead; anything else, such as a second close,
    // counts as a bad close.
    if (openHandles_.erase(handle) == 0 && deadHandles_.erase(handle) == 0) ++badCloses_;
}

void SimDriver::Stop() {
    present_ = false;
    // Dead handles still need a Close, which is why OpenHandleCount counts them.
    deadHandles_.insert(openHandles_.begin(), openHandles_.end());
    openHandles_.clear();
}

void SimDriver::FailRequest(std::uint32_t code, bool fail) {
    if (fail) {
        failing_.insert(code);
    } else {
        failing_.erase(code);
    }
}

void SimDriver::SetRbRegistration(WindowHandle window, std::int16_t state) {
    rbWindow_ = window;
    rbState_ = state;
}

void SimDriver::Script(const std::vector<RawSample>& samples) {
    samples_.assign(samples.begin(), samples.end());
}

void SimDriver::TakeSample(const RawSample& sample) {
    current_ = sample;
    // An armed driver turns the next touch into the right-button action and disarms.
    if (sample.touched && rbState_ == 1) rbState_ = 0;
}

bool SimDriver::DeliverSample() {
    if (samples_.empty()) return false;
    TakeSample(samples_.front());
    samples_.pop_front();
    return true;
}

std::vector<std::uint32_t> SimDriver::Codes() const {
    std::vector<std::uint32_t> codes;
    codes.reserve(log_.size());
    for (const auto& r : log_) codes.push_back(r.code);
    return codes;
}

std::int32_t SimDriver::IoControl(DeviceHandle handle, std::uint32_t code, const void* in,
                                  std::uint32_t inSize, void* out, std::uint32_t outSize,
                                  std::uint32_t* bytesReturned) {
    // The hook runs before the dead-handle check, so it also sees requests that never reach the
    // driver.
    if (beforeRequest) beforeRequest(code);

    lastGone_ = deadHandles_.count(handle) != 0;
    if (lastGone_) {
        ++deadRequests_;
        if (bytesReturned) *bytesReturned = 0;
        // Returns early without a log entry, and the caller's output buffer is left untouched.
        return 0;
    }

    DriverRequest entry;
    entry.handle = handle;
    entry.code = code;
    entry.inSize = inSize;
    entry.outSize = outSize;
    entry.sameBuffer = in == out;
    if (in && inSize) {
        const auto* p = static_cast<const std::uint8_t*>(in);
        // Input is copied before anything is written to `out`, so a request whose input and output
        // share one buffer still reads what was sent.
        entry.input.assign(p, p + inSize);
    }

    const auto size = static_cast<std::uint32_t>(QmRequestSize(code));
    // Requires a known code, input and output sizes both equal to that code's size, non-null
    // buffers and a code that is not set to fail.
    bool ok = openHandles_.count(handle) != 0 && size != 0 && inSize == size && outSize == size &&
              in != nullptr && out != nullptr && failing_.count(code) == 0;
    std::vector<std::uint8_t> reply;
    if (ok) ok = Serve(code, entry.input, reply);
    if (ok) std::memcpy(out, reply.data(), size);
    if (bytesReturned) *bytesReturned = ok ? size : 0;

    entry.ok = ok;
    if (out && outSize) {
        const auto* p = static_cast<const std::uint8_t*>(out);
        // Logged after any reply is copied, so a failed request shows the buffer unchanged.
        entry.output.assign(p, p + outSize);
    }
    log_.push_back(std::move(entry));
    return ok ? 1 : 0;
}

bool SimDriver::Serve(std::uint32_t code, const std::vector<std::uint8_t>& input,
                      std::vector<std::uint8_t>& output) {
    // Set requests are tried first; Serve's switch handles only the other codes.
    if (TakeGroup(code, input, block_)) {
        // The hook may change the block, and the reply carries its result rather than the bytes
        // that were sent.
        if (afterSet) afterSet(code, block_);
        FromArray(Encode(block_), output);
        return true;
    }
    switch (code) {
        case IOCTL_TOUCH_GET_PARAMETERS:
            FromArray(Encode(block_), output);
            return true;
        case IOCTL_TOUCH_GET_RAW_POINT: {
            // If the script is used up, current_ keeps the last sample.
            DeliverSample();
            RawPointBuffer r;
            r.RawX = current_.x;
            r.RawY = current_.y;
            // The touched bit comes only from `touched`: if otherStatusBits has it set while
            // touched is false, the bit is cleared.
            r.RawStatus = static_cast<std::uint8_t>(current_.otherStatusBits & ~QM_RAW_TOUCHED_BIT);
            if (current_.touched)
                r.RawStatus = static_cast<std::uint8_t>(r.RawStatus | QM_RAW_TOUCHED_BIT);
            r.SampleCount = current_.counter;
            FromArray(Encode(r), output);
            return true;
        }
        case IOCTL_TOUCH_SET_CALIBRATION_STATE:
            calibrationStates_.push_back(
                DecodeCalibrationState(ToArray<CalibrationStateBytes>(input)).State);
            // Calibration and tone requests echo their input back.
            output = input;
            return true;
        case IOCTL_TOUCH_GET_RB_STATE:
        case IOCTL_TOUCH_SET_RB_STATE: {
            // A set overwrites the registration first; get and set then reply with the same
            // current state.
            if (code == IOCTL_TOUCH_SET_RB_STATE) {
                const RbStateBuffer sent = DecodeRbState(ToArray<RbStateBytes>(input));
                rbWindow_ = sent.RbWindow;
                rbState_ = sent.RbState;
            }
            RbStateBuffer r;
            r.RbWindow = rbWindow_;
            r.RbState = rbState_;
            FromArray(Encode(r), output);
            return true;
        }
        case IOCTL_TOUCH_GET_VR_STATE: {
            VrStateBuffer v;
            v.VrWindow = vrWindow_;
            v.Rotation = rotation_;
            FromArray(Encode(v), output);
            return true;
        }
        case IOCTL_TOUCH_PLAY_TONE:
            tones_.push_back(DecodeTone(ToArray<ToneBytes>(input)));
            output = input;
            return true;
        default:
            // An unknown code fails the request, and IoControl then copies nothing to the output.
            return false;
    }
}

}  // namespace qm::sim
