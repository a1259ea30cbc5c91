/*
 * Forwards the SystemSettings port to user32 and locale calls, and maps failures to false or a
 * default.
 */
#include "win32/system_settings_win32.h"

#include <windows.h>

namespace qm::win32 {

bool Win32SystemSettings::SetParameter(std::uint32_t action, std::uint32_t value,
                                       std::uint32_t flags) {
    return SystemParametersInfoA(action, value, nullptr, flags) != FALSE;
}

std::uint32_t Win32SystemSettings::DoubleClickTime() { return GetDoubleClickTime(); }

std::int32_t Win32SystemSettings::Metric(std::int32_t index) { return GetSystemMetrics(index); }

bool Win32SystemSettings::GetWorkArea(WorkArea& area) {
    RECT r{};
    // The work area is in screen coordinates and excludes the taskbar.
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0)) return false;
    area = WorkArea{r.left, r.top, r.right, r.bottom};
    return true;
}

std::int32_t Win32SystemSettings::ShowCursor(bool show) {
    // Returns the display counter after the change; the cursor shows while the counter is zero or
    // more.
    return ::ShowCursor(show ? TRUE : FALSE);
}

std::string Win32SystemSettings::DecimalSeparator() {
    char text[8] = {};  // the setting holds at most 3 characters and the terminator
    // The count includes the terminator, so 1 or less means an empty or failed read, which is
    // answered with ".".
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text, sizeof text) <= 1) return ".";
    return text;
}

}  // namespace qm::win32
