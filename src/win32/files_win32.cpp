#include "win32/files_win32.h"

#include <windows.h>

namespace qm::win32 {

namespace {

// A file opened for reading, or INVALID_HANDLE_VALUE; a folder counts as not openable.
HANDLE OpenForReading(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return h;
    // Windows refuses a folder here; some environments open it anyway, so ask the handle.
    info = {};
    if (GetFileInformationByHandle(h, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        CloseHandle(h);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

}  // namespace

bool Win32Files::CanOpenForReading(const std::string& path) {
    BY_HANDLE_FILE_INFORMATION info;
    HANDLE h = OpenForReading(path, info);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

std::optional<std::vector<std::uint8_t>> Win32Files::ReadFile(const std::string& path,
                                                              std::size_t maxBytes) {
    BY_HANDLE_FILE_INFORMATION info;
    HANDLE h = OpenForReading(path, info);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes;
    DWORD high = 0;
    const DWORD size = GetFileSize(h, &high);
    if (size != INVALID_FILE_SIZE && high == 0 && size <= maxBytes) {
        std::vector<std::uint8_t> data(size);
        DWORD got = 0, total = 0;
        // A file that shrinks while it is read ends the loop with what was there.
        while (total < size && ::ReadFile(h, data.data() + total, size - total, &got, nullptr) &&
               got > 0)
            total += got;
        data.resize(total);
        bytes = std::move(data);
    }
    CloseHandle(h);
    return bytes;
}

}  // namespace qm::win32
