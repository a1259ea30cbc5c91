// The double-click settings: the user's stored speed and rectangle, how they reach Windows and
// where they are kept (the product key, and Windows' own per-user mouse key).
#pragma once

#include <cstdint>
#include <string>

#include "common/registry.h"
#include "common/settings_store.h"
#include "platform/system_settings.h"
#include "ui/forms.h"

namespace qm {

// The ranges the dialog offers; the setup finisher stores nothing outside them either.
inline constexpr std::int32_t kDoubleClickSpeedMin = 100;
inline constexpr std::int32_t kDoubleClickSpeedMax = 900;
inline constexpr std::int32_t kDoubleClickSizeMin = 0;
inline constexpr std::int32_t kDoubleClickSizeMax = 64;

// Windows' per-user mouse key, below HKEY_CURRENT_USER.
inline constexpr const char* kMouseKeyPath = "Control Panel";
inline constexpr const char* kMouseSubKey = "Mouse";

// The stored values, judged one by one. A value that is missing or not a REG_DWORD gets its
// own default (500 ms, 32 or 32 pixels). A value outside the dialog's range (only a
// hand-edited key holds one) is clamped to the range's nearer end, read as the unsigned
// number the registry editor shows: whoever wrote 100000 ms wanted slow clicks and gets the
// slowest the dialog offers, not the middle; handed to Windows as it stands it would make
// every click a double click, or none. The others are kept as stored.
void LoadDoubleClickSettingsOrDefaults(SettingsStore& store);

// Puts the store's three values into Windows (width, height, time, announced to the running
// programs), writes them as decimal texts to the user's mouse key and to the product key.
// Each failed step adds a letter to a failure code (W H T for the three calls, R when the
// mouse key cannot be opened, w h t for its three writes); a non-empty code is shown as
// "Fail to SetDoubleClock (<code>)!" under the application title. A failed write of the
// product key is not reported.
void ApplyDoubleClickSettings(ui::Application& app, SystemSettings& system, Registry& registry,
                              SettingsStore& store);

// What Windows uses now.
struct DoubleClickValues {
    std::int32_t speed = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};
DoubleClickValues CurrentDoubleClickValues(SystemSettings& system);

}  // namespace qm
