// A test of one program of the suite, run for both hardware builds against the stand-in
// driver: the program must be installed, and the driver is reset before each test and after
// it, so no test sees what an earlier one left in the block, the log or the registrations.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runner/bench.h"

namespace qm::wine {

// A build's part of a test name ("Serial" / "Ps2"), for INSTANTIATE_TEST_SUITE_P.
inline std::string BuildName(const testing::TestParamInfo<Build>& info) {
    return info.param == Build::Serial ? "Serial" : "Ps2";
}

class ProgramTest : public testing::TestWithParam<Build> {
  protected:
    // The program's file name in a build, e.g. "QMwS3ccp.exe" for the serial control panel.
    using FileOfBuild = std::string (*)(Build);
    explicit ProgramTest(FileOfBuild programFile) : programFile_(programFile) {}

    void SetUp() override {
        ASSERT_TRUE(FileExists(Program()))
            << Program() << " is not installed: build the windows preset";
        driver.emplace(GetParam());
        ASSERT_TRUE(driver->IsOpen())
            << "cannot open the stand-in driver (error " << driver->LastError() << ")";
        ASSERT_TRUE(driver->Reset());
    }
    void TearDown() override {
        if (driver && driver->IsOpen()) driver->Reset();
    }

    std::string Program() const { return ProgramPath(GetParam(), programFile_(GetParam())); }

  public:
    // The runner's own handle; a case that stops the driver empties it and fills it again.
    std::optional<BenchDriver> driver;

  private:
    FileOfBuild programFile_;
};

// The control panel's main window once `app` has shown it and, with `settle`, once it has
// settled; nullptr when it does not come, with a failure that names the box the program showed
// instead, if any.
inline HWND WaitForControlPanel(ScopedProcess& app, Build build, bool settle = true) {
    HWND main = app.get() ? WaitForWindow(app.get(), ControlPanelCaption(build), 60000) : nullptr;
    if (!main) {
        MessageBoxInfo box = app.get() ? WaitForMessageBox(app.get(), 100) : MessageBoxInfo{};
        ADD_FAILURE() << "no main window"
                      << (box ? " but a box: \"" + box.title + "\" / \"" + box.text + "\"" : "");
        return nullptr;
    }
    if (settle && !Settle(main)) {
        ADD_FAILURE() << "the main window did not settle";
        return nullptr;
    }
    return main;
}

// A program test that places vendor files in the install folder: none before the case and
// none after it, whatever the case left.
class VendorFilesTest : public ProgramTest {
  protected:
    using ProgramTest::ProgramTest;
    void SetUp() override {
        folder = InstallDir(GetParam());
        ASSERT_FALSE(folder.empty());
        RemoveVendorFiles();
        ProgramTest::SetUp();
    }
    void TearDown() override {
        RemoveVendorFiles();
        ProgramTest::TearDown();
    }
    void RemoveVendorFiles() const {
        for (const char* f : {"QMLogo.Bmp", "QMVender.Bmp", "QMVender.Cut"})
            DeleteFileA((folder + "\\" + f).c_str());
    }

    std::string folder;  // the install folder
};

}  // namespace qm::wine
