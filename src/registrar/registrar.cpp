/*
 * Binds a driver package to a device by hardware ID through the DeviceSetup port and traces every
 * failed step. Run checks the three arguments and the INF file, then FindPresentDevice walks the
 * present devices looking for an equal hardware-ID entry. A match gets UpdateDriver directly; no
 * match goes through InstallRootEnumeratedDriver, which creates a device carrying that one ID,
 * registers it and updates its driver. A nonzero reboot flag leads to RestartWithNotice. The
 * helpers restore the thread's last-error code after cleanup calls, so TraceFailure and callers
 * still see the code of the step that failed.
 */
#include "registrar/registrar.h"

#include <cstdio>

#include "common/file_exists.h"

namespace qm {

namespace {

// Only blanks and tabs separate; any other whitespace stays inside an argument.
bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

// Plain lower-case hex with no prefix or padding, e.g. 234 gives "ea".
std::string LowerHex(std::uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(code));
    return text;
}

constexpr const char* kRestartLine = "The Windows must be restarted.";

}  // namespace

// The program name is skipped without unescaping, so `"C:\a b\x.exe" my.inf ID Remove` yields
// exactly my.inf, ID and Remove.
std::vector<std::string> SplitArguments(std::string_view line) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    // The program name: a quoted name runs to the next quote, backslashes and all.
    if (i < n && line[i] == '"') {
        const std::size_t close = line.find('"', i + 1);
        // A quote that never closes swallows the whole line, which then gives no arguments.
        i = close == std::string_view::npos ? n : close + 1;
    }
    while (i < n && !IsSeparator(line[i])) ++i;

    std::vector<std::string> args;
    for (;;) {
        while (i < n && IsSeparator(line[i])) ++i;
        // Trailing blanks add no empty argument, but a bare "" does, since it starts at a
        // non-separator and opens and closes a quote.
        if (i >= n) break;
        std::string arg;
        bool quoted = false;
        // Separators are kept while quoted, and quoted parts join the text around them: a"b c"d
        // gives the single argument ab cd.
        while (i < n && (quoted || !IsSeparator(line[i]))) {
            const char c = line[i];
            if (c == '\\') {
                std::size_t j = i;
                while (j < n && line[j] == '\\') ++j;
                const std::size_t count = j - i;
                // Three backslashes before a quote give one backslash and a literal quote; four
                // give two backslashes and leave i on the quote, so the next round toggles
                // grouping.
                if (j < n && line[j] == '"') {
                    arg.append(count / 2, '\\');
                    if (count % 2 == 1) {
                        arg += '"';
                        i = j + 1;
                    } else {
                        i = j;  // the quote groups, next round
                    }
                } else {
                    arg.append(count, '\\');
                    i = j;
                }
            } else if (c == '"') {
                // Inside a quoted part "" adds a literal quote and stays quoted; outside one, the
                // first quote only opens grouping.
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += c;
                ++i;
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

// Example: the bytes A NUL B NUL NUL with size 5 give A and B, and the walk stops on the empty
// entry at byte 4. An entry without its NUL before `size` ends at `size`, and `at` then passes
// `size`, ending the loop.
std::vector<std::string> HardwareIdEntries(const std::uint8_t* data, std::uint32_t size) {
    std::vector<std::string> entries;
    if (data == nullptr) return entries;
    std::uint32_t at = 0;
    while (at < size && data[at] != 0) {
        std::uint32_t end = at;
        while (end < size && data[end] != 0) ++end;
        entries.emplace_back(reinterpret_cast<const char*>(data + at), end - at);
        at = end + 1;
    }
    return entries;
}

void Registrar::Trace(const std::string& text) {
    if (ports_.trace) ports_.trace(text);
}

void Registrar::TraceFailure(const std::string& step) {
    DeviceSetup& setup = ports_.setup;
    // Read before tracing, since the message lookup and the trace may change the thread's code.
    const std::uint32_t code = setup.LastError();
    const std::optional<std::string> text = setup.SystemMessage(code);
    if (text) {
        Trace(step + " FAILURE: " + *text + "\n");
    } else {
        Trace(step + " FAILURE: (0x" + LowerHex(code) + ")\n");
    }
    setup.SetLastError(code);
}

// Found on the first entry byte-for-byte equal to hardwareId; NotFound only when the walk ends
// with kErrorNoMoreItems; Error otherwise. Once created, the set is destroyed on every return
// path.
Registrar::Search Registrar::FindPresentDevice(const std::string& hardwareId) {
    DeviceSetup& setup = ports_.setup;
    const DeviceInfoSet set = setup.GetAllPresentDevices();
    if (set == kInvalidDeviceInfoSet) {
        TraceFailure("GetClassDevs(All Present Devices)");
        return Search::Error;
    }
    Trace("Search for Device ID: [" + hardwareId + "]\n");

    bool found = false;
    for (std::uint32_t index = 0; !found; ++index) {
        DeviceElement element;
        // The loop's end is judged by the last-error code, so no older code may stand in it.
        setup.SetLastError(0);
        // Any enumeration failure, the normal end of the list included, leaves the loop; the code
        // read after the loop decides the result.
        if (!setup.EnumDeviceInfo(set, index, element)) break;

        // The property's size is learnt by asking; the buffer grows to what the call reports.
        std::vector<std::uint8_t> buffer;
        std::uint32_t required = 0;
        bool read = false;
        std::uint32_t error = 0;
        // Typical run: the first call with an empty buffer and size 0 fails with
        // kErrorInsufficientBuffer and reports, say, 64; the buffer becomes 64 zero bytes and the
        // second call succeeds.
        for (;;) {
            setup.SetLastError(0);
            read =
                setup.GetHardwareIdProperty(set, element, buffer.empty() ? nullptr : buffer.data(),
                                            static_cast<std::uint32_t>(buffer.size()), &required);
            if (read) break;
            error = setup.LastError();
            // A size that does not grow would ask forever; it counts as any other failure.
            if (error != kErrorInsufficientBuffer || required <= buffer.size()) break;
            buffer.assign(required, 0);
        }
        if (!read) {
            // This device is skipped and the walk goes on with the next index, which clears the
            // code again.
            if (error == kErrorInvalidData) continue;  // the device has no hardware IDs
            TraceFailure("GetDeviceRegistryProperty");
            setup.DestroyDeviceInfoList(set);
            // DestroyDeviceInfoList may change the code, so the property's error is put back.
            setup.SetLastError(error);
            return Search::Error;
        }

        // Only the bytes reported as written are parsed, and never more than the buffer holds.
        const std::uint32_t filled =
            required < buffer.size() ? required : static_cast<std::uint32_t>(buffer.size());
        for (const std::string& entry : HardwareIdEntries(buffer.data(), filled)) {
            Trace("Compare device ID: [" + entry + "]\n");
            if (entry == hardwareId) {
                Trace("Found! [" + entry + "]\n");
                found = true;
                break;
            }
        }
    }

    // At the normal end of the list this is kErrorNoMoreItems, and it is traced as an
    // EnumDeviceInfo failure too.
    const std::uint32_t last = setup.LastError();
    if (last != 0) TraceFailure("EnumDeviceInfo");
    setup.DestroyDeviceInfoList(set);
    setup.SetLastError(last);
    // A match wins whatever code is left in place.
    if (found) return Search::Found;
    return last == kErrorNoMoreItems ? Search::NotFound : Search::Error;
}

// Steps run in order and stop at the first failure: class from the INF, a list of that class, a
// new device, its hardware-ID property, registration, then a forced driver update. Returns true
// only when all succeed; rebootRequired is written only by UpdateDriver.
bool Registrar::InstallRootEnumeratedDriver(const std::string& hardwareId,
                                            const std::string& infPath,
                                            std::int32_t& rebootRequired) {
    DeviceSetup& setup = ports_.setup;
    ClassGuid guid{};
    std::string className;
    if (!setup.GetInfClass(infPath, guid, className, kClassNameChars)) {
        TraceFailure("GetINFClass");
        return false;
    }
    const DeviceInfoSet set = setup.CreateDeviceInfoList(guid);
    if (set == kInvalidDeviceInfoSet) {
        TraceFailure("CreateDeviceInfoList");
        return false;
    }

    bool ok = false;
    DeviceElement element;
    if (!setup.CreateDeviceInfo(set, className, guid, element)) {
        TraceFailure("CreateDeviceInfo");
    } else {
        // A one-entry list: the ID, its NUL and the NUL that ends the list.
        std::vector<std::uint8_t> list(hardwareId.begin(), hardwareId.end());
        list.push_back(0);
        list.push_back(0);
        if (!setup.SetHardwareIdProperty(set, element, list.data(),
                                         static_cast<std::uint32_t>(list.size()))) {
            TraceFailure("SetDeviceRegistryProperty");
        } else if (!setup.CallClassInstaller(InstallFunction::RegisterDevice, set, element)) {
            TraceFailure("CallClassInstaller(REGISTERDEVICE)");
        } else if (!setup.UpdateDriver(hardwareId, infPath, kInstallFlagForce, &rebootRequired)) {
            TraceFailure("UpdateDriverForPlugAndPlayDevices");
            // No half-installed device may stay behind.
            if (!setup.CallClassInstaller(InstallFunction::Remove, set, element)) {
                TraceFailure("CallClassInstaller(REMOVE)");
            }
        } else {
            ok = true;
        }
    }

    // Keeps the failing step's code across the list's destruction.
    const std::uint32_t error = setup.LastError();
    setup.DestroyDeviceInfoList(set);
    setup.SetLastError(error);
    return ok;
}

// Exactly "Remove" picks the removal texts; any other operation, "Install" included, picks the
// setup texts. A privilege failure is only traced, the restart is asked for anyway, and a refused
// request brings a second box asking the user to restart.
void Registrar::RestartWithNotice(const std::string& operation) {
    const std::string title =
        operation == "Remove" ? "TouchScreen Software Removal" : "TouchScreen Software Setup";
    const int flags = ui::vbOKOnly | ui::vbInformation | ui::vbSystemModal;

    const PrivilegeResult privilege = ports_.restart.EnableShutdownPrivilege();
    if (privilege.failedStep == PrivilegeStep::OpenToken) {
        Trace("OpenProcessToken");
        // Without a token the privilege cannot be enabled either.
        Trace("AdjustTokenPrivileges");
    } else if (!privilege.ok()) {
        Trace("AdjustTokenPrivileges");
    }

    const std::string first =
        operation == "Remove"
            ? "Removal is complete to uninstall TouchScreen drivers and utilities."
            : "Setup has finished installing TouchScreen drivers and utilities on your computer.";
    app_.MsgBox(first + "\n\n" + kRestartLine, flags, title);

    // Reboot, forcing only hung programs closed, with reason 0.
    if (ports_.restart.ExitSystem(kEwxReboot | kEwxForceIfHung, 0) == 0) {
        Trace("ExitWindowsEx");
        // Kept as spelt: see "Names kept as spelt" in README.md.
        app_.MsgBox("Fail to autometic restart! The Windows must be restarted by yourself.", flags,
                    title);
    }
}

// All failure boxes share one title and end with exit code 2.
int Registrar::ErrorExit(const std::string& text) {
    app_.MsgBox(text, ui::vbOKOnly | ui::vbCritical | ui::vbSystemModal, kRegistrarTitle);
    return kRegistrarExitFailed;
}

// The operation is not checked; it only picks the texts of the restart notice. rebootRequired
// stays 0 unless UpdateDriver sets it.
int Registrar::Run(const std::vector<std::string>& args) {
    if (args.size() != 3) return ErrorExit("STOP: Invalid Parameters!");
    const std::string& infPath = args[0];
    const std::string& hardwareId = args[1];
    const std::string& operation = args[2];
    if (!FileExists(ports_.files, infPath)) return ErrorExit("STOP: INF file not found!");

    std::int32_t rebootRequired = 0;
    switch (FindPresentDevice(hardwareId)) {
        case Search::Found:
            if (!ports_.setup.UpdateDriver(hardwareId, infPath, kInstallFlagForce,
                                           &rebootRequired)) {
                TraceFailure("UpdateDriverForPlugAndPlayDevices");
                return ErrorExit("Driver Installed Fail! (UpdateDriverForPlugAndPlayDevices)");
            }
            break;
        case Search::NotFound:
            if (!InstallRootEnumeratedDriver(hardwareId, infPath, rebootRequired)) {
                return ErrorExit("Driver Installed Fail! (InstallRootEnumeratedDriver)");
            }
            break;
        case Search::Error:
            // Any search error gets this box, whatever code ended the walk.
            return ErrorExit("Driver Installed Fail! (ERROR_NO_MORE_ITEMS)");
    }

    // Returns 1 once the restart was asked for, even when Windows refused it.
    if (rebootRequired != 0) {
        RestartWithNotice(operation);
        return kRegistrarExitRestart;
    }
    app_.MsgBox("Driver Installed successfully, no reboot required.",
                ui::vbOKOnly | ui::vbInformation | ui::vbSystemModal, kRegistrarTitle);
    return kRegistrarExitNoRestart;
}

}  // namespace qm
