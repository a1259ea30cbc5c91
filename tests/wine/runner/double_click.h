// The double-click values on the bench: what a program started now sees, the product key's
// and the mouse key's copies, and putting all of them back after a test. Shared by the tests
// that run the startup program's logon run.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "runner/bench.h"
#include "runner/companions.h"

namespace qm::wine {

// The per-user mouse key under HKEY_CURRENT_USER. Its three double-click values are saved by
// DoubleClickKeys and put back afterwards, and ExpectMouseKey checks them.
inline constexpr const char* kMouseKey = "Control Panel\\Mouse";

// Time is in milliseconds, and width and height are the size of the double-click rectangle. The
// defaulted == and the << below let gtest compare a probe result with an expected value and print
// both when they differ.
struct DoubleClick {
    unsigned time = 0;
    int width = 0;
    int height = 0;
    bool operator==(const DoubleClick&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const DoubleClick& d) {
    return os << d.time << " ms, " << d.width << " x " << d.height;
}

// What a program started now sees: the probe runs as a fresh process and prints the values.
inline std::optional<DoubleClick> ProbeDoubleClick() {
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return std::nullopt;
    // Only the write end goes to the child; the read end stays with this process.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    // The path is quoted so that a folder with spaces stays one argument. CreateProcessA may write
    // into the command line, so it gets a writable copy ending in a NUL.
    std::string line = "\"" + OwnFolder() + "\\qm_dblclick_probe.exe\"";
    std::vector<char> command(line.begin(), line.end());
    command.push_back('\0');
    const bool started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
    // The child holds its own copy of the write end, so this one must close now. While it is open,
    // ReadFile never sees end of file and the loop below would block after the probe exits.
    CloseHandle(writeEnd);
    std::string out;
    if (started) {
        char buffer[128];
        DWORD got = 0;
        while (ReadFile(readEnd, buffer, sizeof(buffer), &got, nullptr) && got > 0)
            out.append(buffer, got);
        // The wait of up to 10 s is not checked; the handles are closed either way.
        WaitForSingleObject(pi.hProcess, 10000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(readEnd);
    DoubleClick d;
    // Three numbers are expected, e.g. "500 4 4" gives time 500, width 4, height 4. A failed start
    // or fewer than three numbers gives nullopt.
    if (!started || std::sscanf(out.c_str(), "%u %d %d", &d.time, &d.width, &d.height) != 3)
        return std::nullopt;
    return d;
}

// Every product-key and mouse-key value a test touches goes back to what it was, and so do
// the values Windows uses, for the tests that click after this one.
class DoubleClickKeys {
  public:
    // The probe runs first, so system_ holds what Windows uses before the test changes anything.
    // Then, for each name in order, it saves the product DWORD, the mouse string and whether the
    // mouse value exists at all.
    explicit DoubleClickKeys(Build build)
        : product_(ProductKeyPath(build)), system_(ProbeDoubleClick()) {
        for (const char* n : kNames) {
            savedProduct_.push_back(ReadDword(HKEY_LOCAL_MACHINE, product_, n));
            savedMouse_.push_back(ReadString(HKEY_CURRENT_USER, kMouseKey, n));
            mouseHad_.push_back(ValueType(HKEY_CURRENT_USER, kMouseKey, n).has_value());
        }
    }
    // The live values are restored from the probe only when the probe succeeded; otherwise only
    // the registry is restored.
    ~DoubleClickKeys() {
        if (system_) {
            SystemParametersInfoA(SPI_SETDOUBLECLKWIDTH, static_cast<UINT>(system_->width), nullptr,
                                  SPIF_SENDWININICHANGE);
            SystemParametersInfoA(SPI_SETDOUBLECLKHEIGHT, static_cast<UINT>(system_->height),
                                  nullptr, SPIF_SENDWININICHANGE);
            SystemParametersInfoA(SPI_SETDOUBLECLICKTIME, system_->time, nullptr,
                                  SPIF_SENDWININICHANGE);
        }
        for (std::size_t i = 0; i < 3; ++i) {
            if (savedProduct_[i])
                WriteDword(HKEY_LOCAL_MACHINE, product_, kNames[i], *savedProduct_[i]);
            else
                DeleteValue(HKEY_LOCAL_MACHINE, product_, kNames[i]);
            // A mouse value read back as text is rewritten, and one that did not exist is deleted.
            // A value that existed but could not be read as text is left alone.
            if (savedMouse_[i])
                WriteString(HKEY_CURRENT_USER, kMouseKey, kNames[i], *savedMouse_[i]);
            else if (!mouseHad_[i])
                DeleteValue(HKEY_CURRENT_USER, kMouseKey, kNames[i]);
        }
    }
    DoubleClickKeys(const DoubleClickKeys&) = delete;
    DoubleClickKeys& operator=(const DoubleClickKeys&) = delete;

    // The writes stop at the first failure because of &&, so a false result may leave the later
    // values unchanged.
    bool Store(DWORD speed, DWORD width, DWORD height) {
        return WriteDword(HKEY_LOCAL_MACHINE, product_, kNames[0], speed) &&
               WriteDword(HKEY_LOCAL_MACHINE, product_, kNames[1], width) &&
               WriteDword(HKEY_LOCAL_MACHINE, product_, kNames[2], height);
    }
    // nullopt when any one of the three is missing or not a DWORD.
    std::optional<DoubleClick> Stored() const {
        auto s = ReadDword(HKEY_LOCAL_MACHINE, product_, kNames[0]);
        auto w = ReadDword(HKEY_LOCAL_MACHINE, product_, kNames[1]);
        auto h = ReadDword(HKEY_LOCAL_MACHINE, product_, kNames[2]);
        if (!s || !w || !h) return std::nullopt;
        return DoubleClick{*s, static_cast<int>(*w), static_cast<int>(*h)};
    }

    // The index matches DoubleClick's order (0 time, 1 width, 2 height) and is used for both the
    // product key and the mouse key.
    static constexpr const char* kNames[3] = {"DoubleClickSpeed", "DoubleClickWidth",
                                              "DoubleClickHeight"};

  private:
    std::string product_;
    std::optional<DoubleClick> system_;
    std::vector<std::optional<DWORD>> savedProduct_;
    std::vector<std::optional<std::string>> savedMouse_;
    std::vector<bool> mouseHad_;
};

// The mouse key's three values exactly as stored: REG_SZ, the digits and their NUL.
inline void ExpectMouseKey(const DoubleClick& d) {
    // For {500, 4, 4} the expected data are "500\0", "4\0" and "4\0".
    const std::string expected[3] = {std::to_string(d.time), std::to_string(d.width),
                                     std::to_string(d.height)};
    for (int i = 0; i < 3; ++i) {
        const char* name = DoubleClickKeys::kNames[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(ValueType(HKEY_CURRENT_USER, kMouseKey, name), std::optional<DWORD>(REG_SZ));
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kMouseKey, 0, KEY_READ, &key), ERROR_SUCCESS);
        char data[32] = {};
        DWORD size = sizeof(data);
        DWORD type = 0;
        const LONG r =
            RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
        RegCloseKey(key);
        ASSERT_EQ(r, ERROR_SUCCESS);
        // size comes back as the stored byte count, so this needs the digits followed by exactly
        // one NUL and nothing more.
        EXPECT_EQ(std::string(data, size), expected[i] + std::string(1, '\0'));
    }
}

}  // namespace qm::wine
