// The polling step every wait of the suite goes through: events first, then the idle time on
// the world's clock; the pause for loops that must not run events; nothing once ended.
#include <gtest/gtest.h>

#include "sim/headless_ui.h"
#include "sim/sim_clock.h"

namespace qm {
namespace {

using namespace ui;

TEST(PollWait, RunsEventsThenIdlesOnTheClockAndWakesOnInput) {
    sim::SimClock clock;
    sim::HeadlessUi ui;
    ui.UseClock(clock);
    Application app(ui);
    int ranAt = -1;
    ui.AtDoEvents(1, [&] { ranAt = static_cast<int>(ui.Idles().size()); });

    app.PollWait();

    EXPECT_EQ(ranAt, 0) << "queued input runs before the pause";
    ASSERT_EQ(ui.Idles().size(), 1u);
    EXPECT_EQ(ui.Idles()[0].afterDoEvents, 1);
    EXPECT_TRUE(ui.Idles()[0].wakeOnInput);
    EXPECT_GT(Application::kPollIntervalMs, 0);
    EXPECT_LE(Application::kPollIntervalMs, 10) << "a person must see no delay";
    EXPECT_EQ(clock.Now(), static_cast<std::uint64_t>(Application::kPollIntervalMs));
}

TEST(PollWait, PauseRunsNoEvents) {
    sim::SimClock clock;
    sim::HeadlessUi ui;
    ui.UseClock(clock);
    Application app(ui);
    bool ran = false;
    ui.AtDoEvents(1, [&] { ran = true; });

    app.PollPause();

    EXPECT_FALSE(ran);
    EXPECT_EQ(ui.DoEventsCount(), 0);
    ASSERT_EQ(ui.Idles().size(), 1u);
    EXPECT_FALSE(ui.Idles()[0].wakeOnInput);
    EXPECT_EQ(clock.Now(), static_cast<std::uint64_t>(Application::kPollIntervalMs));
}

TEST(PollWait, EndedProgramNeitherRunsEventsNorWaits) {
    sim::HeadlessUi ui;
    Application app(ui);
    // End inside the events: the pause after them is skipped too.
    ui.AtDoEvents(1, [&] { app.End(0); });
    app.PollWait();
    EXPECT_EQ(ui.DoEventsCount(), 1);
    EXPECT_TRUE(ui.Idles().empty());

    app.PollWait();
    app.PollPause();
    EXPECT_EQ(ui.DoEventsCount(), 1);
    EXPECT_TRUE(ui.Idles().empty());
}

}  // namespace
}  // namespace qm
