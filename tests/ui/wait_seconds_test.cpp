// The startup and removal programs' pause: where it starts, how long it lasts, and that the
// windows stay responsive while it runs.
#include "common_ui/wait_seconds.h"

#include <gtest/gtest.h>

#include "sim/headless_ui.h"
#include "sim/sim_clock.h"

namespace qm {
namespace {

TEST(WaitSeconds, StartsOnTheNearestWholeSecondWithHalvesToEven) {
    struct Case {
        std::uint64_t startMs;
        int n;
        std::uint64_t endMs;  // the first clock reading at which the pause may end
    };
    const Case cases[] = {
        {12000, 1, 13000},                   // on a whole second: n seconds exactly
        {12300, 1, 13000},                   // rounded down: shorter
        {12700, 1, 14000},                   // rounded up: longer
        {12500, 1, 13000},                   // half, even second below
        {13500, 1, 15000},                   // half, even second above
        {13499, 3, 16000},       {0, 0, 0},  // no pause: one round of events only
        {86399600, 1, 86401000},             // across what would be midnight on a time-of-day clock
    };
    for (const Case& c : cases) {
        sim::SimClock clock(c.startMs);
        sim::HeadlessUi ui;
        ui.UseClock(clock);
        ui::Application app(ui);
        WaitSeconds(app, clock, c.n);
        const std::uint64_t step = ui::Application::kPollIntervalMs;
        EXPECT_GE(clock.Now(), c.endMs) << "start " << c.startMs << " n " << c.n;
        EXPECT_LT(clock.Now(), c.endMs + step) << "start " << c.startMs << " n " << c.n;
        EXPECT_GE(ui.DoEventsCount(), 1);
        EXPECT_EQ(clock.SleptMilliseconds(), ui.Idles().size() * step)
            << "every pause between polls goes through the polling step";
    }
}

TEST(WaitSeconds, RunsWindowEventsAndEndsWithTheProgram) {
    sim::SimClock clock(5000);
    sim::HeadlessUi ui;
    ui.UseClock(clock);
    ui::Application app(ui);
    bool ran = false;
    ui.AtDoEvents(3, [&] { ran = true; });
    ui.AtDoEvents(10, [&] { app.End(0); });
    WaitSeconds(app, clock, 10);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ui.DoEventsCount(), 10);
    EXPECT_LT(clock.Now(), 6000u);
}

}  // namespace
}  // namespace qm
