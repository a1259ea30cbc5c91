// The shipped programs link a lean runtime in place of the thread library (src/win32/runtime):
// the C++ runtime's exceptions, static locals and thread-local storage still work under it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runner/bench.h"

namespace qm::wine {
namespace {

std::string Sibling(const std::string& file) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    return path.substr(0, path.find_last_of('\\')) + "\\" + file;
}

TEST(LeanRuntime, ExceptionsStaticLocalsAndThreadLocalsWorkWithoutTheThreadLibrary) {
    const std::string program = Sibling("lean_runtime_check.exe");
    ASSERT_TRUE(FileExists(program)) << program;
    ScopedProcess check(Start(program));
    ASSERT_TRUE(check.get());
    EXPECT_EQ(WaitForExit(check.get(), 30000), std::optional<DWORD>(0))
        << "the exit code is the number of the check that failed";
}

}  // namespace
}  // namespace qm::wine
