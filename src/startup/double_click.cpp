/*
 * Reads the stored double-click speed and rectangle with per-value defaults and clamping, then
 * pushes them into Windows and the registry, adding one letter to a code for each failed step. It
 * also reads back the values Windows uses now. The load must run before the apply, since the apply
 * writes whatever the store holds.
 */
#include "startup/double_click.h"

#include "common/classic.h"
#include "common_ui/message_boxes.h"

namespace qm {

namespace {

// The comparison is unsigned, so a negative stored number counts as huge: -5 becomes 4294967291
// and is clamped to hi, while 50 against 100..900 becomes 100. lo is never negative here, so its
// cast keeps its value.
std::int32_t ClampStored(std::int32_t stored, std::int32_t lo, std::int32_t hi) {
    const auto value = static_cast<std::uint32_t>(stored);
    if (value < static_cast<std::uint32_t>(lo)) return lo;
    if (value > static_cast<std::uint32_t>(hi)) return hi;
    return stored;
}

}  // namespace

void LoadDoubleClickSettingsOrDefaults(SettingsStore& store) {
    store.UseDefaultDoubleClickSettings();
    store.LoadDoubleClickSettings();  // a value it cannot read keeps its default
    // Clamping runs after the load, so it covers hand-edited values; the defaults are already
    // inside the ranges.
    store.DoubleClickSpeed =
        ClampStored(store.DoubleClickSpeed, kDoubleClickSpeedMin, kDoubleClickSpeedMax);
    store.DoubleClickWidth =
        ClampStored(store.DoubleClickWidth, kDoubleClickSizeMin, kDoubleClickSizeMax);
    store.DoubleClickHeight =
        ClampStored(store.DoubleClickHeight, kDoubleClickSizeMin, kDoubleClickSizeMax);
}

void ApplyDoubleClickSettings(ui::Application& app, SystemSettings& system, Registry& registry,
                              SettingsStore& store) {
    std::string code;
    auto set = [&](std::uint32_t action, std::int32_t value, char letter) {
        if (!system.SetParameter(action, static_cast<std::uint32_t>(value), kSpifSendWinIniChange))
            code += letter;
    };
    set(kSpiSetDoubleClkWidth, store.DoubleClickWidth, 'W');
    set(kSpiSetDoubleClkHeight, store.DoubleClickHeight, 'H');
    set(kSpiSetDoubleClickTime, store.DoubleClickSpeed, 'T');

    RegKey key = 0;
    std::string subKey = kMouseSubKey;
    // The product key is saved only in the branch where the mouse key opened, so an 'R' failure
    // leaves the values in Windows but not in the store's key. Two failures give a code such as
    // "WR".
    if (!registry.OpenKey(kHkeyCurrentUser, kMouseKeyPath, subKey, key)) {
        code += 'R';
    } else {
        auto write = [&](const char* name, std::int32_t value, char letter) {
            if (!registry.SetString(key, name, NumberText(value))) code += letter;
        };
        write(kValueDoubleClickWidth, store.DoubleClickWidth, 'w');
        write(kValueDoubleClickHeight, store.DoubleClickHeight, 'h');
        write(kValueDoubleClickSpeed, store.DoubleClickSpeed, 't');
        registry.CloseKey(key);
        store.SaveDoubleClickSettings();
    }

    // Kept as spelt: see "Names kept as spelt" in README.md.
    if (!code.empty()) ErrorBox(app, "Fail to SetDoubleClock (" + code + ")!", app.Title());
}

DoubleClickValues CurrentDoubleClickValues(SystemSettings& system) {
    DoubleClickValues v;
    // A time beyond the signed range cannot come from Windows (it caps it at 5000 ms); kept
    // as the largest number rather than wrapped to a negative one.
    const std::uint32_t time = system.DoubleClickTime();
    v.speed = time > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(time);
    v.width = system.Metric(kSmCxDoubleClk);
    v.height = system.Metric(kSmCyDoubleClk);
    return v;
}

}  // namespace qm
