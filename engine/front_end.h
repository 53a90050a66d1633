// A front end runs a started world frame after frame and shows it: a desktop window, or no window
// at all (the command line's --headless), or a browser page. The game does not know
// which one it runs in.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/storage.h"
#include "engine/world.h"

namespace engine {

struct FrontEndRun {
    // Input played into the frames after the front end's own (a script, the bot); may be null.
    InputSource* input = nullptr;
    long long frames = -1;  // stop after this many frames; -1: when the front end's own run ends
    // Every frame's input just before the frame runs (--record).
    std::function<void(long long frame, const std::vector<InputEvent>&)> onInput;
};

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // What the front end brings to the world's services (put them in before the world is made);
    // null where it brings none.
    virtual Audio* audio() { return nullptr; }
    virtual TextureCache* textures() { return nullptr; }
    // Starts what the front end needs before its first frame and may do while the game's data
    // loads on another thread (the desktop connects to its display). Nothing by default.
    virtual void prepare() {}
    // Where the game keeps its files: the INI files of `folder`, kept as this front end keeps them
    // (a browser page copies them into the browser's storage after every save). The disk is never
    // waited on in a frame: saves are written beside the game, all on the disk before the run ends.
    virtual std::unique_ptr<Storage> storage(const std::string& folder) {
        auto files = std::make_unique<IniFileStorage>(folder);
        files->saveInBackground();
        return files;
    }
    // Runs the started world; the exit status: 0, or 1 after a message saying what went wrong.
    virtual int run(World& world, const FrontEndRun& how) = 0;
};

}  // namespace engine
