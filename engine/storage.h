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
//
// A game that must not wait on the disk in a frame hands its saves to a writer thread of the
// storage's own (saveInBackground): each close's save then runs there whole, one after another in
// the order they were closed; an opening meanwhile reads the file with the saves still on their way
// laid over it, and a question about the last save and the storage's end wait for every save handed
// over to be on the disk.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class Storage {
public:
    virtual ~Storage() = default;
    virtual void open(std::string_view file) = 0;
    [[nodiscard]] virtual double read(std::string_view section, std::string_view key, double fallback) const = 0;
    virtual void write(std::string_view section, std::string_view key, double value) = 0;
    virtual void close() = 0;

    // Whole text files beside the INI files (the game's replays), read at once and written whole,
    // so that a crash leaves the old file or the new one. `name` is a name the game makes itself,
    // letters, digits, '.', '_' and '-' with at most one folder before them ("replays/rLevel11.replay"),
    // never a path from outside; any other name reads as no file and writes nothing. A storage
    // without files of its own has none.
    [[nodiscard]] virtual std::optional<std::string> readText(std::string_view /*name*/) const { return std::nullopt; }
    [[nodiscard]] virtual bool hasText(std::string_view name) const { return readText(name).has_value(); }
    virtual void writeText(std::string_view /*name*/, std::string /*text*/) {}
    // Waits until everything closed or written so far is on the disk (a storage that writes beside
    // the game has it there before this returns).
    virtual void finishWrites() const {}
};

// Whether `name` is one that the text files take (see Storage::readText).
[[nodiscard]] bool isPlainFileName(std::string_view name);

// The text of one INI file, kept line by line so that writing a key disturbs nothing else.
class IniDocument {
public:
    void parse(std::string_view text);
    [[nodiscard]] std::string text() const;

    // The number under section/key, if the file holds a finite one there.
    [[nodiscard]] std::optional<double> number(std::string_view section, std::string_view key) const;
    void setNumber(std::string_view section, std::string_view key, double value);
    // A word (letters, digits, '_' and '-': a name or an id, never a line break) under section/key.
    [[nodiscard]] std::optional<std::string> word(std::string_view section, std::string_view key) const;
    void setWord(std::string_view section, std::string_view key, std::string_view text);
    [[nodiscard]] static bool isWord(std::string_view text);
    // Writes the value's text as it stands (a number formatted, or a word).
    void setValue(std::string_view section, std::string_view key, std::string_view text);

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
    ~IniFileStorage() override;
    IniFileStorage(const IniFileStorage&) = delete;
    IniFileStorage& operator=(const IniFileStorage&) = delete;

    void open(std::string_view file) override;
    [[nodiscard]] double read(std::string_view section, std::string_view key, double fallback) const override;
    void write(std::string_view section, std::string_view key, double value) override;
    void close() override;

    // Written on the writer thread like the saves, when it runs; read with one still on its way.
    [[nodiscard]] std::optional<std::string> readText(std::string_view name) const override;
    [[nodiscard]] bool hasText(std::string_view name) const override;
    void writeText(std::string_view name, std::string text) override;

    // Words beside the numbers (a gamepad's id in the settings); a write that is no word is dropped.
    [[nodiscard]] std::string readWord(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    void writeWord(std::string_view section, std::string_view key, std::string_view text);

    // From now on, saves run on the writer thread and close() returns at once.
    void saveInBackground();
    // Waits until every save handed to the writer is done.
    void finishSaves() const;
    void finishWrites() const override { finishSaves(); }

    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }
    // False when the last close could not save (full disk, no rights, a file it must not replace);
    // the game carries on. Waits for the saves under way.
    [[nodiscard]] bool lastSaveOk() const;

private:
    struct Write {
        std::string section, key;
        std::string text;  // the value as written
    };
    // A close's save: the file and this opening's writes, laid over what the file holds then.
    struct Save {
        std::filesystem::path target;
        std::vector<Write> writes;
        std::optional<std::string> text;  // a whole text file in place of INI writes
    };
    bool save(const Save& job, IniDocument* keep);
    void writeSaves();
    // One line on the error stream the first time a file is found unusable, not at every opening.
    void reportOnce(const std::filesystem::path& file, const std::string& why);

    std::filesystem::path folder_;
    std::filesystem::path target_;  // the opened file, or the file its symlinks end at
    IniDocument doc_;
    std::vector<Write> writes_;
    std::set<std::string> reported_;
    std::mutex reportLock_;
    bool open_ = false, refused_ = false;

    // The writer and what it shares with the game, under lock_.
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    std::deque<Save> pending_;  // the front one is being written
    bool stopping_ = false, lastSaveOk_ = true;
    std::thread writer_;
};

// Writes `text` to `target` so that it is replaced whole or not at all: a temporary file of this
// write's own beside it, flushed, renamed over it, then the folder flushed so the rename lasts.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view text);

}  // namespace engine
