/*
 * Loads whole JSON files and turns numbers in such data into range-checked whole numbers,
 * reporting faults as std::runtime_error. The keyed wholeNumber settles an absent member itself
 * and hands a present one to the overload that checks type and range.
 */
#include "engine/named_table.h"

#include "engine/json_reader.h"

#include <array>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

namespace engine {

nlohmann::json readJsonFile(const std::string& file) {
    // Read whole, then parsed from memory: the parser reads a buffer far faster than a stream.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file + ": cannot be opened");
    std::string text;
    std::array<char, 65536> chunk;
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    // Reaching the end also sets failbit, so badbit is what tells a read error from a finished
    // file.
    if (in.bad()) throw std::runtime_error(file + ": cannot be read");
    try {
        return nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
}

long long wholeNumber(const nlohmann::json& value, long long min, long long max, std::string_view what) {
    const std::string range = " (" + std::to_string(min) + " to " + std::to_string(max) + ")";
    auto outOfRange = [&] { return std::runtime_error(std::string(what) + " is out of range" + range); };
    if (!value.is_number()) throw std::runtime_error(std::string(what) + " is not a number");
    if (value.is_number_unsigned()) {
        const auto u = value.get<unsigned long long>();
        // A negative max is refused first, since cast to unsigned it would turn huge and admit too
        // much. Once u is at most max, casting it to signed loses nothing.
        if (max < 0 || u > static_cast<unsigned long long>(max) || static_cast<long long>(u) < min) throw outOfRange();
        return static_cast<long long>(u);
    }
    if (value.is_number_integer()) {
        const auto i = value.get<long long>();
        if (i < min || i > max) throw outOfRange();
        return i;
    }
    return wholeNumber(value.get<double>(), min, max, what);
}

long long wholeNumber(const nlohmann::json& row, std::string_view key, long long fallback, long long min, long long max) {
    const std::string name(key);
    // The fallback is not range-checked. A member present as null does not get it but throws as
    // not a number.
    if (!row.is_object() || !row.contains(name)) return fallback;
    return wholeNumber(row[name], min, max, "\"" + name + "\"");
}

}  // namespace engine
