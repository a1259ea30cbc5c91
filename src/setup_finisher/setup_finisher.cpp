/*
 * Carries out the post-install steps in a fixed order under a progress window. Run loads the
 * product data and stops with an exit code if that fails. Next it saves the setup.ini settings,
 * for PS/2 stores the detected hardware ID, and saves the vendor texts from setup.oem. Then the
 * serial build shows the restart notice and ends. The PS/2 build instead rewrites the driver INF's
 * strings, starts the registrar and keeps the progress window running. The path helpers build on
 * store.InstallPath and store.WindowsPath, and Run calls them only after LoadProductData has
 * succeeded.
 */
#include "setup_finisher/setup_finisher.h"

#include <algorithm>
#include <cctype>

#include "common/file_exists.h"
#include "common_ui/install_steps.h"
#include "setup_finisher/ini_file.h"

namespace qm {

namespace {

std::string Upper(std::string s) {
    // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// One setup.ini key: its name and accepted range.
struct IniKey {
    const char* name;
    std::int32_t min;
    std::int32_t max;
};

// In the order they are read.
constexpr IniKey kIniKeys[] = {
    {"CalibrationMode", 0, 1},     {"VirtualButton", 1, 4},        {"RightButtonFunction", 0, 1},
    {"RightButtonAutoMode", 0, 1}, {"RightButtonAutoSTime", 0, 9}, {"RightButtonAutoETime", 0, 9},
    {"RightButtonAutoBeep", 0, 1}, {"FeedbackSound", 1, 4},        {"FeedbackTone", 200, 5000},
    {"FeedbackDuration", 10, 50},  {"MouseBypass", 0, 1},          {"MouseHSpeed", 1, 20},
    {"MouseVSpeed", 1, 20},        {"MouseAcceleration", 1, 4},    {"DoubleClickSpeed", 100, 900},
    {"DoubleClickWidth", 0, 64},   {"DoubleClickHeight", 0, 64},   {"PanelDirection", 0, 7},
};
// The enum in SaveSettingsFromIni indexes v in this same order, so a key added or moved here needs
// the same change there.
constexpr std::size_t kIniKeyCount = sizeof kIniKeys / sizeof kIniKeys[0];

// Four bytes packed high to low; nothing unless all four are valid.
std::optional<std::int32_t> Packed(std::int32_t b3, std::int32_t b2, std::int32_t b1,
                                   std::int32_t b0) {
    // A negative input is an error code from SettingFromText, so one bad key drops the whole
    // packed value.
    if (b3 < 0 || b2 < 0 || b1 < 0 || b0 < 0) return std::nullopt;
    // Shifting as unsigned avoids signed overflow. Each packed key's range fits in a byte, so the
    // fields never overlap. Packed(1, 5, 3, 0) gives 0x01050300.
    return static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(b3) << 24) | (static_cast<std::uint32_t>(b2) << 16) |
        (static_cast<std::uint32_t>(b1) << 8) | static_cast<std::uint32_t>(b0));
}

const char* const kMouseInfFile = "MSMOUSE.inf";

}  // namespace

