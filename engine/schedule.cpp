#include "engine/schedule.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace engine {

ScheduleId ScheduleLibrary::add(Schedule s) {
    std::stable_sort(s.moments.begin(), s.moments.end(), [](const Moment& a, const Moment& b) { return a.frame < b.frame; });
    const std::string name = s.name;
    return schedules_.add(name, std::move(s));
}

void ScheduleLibrary::load(const std::string& file) {
    const nlohmann::json doc = readJsonFile(file);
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
