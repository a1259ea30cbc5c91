// The bench's prefix reports the version the programs meet in the field, Windows Server 2003
// SP2, so a program or test that leans on a newer Windows shows it here.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace qm::wine {
namespace {

TEST(TargetVersion, ProgramsSeeWindowsServer2003Sp2) {
    OSVERSIONINFOEXA info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)));
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    EXPECT_EQ(info.dwMajorVersion, 5u);
    EXPECT_EQ(info.dwMinorVersion, 2u);
    EXPECT_EQ(info.dwBuildNumber, 3790u);
    EXPECT_EQ(info.wProductType, VER_NT_SERVER);
    EXPECT_EQ(info.wServicePackMajor, 2);
    EXPECT_EQ(std::string(info.szCSDVersion), "Service Pack 2");
}

}  // namespace
}  // namespace qm::wine
