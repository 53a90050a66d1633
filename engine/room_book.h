// The rooms a world knows: read from the room folder on first use (or added in code), the room
// order, the view each room opens with, and which room is in play and which one is asked for next.
#pragma once

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/room.h"
#include "engine/sprite.h"

namespace engine {

// A room file read ahead of the world that plays it (beside the rest of the game's data), with
// what reading it met: the map (its pictures not yet found), or the fault, kept for the world to
// throw in its turn. It may be checked ahead too, once the kinds are known (checkRoomAhead), its
// fault kept in the same way.
struct RoomRead {
    std::string file;
    std::optional<RoomDef> room;
    std::exception_ptr failure;
    bool checked = false;
    std::exception_ptr checkFailure;  // checkRoom's
};
RoomRead readRoomAhead(const std::string& file);
// Checks a room read ahead as checkRoom does, keeping the fault; nothing for a room not read.
void checkRoomAhead(RoomRead& read);
// The file a room of that name is read from in a room folder; a name ending in ".tmj" is a file.
std::string roomFileIn(const std::string& folder, const std::string& name);

class RoomBook {
public:
    void setFolder(std::string folder) { folder_ = std::move(folder); }
    void setOrder(std::vector<std::string> order) { order_ = std::move(order); }
    [[nodiscard]] const std::vector<std::string>& order() const { return order_; }
    // Adds a room built in code (tests) or replaces one.
    void add(RoomDef room);
    // The room by name, read from the room folder on first use; a name ending in ".tmj" is a file.
    // Throws std::runtime_error naming the file and what is wrong.
    const RoomDef& get(const std::string& name, const SpriteLibrary& sprites);
    // Reads every named room not read yet, several files at once, and checks them as get() does, in
    // the names' order: the error thrown is the one get() would throw first, room after room. A
    // file read ahead is taken from `ahead` (and moved out of it) instead of being read again, and
    // one checked ahead is not checked again.
    void preload(const std::vector<std::string>& names, const SpriteLibrary& sprites, std::vector<RoomRead>* ahead = nullptr);
    [[nodiscard]] std::string fileOf(const std::string& name) const { return roomFileIn(folder_, name); }
    // Takes the rooms another book has read and checked that this one does not hold yet (a book
    // read apart, on a thread of its own); this book's folder, order and views stay as they are.
    void adopt(RoomBook&& read);
    void setView(const std::string& room, const ViewSetup& v) { views_[room] = v; }
    [[nodiscard]] std::optional<ViewSetup> view(const std::string& room) const;

    // The room in play.
    void enter(const std::string& name, const RoomDef& def);
    [[nodiscard]] const std::string& current() const { return current_; }
    [[nodiscard]] double width() const { return width_; }
    [[nodiscard]] double height() const { return height_; }
    [[nodiscard]] Colour colour() const { return colour_; }
    [[nodiscard]] int index() const;  // place in the room order, -1 when not in it
    // The room after the one in play in the room order, if any.
    [[nodiscard]] std::optional<std::string> next() const;

    // A room change asked for during a frame; it happens at the frame's end.
    void ask(const std::string& room) { pending_ = room; }
    [[nodiscard]] std::optional<std::string> takeAsked() { return std::exchange(pending_, std::nullopt); }

private:
    const RoomDef& keep(const std::string& name, RoomDef def, bool checked = false);

    std::string folder_ = "data/rooms";
    std::vector<std::string> order_;
    std::map<std::string, RoomDef> rooms_;
    std::map<std::string, ViewSetup> views_;
    std::string current_;
    std::optional<std::string> pending_;
    double width_ = 1152, height_ = 1728;
    Colour colour_ = kBlack;
};

}  // namespace engine
