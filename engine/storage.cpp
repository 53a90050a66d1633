#include "engine/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/decimal.h"

namespace engine {

namespace {
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool printable(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 && c != '\t' && c != '\r') return false;
    return true;
}
}  // namespace

std::optional<double> IniDocument::parseNumber(std::string_view text) {
    text = trim(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = trim(text.substr(1, text.size() - 2));
    if (text.empty()) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    const std::optional<double> v = readDecimal(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::string IniDocument::formatNumber(double value) { return writeDecimal(value); }

void IniDocument::parse(std::string_view text) {
    lines_.clear();
    std::string section;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view raw = text.substr(pos, nl - pos);
        pos = nl + 1;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // A byte-order mark, as some editors put at the start of a file, is not part of its line;
        // an editor that adds one to a file that has one makes two, and files joined together
        // carry theirs along to the start of a later line. Dropped wherever a line starts with
        // one, so that a line means the same whatever comes before it.
        while (raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
        // Lines that cannot be text (a NUL, control bytes) are damage, not data: they are dropped.
        if (!printable(raw)) continue;
        std::string_view t = trim(raw);
        Line line{section, "", std::string(raw)};
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            section = std::string(trim(t.substr(1, t.size() - 2)));
            line.section = section;
        } else if (auto eq = t.find('='); eq != std::string_view::npos && !t.starts_with(';') && !t.starts_with('#')) {
            line.key = std::string(trim(t.substr(0, eq)));
        }
        if (pos > text.size() && raw.empty()) break;  // the file's final newline
        lines_.push_back(std::move(line));
    }
}

std::string IniDocument::text() const {
    std::string out;
    for (const auto& l : lines_) {
        out += l.raw;
        out += '\n';
    }
    return out;
}

std::optional<double> IniDocument::number(std::string_view section, std::string_view key) const {
    // The last readable occurrence wins, as a reader going down the file would find it; a damaged
    // later copy does not hide a good one.
    std::optional<double> found;
    for (const auto& l : lines_)
        if (!l.key.empty() && l.section == section && l.key == key) {
            auto eq = l.raw.find('=');
            if (auto v = parseNumber(std::string_view(l.raw).substr(eq + 1))) found = v;
        }
    return found;
}

void IniDocument::setNumber(std::string_view section, std::string_view key, double value) {
    setValue(section, key, formatNumber(value));
}

bool IniDocument::isWord(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
    });
}

std::optional<std::string> IniDocument::word(std::string_view section, std::string_view key) const {
    std::optional<std::string> found;
    for (const auto& l : lines_)
        if (!l.key.empty() && l.section == section && l.key == key) {
            std::string_view v = trim(std::string_view(l.raw).substr(l.raw.find('=') + 1));
            if (isWord(v)) found = std::string(v);
        }
    return found;
}

void IniDocument::setWord(std::string_view section, std::string_view key, std::string_view text) {
    if (isWord(text)) setValue(section, key, text);
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view text) {
    std::string raw(key);
    raw.push_back('=');
    raw += text;
    Line* last = nullptr;
    for (auto& l : lines_)
        if (!l.key.empty() && l.section == section && l.key == key) last = &l;
    if (last) {
        last->raw = raw;
        // Older duplicates would shadow nothing, but drop them so the file says one thing.
        std::erase_if(lines_, [&](const Line& l) { return &l != last && !l.key.empty() && l.section == section && l.key == key; });
        return;
    }
    // Append to the end of the section, or start the section at the end of the file.
    std::size_t insertAt = lines_.size();
    bool sectionSeen = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].section == section) {
            sectionSeen = true;
            insertAt = i + 1;
            // Skip back over trailing blank lines of the section.
            if (trim(lines_[i].raw).empty()) insertAt = i;
        }
    }
    if (!sectionSeen) {
        std::string header(1, '[');
        header.append(section).push_back(']');
        lines_.push_back({std::string(section), "", std::move(header)});
        insertAt = lines_.size();
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), Line{std::string(section), std::string(key), raw});
}

