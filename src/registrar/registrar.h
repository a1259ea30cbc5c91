// The driver registrar (QMWS3Reg.exe, PS/2 only): binds the driver package of an INF file to
// the device that carries a hardware ID, creating a root-enumerated device when none is
// present, and restarts Windows when the installation asks for it.
//
//     QMWS3Reg.exe <INF path> <hardware ID> Install|Remove
//
// It has no window of its own: every box is owned by the desktop window (the entry file hands
// the backend that owner), and a diagnostic trace goes to standard output, where it is seen
// only when that is redirected. Exit code 2 after a failure box, 1 when a restart was
// requested, 0 when no restart was needed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/device_setup.h"
#include "platform/files.h"
#include "platform/restart.h"
#include "ui/application.h"

namespace qm {

inline constexpr int kRegistrarExitNoRestart = 0;
inline constexpr int kRegistrarExitRestart = 1;
inline constexpr int kRegistrarExitFailed = 2;
inline constexpr int kRegistrarExitFault = kRegistrarExitFailed;

inline constexpr const char* kRegistrarTitle = "Touchscreen Driver Register";

// The arguments of a command line, split by the usual Windows rules: blanks and tabs
// separate, double quotes group (and are dropped), 2n backslashes before a quote give n
// backslashes and a grouping quote, 2n+1 give n backslashes and a literal quote, other
// backslashes are literal, and "" inside a quoted part is a literal quote. The program name
// (the first word, quoted or not) is left out, so QMWS3Reg.exe a b c gives three.
std::vector<std::string> SplitArguments(std::string_view commandLine);

// The entries of a hardware-ID property (strings each ending in NUL, the list ending in an
// empty string), read only within `size` bytes: an entry cut off by the end of the data
// ends there, and the walk stops at the first empty entry.
std::vector<std::string> HardwareIdEntries(const std::uint8_t* data, std::uint32_t size);

struct RegistrarPorts {
    DeviceSetup& setup;
    Files& files;
    Restart& restart;
    // One piece of the trace (standard output).
    std::function<void(const std::string&)> trace;

    // From the Win32 adapters or the simulated world, which name their parts alike.
    template <class Adapters>
    static RegistrarPorts From(Adapters& a, std::function<void(const std::string&)> trace) {
        return {a.deviceSetup, a.files, a.restart, std::move(trace)};
    }
};

class Registrar {
  public:
    Registrar(ui::Application& app, const RegistrarPorts& ports) : app_(app), ports_(ports) {}

    // Runs one binding with the arguments (program name left out); returns the exit code.
    int Run(const std::vector<std::string>& args);

    enum class Search { Found, NotFound, Error };
    Search FindPresentDevice(const std::string& hardwareId);
    bool InstallRootEnumeratedDriver(const std::string& hardwareId, const std::string& infPath,
                                     std::int32_t& rebootRequired);
    void RestartWithNotice(const std::string& operation);
    // Writes "<step> FAILURE: <system text>" for the current last-error code and leaves the
    // code in place.
    void TraceFailure(const std::string& step);

  private:
    int ErrorExit(const std::string& text);
    void Trace(const std::string& text);

    ui::Application& app_;
    RegistrarPorts ports_;
};

}  // namespace qm
