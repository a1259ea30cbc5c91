#include "common_ui/wait_seconds.h"

#include <cstdint>

namespace qm {

namespace {

// Milliseconds rounded to the nearest whole second, a half to the even second.
std::uint64_t NearestSecond(std::uint64_t ms) {
    std::uint64_t seconds = ms / 1000;
    const std::uint64_t rest = ms % 1000;
    if (rest > 500 || (rest == 500 && seconds % 2 == 1)) ++seconds;
    return seconds;
}

}  // namespace

void WaitSeconds(ui::Application& app, Clock& clock, int n) {
    const std::uint64_t start = NearestSecond(clock.TickMilliseconds());
    const std::uint64_t span = n > 0 ? static_cast<std::uint64_t>(n) : 0;
    const std::uint64_t end = (start + span) * 1000;
    // Events first and the clock read after them, as every round of the loop does; the
    // processor is given away only while the end is still ahead, so a pause that is already
    // over (n = 0, or a start rounded far down) costs one round of events and nothing more.
    app.DoEvents();
    while (!app.Ended() && clock.TickMilliseconds() < end) app.PollWait();
}

}  // namespace qm
