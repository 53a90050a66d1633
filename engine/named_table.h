// Things the game's data names (pictures, paths, schedules), kept in the order they were read and
// found by name. Adding a name again replaces what it named and keeps its number.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// A name's hash whether it is held as a string or seen as a view of one, so that a table keyed by
// name is asked with a view into the text that names it, without a copy.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
template <typename T>
using ByName = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

template <typename T>
class NamedTable {
public:
    int add(const std::string& name, T value) {
        if (auto it = byName_.find(name); it != byName_.end()) {
            items_[static_cast<std::size_t>(it->second)] = std::move(value);
            return it->second;
        }
        const auto id = static_cast<int>(items_.size());
        items_.push_back(std::move(value));
        names_.push_back(name);
        byName_.emplace(name, id);
        return id;
    }
    [[nodiscard]] int find(std::string_view name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? -1 : it->second;
    }
    [[nodiscard]] const T& get(int id) const { return items_[static_cast<std::size_t>(id)]; }
    [[nodiscard]] T& get(int id) { return items_[static_cast<std::size_t>(id)]; }
    [[nodiscard]] const std::string& name(int id) const { return names_[static_cast<std::size_t>(id)]; }
    [[nodiscard]] bool valid(int id) const { return id >= 0 && id < static_cast<int>(items_.size()); }
    [[nodiscard]] std::size_t size() const { return items_.size(); }

private:
    std::vector<T> items_;
    std::vector<std::string> names_;
    ByName<int> byName_;
};

// Reads a JSON data file; throws std::runtime_error naming the file when it cannot be opened or
// is not JSON.
nlohmann::json readJsonFile(const std::string& file);

// Reads a JSON number as a whole number in [min, max] however the file wrote it (5 or 5.0), without
// an out-of-range conversion (1e300 into a frame count would give any value at all); throws
// std::runtime_error naming `what` otherwise.
long long wholeNumber(const nlohmann::json& value, long long min, long long max, std::string_view what);
// The same for an optional member `key` of `row`, `fallback` when it is absent.
long long wholeNumber(const nlohmann::json& row, std::string_view key, long long fallback, long long min, long long max);

}  // namespace engine
