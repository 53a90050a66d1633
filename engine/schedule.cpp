#include "engine/schedule.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/path.h"

namespace engine {

namespace {

// A moment's frame at most: over a year of play at 60 frames a second.
constexpr long long kLastFrame = 2147483647;

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string numberText(double v) {
    nlohmann::json j = v;
    return j.dump();
}

}  // namespace

ActionFields::ActionFields(const nlohmann::json& action, const PathLibrary& paths) : action_(action), paths_(paths) {
    read_.emplace_back("do");
}

ActionFields::~ActionFields() = default;

const nlohmann::json& ActionFields::field(std::string_view name) const {
    if (!action_.contains(std::string(name))) throw std::runtime_error("no field " + inQuotes(name));
    read_.emplace_back(name);
    return action_[std::string(name)];
}

double ActionFields::number(std::string_view name, double min, double max) const {
    const auto& v = field(name);
    if (!v.is_number()) throw std::runtime_error("field " + inQuotes(name) + " is not a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max)
        throw std::runtime_error("field " + inQuotes(name) + " is out of range (" + numberText(min) + " to " +
                                 numberText(max) + ")");
    return d;
}

double ActionFields::number(std::string_view name, double min, double max, double fallback) const {
    return action_.contains(std::string(name)) ? number(name, min, max) : fallback;
}

long long ActionFields::whole(std::string_view name, long long min, long long max) const {
    return wholeNumber(field(name), min, max, "field " + inQuotes(name));
}

KindId ActionFields::kind(std::string_view name) const {
    const auto& v = field(name);
    if (!v.is_string()) throw std::runtime_error("field " + inQuotes(name) + " is not an object name");
    const auto& kindName = v.get_ref<const std::string&>();
    const KindId k = Kinds::registry().find(kindName);
    if (k == kNoKind) throw std::runtime_error("field " + inQuotes(name) + ": no such object " + inQuotes(kindName));
    return k;
}

int ActionFields::pathNumber(std::string_view name) const {
    const auto n = static_cast<int>(wholeNumber(field(name), 0, 2147483647, "field " + inQuotes(name)));
    if (paths_.find(n) < 0) throw std::runtime_error("field " + inQuotes(name) + ": no path " + std::to_string(n));
    return n;
}

void ActionFields::checkAllRead() const {
    for (const auto& [key, value] : action_.items())
        if (std::find(read_.begin(), read_.end(), key) == read_.end())
            throw std::runtime_error("the verb takes no field " + inQuotes(key));
}

ScheduleId ScheduleLibrary::add(Schedule s) {
    std::stable_sort(s.moments.begin(), s.moments.end(), [](const Moment& a, const Moment& b) { return a.frame < b.frame; });
    const std::string name = s.name;
    return schedules_.add(name, std::move(s));
}

void ScheduleLibrary::load(const std::string& file, const PathLibrary& paths) {
    const nlohmann::json doc = readJsonFile(file);
    if (!doc.contains("schedules") || !doc["schedules"].is_object())
        throw std::runtime_error(file + ": has no \"schedules\" object");
    for (const auto& [name, moments] : doc["schedules"].items()) {
        Schedule s;
        s.name = name;
        std::string where = file + ": schedule " + inQuotes(name);
        if (!moments.is_array()) throw std::runtime_error(where + ": is not a list of moments");
        for (std::size_t i = 0; i < moments.size(); ++i) {
            const auto& m = moments[i];
            std::string at = where + ": moment #" + std::to_string(i + 1);
            try {
                if (!m.is_object()) throw std::runtime_error("is not an object");
                if (!m.contains("frame")) throw std::runtime_error("has no \"frame\"");
                Moment moment;
                moment.frame = wholeNumber(m["frame"], 0, kLastFrame, "\"frame\"");
                at += " (frame " + std::to_string(moment.frame) + ")";
                if (!m.contains("actions") || !m["actions"].is_array()) throw std::runtime_error("has no \"actions\" list");
                for (const auto& a : m["actions"]) {
                    if (!a.is_object() || !a.contains("do") || !a["do"].is_string())
                        throw std::runtime_error("an action without a \"do\" verb");
                    const auto& verbName = a["do"].get_ref<const std::string&>();
                    const VerbId verb = verbs_.find(verbName);
                    if (verb < 0) throw std::runtime_error("no such verb " + inQuotes(verbName));
                    try {
                        const ActionFields fields(a, paths);
                        Action action{verb, verbs_.get(verb).parse(fields)};
                        fields.checkAllRead();
                        moment.actions.push_back(std::move(action));
                    } catch (const std::exception& e) {
                        throw std::runtime_error(inQuotes(verbName) + ": " + e.what());
                    }
                }
                s.moments.push_back(std::move(moment));
            } catch (const std::exception& e) {
                throw std::runtime_error(at + ": " + e.what());
            }
        }
        add(std::move(s));
    }
}

}  // namespace engine
