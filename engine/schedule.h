// Schedules: moments at frames counted from the schedule's start, each with actions that run in the
// owner's name. The game declares its verbs, each with a row type, a parser and what running a row
// does; the schedules are parsed into those rows as they are read, so a misspelt verb, kind, path or
// field stops the game at start and the frame loop only ever sees checked rows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kinds.h"
#include "engine/named_table.h"

namespace engine {

class Instance;
class JsonValue;
class PathLibrary;

using VerbId = int;

// One action of a moment: the verb and the row its parser made.
struct Action {
    VerbId verb = -1;
    std::shared_ptr<const void> row;
};

struct Moment {
    long long frame = 0;
    std::vector<Action> actions;
};

struct Schedule {
    std::string name;
    std::vector<Moment> moments;  // sorted by frame
};

using ScheduleId = int;
constexpr ScheduleId kNoSchedule = -1;

// An action's fields as the file gives them, for a verb's parser. Every read checks the field's
// type and range and throws naming the field; a field that no read asked for is an error too, so a
// misspelt one is not silently dropped.
class ActionFields {
public:
    ActionFields(const JsonValue& action, const PathLibrary& paths);
    ~ActionFields();
    ActionFields(const ActionFields&) = delete;
    ActionFields& operator=(const ActionFields&) = delete;

    // A number in [min, max]; without a fallback the field must be there.
    double number(std::string_view field, double min, double max) const;
    double number(std::string_view field, double min, double max, double fallback) const;
    // A whole number in [min, max].
    long long whole(std::string_view field, long long min, long long max) const;
    // The name of a registered kind of object.
    KindId kind(std::string_view field) const;
    // The number of a path of the level data.
    int pathNumber(std::string_view field) const;

    // Throws naming the first field that no read asked for.
    void checkAllRead() const;

private:
    const JsonValue& field(std::string_view name) const;

    const JsonValue& action_;
    const PathLibrary& paths_;
    mutable std::vector<std::string> read_;
};

class ScheduleLibrary {
public:
    // Declares a verb: how an action's fields become a Row, and what running one does in the
    // owner's name. Declaring a name again replaces it. Verbs are declared before load().
    template <typename Row>
    VerbId defineVerb(const std::string& name, std::function<Row(const ActionFields&)> parse,
                      std::function<void(Instance& owner, const Row&)> run) {
        return verbs_.add(name, Verb{[parse = std::move(parse)](const ActionFields& f) -> std::shared_ptr<const void> {
                                         return std::make_shared<const Row>(parse(f));
                                     },
                                     [run = std::move(run)](Instance& owner, const void* row) {
                                         run(owner, *static_cast<const Row*>(row));
                                     }});
    }
    [[nodiscard]] VerbId findVerb(std::string_view name) const { return verbs_.find(name); }
    // An action built in code (tests, schedules made by the game itself).
    template <typename Row>
    [[nodiscard]] static Action action(VerbId verb, Row row) {
        return {verb, std::make_shared<const Row>(std::move(row))};
    }

    // Reads data/schedules.json (documented in data/README.md), parsing every action with its verb;
    // paths are checked against `paths`, kinds against the kinds registered so far. Throws naming the
    // file, the schedule, the moment and what is wrong.
    void load(const std::string& file, const PathLibrary& paths);
    ScheduleId add(Schedule s);
    [[nodiscard]] ScheduleId find(std::string_view name) const { return schedules_.find(name); }
    [[nodiscard]] const Schedule& get(ScheduleId id) const { return schedules_.get(id); }
    [[nodiscard]] std::size_t size() const { return schedules_.size(); }

    // Runs one action of a moment in the owner's name.
    void run(Instance& owner, const Action& a) const { verbs_.get(a.verb).run(owner, a.row.get()); }

private:
    struct Verb {
        std::function<std::shared_ptr<const void>(const ActionFields&)> parse;
        std::function<void(Instance&, const void*)> run;
    };
    NamedTable<Verb> verbs_;
    NamedTable<Schedule> schedules_;
};

}  // namespace engine
