// Decimal numbers as the game's text files write them: a whole text read as a double, and a double
// written as the shortest text that reads back as the same value. The standard library's
// std::from_chars/std::to_chars for doubles where the library has them; the browser build's library
// has not, and takes the C library's strtod/snprintf to the same effect.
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

// The same two through the C library, which every build has (the tests hold them to the first two).
std::optional<double> readDecimalWithStrtod(std::string_view text);
std::string writeDecimalWithSnprintf(double value);

}  // namespace engine
