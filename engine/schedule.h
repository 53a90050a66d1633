// Schedules: moments at frames counted from the schedule's start, each with actions that run in the
// owner's name. The actions are data (JSON objects with a "do" verb); the game says what each verb does.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/named_table.h"

namespace engine {

struct Moment {
    long long frame = 0;
    std::vector<nlohmann::json> actions;
};

struct Schedule {
    std::string name;
    std::vector<Moment> moments;  // sorted by frame
};

using ScheduleId = int;
constexpr ScheduleId kNoSchedule = -1;

class ScheduleLibrary {
public:
    // Reads data/schedules.json (documented in data/README.md). Throws naming the file, the schedule
    // and what is wrong.
    void load(const std::string& file);
    ScheduleId add(Schedule s);
    [[nodiscard]] ScheduleId find(std::string_view name) const { return schedules_.find(name); }
    [[nodiscard]] const Schedule& get(ScheduleId id) const { return schedules_.get(id); }
    [[nodiscard]] std::size_t size() const { return schedules_.size(); }

private:
    NamedTable<Schedule> schedules_;
};

}  // namespace engine
