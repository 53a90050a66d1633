#include "engine/storage.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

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
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string IniDocument::formatNumber(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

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
    // The last occurrence wins, as a reader going down the file would find it.
    std::optional<double> found;
    for (const auto& l : lines_)
        if (!l.key.empty() && l.section == section && l.key == key) {
            auto eq = l.raw.find('=');
            found = parseNumber(std::string_view(l.raw).substr(eq + 1));
        }
    return found;
}

void IniDocument::setNumber(std::string_view section, std::string_view key, double value) {
    std::string raw(key);
    raw.push_back('=');
    raw += formatNumber(value);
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

bool writeFileAtomically(const std::filesystem::path& target, std::string_view text) {
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::filesystem::path temp = target.string() + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            std::filesystem::remove(temp, ec);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

void IniFileStorage::open(std::string_view file) {
    if (open_) close();
    current_ = folder_ / std::string(file);
    doc_ = IniDocument();
    std::ifstream in(current_, std::ios::binary);
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        doc_.parse(ss.str());
    }
    open_ = true;
    dirty_ = false;
}

double IniFileStorage::read(std::string_view section, std::string_view key, double fallback) const {
    if (!open_) return fallback;
    return doc_.number(section, key).value_or(fallback);
}

void IniFileStorage::write(std::string_view section, std::string_view key, double value) {
    if (!open_) return;
    doc_.setNumber(section, key, value);
    dirty_ = true;
}

void IniFileStorage::close() {
    if (open_ && dirty_) lastSaveOk_ = writeFileAtomically(current_, doc_.text());
    open_ = false;
    dirty_ = false;
}

}  // namespace engine
