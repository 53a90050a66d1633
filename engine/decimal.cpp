#include "engine/decimal.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

std::optional<double> readDecimalWithStrtod(std::string_view text) {
    // strtod also takes leading blanks, a "+" and hexadecimal, which from_chars refuses.
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    for (char c : text)
        if (c == 'x' || c == 'X' || c == '\0') return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
    return v;
}

std::string writeDecimalWithSnprintf(double value) {
    // The fewest significant digits that read back as the value, then the shorter of the plain and
    // the exponent form of them (the plain one when both are as long), as std::to_chars writes.
    char sci[64], plain[400];
    int digits = 1;
    for (; digits < 17; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, value);
        if (std::strtod(sci, nullptr) == value) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, value);
    if (!std::isfinite(value)) return sci;
    const char* e = std::strchr(sci, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    std::snprintf(plain, sizeof plain, "%.*f", std::max(0, digits - 1 - exponent), value);
    return std::strlen(plain) <= std::strlen(sci) ? plain : sci;
}

#if defined(__cpp_lib_to_chars)

std::optional<double> readDecimal(std::string_view text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string writeDecimal(double value) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

#else

std::optional<double> readDecimal(std::string_view text) { return readDecimalWithStrtod(text); }

std::string writeDecimal(double value) { return writeDecimalWithSnprintf(value); }

#endif

}  // namespace engine
