// Arbitrary bytes as the registrar's untrusted input: a command line split into arguments,
// and hardware-ID properties of present devices as the system hands them over (lists without
// their final empty string, odd sizes, sizes the call reports wrongly). Nothing may be read
// outside the buffers, and the search must end.
// fuzz-link: qm_registrar
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "registrar/registrar.h"

namespace {

// A machine whose devices' properties come from the fuzz input.
class FuzzDeviceSetup final : public qm::DeviceSetup {
  public:
    std::vector<std::string> properties;
    std::vector<std::uint32_t> reportedExtra;  // added to the size the call reports
    std::uint32_t error = 0;
    int calls = 0;

    qm::DeviceInfoSet GetAllPresentDevices() override { return 1; }
    bool EnumDeviceInfo(qm::DeviceInfoSet, std::uint32_t index, qm::DeviceElement& e) override {
        if (index >= properties.size()) return Fail(qm::kErrorNoMoreItems);
        std::memcpy(e.opaque.data(), &index, sizeof index);
        return true;
    }
    bool GetHardwareIdProperty(qm::DeviceInfoSet, const qm::DeviceElement& e, std::uint8_t* buffer,
                               std::uint32_t size, std::uint32_t* required) override {
        if (++calls > 10000) __builtin_trap();  // the buffer loop must end
        std::uint32_t index = 0;
        std::memcpy(&index, e.opaque.data(), sizeof index);
        const std::string& p = properties.at(index);
        if (p.empty()) return Fail(qm::kErrorInvalidData);
        const auto n = static_cast<std::uint32_t>(p.size());
        *required = n + reportedExtra.at(index);
        if (size < n) return Fail(qm::kErrorInsufficientBuffer);
        std::memcpy(buffer, p.data(), n);
        return true;
    }
    bool GetInfClass(const std::string&, qm::ClassGuid&, std::string&, std::uint32_t) override {
        return Fail(2);
    }
    qm::DeviceInfoSet CreateDeviceInfoList(const qm::ClassGuid&) override { return 2; }
    bool CreateDeviceInfo(qm::DeviceInfoSet, const std::string&, const qm::ClassGuid&,
                          qm::DeviceElement&) override {
        return Fail(5);
    }
    bool SetHardwareIdProperty(qm::DeviceInfoSet, const qm::DeviceElement&, const std::uint8_t*,
                               std::uint32_t) override {
        return Fail(5);
    }
    bool CallClassInstaller(qm::InstallFunction, qm::DeviceInfoSet,
                            const qm::DeviceElement&) override {
        return Fail(5);
    }
    bool UpdateDriver(const std::string&, const std::string&, std::uint32_t,
                      std::int32_t*) override {
        return Fail(5);
    }
    bool DestroyDeviceInfoList(qm::DeviceInfoSet) override { return true; }
    std::uint32_t LastError() override { return error; }
    void SetLastError(std::uint32_t code) override { error = code; }
    std::optional<std::string> SystemMessage(std::uint32_t) override { return std::nullopt; }

  private:
    bool Fail(std::uint32_t code) {
        error = code;
        return false;
    }
};

class AlwaysThere final : public qm::Files {
  public:
    bool CanOpenForReading(const std::string&) override { return true; }
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::string&, std::size_t) override {
        return std::nullopt;
    }
};

class NoRestart final : public qm::Restart {
  public:
    qm::PrivilegeResult EnableShutdownPrivilege() override { return {}; }
    std::int32_t ExitSystem(std::uint32_t, std::uint32_t) override { return 0; }
};

// Boxes are answered OK at once; nothing is drawn.
class QuietBackend final : public qm::ui::Backend {
  public:
    void Create(qm::ui::Widget&) override {}
    void Destroy(qm::ui::Widget&) override {}
    void Update(qm::ui::Widget&, qm::ui::Prop) override {}
    void SetFocus(qm::ui::Widget&) override {}
    void DoEvents(qm::ui::Application&) override {}
    void Idle(qm::ui::Application&, int, bool) override {}
    void RunLoop(qm::ui::Application&) override {}
    int MessageBox(const std::string&, int, const std::string&) override { return qm::ui::vbOK; }
    void Beep() override {}
    void SetScreenMousePointer(int) override {}
    double TwipsPerPixel() const override { return 15; }
    int ScreenWidthPixels() const override { return 1024; }
    int ScreenHeightPixels() const override { return 768; }
    qm::ui::Insets FormFrame(int, bool) const override { return {}; }
    qm::ui::TextExtent MeasureText(const qm::ui::Font&, const std::string&, int) override {
        return {};
    }
    qm::ui::Color SystemColor(int) const override { return 0; }
    void DrawText(qm::ui::Surface&, int, int, const std::string&, const qm::ui::Font&,
                  qm::ui::Color) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Part one, up to the first 0xFF: a command line.
    const std::uint8_t* end = static_cast<const std::uint8_t*>(std::memchr(data, 0xFF, size));
    const std::size_t lineSize = end ? static_cast<std::size_t>(end - data) : size;
    const std::string line(reinterpret_cast<const char*>(data), lineSize);
    const std::vector<std::string> args = qm::SplitArguments(line);
    std::size_t total = 0;
    for (const auto& a : args) total += a.size();
    if (total > line.size()) __builtin_trap();

    // Part two: device properties, each a length byte, an extra-size byte and the bytes.
    FuzzDeviceSetup setup;
    std::string wanted = args.size() > 1 ? args[1] : "*PNP0F03";
    for (std::size_t at = end ? lineSize + 1 : size; at + 2 <= size;) {
        const std::size_t n = data[at];
        const std::uint32_t extra = data[at + 1] % 4;
        at += 2;
        const std::size_t take = n < size - at ? n : size - at;
        setup.properties.emplace_back(reinterpret_cast<const char*>(data + at), take);
        setup.reportedExtra.push_back(extra);
        at += take;
        // Every entry of every list must come out of the list's own bytes.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(setup.properties.back().data());
        for (const auto& entry : qm::HardwareIdEntries(bytes, static_cast<std::uint32_t>(take))) {
            if (entry.empty() || entry.find('\0') != std::string::npos || entry.size() > take)
                __builtin_trap();
        }
    }

    QuietBackend backend;
    qm::ui::Application app(backend);
    AlwaysThere files;
    NoRestart restart;
    std::string trace;
    qm::Registrar registrar(
        app,
        qm::RegistrarPorts{setup, files, restart, [&trace](const std::string& s) { trace += s; }});
    registrar.FindPresentDevice(wanted);
    registrar.Run(args);
    return 0;
}
