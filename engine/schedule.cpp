#include "engine/schedule.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace engine {

ScheduleId ScheduleLibrary::add(Schedule s) {
    std::stable_sort(s.moments.begin(), s.moments.end(), [](const Moment& a, const Moment& b) { return a.frame < b.frame; });
    if (auto it = byName_.find(s.name); it != byName_.end()) {
        schedules_[static_cast<std::size_t>(it->second)] = std::move(s);
        return it->second;
    }
    auto id = static_cast<ScheduleId>(schedules_.size());
    byName_.emplace(s.name, id);
    schedules_.push_back(std::move(s));
    return id;
}

ScheduleId ScheduleLibrary::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? kNoSchedule : it->second;
}

void ScheduleLibrary::load(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot be opened");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
    if (!doc.contains("schedules") || !doc["schedules"].is_object())
        throw std::runtime_error(file + ": has no \"schedules\" object");
    for (const auto& [name, moments] : doc["schedules"].items()) {
        Schedule s;
        s.name = name;
        try {
            for (const auto& m : moments) {
                Moment moment;
                moment.frame = m.at("frame").get<long long>();
                if (moment.frame < 0) throw std::runtime_error("a moment at a negative frame");
                for (const auto& a : m.at("actions")) {
                    if (!a.contains("do") || !a["do"].is_string()) throw std::runtime_error("an action without a \"do\" verb");
                    moment.actions.push_back(a);
                }
                s.moments.push_back(std::move(moment));
            }
        } catch (const std::exception& e) {
            throw std::runtime_error(file + ": schedule \"" + name + "\": " + e.what());
        }
        add(std::move(s));
    }
}

}  // namespace engine
