#include "platform/web/browser.h"

#include <emscripten.h>

#include <iostream>
#include <string_view>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/window.h"

namespace web {

namespace {

// The INI files of the save folder and its text files (the replays), copied into the browser's
// storage after every save that wrote something.
class PersistedStorage : public engine::Storage {
public:
    explicit PersistedStorage(const std::string& folder) : files_(folder) {}
    void open(std::string_view file) override {
        files_.open(file);
        wrote_ = false;
    }
    [[nodiscard]] double read(std::string_view section, std::string_view key, double fallback) const override {
        return files_.read(section, key, fallback);
    }
    void write(std::string_view section, std::string_view key, double value) override {
        files_.write(section, key, value);
        wrote_ = true;
    }
    void close() override {
        files_.close();
        if (wrote_ && files_.lastSaveOk()) persistSaves();
        wrote_ = false;
    }
    // The replays live in the save folder too, and go into the browser's storage with it.
    [[nodiscard]] std::optional<std::string> readText(std::string_view name) const override {
        return files_.readText(name);
    }
    [[nodiscard]] bool hasText(std::string_view name) const override { return files_.hasText(name); }
    void writeText(std::string_view name, std::string text) override {
        files_.writeText(name, std::move(text));
        persistSaves();
    }

private:
    engine::IniFileStorage files_;
    bool wrote_ = false;
};

}  // namespace

bool BrowserServices::openUrl(std::string_view address) {
    if (!engine::isWebAddress(address)) {
        std::cerr << "kestrava: refused to open an address that is not http or https\n";
        return false;
    }
    const std::string text(address);
    return EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank', 'noopener') !== undefined ? 1 : 0; },
                      text.c_str()) != 0;
}

void persistSaves() {
    // The page's script (pre.js) holds the copying.
    EM_ASM({ if (Module.persistSaves) Module.persistSaves(); });
}

BrowserFrontEnd::BrowserFrontEnd(std::string atlasFolder, const std::string& soundsFolder)
    : speakers_(std::make_unique<sdl::SdlAudio>(soundsFolder)) {
    options_.atlasFolder = std::move(atlasFolder);
}

BrowserFrontEnd::~BrowserFrontEnd() = default;

engine::Audio* BrowserFrontEnd::audio() { return speakers_.get(); }

std::unique_ptr<engine::Storage> BrowserFrontEnd::storage(const std::string& folder) {
    return std::make_unique<PersistedStorage>(folder);
}

int BrowserFrontEnd::run(engine::World& world, const engine::FrontEndRun& how) {
    options_.textures = &textures_;
    options_.script = how.input;
    options_.frames = how.frames;
    options_.onInput = how.onInput;
    window_ = std::make_unique<sdl::GameWindow>(world, options_);
    if (!window_->open()) return 1;
    last_ = emscripten_get_now() / 1000;
    // 0 frames a second: the browser's own frame callback (requestAnimationFrame) paces the loop;
    // the fixed step inside keeps the game at 60 whatever the screen's rate. The call does not
    // return, and what this run keeps on the stack stays where it is.
    emscripten_set_main_loop_arg(&BrowserFrontEnd::frame, this, 0, 1);
    return 0;
}

void BrowserFrontEnd::frame(void* self) {
    auto& me = *static_cast<BrowserFrontEnd*>(self);
    const double now = emscripten_get_now() / 1000;
    me.window_->pollEvents();
    if (me.window_->running()) me.window_->advance(now - me.last_);
    me.last_ = now;
    if (!me.window_->running()) {
        // The frame count given on the page's command line is reached: the last frame stays on
        // the canvas.
        emscripten_cancel_main_loop();
        std::cout << "kestrava: stopped after the frames asked for\n";
    }
}

}  // namespace web
