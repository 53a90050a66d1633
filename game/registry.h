// Every object kind of the game is registered before any room loads, one call per folder, so that
// rooms can name objects that no code has touched yet.
#pragma once

namespace kestrava {

// Throws std::runtime_error when the table of kinds not built yet does not fit the kinds that are.
void registerAllKinds();

}  // namespace kestrava
