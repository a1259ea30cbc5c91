// Arbitrary bytes as an i8042prt device instance path: the match never reads past the text,
// and a hardware ID it finds is one of the four mouse IDs, copied from the path.
// fuzz-link: qm_setup_finisher
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "setup_finisher/setup_finisher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path(reinterpret_cast<const char*>(data), size);
    const auto id = qm::Ps2HardwareIdFromPath(path);
    if (!id) return 0;
    if (id->size() != 8 || (*id)[0] != '*') __builtin_trap();
    std::string upper = *id;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper != "*PNP0F03" && upper != "*PNP0F0B" && upper != "*PNP0F0E" && upper != "*PNP0F13")
        __builtin_trap();
    // Copied from the path with its case: after "ACPI\" or after "Root\".
    if (path.compare(5, 8, *id) != 0 && path.compare(5, 7, id->substr(1)) != 0) __builtin_trap();
    return 0;
}
