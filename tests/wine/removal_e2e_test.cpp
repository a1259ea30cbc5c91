// The removal program under Wine: the question and its keys, and a stand-in uninstaller that
// takes too long or is missing. (The package's real unins000.exe, which ends in time, is part
// of each build's journey in install_e2e_test.cpp, through to the restart.)
#include <gtest/gtest.h>

#include <string>

#include "fixture/install_bench.h"
#include "runner/bench.h"
#include "runner/program_test.h"

namespace qm::wine {
namespace {

using namespace install;

// The caption of both the question window and the failure warning; Question finds the window by it
// and each warning's title is compared with it.
const char* const kTitle = "TouchScreen Software Removal";
// The warning box must carry exactly these flags: one OK button, the exclamation icon,
// system-modal.
constexpr UINT kWarningFlags = MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL;

// The removal program is started from the Windows directory, named by ProgramFileName from the
// build and "de".
std::string RemovalFile(Build build) { return WindowsDir() + "\\" + ProgramFileName(build, "de"); }

class RemovalTest : public testing::TestWithParam<Build> {
  protected:
    Build build() const { return GetParam(); }
    std::string Shot(const std::string& what) const {
        return what + (build() == Build::Ps2 ? "_ps2" : "_serial");
    }
    // Pending deletions are cleared before and after each test so a leftover entry cannot make
    // PendingDeletions non-empty or IsPendingDeletion true.
    void SetUp() override { ClearPendingDeletions(); }
    void TearDown() override {
        // Puts back an uninstaller that runs for 0 ms, so a case that removed it or made it slow
        // leaves the next test the same install directory.
        PlaceUninstaller(InstallDir(build()), 0);
        ClearPendingDeletions();
    }

    // Records a non-fatal failure and returns nullptr when no window titled kTitle shows within
    // kStartMs; callers still assert on the result to stop.
    HWND Question(ScopedProcess& removal) {
        HWND question = WaitForWindow(removal.get(), kTitle, kStartMs);
        if (!question) ADD_FAILURE() << "no question";
        return question;
    }
};

TEST_P(RemovalTest, TheQuestionLeavesWithoutChangeOnNoEnterOrEsc) {
    ASSERT_TRUE(PlaceUninstaller(InstallDir(build()), 0));
    const char* const productName = build() == Build::Serial ? "7.0.COM" : "7.0.PS2";
    // Key 0 stands for a click on No; Enter and Esc are posted to the focused control, or to the
    // window itself when nothing has focus.
    for (WORD key : {WORD(0), WORD(VK_RETURN), WORD(VK_ESCAPE)}) {
        SCOPED_TRACE(key == 0 ? "No" : key == VK_RETURN ? "Enter" : "Esc");
        ScopedProcess removal(Start(RemovalFile(build())));
        HWND question = Question(removal);
        ASSERT_TRUE(question);
        if (key == 0) {
            Screenshot(Shot("removal_question"));
            EXPECT_EQ(Text(FindControl(question, "lblAsk")),
                      std::string("Are you sure you want to completely remove TouchScreen V.") +
                          productName + " and all of its components?");
            EXPECT_EQ(Text(FindControl(question, "lblSystem")),
                      std::string("TouchScreen Software Removal Version ") + productName);
            EXPECT_EQ(FocusOf(question), FindControl(question, "cmdNo"));
            Click(FindControl(question, "cmdNo"));
        } else {
            PostKey(FocusOf(question) ? FocusOf(question) : question, key);
        }
        // Every way out must exit with 0, start no uninstaller and queue nothing for deletion.
        EXPECT_EQ(WaitForExit(removal.get(), kExitMs), std::optional<DWORD>(0));
        EXPECT_EQ(UninstallerLog(InstallDir(build())), "") << "the uninstaller was started";
        EXPECT_TRUE(PendingDeletions().empty());
    }
}

TEST_P(RemovalTest, AnUninstallerThatTakesTooLongOrIsMissingEndsTheRemoval) {
    struct Case {
        const char* label;
        std::optional<DWORD> runForMs;
        const char* warning;
        DWORD atLeastMs;
    };
    // The lower bounds sit under the 13 s (3 s pause plus ten 1 s waits) and 3 s that follow from
    // the comment below, leaving slack for timer resolution.
    const Case cases[] = {
        {"too long", 30000, "Fail to remove files! (WAIT_TIMEOUT)", 12000},
        {"missing", std::nullopt, "Fail to remove files! (Startup)", 2500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(PlaceUninstaller(InstallDir(build()), c.runForMs));
        ScopedProcess removal(Start(RemovalFile(build())));
        HWND question = Question(removal);
        ASSERT_TRUE(question);
        // Timed from the click on Yes to the warning box appearing.
        const DWORD yesAt = GetTickCount();
        Click(FindControl(question, "cmdYes"));
        MessageBoxInfo box = WaitForMessageBox(removal.get(), kStartMs);
        ASSERT_TRUE(box) << "no warning";
        const DWORD after = GetTickCount() - yesAt;
        if (c.runForMs) Screenshot(Shot("removal_wait_timeout"));
        EXPECT_EQ(box.title, kTitle);
        EXPECT_EQ(box.text, c.warning);
        EXPECT_EQ(box.flags, std::optional<UINT>(kWarningFlags));
        EXPECT_EQ(box.shownIcon, BoxIcon::Exclamation);
        // Three seconds' pause, then (too long) ten one-second waits.
        EXPECT_GE(after, c.atLeastMs);
        Answer(box, IDOK);
        // After the warning the removal exits with 1 and does not queue its own file for deletion.
        EXPECT_EQ(WaitForExit(removal.get(), kExitMs), std::optional<DWORD>(1));
        EXPECT_FALSE(IsPendingDeletion(RemovalFile(build())));
        // Only the too-long case has an uninstaller to start, so only it leaves a log line with
        // the /SILENT argument.
        if (c.runForMs) {
            EXPECT_NE(UninstallerLog(InstallDir(build())).find("unins000.exe\" /SILENT"),
                      std::string::npos);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, RemovalTest, testing::Values(Build::Serial, Build::Ps2),
                         BuildName);

}  // namespace
}  // namespace qm::wine
