// kestrava: the command line. Bad arguments give one line and exit status 2; data that does not
// load gives a message naming the file and exit status 1.
#include <CLI/CLI.hpp>
#include <iostream>
#include <regex>

#include "app/runner.h"

int main(int argc, char** argv) {
    CLI::App cli{"Kestrava: a vertically scrolling shoot-'em-up", "kestrava"};
    app::Options o;
    std::string display, os = "desktop";
    std::vector<std::string> shotFiles;
    std::vector<long long> shotFrames;
    unsigned long long seed = 0;

    cli.add_flag("--headless", o.headless, "run without a window, as fast as possible");
    cli.add_option("--frames", o.frames, "stop after N frames")->check(CLI::NonNegativeNumber);
    auto* seedOpt = cli.add_option("--seed", seed, "seed of the random generator (default: the clock)");
    cli.add_option("--room", o.room, "go to this room (a name, or a .tmj file) after start-up");
    cli.add_option("--save-dir", o.saveDir, "folder of save.ini (default: the game's data folder)");
    cli.add_option("--display", display, "display size WxH in pixels (phones and tablets)");
    cli.add_option("--os", os, "operating system: desktop, browser, ios, android, winphone")
        ->check(CLI::IsMember({"desktop", "browser", "ios", "android", "winphone"}));
    cli.add_flag("--offline", o.offline, "the device has no network");
    cli.add_option("--input", o.input, "script of touches and keys to play")->check(CLI::ExistingFile);
    cli.add_option("--record", o.record, "write the session's input to this file");
    cli.add_option("--dump", o.dump, "write the world as JSON to this file when the run ends");
    cli.add_option("--screenshot", shotFiles, "write a PNG of the frame given by the matching --at");
    cli.add_option("--at", shotFrames, "frame of the matching --screenshot")->check(CLI::NonNegativeNumber);
    cli.add_flag("--autoplay", o.autoplay, "let the bot steer the ship");
    cli.add_option("--scale", o.scale, "window size as a multiple of 480 x 720")->check(CLI::Range(1, 8));
    cli.add_flag("--fullscreen", o.fullscreen, "fill the screen, keeping the portrait shape");
    cli.set_version_flag("--version", std::string("kestrava ") + KESTRAVA_VERSION);

    try {
        cli.parse(argc, argv);
        if (!display.empty()) {
            std::smatch m;
            if (!std::regex_match(display, m, std::regex(R"((\d{2,5})x(\d{2,5}))")))
                throw CLI::ValidationError("--display", "must be WIDTHxHEIGHT, e.g. 640x1136");
            o.displayW = std::stoi(m[1]);
            o.displayH = std::stoi(m[2]);
            o.displayGiven = true;
        }
        if (shotFiles.size() != shotFrames.size())
            throw CLI::ValidationError("--screenshot", "each --screenshot FILE needs its --at FRAME");
        for (std::size_t i = 0; i < shotFiles.size(); ++i) o.shots.push_back({shotFiles[i], shotFrames[i]});
        if (!o.shots.empty() && !o.headless) throw CLI::ValidationError("--screenshot", "goes with --headless");
        engine::parseOs(os, o.os);
        if (*seedOpt) o.seed = seed;
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << cli.version() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        for (char& c : what)
            if (c == '\n') c = ' ';
        std::cerr << "kestrava: " << what << " (see --help)\n";
        return 2;
    }
    return app::run(o);
}
