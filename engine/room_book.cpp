#include "engine/room_book.h"

#include <algorithm>

namespace engine {

void RoomBook::add(RoomDef room) {
    checkRoom(room);
    std::string name = room.name;
    rooms_[name] = std::move(room);
}

const RoomDef& RoomBook::get(const std::string& name, const SpriteLibrary& sprites) {
    if (auto it = rooms_.find(name); it != rooms_.end()) return it->second;
    const bool isFile = name.size() > 4 && name.ends_with(".tmj");
    const std::string file = isFile ? name : folder_ + "/" + name + ".tmj";
    RoomDef def = loadRoomFile(file, sprites);
    if (!isFile) def.name = name;
    auto [it, inserted] = rooms_.emplace(name, std::move(def));
    return it->second;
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
