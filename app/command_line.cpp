// The command line read into the run's options. Bad arguments give one short line and status 2.
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <limits>
#include <regex>

namespace app {

namespace {

// A whole number from `lo` to `hi` written in decimal digits, or a short error naming the option.
// Read straight into its type, so no number is rounded, wrapped or clamped on the way.
template <class T>
T wholeArgument(const std::string& option, const std::string& text, T lo, T hi) {
    // Starts at zero because from_chars leaves it untouched when the text holds no number.
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character that does not fit, so end must reach the end of the
    // text: "12x" stops after "12" and is refused. A number too big for T comes back as an error
    // in ec. For an unsigned T a minus sign is no part of a number, so "-1" is refused rather than
    // wrapped.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
        throw CLI::ValidationError(option, "takes a whole number from " + std::to_string(lo) + " to " +
                                               std::to_string(hi) + ", not \"" + text.substr(0, 24) +
                                               (text.size() > 24 ? "...\"" : "\""));
    return v;
}

}  // namespace

// Works in two steps: the parse fills flags and plain strings straight into o, while numbers,
// sizes and the system's name wait in local strings and are converted afterwards. A failure in
// either step ends in the same handler, so o may be partly filled when 2 is returned.
std::optional<int> parseCommandLine(int argc, const char* const* argv, Options& o, std::ostream& out,
                                    std::ostream& err) {
    CLI::App cli{"Kestrava: a vertically scrolling shoot-'em-up", "kestrava"};
    std::string display, os = "desktop";
    std::vector<std::string> shotFiles;
    std::vector<std::string> shotFrames;
    // Kept as text so that wholeArgument, not the library's own conversion, judges the digits.
    std::string frames, seed, scale;

    cli.add_flag("--headless", o.headless, "run without a window, as fast as possible");
    auto* framesOpt = cli.add_option("--frames", frames, "stop after N frames");
    auto* seedOpt = cli.add_option("--seed", seed, "seed of the random generator (default: the clock)");
    cli.add_option("--room", o.room, "go to this room (a name, or a .tmj file) after start-up");
    cli.add_option("--save-dir", o.saveDir, "folder of save.ini (default: the game's data folder)");
    cli.add_option("--display", display, "display size WxH in pixels (phones and tablets)");
    cli.add_option("--os", os, "operating system: desktop, browser, ios, android, winphone")
        ->check(CLI::IsMember({"desktop", "browser", "ios", "android", "winphone"}));
    cli.add_flag("--offline", o.offline, "the device has no network");
    cli.add_option("--input", o.input, "script of touches and keys to play")->check(CLI::ExistingFile);
    cli.add_option("--services", o.services, "script of the simulated phone services' answers (ios, android)")
        ->check(CLI::ExistingFile);
    cli.add_option("--services-log", o.servicesLog, "write what the game asks of the phone services to this file");
    cli.add_option("--record", o.record, "write the session's input to this file");
    cli.add_option("--dump", o.dump, "write the world as JSON to this file when the run ends");
    cli.add_option("--screenshot", shotFiles, "write a PNG of the frame given by the matching --at");
    cli.add_option("--at", shotFrames, "frame of the matching --screenshot");
    cli.add_flag("--autoplay", o.autoplay, "let the bot steer the ship");
    auto* scaleOpt = cli.add_option("--scale", scale, "window size as a multiple of 480 x 720");
    cli.add_flag("--fullscreen", o.fullscreen, "fill the screen, keeping the portrait shape");
    cli.set_version_flag("--version", std::string("kestrava ") + KESTRAVA_VERSION);

    try {
        cli.parse(argc, argv);
        constexpr long long kLongest = std::numeric_limits<long long>::max();
        // An option tests true only when it was given. Without --frames, o.frames keeps its -1, a
        // value the lower limit of 0 keeps anyone from typing.
        if (*framesOpt) o.frames = wholeArgument("--frames", frames, 0LL, kLongest);
        if (*seedOpt) o.seed = wholeArgument("--seed", seed, 0ULL, std::numeric_limits<unsigned long long>::max());
        if (*scaleOpt) {
            o.scale = wholeArgument("--scale", scale, 1, 8);
            o.scaleGiven = true;
        }
        if (!display.empty()) {
            std::smatch m;
            // The whole text must match, and at most five digits a side keeps std::stoi within an
            // int: "640x1136" gives 640 and 1136.
            if (!std::regex_match(display, m, std::regex(R"((\d{2,5})x(\d{2,5}))")))
                throw CLI::ValidationError("--display", "must be WIDTHxHEIGHT, e.g. 640x1136");
            o.displayW = std::stoi(m[1]);
            o.displayH = std::stoi(m[2]);
            o.displayGiven = true;
        }
        // Files and frames are paired by position, so the counts must agree before the loop
        // indexes both lists: --screenshot a.png --at 10 --screenshot b.png --at 20 gives a.png at
        // 10 and b.png at 20.
        if (shotFiles.size() != shotFrames.size())
            throw CLI::ValidationError("--screenshot", "each --screenshot FILE needs its --at FRAME");
        for (std::size_t i = 0; i < shotFiles.size(); ++i)
            o.shots.push_back({shotFiles[i], wholeArgument("--at", shotFrames[i], 0LL, kLongest)});
        if (!o.shots.empty() && !o.headless) throw CLI::ValidationError("--screenshot", "goes with --headless");
        // The check on --os has let only the listed names through, and "desktop" stands when it
        // was not given. This comes before the services test, which reads o.os.
        engine::parseOs(os, o.os);
        if ((!o.services.empty() || !o.servicesLog.empty()) && o.os != engine::OsKind::Ios &&
            o.os != engine::OsKind::Android)
            throw CLI::ValidationError("--services", "the simulated phone services go with --os ios or android");
    } catch (const CLI::CallForHelp&) {
        // Help and version requests are themselves kinds of ParseError, so they are caught first;
        // the general handler would report them as bad arguments with status 2.
        out << cli.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        out << cli.version() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // A message of several lines is joined into one.
        for (char& c : what)
            if (c == '\n') c = ' ';
        err << "kestrava: " << what << " (see --help)\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace app