namespace {

namespace fs = std::filesystem;

// What reading a file found: its text, no file at all, or a file that is there but must be left
// alone because it cannot be read as one (no rights, a pipe or a folder in its place, a loop of
// links).
struct FileText {
    enum class State { Read, Missing, Unreadable } state = State::Missing;
    std::string text;
    std::string why;
};

FileText readFileText(const fs::path& file) {
    FileText out;
    auto unreadable = [&](std::string why) {
        out.state = FileText::State::Unreadable;
        out.why = std::move(why);
        return out;
    };
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        // No file, or no folder to hold one (a file in the folder's place): nothing to keep.
        if (errno == ENOENT || errno == ENOTDIR) return out;
        return unreadable(std::strerror(errno));
    }
    // Checked before opening: opening a pipe for reading would wait for a writer that never comes.
    if (!S_ISREG(st.st_mode)) return unreadable("not a regular file");
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return out;
        return unreadable(std::strerror(errno));
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return unreadable("not a regular file");
    }
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return unreadable(std::strerror(err));
        }
        out.text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    out.state = FileText::State::Read;
    return out;
}

// The file a chain of symlinks ends at (the file itself when it is none), so that a write replaces
// the file the player linked to rather than the link.
fs::path followLinks(fs::path file) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(file, ec)) || ec) return file;
        const fs::path to = fs::read_symlink(file, ec);
        if (ec) return file;
        file = to.is_absolute() ? to : file.parent_path() / to;
    }
    return file;
}

fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

bool syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

constexpr std::string_view kTempMark = ".tmp-";

}  // namespace

bool writeFileAtomically(const std::filesystem::path& target, std::string_view text) {
    std::error_code ec;
    const fs::path folder = folderOf(target);
    fs::create_directories(folder, ec);
    std::string temp = target.string();
    temp += kTempMark;
    temp += "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    auto fail = [&] {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    // A replaced file keeps its permissions; a new one gets the usual ones.
    struct stat st {};
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0) return fail();
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail();
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail();
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename lives in the folder: until the folder is on the disk, a power cut may undo it.
    return syncFolder(folder);
}

IniFileStorage::~IniFileStorage() {
    if (!writer_.joinable()) return;
    finishSaves();
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void IniFileStorage::saveInBackground() {
    if (!writer_.joinable()) writer_ = std::thread([this] { writeSaves(); });
}

void IniFileStorage::finishSaves() const {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return pending_.empty(); });
}

bool IniFileStorage::lastSaveOk() const {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return pending_.empty(); });
    return lastSaveOk_;
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    int folders = 0;
    std::size_t partStart = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            const std::string_view part = name.substr(partStart, i - partStart);
            if (part.empty() || part == "." || part == "..") return false;
            if (i < name.size() && ++folders > 1) return false;
            partStart = i + 1;
            continue;
        }
        const char c = name[i];
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

namespace {

bool writeWhole(const fs::path& target, const std::string& text) {
    std::error_code ec;
    fs::create_directories(folderOf(target), ec);
    return writeFileAtomically(target, text);
}

}  // namespace

std::optional<std::string> IniFileStorage::readText(std::string_view name) const {
    if (!isPlainFileName(name)) return std::nullopt;
    const fs::path target = folder_ / std::string(name);
    std::lock_guard<std::mutex> hold(lock_);
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
        if (it->target == target && it->text) return it->text;
    const FileText read = readFileText(target);
    if (read.state != FileText::State::Read) return std::nullopt;
    return read.text;
}

bool IniFileStorage::hasText(std::string_view name) const {
    if (!isPlainFileName(name)) return false;
    const fs::path target = folder_ / std::string(name);
    {
        std::lock_guard<std::mutex> hold(lock_);
        for (const Save& job : pending_)
            if (job.target == target && job.text) return true;
    }
    std::error_code ec;
    return fs::is_regular_file(target, ec);
}

void IniFileStorage::writeText(std::string_view name, std::string text) {
    if (!isPlainFileName(name)) return;
    const fs::path target = folder_ / std::string(name);
    if (writer_.joinable()) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            pending_.push_back({target, {}, std::move(text)});
        }
        changed_.notify_all();
        return;
    }
    writeWhole(target, text);
}

void IniFileStorage::writeSaves() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        changed_.wait(hold, [&] { return stopping_ || !pending_.empty(); });
        if (pending_.empty()) return;  // stopping, with nothing left to write
        // The save stays at the front while it is written, so that an opening meanwhile sees it;
        // saves queued behind it leave it where it is.
        const Save& job = pending_.front();
        hold.unlock();
        const bool whole = job.text.has_value();
        const bool ok = whole ? writeWhole(job.target, *job.text) : save(job, nullptr);
        hold.lock();
        pending_.pop_front();
        // The last save's result is the INI files'; a text file that could not be written is only
        // not there to read.
        if (!whole) lastSaveOk_ = ok;
        changed_.notify_all();
    }
}

