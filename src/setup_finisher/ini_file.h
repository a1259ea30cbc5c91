// INI access through the profile calls, and the classic number parse the defaults file is
// read with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/profile.h"

namespace qm {

// The value of `key` in `section`, read with an empty default into a 255-character buffer:
// empty when nothing was read, otherwise the text up to its first NUL with trailing blanks
// removed.
std::string IniReadString(Profile& profile, const std::string& path, const std::string& section,
                          const std::string& key);
// Writes the value, creating the section or key when absent; true on success.
bool IniWriteString(Profile& profile, const std::string& path, const std::string& section,
                    const std::string& key, const std::string& value);

// The leading number of a text as the classic parse reads it: leading blanks skipped, an
// optional sign, digits, an optional fraction and an optional exponent (E or e, its own
// optional sign and digits), or "&H" with hexadecimal or "&O" with octal digits; reading
// stops at the first character that cannot continue the number, and a text that does not
// start with one gives 0. Values too large for a double come out as infinity.
double LeadingValue(std::string_view text);

// A setting as the setup finisher takes it from its text: -1 for an empty text, otherwise
// the leading number rounded to the nearest integer (a half to the even one), -2 when that
// is below `min`, -3 when above `max`, else the value.
std::int32_t SettingFromText(const std::string& text, std::int32_t min, std::int32_t max);

}  // namespace qm
