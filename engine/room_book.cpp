/*
 * Keeps rooms by name in a map and tracks the one in play. get reads a missing room on demand;
 * preload does it for many, reading files on several threads but storing the rooms on the calling
 * one. Both end in keep, which checks a room unless that was done ahead. References returned by
 * get stay valid as more rooms are added, since std::map does not move its entries.
 */
#include "engine/room_book.h"

#include <algorithm>
#include <functional>

#include "engine/run_together.h"

namespace engine {

void RoomBook::add(RoomDef room) {
    checkRoom(room);
    std::string name = room.name;
    rooms_[name] = std::move(room);
}

namespace {

bool isRoomFile(const std::string& name) { return name.size() > 4 && name.ends_with(".tmj"); }

}  // namespace

std::string roomFileIn(const std::string& folder, const std::string& name) {
    return isRoomFile(name) ? name : folder + "/" + name + ".tmj";
}

const RoomDef& RoomBook::keep(const std::string& name, RoomDef def, bool checked) {
    // A room asked for by file keeps the name taken from that file: "maps/hall.tmj" is stored
    // under that whole text but named "hall".
    if (!isRoomFile(name)) def.name = name;
    if (!checked) checkRoom(def);
    auto [it, inserted] = rooms_.emplace(name, std::move(def));
    return it->second;
}

const RoomDef& RoomBook::get(const std::string& name, const SpriteLibrary& sprites) {
    if (auto it = rooms_.find(name); it != rooms_.end()) return it->second;
    return keep(name, readRoomFile(fileOf(name), sprites));
}

RoomRead readRoomAhead(const std::string& file) {
    RoomRead r;
    r.file = file;
    try {
        r.room = readRoomMap(file);
    } catch (...) {
        r.failure = std::current_exception();
    }
    return r;
}

void checkRoomAhead(RoomRead& read) {
    if (!read.room || read.failure) return;
    // Set before the check, so that a room that fails is not checked again; its fault waits in
    // checkFailure.
    read.checked = true;
    try {
        checkRoom(*read.room);
    } catch (...) {
        read.checkFailure = std::current_exception();
    }
}

void RoomBook::preload(const std::vector<std::string>& names, const SpriteLibrary& sprites, std::vector<RoomRead>* ahead) {
    std::vector<std::string> missing;
    for (const auto& n : names)
        if (!rooms_.contains(n) && std::find(missing.begin(), missing.end(), n) == missing.end()) missing.push_back(n);
    std::vector<RoomRead> read(missing.size());
    std::vector<std::function<void()>> reads;
    for (std::size_t k = 0; k < missing.size(); ++k) {
        const std::string file = fileOf(missing[k]);
        if (ahead) {
            // An entry already taken has been left blank, with neither room nor failure, so it
            // cannot match twice.
            auto early = std::find_if(ahead->begin(), ahead->end(), [&](const RoomRead& r) { return r.file == file && (r.room || r.failure); });
            if (early != ahead->end()) {
                read[k] = std::exchange(*early, RoomRead{});
                continue;
            }
        }
        // Each task writes only its own slot of a list that no longer grows, so no lock is needed.
        // readRoomAhead keeps its exceptions in the slot.
        reads.emplace_back([&read, k, file] { read[k] = readRoomAhead(file); });
    }
    // Reading is most of the work; a room not checked ahead is checked here, on this thread, as it is kept.
    constexpr unsigned kMostReaders = 6;
    runTogether(reads, kMostReaders);
    for (std::size_t k = 0; k < missing.size(); ++k) {
        // Faults come out in the order get would meet them: reading, pictures, check. Rooms before
        // the faulty one stay in the book.
        if (read[k].failure) std::rethrow_exception(read[k].failure);
        resolvePictures(*read[k].room, sprites);
        if (read[k].checkFailure) std::rethrow_exception(read[k].checkFailure);
        keep(missing[k], std::move(*read[k].room), read[k].checked);
    }
}

void RoomBook::adopt(RoomBook&& read) {
    // try_emplace leaves def untouched when the name is taken, so this book's own room stands.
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
    // The last room in the order has no next, nor has a room outside it (index -1).
    if (i >= 0 && i + 1 < static_cast<int>(order_.size())) return order_[static_cast<std::size_t>(i) + 1];
    return std::nullopt;
}

}  // namespace engine