void IniFileStorage::open(std::string_view file) {
    if (open_) close();
    target_ = followLinks(folder_ / std::string(file));
    doc_ = IniDocument();
    writes_.clear();
    // Saves of this storage still on their way are laid over what the disk holds, in their order, as
    // the writer lays them: the opening reads what the file will hold, without waiting for the disk.
    // The lock is held from before the read, so that no save leaves the queue unread: one finished
    // meanwhile is both on the disk and laid over again, to the same effect.
    std::lock_guard<std::mutex> hold(lock_);
    const FileText read = readFileText(target_);
    refused_ = read.state == FileText::State::Unreadable;
    if (refused_) reportOnce(target_, read.why);
    if (read.state == FileText::State::Read) doc_.parse(read.text);
    for (const Save& job : pending_)
        if (job.target == target_)
            for (const Write& w : job.writes) doc_.setValue(w.section, w.key, w.text);
    open_ = true;
}

double IniFileStorage::read(std::string_view section, std::string_view key, double fallback) const {
    if (!open_) return fallback;
    return doc_.number(section, key).value_or(fallback);
}

void IniFileStorage::write(std::string_view section, std::string_view key, double value) {
    if (!open_) return;
    doc_.setNumber(section, key, value);
    writes_.push_back({std::string(section), std::string(key), IniDocument::formatNumber(value)});
}

std::string IniFileStorage::readWord(std::string_view section, std::string_view key, std::string_view fallback) const {
    if (!open_) return std::string(fallback);
    return doc_.word(section, key).value_or(std::string(fallback));
}

void IniFileStorage::writeWord(std::string_view section, std::string_view key, std::string_view text) {
    if (!open_ || !IniDocument::isWord(text)) return;
    doc_.setWord(section, key, text);
    writes_.push_back({std::string(section), std::string(key), std::string(text)});
}

void IniFileStorage::close() {
    if (open_ && !writes_.empty()) {
        if (refused_) {
            std::lock_guard<std::mutex> hold(lock_);
            lastSaveOk_ = false;
        } else if (writer_.joinable()) {
            {
                std::lock_guard<std::mutex> hold(lock_);
                pending_.push_back({target_, std::move(writes_), std::nullopt});
            }
            changed_.notify_all();
        } else {
            const bool ok = save({target_, writes_, std::nullopt}, &doc_);
            std::lock_guard<std::mutex> hold(lock_);
            lastSaveOk_ = ok;
        }
    }
    open_ = false;
    writes_.clear();
}

bool IniFileStorage::save(const Save& job, IniDocument* keep) {
    const fs::path folder = folderOf(job.target);
    std::error_code ec;
    fs::create_directories(folder, ec);
    const int lock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0) return false;
    while (::flock(lock, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(lock);
            return false;
        }
    }
    // Another game may have saved since this one opened the file: its keys stay, this opening's
    // writes go over them.
    const FileText now = readFileText(job.target);
    bool ok = false;
    if (now.state == FileText::State::Unreadable) {
        reportOnce(job.target, now.why);
    } else {
        IniDocument doc;
        if (now.state == FileText::State::Read) doc.parse(now.text);
        for (const Write& w : job.writes) doc.setValue(w.section, w.key, w.text);
        // Under the lock no other save is under way, so a temporary file left here was left by a
        // save that was killed.
        const std::string stale = job.target.filename().string() + std::string(kTempMark);
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.path().filename().string().starts_with(stale) && entry.is_regular_file(ec))
                fs::remove(entry.path(), ec);
        ok = writeFileAtomically(job.target, doc.text());
        if (ok && keep) *keep = std::move(doc);
    }
    ::close(lock);
    return ok;
}

void IniFileStorage::reportOnce(const fs::path& file, const std::string& why) {
    // Called by the game at an opening, or by the writer during a save.
    std::lock_guard<std::mutex> hold(reportLock_);
    const std::string name = file.string();
    if (!reported_.insert(name).second) return;
    std::fprintf(stderr, "kestrava: %s cannot be read (%s); it is left as it is and nothing is saved to it\n",
                 name.c_str(), why.c_str());
}

}  // namespace engine
