#include "engine/room_book.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace engine {

void RoomBook::add(RoomDef room) {
    checkRoom(room);
    std::string name = room.name;
    rooms_[name] = std::move(room);
}

namespace {

bool isRoomFile(const std::string& name) { return name.size() > 4 && name.ends_with(".tmj"); }

}  // namespace

std::string RoomBook::fileOf(const std::string& name) const {
    return isRoomFile(name) ? name : folder_ + "/" + name + ".tmj";
}

const RoomDef& RoomBook::keep(const std::string& name, RoomDef def) {
    if (!isRoomFile(name)) def.name = name;
    checkRoom(def);
    auto [it, inserted] = rooms_.emplace(name, std::move(def));
    return it->second;
}

const RoomDef& RoomBook::get(const std::string& name, const SpriteLibrary& sprites) {
    if (auto it = rooms_.find(name); it != rooms_.end()) return it->second;
    return keep(name, readRoomFile(fileOf(name), sprites));
}

void RoomBook::preload(const std::vector<std::string>& names, const SpriteLibrary& sprites) {
    std::vector<std::string> missing;
    for (const auto& n : names)
        if (!rooms_.contains(n) && std::find(missing.begin(), missing.end(), n) == missing.end()) missing.push_back(n);
    struct Read {
        std::optional<RoomDef> room;
        std::exception_ptr failure;
    };
    std::vector<Read> read(missing.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k = next++; k < missing.size(); k = next++) {
            try {
                read[k].room = readRoomFile(fileOf(missing[k]), sprites);
            } catch (...) {
                read[k].failure = std::current_exception();
            }
        }
    };
    // Reading is most of the work; the checks make instances, and stay on this thread.
    constexpr unsigned kMostReaders = 6;
    const unsigned readers = std::min({std::thread::hardware_concurrency(), kMostReaders, static_cast<unsigned>(missing.size())});
    std::vector<std::thread> pool;
    try {
        for (unsigned t = 1; t < readers; ++t) pool.emplace_back(work);
    } catch (const std::system_error&) {
        // No threads to be had (a browser build without them): this thread reads the rest.
    }
    work();
    for (auto& t : pool) t.join();
    for (std::size_t k = 0; k < missing.size(); ++k) {
        if (read[k].failure) std::rethrow_exception(read[k].failure);
        keep(missing[k], std::move(*read[k].room));
    }
}

void RoomBook::adopt(RoomBook&& read) {
    for (auto& [name, def] : read.rooms_) rooms_.try_emplace(name, std::move(def));
    read.rooms_.clear();
}

std::optional<ViewSetup> RoomBook::view(const std::string& room) const {
    auto it = views_.find(room);
    if (it == views_.end()) return std::nullopt;
    return it->second;
}

void RoomBook::enter(const std::string& name, const RoomDef& def) {
    current_ = name;
    width_ = def.width;
    height_ = def.height;
    colour_ = def.colour;
}

int RoomBook::index() const {
    auto it = std::find(order_.begin(), order_.end(), current_);
    return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

std::optional<std::string> RoomBook::next() const {
    const int i = index();
    if (i >= 0 && i + 1 < static_cast<int>(order_.size())) return order_[static_cast<std::size_t>(i) + 1];
    return std::nullopt;
}

}  // namespace engine
