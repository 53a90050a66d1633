// What the game may ask of the machine it runs on.
#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class OsKind { Desktop, Browser, Ios, Android, WinPhone };

std::string_view osName(OsKind os);
bool parseOs(std::string_view name, OsKind& out);

class Device {
public:
    virtual ~Device() = default;
    [[nodiscard]] virtual OsKind os() const = 0;
    [[nodiscard]] virtual int displayWidth() const = 0;
    [[nodiscard]] virtual int displayHeight() const = 0;
    [[nodiscard]] virtual bool online() const = 0;
};

// A device described by the command line (or a test): fixed answers.
class FixedDevice : public Device {
public:
    FixedDevice(OsKind os, int w, int h, bool online) : os_(os), w_(w), h_(h), online_(online) {}
    [[nodiscard]] OsKind os() const override { return os_; }
    [[nodiscard]] int displayWidth() const override { return w_; }
    [[nodiscard]] int displayHeight() const override { return h_; }
    [[nodiscard]] bool online() const override { return online_; }
    void setOnline(bool o) { online_ = o; }

private:
    OsKind os_;
    int w_, h_;
    bool online_;
};

}  // namespace engine
