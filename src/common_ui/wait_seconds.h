// The pause of the startup and removal programs: about n seconds while their windows stay
// responsive.
#pragma once

#include "platform/clock.h"
#include "ui/forms.h"

namespace qm {

// Takes the start on the whole second nearest to now (a half goes to the even second), then
// runs window events and idles until n seconds past that start have been reached. The pause
// lasts between n - 0.5 and n + 0.5 seconds. The clock is monotonic, so midnight or a clock
// set back changes nothing. Returns at once when the program has ended meanwhile.
void WaitSeconds(ui::Application& app, Clock& clock, int n);

}  // namespace qm
