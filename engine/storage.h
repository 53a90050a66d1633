// Small INI files of numbers: open, read a number under a section and key with a default, write a
// number, close. A write changes only its keys, keeps every other line of the file, and lands all at
// once (temporary file, flush, rename), so a crash leaves either the old file or the new one whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Storage {
public:
    virtual ~Storage() = default;
    virtual void open(std::string_view file) = 0;
    [[nodiscard]] virtual double read(std::string_view section, std::string_view key, double fallback) const = 0;
    virtual void write(std::string_view section, std::string_view key, double value) = 0;
    virtual void close() = 0;
};

// The text of one INI file, kept line by line so that writing a key disturbs nothing else.
class IniDocument {
public:
    void parse(std::string_view text);
    [[nodiscard]] std::string text() const;

    // The number under section/key, if the file holds a finite one there.
    [[nodiscard]] std::optional<double> number(std::string_view section, std::string_view key) const;
    void setNumber(std::string_view section, std::string_view key, double value);

    // How a number is written: the shortest text that reads back as the same double.
    static std::string formatNumber(double value);
    // Reads a whole value as a finite number ("12", "-3.5", "\"7.000000\""); nothing else.
    static std::optional<double> parseNumber(std::string_view text);

private:
    struct Line {
        std::string section;  // the section this line belongs to
        std::string key;      // empty for headers, blanks and comments
        std::string raw;
    };
    std::vector<Line> lines_;
};

class IniFileStorage : public Storage {
public:
    explicit IniFileStorage(std::filesystem::path folder) : folder_(std::move(folder)) {}

    void open(std::string_view file) override;
    [[nodiscard]] double read(std::string_view section, std::string_view key, double fallback) const override;
    void write(std::string_view section, std::string_view key, double value) override;
    void close() override;

    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }
    // False when the last close could not save (full disk, no rights); the game carries on.
    [[nodiscard]] bool lastSaveOk() const { return lastSaveOk_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path current_;
    IniDocument doc_;
    bool open_ = false, dirty_ = false, lastSaveOk_ = true;
};

// Writes `text` to `target` so that it is replaced whole or not at all.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view text);

}  // namespace engine
