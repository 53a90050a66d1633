/*
 * Turns a text script into settings and plays the phone's services from them, frame by frame. The
 * parser fills a ServiceScript, and SimulatedServices keeps it as live state, so a posted
 * achievement changes the list a later request returns. Requests are logged through record() as
 * they come. Login and achievement-list requests only set state, and takeReplies() delivers their
 * answers once the frame and sign-in conditions are met. It also sets the frame number that log
 * entries, login delays and the clock work from, so it must be called as frames advance.
 */
#include "platform/headless/simulated_services.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <sstream>
#include <type_traits>

#include "engine/decimal.h"

namespace headless {

namespace {

// Turns frames into seconds for now(), so game time follows the frame count and not the machine's
// speed.
constexpr int kFramesPerSecond = 60;

// Splits on any run of whitespace, so indentation and a trailing carriage return do no harm; a
// blank line gives an empty list.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// True only when the whole word is a number of the wanted type. On false, out may already have
// been written, so callers must not use it.
template <class T>
bool number(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        const std::optional<double> v = engine::readDecimal(text);
        if (v) out = static_cast<T>(*v);
        return v.has_value();
    } else {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        // from_chars stops at the first character it cannot use, so "12x" parses as 12 with end
        // short of the text and is turned down here. Overflow is reported in ec.
        return ec == std::errc() && end == text.data() + text.size();
    }
}

std::optional<engine::SocialStatus> socialStatusNamed(std::string_view w) {
    if (w == "authorised") return engine::SocialStatus::Authorised;
    if (w == "failed") return engine::SocialStatus::Failed;
    if (w == "denied") return engine::SocialStatus::Denied;
    if (w == "pending") return engine::SocialStatus::Pending;
    return std::nullopt;
}

}  // namespace

// A repeated login, available or clock line replaces the earlier one, while achievement and social
// lines add up. Text with no settings gives the defaults.
ServiceScript parseServiceScript(std::string_view text, const std::string& name) {
    ServiceScript s;
    bool socialGiven = false;
    std::istringstream in{std::string(text)};
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // Cutting the comment off first leaves a comment-only line without words, and keeps the
        // comment out of the error's quote. The line still counts in n.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        // Always throws, so the code after a call to it can rely on the check having passed, as
        // the use of *status below does.
        auto bad = [&](const std::string& why) {
            throw ServiceScriptError(name + ":" + std::to_string(n) + ": " + why + ": \"" + line.substr(0, 60) + "\"");
        };
        const std::string& verb = w[0];
        if (verb == "login") {
            int after = 0;
            if (w.size() == 2 && w[1] == "never")
                s.loginAfter.reset();
            else if (w.size() == 3 && w[1] == "after" && number(w[2], after) && after >= 0)
                s.loginAfter = after;
            else
                bad("expected \"login after N\" or \"login never\"");
        } else if (verb == "signed-in") {
            if (w.size() != 1) bad("\"signed-in\" takes nothing");
            s.signedIn = true;
        } else if (verb == "available") {
            if (w.size() != 2) bad("expected \"available yes|no|signed-in\"");
            if (w[1] == "yes")
                s.available = ServiceScript::Availability::Yes;
            else if (w[1] == "no")
                s.available = ServiceScript::Availability::No;
            else if (w[1] == "signed-in")
                s.available = ServiceScript::Availability::SignedIn;
            else
                bad("expected \"available yes|no|signed-in\"");
        } else if (verb == "achievement") {
            double percent = 0;
            if (w.size() != 3 || !number(w[2], percent) || percent < 0 || percent > 100)
                bad("expected \"achievement ID PERCENT\" with a percent from 0 to 100");
            s.achievements.push_back({w[1], percent});
        } else if (verb == "social") {
            if (w.size() < 2) bad("expected \"social STATUS...\"");
            // The first social line drops the default answer, and further ones append. At least
            // one status is needed on each, so a parsed list is never empty, which socialStatus()
            // relies on.
            if (!socialGiven) s.social.clear();
            socialGiven = true;
            for (std::size_t i = 1; i < w.size(); ++i) {
                const auto status = socialStatusNamed(w[i]);
                if (!status) bad("a social status is authorised, failed, denied or pending");
                s.social.push_back(*status);
            }
        } else if (verb == "clock") {
            std::int64_t seconds = 0;
            if (w.size() != 2 || !number(w[1], seconds) || seconds < 0) bad("expected \"clock SECONDS\"");
            s.clock = seconds;
        } else {
            bad("no such setting");
        }
    }
    return s;
}

