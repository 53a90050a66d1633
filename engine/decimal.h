// Decimal numbers as the game's text files write them: a whole text read as a double, and a double
// written as the shortest text that reads back as the same value. The standard library's
// std::from_chars/std::to_chars for doubles, where the library has them (the browser build's does
// not), and the C library's strtod/snprintf to the same effect where not.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The number that the whole of `text` spells ("12", "-3.5", "1e3"), or none: no spaces, no leading
// "+", no hexadecimal. Infinities and NaN are given back as read; callers that want finite numbers
// check for them.
std::optional<double> readDecimal(std::string_view text);

// The shortest decimal text that readDecimal turns back into `value`.
std::string writeDecimal(double value);

}  // namespace engine
