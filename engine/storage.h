// Small INI files of numbers: open, read a number under a section and key with a default, write a
// number, close. A write changes only its keys, keeps every other line of the file, and lands all at
// once (a temporary file of its own, flushed, renamed over the old one, the folder flushed), so a
// crash leaves either the old file or the new one whole.
//
// Several games may share one save folder. A close takes a lock on the folder, reads the file again
// under it and lays this opening's writes over what it finds, so one game never wipes the keys
// another has just written. A file that exists but cannot be read (no rights, a pipe or a folder in
// its place) is never written over: its player's progress is in there. A symlinked file is written
// through to the file it names.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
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
    // False when the last close could not save (full disk, no rights, a file it must not replace);
    // the game carries on.
    [[nodiscard]] bool lastSaveOk() const { return lastSaveOk_; }

private:
    struct Write {
        std::string section, key;
        double value;
    };
    bool save();
    // One line on the error stream the first time a file is found unusable, not at every opening.
    void reportOnce(const std::string& why);

    std::filesystem::path folder_;
    std::filesystem::path target_;  // the opened file, or the file its symlinks end at
    IniDocument doc_;
    std::vector<Write> writes_;
    std::set<std::string> reported_;
    bool open_ = false, refused_ = false, lastSaveOk_ = true;
};

// Writes `text` to `target` so that it is replaced whole or not at all: a temporary file of this
// write's own beside it, flushed, renamed over it, then the folder flushed so the rename lasts.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view text);

}  // namespace engine