std::optional<std::string> Ps2HardwareIdFromPath(const std::string& path) {
    // substr returns the whole path when it is shorter, so short paths simply fail to match.
    const std::string p12 = Upper(path.substr(0, 12));
    const std::string p13 = Upper(path.substr(0, 13));
    for (const char* id : {"PNP0F03", "PNP0F0B", "PNP0F0E", "PNP0F13"}) {
        // Prefixes are compared upper-cased but copied from the original path.
        // "ACPI\PNP0F13\4&..." takes 7 characters from index 5 with a '*' put in front.
        if (p12 == std::string("ACPI\\") + id) return "*" + path.substr(5, 7);
        // "Root\*PNP0F03\0000" already holds the '*', so 8 characters from index 5 give
        // "*PNP0F03".
        if (p13 == std::string("ROOT\\*") + id) return path.substr(5, 8);
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> InfDeviceStrings(const Variant& variant) {
    // Every description starts from the driver title and version, and each value is wrapped in
    // double quotes.
    const std::string device = std::string(kDriverTitlePrefix) + " [" + VersionText(variant) + "]";
    auto quoted = [](const std::string& s) { return "\"" + s + "\""; };
    return {
        {"OEM_CALL", quoted(device)},
        {"*pnp0f03.DeviceDesc", quoted(device + "(*PnP0F03)")},
        {"*pnp0f0b.DeviceDesc", quoted(device + "(*PnP0F0B)")},
        {"*pnp0f0e.DeviceDesc", quoted(device + "(*PnP0F0E)")},
        {"*pnp0f13.DeviceDesc", quoted(device + "(*PnP0F13)")},
    };
}

SetupFinisher::SetupFinisher(ui::Application& application, const SetupFinisherPorts& p,
                             const Variant& v)
    : app(application),
      ports(p),
      variant(v),
      registry(p.registry),
      store(registry, v),
      frmMessage(application, SetupPicture()) {
    app.SetTitle(kSetupFinisherTitle);
}

std::string SetupFinisher::SetupIniPath() const { return store.InstallPath + "\\setup.ini"; }
std::string SetupFinisher::SetupOemPath() const { return store.InstallPath + "\\setup.oem"; }
std::string SetupFinisher::InfPath() const {
    return store.WindowsPath + "\\inf\\" + SetupInfoFileName(variant);
}

void SetupFinisher::Notify(const std::string& text) {
    app.MsgBox(text, ui::vbOKOnly, kSetupFinisherTitle);
}

std::int32_t SetupFinisher::ReadIniSetting(const std::string& key, std::int32_t min,
                                           std::int32_t max) {
    // The key is read from the Settings section. An absent key gives -1, and an out-of-range value
    // gives -2 or -3, for the caller to filter.
    return SettingFromText(IniReadString(ports.profile, SetupIniPath(), "Settings", key), min, max);
}

void SetupFinisher::SaveSettingsFromIni() {
    // With no setup.ini present, nothing is saved.
    if (!FileExists(ports.files, SetupIniPath())) return;

    std::int32_t v[kIniKeyCount];
    for (std::size_t i = 0; i < kIniKeyCount; ++i)
        v[i] = ReadIniSetting(kIniKeys[i].name, kIniKeys[i].min, kIniKeys[i].max);
    // These names must stay in kIniKeys order, or v is read at the wrong index.
    enum {
        CalibrationMode,
        VirtualButton,
        RightButtonFunction,
        AutoMode,
        AutoSTime,
        AutoETime,
        AutoBeep,
        FeedbackSound,
        FeedbackTone,
        FeedbackDuration,
        MouseBypass,
        MouseHSpeed,
        MouseVSpeed,
        MouseAcceleration,
        DoubleClickSpeed,
        DoubleClickWidth,
        DoubleClickHeight,
        PanelDirection
    };

    std::vector<DwordSetting> values;
    // Negative codes are left out, so a missing or out-of-range key adds nothing to values.
    auto single = [&](const char* name, std::int32_t value) {
        if (value >= 0) values.push_back({name, value});
    };
    auto packed = [&](const char* name, std::optional<std::int32_t> value) {
        if (value) values.push_back({name, *value});
    };
    single(kValueCalibrationMode, v[CalibrationMode]);
    single(kValueVirtualButton, v[VirtualButton]);
    single(kValueRightButtonFunction, v[RightButtonFunction]);
    packed(kValueRightButtonAutomatic,
           Packed(v[AutoMode], v[AutoSTime], v[AutoETime], v[AutoBeep]));
    single(kValueFeedbackSound, v[FeedbackSound]);
    single(kValueFeedbackTone, v[FeedbackTone]);
    single(kValueFeedbackDuration, v[FeedbackDuration]);
    packed(kValueMouseSpeed,
           Packed(v[MouseHSpeed], v[MouseVSpeed], v[MouseAcceleration], v[MouseBypass]));
    single(kValueDoubleClickSpeed, v[DoubleClickSpeed]);
    single(kValueDoubleClickWidth, v[DoubleClickWidth]);
    single(kValueDoubleClickHeight, v[DoubleClickHeight]);
    single(kValuePanelDirection, v[PanelDirection]);

    // The callback shows a failure box naming each value it is handed.
    store.SaveDwordSettings(values, [this](const std::string& name) {
        Notify("Fail to save settings! (" + name + ")");
    });
}

std::optional<std::string> SetupFinisher::DetectPs2HardwareId() {
    RegKey key = 0;
    // Any failure here yields no ID, and Run then falls back to kPs2DefaultHardwareId.
    if (!registry.OpenExistingKey(kHkeyLocalMachine, kI8042EnumKey, key)) return std::nullopt;
    std::int32_t count = 0;
    if (!registry.GetDword(key, "COUNT", count)) {
        registry.CloseKey(key);
        return std::nullopt;
    }
    std::optional<std::string> found;
    // The list's values are named "0", "1" and so on. The scan stops at the first match, at COUNT
    // or at the first value it cannot read.
    for (std::int32_t i = 0; i < count && !found; ++i) {
        std::string path;
        if (!registry.GetString(key, std::to_string(i), path)) break;
        found = Ps2HardwareIdFromPath(path);
    }
    registry.CloseKey(key);
    return found;
}

void SetupFinisher::WriteInfStrings() {
    const std::string inf = InfPath();
    for (const auto& [key, value] : InfDeviceStrings(variant))
        IniWriteString(ports.profile, inf, "Strings", key, value);
    const std::string mouseInf = store.WindowsPath + "\\inf\\" + kMouseInfFile;
    // Three service texts are copied from MSMOUSE.inf into the driver INF. Empty reads, which also
    // cover absent keys, are skipped, so existing entries are left as they are.
    for (const char* key : {"mouclass.SvcDesc", "i8042prt.SvcDesc", "MouseClassName"}) {
        const std::string value = IniReadString(ports.profile, mouseInf, "Strings", key);
        if (!value.empty()) IniWriteString(ports.profile, inf, "Strings", key, value);
    }
}

int SetupFinisher::Run() {
    frmMessage.ShowProgressMessage("Setup is updating your system...");

    // Without product data, the store's paths used by every later step are not available, so the
    // run stops here.
    if (!store.LoadProductData()) {
        Notify("Fail to load data from Register File!");
        app.End(kSetupFinisherExitNoProductData);
        return kSetupFinisherExitNoProductData;
    }

    SaveSettingsFromIni();

    if (variant.isPs2) {
        const std::string id = DetectPs2HardwareId().value_or(kPs2DefaultHardwareId);
        if (!store.SaveHardwareID(id)) Notify("Fail to Set Hardware ID!");
    }

    if (FileExists(ports.files, SetupOemPath())) {
        // The title and style are each saved only when non-empty, and each failure gets its own
        // box.
        const std::string title = IniReadString(ports.profile, SetupOemPath(), "SETUP", "TITLE");
        // Kept as spelt: see "Names kept as spelt" in README.md.
        if (!title.empty() && !store.SaveVenderName(title)) Notify("Fail to Set Vender Name!");
        const std::string style = IniReadString(ports.profile, SetupOemPath(), "SETUP", "STYLE");
        if (!style.empty() && !store.SaveVenderStyle(style)) Notify("Fail to Set Vender Style!");
    }

    // The serial build needs no driver registration and finishes with the restart notice.
    if (!variant.isPs2) {
        NoticeAndRestart(
            app, ports.restart, frmMessage,
            "Setup has finished installing TouchScreen drivers and utilities on your computer.",
            kSetupFinisherTitle);
        app.End(kSetupFinisherExitDone);
        return kSetupFinisherExitDone;
    }

    // The INF strings are written before the registrar starts, since it is given this same
    // InfPath.
    WriteInfStrings();
    // The registrar is started hidden with the hardware ID that was stored above, which may be the
    // default.
    ports.processes.Exec(
        RegistrarCommandLine(store.WindowsPath, InfPath(), store.HardwareID, "Install"), kSwHide);
    // The progress window stays until the registrar restarts Windows or the user logs off.
    return app.Run(frmMessage);
}

}  // namespace qm
