/*
 * Exercises SettingsStore against a SimRegistry that records every call and can be made to fail
 * one, with a serial and a PS/2 store sharing one Registry. A store has no location until
 * LoadProductData fixes its root, key path and subkey, so most tests load product data first.
 * Later loads and saves open the product key with CreateKey, read or write values, and close it
 * again. The TearDown check for open handles applies to every test, including the failure paths.
 * Loads report false when any value is missing or has the wrong type, yet still copy the values
 * that could be read.
 */
#include "common/settings_store.h"

#include <gtest/gtest.h>

#include "sim/sim_registry.h"

namespace qm {
namespace {

using Call = SimRegistry::Call;

// The two product keys differ only in their last component, which the store keeps as
// SettingsSubKey.
const std::string kSerialKey = "SOFTWARE\\Vestamorel\\TouchScreen\\QM-COM";
const std::string kPs2Key = "SOFTWARE\\Vestamorel\\TouchScreen\\QM-PS2";

// Ties each product value name to the text the tests store under it and to the SettingsStore
// member it should land in, so one table drives both the writing and the checking.
struct ProductString {
    const char* name;
    const char* text;
    // Pointer to member, applied as store.*member to reach the same string in any store.
    std::string SettingsStore::*member;
};

const ProductString kProductStrings[] = {
    {"VenderName", "Vestamorel", &SettingsStore::VenderName},
    {"VenderStyle", "1,0,0,255,Arial,12", &SettingsStore::VenderStyle},
    {"InstallPath", "C:\\Program Files\\TouchScreen", &SettingsStore::InstallPath},
    {"WindowsPath", "C:\\WINDOWS", &SettingsStore::WindowsPath},
    {"SystemPath", "C:\\WINDOWS\\system32", &SettingsStore::SystemPath},
    {"HardwareID", "*ZKX0001", &SettingsStore::HardwareID},
};

class SettingsStoreTest : public ::testing::Test {
  protected:
    // Writes all six product strings; they must go under the variant's own key for that store to
    // find them.
    void PutProductData(const std::string& key) {
        for (const auto& p : kProductStrings) sim.PutString(kHkeyLocalMachine, key, p.name, p.text);
    }

    // Points both stores at their product keys, as every program does first.
    void LoadBoth() {
        serial.LoadProductData();
        ps2.LoadProductData();
    }

    // Runs after every test, so each path, failing ones included, must close every handle it
    // opened; the message lists the keys left open.
    void TearDown() override {
        EXPECT_EQ(sim.OpenHandleCount(), 0u)
            << "still open: " << ::testing::PrintToString(sim.OpenHandlePaths());
    }

