// Arbitrary bytes as a setup.ini value: the classic leading-number parse never faults, and
// a setting is -1 only for an empty text and otherwise either inside its range or -2/-3 on
// the right side of it.
// fuzz-link: qm_setup_finisher
#include <cstddef>
#include <cstdint>
#include <string>

#include "setup_finisher/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first two bytes pick a range, as the eighteen keys have different ones.
    const std::int32_t min = data[0] * 40;
    const std::int32_t max = min + data[1] * 40;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    const double value = qm::LeadingValue(text);
    const std::int32_t setting = qm::SettingFromText(text, min, max);
    if (text.empty() != (setting == -1)) __builtin_trap();
    if (setting == -2 && !(value < min)) __builtin_trap();
    if (setting == -3 && !(value > max)) __builtin_trap();
    if (setting >= 0 && (setting < min || setting > max)) __builtin_trap();
    return 0;
}
