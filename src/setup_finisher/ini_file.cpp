/*
 * Reads and writes INI values through a Profile port and turns their text into range-checked
 * integer settings. IniReadString returns the text it reads, LeadingValue scans the number at its
 * start, and SettingFromText rounds that number and maps it either to the value or to one of the
 * codes -1, -2 and -3.
 */
#include "setup_finisher/ini_file.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/classic.h"

namespace qm {

namespace {

constexpr std::uint32_t kIniBufferChars = 255;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string IniReadString(Profile& profile, const std::string& path, const std::string& section,
                          const std::string& key) {
    // One more char than the count passed to GetString, so even a full read still ends with a NUL.
    char buffer[kIniBufferChars + 1] = {};
    const std::uint32_t n = profile.GetString(section, key, "", buffer, kIniBufferChars, path);
    if (n == 0) return {};
    // The count is capped at the buffer's capacity in case the profile reports more than it
    // stored.
    std::string text(buffer, n < kIniBufferChars ? n : kIniBufferChars);
    text = text.substr(0, text.find('\0'));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

bool IniWriteString(Profile& profile, const std::string& path, const std::string& section,
                    const std::string& key, const std::string& value) {
    return profile.WriteString(section, key, value, path);
}

double LeadingValue(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsBlank(text[i])) ++i;

    // Needs at least one character after '&'; "&H" alone yields 0 because the digit loop adds
    // nothing.
    if (i + 1 < n && text[i] == '&') {
        const char radix = text[i + 1];
        int base = 0;
        if (radix == 'H' || radix == 'h') base = 16;
        if (radix == 'O' || radix == 'o') base = 8;
        if (base == 0) return 0;
        double value = 0;
        for (i += 2; i < n; ++i) {
            // HexDigit also accepts 8, 9 and a to f, so the d >= base check is what ends octal:
            // "&O17" gives 15, while "&O19" stops at the 9 and gives 1. "&H1F" gives 1*16+15 = 31.
            const int d = HexDigit(text[i]);
            if (d < 0 || d >= base) break;
            value = value * base + d;
        }
        return value;
    }

    // The longest prefix that is a decimal number, handed to the C parse so the value is
    // the correctly rounded one.
    std::string number;
    if (i < n && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool digits = false;
    while (i < n && IsDigit(text[i])) {
        number += text[i++];
        digits = true;
    }
    if (i < n && text[i] == '.') {
        number += text[i++];
        while (i < n && IsDigit(text[i])) {
            number += text[i++];
            digits = true;
        }
    }
    // A lone sign or a lone "." has no digits and gives 0, while "-.5" counts through its
    // fraction.
    if (!digits) return 0;
    // The exponent is appended only when it has digits, so "1e" parses as 1 and "2e+" as 2.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        bool expDigits = false;
        while (j < n && IsDigit(text[j])) {
            exponent += text[j++];
            expDigits = true;
        }
        if (expDigits) number += exponent;
    }
    return std::strtod(number.c_str(), nullptr);
}

std::int32_t SettingFromText(const std::string& text, std::int32_t min, std::int32_t max) {
    if (text.empty()) return -1;
    const double value = LeadingValue(text);
    // Compared before any conversion, so a huge number cannot wrap into the range.
    if (value < static_cast<double>(min) - 0.5) return -2;
    if (value > static_cast<double>(max) + 0.5) return -3;
    // Values within half of a bound pass the first checks yet can round outside it. With min 1,
    // "0.5" passes, rounds to 0 and gives -2. With max 4, "4.5" rounds to 4 and is kept.
    const std::int32_t rounded = RoundHalfEven(value);
    if (rounded < min) return -2;
    if (rounded > max) return -3;
    return rounded;
}

}  // namespace qm
