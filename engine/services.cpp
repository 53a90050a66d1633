#include "engine/services.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace engine {

std::int64_t PlatformServices::now() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

bool isWebAddress(std::string_view address) {
    const auto colon = address.find("://");
    if (colon == std::string_view::npos) return false;
    std::string scheme(address.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return false;
    // A host must follow, and nothing in the address may be a control character or a space, which
    // no well-formed address holds and which an opener could take for the end of its argument.
    if (address.size() == colon + 3) return false;
    return std::none_of(address.begin(), address.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

}  // namespace engine
