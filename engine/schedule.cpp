/*
 * Loads timed schedules from JSON: a schedule is a list of moments, a moment is a frame with its
 * actions, and each action goes to the parser registered for its verb. The parser takes its fields
 * through an ActionFields, which checks types and ranges and notes what was read, so that
 * leftovers can be refused. Verbs, kinds and paths must be known before load, because they are
 * looked up as the file is read. Faults rise through nested handlers that add the verb, the moment
 * and the schedule to the message.
 */
#include "engine/schedule.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/json_reader.h"
#include "engine/path.h"

namespace engine {

namespace {

// A moment's frame at most: over a year of play at 60 frames a second.
constexpr long long kLastFrame = 2147483647;

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string numberText(double v) {
    // The JSON form is the short one: 0.5 where std::to_string gives 0.500000.
    nlohmann::json j = v;
    return j.dump();
}

}  // namespace

ActionFields::ActionFields(const JsonValue& action, const PathLibrary& paths) : action_(action), paths_(paths) {
    // load reads the verb itself, so "do" counts as read from the start.
    read_.emplace_back("do");
}

ActionFields::~ActionFields() = default;

const JsonValue& ActionFields::field(std::string_view name) const {
    const JsonValue* v = action_.find(name);
    if (!v) throw std::runtime_error("no field " + inQuotes(name));
    // Noted as soon as it is found, before its type is checked, for checkAllRead to compare
    // against.
    read_.emplace_back(name);
    return *v;
}

double ActionFields::number(std::string_view name, double min, double max) const {
    const auto& v = field(name);
    if (!v.isNumber()) throw std::runtime_error("field " + inQuotes(name) + " is not a number");
    double d = 0;
    try {
        d = v.number();
    } catch (const std::runtime_error&) {
        d = HUGE_VAL;  // past a double's range: out of any range asked for
    }
    // NaN would pass both comparisons, hence the isfinite test.
    if (!std::isfinite(d) || d < min || d > max)
        throw std::runtime_error("field " + inQuotes(name) + " is out of range (" + numberText(min) + " to " +
                                 numberText(max) + ")");
    return d;
}

double ActionFields::number(std::string_view name, double min, double max, double fallback) const {
    // The fallback is not held to the range. A field that is present is, and a bad one throws
    // instead of falling back.
    return action_.contains(name) ? number(name, min, max) : fallback;
}

long long ActionFields::whole(std::string_view name, long long min, long long max) const {
    return wholeNumber(field(name), min, max, "field " + inQuotes(name));
}

KindId ActionFields::kind(std::string_view name) const {
    const auto& v = field(name);
    if (!v.isString()) throw std::runtime_error("field " + inQuotes(name) + " is not an object name");
    const std::string_view kindName = v.text();
    const KindId k = Kinds::registry().find(kindName);
    if (k == kNoKind) throw std::runtime_error("field " + inQuotes(name) + ": no such object " + inQuotes(kindName));
    return k;
}

int ActionFields::pathNumber(std::string_view name) const {
    // The upper bound is the largest 32-bit int, so the cast loses nothing. The number as written
    // is returned, not what find gives for it.
    const auto n = static_cast<int>(wholeNumber(field(name), 0, 2147483647, "field " + inQuotes(name)));
    if (paths_.find(n) < 0) throw std::runtime_error("field " + inQuotes(name) + ": no path " + std::to_string(n));
    return n;
}

// Catches misspelt optional fields: with "sped" written for "speed", the parser takes its fallback
// for "speed", and "sped", which nothing read, is refused here.
void ActionFields::checkAllRead() const {
    for (const JsonMember* m : action_.membersByKey())
        if (std::find(read_.begin(), read_.end(), m->key) == read_.end())
            throw std::runtime_error("the verb takes no field " + inQuotes(m->key));
}

ScheduleId ScheduleLibrary::add(Schedule s) {
    // Stable, so moments on the same frame keep the file's order: frames 30, 10, 30 become 10,
    // then the first 30, then the second.
    std::stable_sort(s.moments.begin(), s.moments.end(), [](const Moment& a, const Moment& b) { return a.frame < b.frame; });
    // Copied first, because s is moved from in the same call that needs its name.
    const std::string name = s.name;
    return schedules_.add(name, std::move(s));
}

void ScheduleLibrary::load(const std::string& file, const PathLibrary& paths) {
    const JsonDocument doc = JsonDocument::readFile(file);
    const JsonValue* all = doc.root().find("schedules");
    if (!all || !all->isObject()) throw std::runtime_error(file + ": has no \"schedules\" object");
    for (const JsonMember* entry : all->membersByKey()) {
        Schedule s;
        s.name = std::string(entry->key);
        const JsonValue& moments = entry->value;
        std::string where = file + ": schedule " + inQuotes(s.name);
        if (!moments.isArray()) throw std::runtime_error(where + ": is not a list of moments");
        const auto list = moments.items();
        s.moments.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& m = list[i];
            std::string at = where + ": moment #" + std::to_string(i + 1);
            try {
                if (!m.isObject()) throw std::runtime_error("is not an object");
                const JsonValue* frame = m.find("frame");
                if (!frame) throw std::runtime_error("has no \"frame\"");
                Moment moment;
                moment.frame = wholeNumber(*frame, 0, kLastFrame, "\"frame\"");
                // From here on messages name the frame as well, as in "moment #2 (frame 90)".
                at += " (frame " + std::to_string(moment.frame) + ")";
                const JsonValue* actions = m.find("actions");
                if (!actions || !actions->isArray()) throw std::runtime_error("has no \"actions\" list");
                moment.actions.reserve(actions->items().size());
                for (const auto& a : actions->items()) {
                    const JsonValue* verbName = a.find("do");
                    if (!verbName || !verbName->isString()) throw std::runtime_error("an action without a \"do\" verb");
                    const VerbId verb = verbs_.find(verbName->text());
                    if (verb < 0) throw std::runtime_error("no such verb " + inQuotes(verbName->text()));
                    try {
                        const ActionFields fields(a, paths);
                        Action action{verb, verbs_.get(verb).parse(fields)};
                        // Must follow parse, which is what marks the fields as read.
                        fields.checkAllRead();
                        moment.actions.push_back(std::move(action));
                    } catch (const std::exception& e) {
                        throw std::runtime_error(inQuotes(verbName->text()) + ": " + e.what());
                    }
                }
                s.moments.push_back(std::move(moment));
            } catch (const std::exception& e) {
                throw std::runtime_error(at + ": " + e.what());
            }
        }
        // A schedule is added once it is whole, so a fault in a later one leaves the earlier ones
        // in the library.
        add(std::move(s));
    }
}

}  // namespace engine