    SimRegistry sim;
    // Members are built in declaration order, so sim exists before registry wraps it, and both
    // stores share that one registry.
    Registry registry{sim};
    SettingsStore serial{registry, kSerialVariant};
    SettingsStore ps2{registry, kPs2Variant};
};

TEST_F(SettingsStoreTest, ProductDataLoadsWhileCalibrationModeIsStillAbsent) {
    PutProductData(kSerialKey);
    // Before the product data is loaded the store has no location and touches nothing.
    EXPECT_FALSE(serial.SaveCalibrationMode());
    // The failed save must not reach the simulator at all, not even with an open call.
    EXPECT_TRUE(sim.Calls().empty());

    // ASSERT rather than EXPECT, because the checks below need a loaded location.
    ASSERT_TRUE(serial.LoadProductData());
    EXPECT_EQ(serial.SettingsRoot, kHkeyLocalMachine);
    // The full product key comes back split into key path and subkey, without the backslash
    // between them.
    EXPECT_EQ(serial.SettingsKeyPath, "SOFTWARE\\Vestamorel\\TouchScreen");
    EXPECT_EQ(serial.SettingsSubKey, "QM-COM");
    for (const auto& p : kProductStrings) EXPECT_EQ(serial.*p.member, p.text) << p.name;

    // No stored mode: the load fails and the mode stays at its start value, which the
    // control panel then stores.
    EXPECT_FALSE(serial.LoadCalibrationMode());
    EXPECT_EQ(serial.CalibrationMode, 0);
    // Saving 0 creates the value, so the next load finds a DWORD and succeeds.
    EXPECT_TRUE(serial.SaveCalibrationMode());
    EXPECT_EQ(sim.ReadDword(kHkeyLocalMachine, kSerialKey, "CalibrationMode"), 0u);
    EXPECT_TRUE(serial.LoadCalibrationMode());
}

// The load creates the absent key but leaves it with no values, and it fails because none of the
// six strings can be read; every member stays empty.
TEST_F(SettingsStoreTest, MissingProductKeyIsCreatedEmptyAndTheLoadFails) {
    EXPECT_FALSE(serial.LoadProductData());
    EXPECT_TRUE(sim.HasKey(kHkeyLocalMachine, kSerialKey));
    EXPECT_TRUE(sim.ValueNames(kHkeyLocalMachine, kSerialKey).empty());
    for (const auto& p : kProductStrings) EXPECT_EQ(serial.*p.member, "") << p.name;
}

TEST_F(SettingsStoreTest, OneUnreadableValueFailsTheLoadButTheOtherFiveArrive) {
    const struct {
        const char* label;
        std::uint32_t type;
        // std::string(ptr, n) keeps the embedded zeros that a bare literal would cut off.
        std::string bytes;
    } bad[] = {
        {"REG_EXPAND_SZ", kRegExpandSz, std::string("C:\\X\0", 5)},
        {"REG_DWORD", kRegDword, std::string("\x01\0\0\0", 4)},
        {"REG_BINARY", kRegBinary, std::string("abc\0", 4)},
    };
    // Each wrong type is paired with each product name in turn, 3 × 6 = 18 runs, and each run
    // builds its own SimRegistry so no run sees what an earlier one left.
    for (const auto& b : bad) {
        for (const auto& wrong : kProductStrings) {
            SCOPED_TRACE(std::string(wrong.name) + " as " + b.label);
            SimRegistry fresh;
            Registry reg(fresh);
            SettingsStore store(reg, kSerialVariant);
            for (const auto& p : kProductStrings)
                fresh.PutString(kHkeyLocalMachine, kSerialKey, p.name, p.text);
            // Overwrites just one of the six values with a non-string type.
            fresh.PutValue(kHkeyLocalMachine, kSerialKey, wrong.name, b.type, b.bytes);
            // Marks the member so the check below can tell it was left untouched rather than
            // cleared.
            store.*wrong.member = "before";

            EXPECT_FALSE(store.LoadProductData());
            for (const auto& p : kProductStrings) {
                // Compares addresses to pick out the overwritten entry: it keeps "before" and the
                // other five get their text.
                EXPECT_EQ(store.*p.member, &p == &wrong ? "before" : p.text) << p.name;
            }
            // Checked on the local simulator, since TearDown only watches sim.
            EXPECT_EQ(fresh.OpenHandleCount(), 0u);
        }
    }
}

TEST_F(SettingsStoreTest, KeyThatCannotBeOpenedFailsEveryOperationWithoutReads) {
    PutProductData(kSerialKey);
    sim.PutDword(kHkeyLocalMachine, kSerialKey, "CalibrationMode", 1);
    // Every CreateKey now fails, so no operation can open the product key.
    sim.FailCall(Call::CreateKey, kErrorAccessDenied);
    // Start values that a failed load or save must leave alone.
    serial.CalibrationMode = 1;
    serial.DoubleClickSpeed = 400;

    EXPECT_FALSE(serial.LoadProductData());
    EXPECT_FALSE(serial.LoadCalibrationMode());
    EXPECT_FALSE(serial.SaveCalibrationMode());
    EXPECT_FALSE(serial.LoadDoubleClickSettings());
    EXPECT_FALSE(serial.SaveDoubleClickSettings());
    EXPECT_FALSE(serial.SaveVenderName("New"));
    bool reported = false;
    EXPECT_FALSE(serial.SaveDwordSettings({{"VirtualButton", 1}},
                                          [&](const std::string&) { reported = true; }));
    // The callback is not called when the key itself could not be opened.
    EXPECT_FALSE(reported);

    // Only open attempts reached the simulator; no read or write followed a failed open.
    for (const auto& c : sim.Calls()) {
        EXPECT_EQ(c.call, Call::CreateKey);
    }
    EXPECT_EQ(serial.VenderName, "New");  // the finisher's new vendor name is kept for the run
    EXPECT_EQ(serial.DoubleClickSpeed, 400);
    // The stored mode is still 1, so the failed save wrote nothing.
    EXPECT_EQ(sim.ReadDword(kHkeyLocalMachine, kSerialKey, "CalibrationMode"), 1u);
}

TEST_F(SettingsStoreTest, SerialAndPs2BuildsKeepSeparateKeys) {
    PutProductData(kSerialKey);
    PutProductData(kPs2Key);
    // Only the PS/2 key's HardwareID is changed, so the two stores can be told apart.
    sim.PutString(kHkeyLocalMachine, kPs2Key, "HardwareID", "*PNP0F13");
    ASSERT_TRUE(serial.LoadProductData());
    ASSERT_TRUE(ps2.LoadProductData());
    EXPECT_EQ(serial.HardwareID, "*ZKX0001");
    EXPECT_EQ(ps2.HardwareID, "*PNP0F13");

    ps2.CalibrationMode = 1;
    ASSERT_TRUE(ps2.SaveCalibrationMode());
    // The serial key never received a mode, so its load fails and the member stays 0.
    EXPECT_FALSE(serial.LoadCalibrationMode());
    EXPECT_EQ(serial.CalibrationMode, 0);
    EXPECT_EQ(sim.ReadDword(kHkeyLocalMachine, kPs2Key, "CalibrationMode"), 1u);
    // The value is absent from the serial key, not merely different.
    EXPECT_FALSE(sim.ReadValue(kHkeyLocalMachine, kSerialKey, "CalibrationMode"));
}

TEST_F(SettingsStoreTest, CalibrationModeOfTheWrongTypeCountsAsMissing) {
    sim.PutString(kHkeyLocalMachine, kSerialKey, "CalibrationMode", "1");
    serial.CalibrationMode = 1;
    // A string "1" is rejected like a missing value, and the member keeps the 1 it held.
    EXPECT_FALSE(serial.LoadCalibrationMode());
    EXPECT_EQ(serial.CalibrationMode, 1);
}

TEST_F(SettingsStoreTest, DoubleClickValuesLoadOneByOne) {
    LoadBoth();
    const char* names[] = {"DoubleClickSpeed", "DoubleClickWidth", "DoubleClickHeight"};
    // Six runs: each of the three names is in turn either removed or rewritten as a string, while
    // the other two stay DWORD 7.
    for (int unread = 0; unread < 3; ++unread) {
        for (bool wrongType : {false, true}) {
            SCOPED_TRACE(std::string(names[unread]) + (wrongType ? " as text" : " missing"));
            for (const char* n : names) sim.PutDword(kHkeyLocalMachine, kSerialKey, n, 7);
            if (wrongType)
                sim.PutString(kHkeyLocalMachine, kSerialKey, names[unread], "7");
            else
                sim.RemoveValue(kHkeyLocalMachine, kSerialKey, names[unread]);
            // Distinct start values show which member was left unchanged.
            serial.DoubleClickSpeed = 1;
            serial.DoubleClickWidth = 2;
            serial.DoubleClickHeight = 3;
            EXPECT_FALSE(serial.LoadDoubleClickSettings());
            // The unread one keeps what it held, the two others are read.
            EXPECT_EQ(serial.DoubleClickSpeed, unread == 0 ? 1 : 7);
            EXPECT_EQ(serial.DoubleClickWidth, unread == 1 ? 2 : 7);
            EXPECT_EQ(serial.DoubleClickHeight, unread == 2 ? 3 : 7);
        }
    }
    // Zero is a valid stored value: width 0 loads as 0, and the load succeeds once all three exist
    // as DWORDs.
    for (const char* n : names) sim.PutDword(kHkeyLocalMachine, kSerialKey, n, 0);
    sim.PutDword(kHkeyLocalMachine, kSerialKey, "DoubleClickSpeed", 900);
    sim.PutDword(kHkeyLocalMachine, kSerialKey, "DoubleClickHeight", 64);
    ASSERT_TRUE(serial.LoadDoubleClickSettings());
    EXPECT_EQ(serial.DoubleClickSpeed, 900);
    EXPECT_EQ(serial.DoubleClickWidth, 0);
    EXPECT_EQ(serial.DoubleClickHeight, 64);
}

TEST_F(SettingsStoreTest, DefaultDoubleClickValuesAreStoredByTheSave) {
    LoadBoth();
    // Nothing is stored yet, so the load fails; the defaults then fill the members and the save
    // writes 500, 32 and 32.
    EXPECT_FALSE(serial.LoadDoubleClickSettings());
    serial.UseDefaultDoubleClickSettings();
    ASSERT_TRUE(serial.SaveDoubleClickSettings());
    EXPECT_EQ(sim.ReadDword(kHkeyLocalMachine, kSerialKey, "DoubleClickSpeed"), 500u);
    EXPECT_EQ(sim.ReadDword(kHkeyLocalMachine, kSerialKey, "DoubleClickWidth"), 32u);
    EXPECT_EQ(sim.ReadDword(kHkeyLocalMachine, kSerialKey, "DoubleClickHeight"), 32u);
}

TEST_F(SettingsStoreTest, DoubleClickSaveTriesAllThreeAndFailsIfOneFails) {
    LoadBoth();
    // Only the write of DoubleClickWidth fails; the save still goes on to Height and returns
    // false.
    sim.FailCall(Call::SetValue, kErrorAccessDenied, "DoubleClickWidth");
    serial.DoubleClickSpeed = 400;
    serial.DoubleClickWidth = 10;
    serial.DoubleClickHeight = 12;
    EXPECT_FALSE(serial.SaveDoubleClickSettings());
    EXPECT_EQ(sim.ReadDword(kHkeyLocalMachine, kSerialKey, "DoubleClickSpeed"), 400u);
    // The failed write leaves no value behind.
    EXPECT_FALSE(sim.ReadValue(kHkeyLocalMachine, kSerialKey, "DoubleClickWidth"));
    EXPECT_EQ(sim.ReadDword(kHkeyLocalMachine, kSerialKey, "DoubleClickHeight"), 12u);
}

TEST_F(SettingsStoreTest, FinisherStringWritersStoreRegSzAndReportFailure) {
    PutProductData(kPs2Key);
    ASSERT_TRUE(ps2.LoadProductData());
    EXPECT_TRUE(ps2.SaveHardwareID("*PNP0F13"));
    // An empty name is still stored, as a REG_SZ holding only its terminating zero.
    EXPECT_TRUE(ps2.SaveVenderName(""));
    sim.FailCall(Call::SetValue, kErrorAccessDenied, "VenderStyle");
    EXPECT_FALSE(ps2.SaveVenderStyle("2,0,0,0,Arial,10"));

    // Stored bytes include the terminating zero: eight characters plus one make 9.
    EXPECT_EQ(sim.ReadValue(kHkeyLocalMachine, kPs2Key, "HardwareID")->bytes,
              std::string("*PNP0F13\0", 9));
    const auto name = sim.ReadValue(kHkeyLocalMachine, kPs2Key, "VenderName");
    EXPECT_EQ(name->type, kRegSz);
    EXPECT_EQ(name->bytes, std::string(1, '\0'));
    // Nineteen bytes: the 18-character style from PutProductData plus its zero, untouched by the
    // failed save.
    EXPECT_EQ(sim.ReadValue(kHkeyLocalMachine, kPs2Key, "VenderStyle")->bytes,
              std::string("1,0,0,255,Arial,12\0", 19));
    EXPECT_EQ(ps2.HardwareID, "*PNP0F13");
}

TEST_F(SettingsStoreTest, DwordSettingsAreWrittenInOrderThroughOneOpenKey) {
    LoadBoth();
    sim.FailCall(Call::SetValue, kErrorAccessDenied, "MouseSpeed");
    // Drops the calls made by LoadBoth, so only this save's calls are counted below.
    sim.ClearCalls();
    std::vector<std::string> failed;
    const std::vector<DwordSetting> values = {{"CalibrationMode", 1},
                                              {"RightButtonAutomatic", 16975105},
                                              {"MouseSpeed", 168428032},
                                              {"PanelDirection", 7}};
    // The save returns true although one write failed; failures reach only the callback.
    ASSERT_TRUE(serial.SaveDwordSettings(values, [&](const std::string& n) {
        failed.push_back(n);
        // The failure is reported before the next value is written.
        EXPECT_FALSE(sim.ReadValue(kHkeyLocalMachine, kSerialKey, "PanelDirection"));
    }));
    EXPECT_EQ(failed, std::vector<std::string>{"MouseSpeed"});
    EXPECT_EQ(sim.ReadDword(kHkeyLocalMachine, kSerialKey, "CalibrationMode"), 1u);
    // The decimal 16975105 written above is this same number, stored unchanged.
    EXPECT_EQ(sim.ReadDword(kHkeyLocalMachine, kSerialKey, "RightButtonAutomatic"), 0x01030501u);
    EXPECT_EQ(sim.ReadDword(kHkeyLocalMachine, kSerialKey, "PanelDirection"), 7u);

    std::vector<std::string> written;
    int opens = 0;
    for (const auto& c : sim.Calls()) {
        if (c.call == Call::CreateKey) ++opens;
        if (c.call == Call::SetValue) written.push_back(c.target);
    }
    // One CreateKey serves all four values: the key is opened once and each SetValue goes through
    // it in list order.
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(written, (std::vector<std::string>{"CalibrationMode", "RightButtonAutomatic",
                                                 "MouseSpeed", "PanelDirection"}));
}

TEST_F(SettingsStoreTest, ALocationGivenWithABackslashIsKeptClean) {
    sim.PutString(kHkeyLocalMachine, kSerialKey, "VenderName", "Vestamorel");
    // The subkey is given with a leading backslash, which the store drops.
    serial.SetSettingsLocation(kHkeyLocalMachine, "SOFTWARE\\Vestamorel\\TouchScreen", "\\QM-COM");
    // Only VenderName is stored, so the load fails, yet it still finds the key under the cleaned
    // path and reads that one value.
    EXPECT_FALSE(serial.LoadVendorData());
    EXPECT_EQ(serial.VenderName, "Vestamorel");
    EXPECT_EQ(serial.SettingsSubKey, "QM-COM");
}

}  // namespace
}  // namespace qm