// Uses the file's path as the script name, so errors read as path, line number and reason.
ServiceScript loadServiceScript(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ServiceScriptError(file + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parseServiceScript(text.str(), file);
}

// signedIn_ reads from script_, since the parameter has been moved from by then; this needs
// script_ to be declared before signedIn_ in the class.
SimulatedServices::SimulatedServices(ServiceScript script) : script_(std::move(script)), signedIn_(script_.signedIn) {
    using namespace std::chrono;
    // A script with a clock gives the same times on every run; without one the start is the
    // machine's present time.
    startClock_ = script_.clock.value_or(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// Empties an existing file. Entries recorded before this call are in log() but are not written to
// it.
bool SimulatedServices::logTo(const std::string& file) {
    file_.open(file, std::ios::binary | std::ios::trunc);
    return file_.good();
}

// Stamps the entry with the frame last given to takeReplies(), 0 before the first call. Flushing
// each line keeps the file complete up to the last request if the program stops abruptly.
void SimulatedServices::record(nlohmann::json entry) {
    nlohmann::json line = {{"frame", frame_}};
    line.update(entry);
    if (file_.is_open()) file_ << line.dump() << '\n' << std::flush;
    log_.push_back(std::move(line));
}

// ---- the game service ------------------------------------------------------------------------------

void SimulatedServices::login() {
    record({{"op", "login"}});
    // The request is logged even when it leads to no answer. With "login after 5", one made at
    // frame 100 falls due at 105.
    if (signedIn_ || !script_.loginAfter) return;
    // A second request while one is on its way changes nothing: the first answer comes as it would.
    if (!loginDue_) loginDue_ = frame_ + *script_.loginAfter;
}

bool SimulatedServices::available() const {
    switch (script_.available) {
        case ServiceScript::Availability::Yes: return true;
        case ServiceScript::Availability::No: return false;
        case ServiceScript::Availability::SignedIn: return signedIn_;
    }
    return false;
}

// Progress never goes down: with 60 held, posting 40 logs 40 but keeps 60. An unknown id joins the
// list.
void SimulatedServices::postAchievement(std::string_view id, double percent) {
    record({{"op", "achievement"}, {"id", id}, {"percent", percent}});
    auto it = std::find_if(script_.achievements.begin(), script_.achievements.end(),
                           [&](const auto& a) { return a.id == id; });
    if (it == script_.achievements.end())
        script_.achievements.push_back({std::string(id), percent});
    else
        it->percent = std::max(it->percent, percent);
}

void SimulatedServices::postScore(std::string_view board, double score) {
    record({{"op", "score"}, {"board", board}, {"score", score}});
}

// Only logged: takeReplies() makes no reply for scores.
void SimulatedServices::loadScores(std::string_view board, int firstRank, int lastRank) {
    record({{"op", "load-scores"}, {"board", board}, {"first", firstRank}, {"last", lastRank}});
}

void SimulatedServices::requestAchievements() {
    record({{"op", "request-achievements"}});
    // A flag, not a count: several requests before the reply get one list.
    listAsked_ = true;
}

// The frame is set first so that the entries logged here carry it. Login is handled before the
// list, so a list asked for earlier can arrive in the same call as the confirmation.
std::vector<engine::ServiceReply> SimulatedServices::takeReplies(long long frame) {
    frame_ = frame;
    std::vector<engine::ServiceReply> out;
    // Compares with >= so that a login due on a skipped frame is still confirmed at the next call.
    if (loginDue_ && frame >= *loginDue_) {
        loginDue_.reset();
        signedIn_ = true;
        record({{"op", "login-confirmed"}});
        out.push_back({engine::ServiceReply::Kind::LoginConfirmed, "player", {}});
    }
    // The list comes once a player is signed in to have one.
    if (listAsked_ && signedIn_) {
        listAsked_ = false;
        record({{"op", "achievements-list"}, {"entries", script_.achievements.size()}});
        out.push_back({engine::ServiceReply::Kind::Achievements, "", script_.achievements});
    }
    return out;
}

// ---- the social network ----------------------------------------------------------------------------

void SimulatedServices::socialLogin(std::span<const std::string_view> permissions) {
    record({{"op", "social-login"}, {"permissions", std::vector<std::string>(permissions.begin(), permissions.end())}});
    // A new login starts the answers over only after the last one was final.
    if (!socialAsked_) socialRead_ = 0;
    socialAsked_ = true;
}

// Each read after a login moves one answer on. With "social pending failed authorised", three
// reads give those in turn; then reads give Pending until a new login starts again at the first.
// Failed is not final, so a login after it carries on from the next answer.
engine::SocialStatus SimulatedServices::socialStatus() {
    if (!socialAsked_) return engine::SocialStatus::Pending;
    // Holds the index at the last status, which then repeats.
    const std::size_t i = std::min(socialRead_, script_.social.size() - 1);
    ++socialRead_;
    const engine::SocialStatus status = script_.social[i];
    if (status == engine::SocialStatus::Authorised || status == engine::SocialStatus::Denied) socialAsked_ = false;
    return status;
}

void SimulatedServices::socialDialog(std::string_view kind, const engine::DialogFields& fields) {
    // Starts as an object so that a dialog without fields logs {} and not null.
    nlohmann::json f = nlohmann::json::object();
    for (const auto& [key, value] : fields) f[key] = value;
    record({{"op", "dialog"}, {"kind", kind}, {"fields", f}});
}

// ---- the rest ------------------------------------------------------------------------------------

bool SimulatedServices::openUrl(std::string_view address) {
    const bool web = engine::isWebAddress(address);
    record({{"op", web ? "open" : "refused"}, {"url", address}});
    return web;
}

void SimulatedServices::ratingPrompt(std::string_view message, std::string_view accept, std::string_view decline,
                                     std::string_view reviewPage) {
    record({{"op", "rating"}, {"message", message}, {"accept", accept}, {"decline", decline}, {"page", reviewPage}});
}

void SimulatedServices::cancelNotification(std::int64_t id) {
    record({{"op", "cancel-notification"}, {"id", id}});
    std::erase_if(pending_, [&](const auto& n) { return n.id == id; });
}

// The caller's id is replaced by a counter that only rises, so a cancelled id is not used again.
// Entries stay pending until cancelled, even past their due time.
void SimulatedServices::scheduleNotification(const engine::LocalNotification& n) {
    engine::LocalNotification kept = n;
    kept.id = nextNotification_++;
    pending_.push_back(kept);
    record({{"op", "schedule-notification"}, {"id", kept.id}, {"tag", n.tag}, {"title", n.title}, {"message", n.message},
            {"due", n.due}, {"now", now()}});
}

void SimulatedServices::startCrossPromotion(std::string_view appName, std::string_view appKey) {
    record({{"op", "cross-promotion"}, {"app", appName}, {"key", appKey}});
}

// Whole seconds only: with a start of 1000, frame 150 gives 1002.
std::int64_t SimulatedServices::now() const { return startClock_ + frame_ / kFramesPerSecond; }

}  // namespace headless
