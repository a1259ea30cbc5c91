/*
 * Reads and writes the values of the settings key through the registry interface. Every operation
 * opens the key at the location last given to SetSettingsLocation, reads or writes, then closes
 * it; LoadProductData is the one method that sets that location itself. A store whose location was
 * never set opens with root 0 and empty paths.
 */
#include "common/settings_store.h"

namespace qm {

void SettingsStore::SetSettingsLocation(RegKey root, const std::string& keyPath,
                                        const std::string& subKey) {
    SettingsRoot = root;
    SettingsKeyPath = keyPath;
    SettingsSubKey = subKey;
}

// The opened key comes back through the reference; each caller returns early when this fails and
// calls CloseKey only after a successful open.
bool SettingsStore::Open(RegKey& key) {
    return registry_.OpenKey(SettingsRoot, SettingsKeyPath, SettingsSubKey, key);
}

bool SettingsStore::LoadProductData() {
    SetSettingsLocation(kHkeyLocalMachine, kProductKeyPath, ProductTag(variant_));
    return LoadVendorData();
}

bool SettingsStore::LoadVendorData() {
    RegKey key = 0;
    // A key that cannot be opened leaves every member unchanged.
    if (!Open(key)) return false;
    bool ok = true;
    // No short-circuit: a missing value must not keep the ones after it from loading.
    ok &= registry_.GetString(key, kValueVenderName, VenderName);
    ok &= registry_.GetString(key, kValueVenderStyle, VenderStyle);
    ok &= registry_.GetString(key, kValueInstallPath, InstallPath);
    ok &= registry_.GetString(key, kValueWindowsPath, WindowsPath);
    ok &= registry_.GetString(key, kValueSystemPath, SystemPath);
    ok &= registry_.GetString(key, kValueHardwareID, HardwareID);
    // The key is closed after all six reads, whatever they returned; once a read fails, ok stays
    // false.
    registry_.CloseKey(key);
    return ok;
}

bool SettingsStore::LoadCalibrationMode() {
    RegKey key = 0;
    if (!Open(key)) return false;
    const bool ok = registry_.GetDword(key, kValueCalibrationMode, CalibrationMode);
    registry_.CloseKey(key);
    return ok;
}

bool SettingsStore::SaveCalibrationMode() {
    RegKey key = 0;
    if (!Open(key)) return false;
    const bool ok = registry_.SetDword(key, kValueCalibrationMode, CalibrationMode);
    registry_.CloseKey(key);
    return ok;
}

bool SettingsStore::LoadDoubleClickSettings() {
    RegKey key = 0;
    if (!Open(key)) return false;
    // No short-circuit: one unreadable value must not cost the others.
    bool ok = true;
    ok &= registry_.GetDword(key, kValueDoubleClickSpeed, DoubleClickSpeed);
    ok &= registry_.GetDword(key, kValueDoubleClickWidth, DoubleClickWidth);
    ok &= registry_.GetDword(key, kValueDoubleClickHeight, DoubleClickHeight);
    registry_.CloseKey(key);
    return ok;
}

bool SettingsStore::SaveDoubleClickSettings() {
    RegKey key = 0;
    if (!Open(key)) return false;
    bool ok = true;
    ok &= registry_.SetDword(key, kValueDoubleClickSpeed, DoubleClickSpeed);
    ok &= registry_.SetDword(key, kValueDoubleClickWidth, DoubleClickWidth);
    ok &= registry_.SetDword(key, kValueDoubleClickHeight, DoubleClickHeight);
    registry_.CloseKey(key);
    return ok;
}

// Changes only the members; nothing reaches the registry until SaveDoubleClickSettings is called.
void SettingsStore::UseDefaultDoubleClickSettings() {
    DoubleClickSpeed = kDefaultDoubleClickSpeed;
    DoubleClickWidth = kDefaultDoubleClickWidth;
    DoubleClickHeight = kDefaultDoubleClickHeight;
}

bool SettingsStore::SaveString(const char* name, const std::string& text) {
    RegKey key = 0;
    if (!Open(key)) return false;
    const bool ok = registry_.SetString(key, name, text);
    registry_.CloseKey(key);
    return ok;
}

// The member is set before the write, so after a failed write it holds text the registry does not
// have.
bool SettingsStore::SaveHardwareID(const std::string& text) {
    HardwareID = text;
    return SaveString(kValueHardwareID, text);
}

bool SettingsStore::SaveVenderName(const std::string& text) {
    VenderName = text;
    return SaveString(kValueVenderName, text);
}

bool SettingsStore::SaveVenderStyle(const std::string& text) {
    VenderStyle = text;
    return SaveString(kValueVenderStyle, text);
}

bool SettingsStore::SaveDwordSettings(const std::vector<DwordSetting>& values,
                                      const std::function<void(const std::string&)>& failed) {
    RegKey key = 0;
    if (!Open(key)) return false;
    for (const auto& v : values) {
        // With an empty callback a failed write goes unreported, and the loop still goes on to the
        // next value.
        if (!registry_.SetDword(key, v.name, v.value) && failed) failed(v.name);
    }
    registry_.CloseKey(key);
    // True once the key opened, even if every write failed; failures show only through the
    // callback.
    return true;
}

}  // namespace qm
