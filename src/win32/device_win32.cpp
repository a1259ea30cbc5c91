#include "win32/device_win32.h"

#include <windows.h>

namespace qm::win32 {

DeviceHandle Win32Device::Open(const DeviceOpenArgs& args) {
    SECURITY_ATTRIBUTES sa{};
    sa.nLength = args.securityLength;
    sa.lpSecurityDescriptor = nullptr;
    sa.bInheritHandle = args.securityInherit ? TRUE : FALSE;
    HANDLE h = CreateFileA(args.path.c_str(), args.desiredAccess, args.shareMode, &sa,
                           args.creationDisposition, args.flagsAndAttributes, nullptr);
    return reinterpret_cast<DeviceHandle>(h);
}

std::int32_t Win32Device::IoControl(DeviceHandle handle, std::uint32_t code, const void* in,
                                    std::uint32_t inSize, void* out, std::uint32_t outSize,
                                    std::uint32_t* bytesReturned) {
    // The handle is synchronous; the zeroed record is passed as the callers always did and
    // is never waited on.
    OVERLAPPED overlapped{};
    DWORD returned = 0;
    BOOL ok = DeviceIoControl(reinterpret_cast<HANDLE>(handle), code, const_cast<void*>(in), inSize,
                              out, outSize, &returned, &overlapped);
    if (bytesReturned) *bytesReturned = returned;
    lastError_ = ok ? ERROR_SUCCESS : GetLastError();
    return ok ? 1 : 0;
}

// What a request on a handle whose device has been deleted ends with: the system's answers
// for a device that no longer exists or was removed. A stopped driver's device answers
// "delete pending", which reads as access denied; the requests ask for no access rights, so
// no access check can be what refused them. A driver's own refusal (wrong size, unknown
// code) ends otherwise.
bool Win32Device::DeviceGone() const {
    switch (lastError_) {
        case ERROR_ACCESS_DENIED:
        case ERROR_INVALID_HANDLE:
        case ERROR_FILE_NOT_FOUND:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_DEVICE_REMOVED:
        case ERROR_DEVICE_NOT_CONNECTED:
            return true;
        default:
            return false;
    }
}

void Win32Device::Close(DeviceHandle handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

}  // namespace qm::win32
