// The label values: each of the 50 `U*` globals holds the number of the picture that shows one
// visible word in the current language.
#pragma once

#include "core/globals.h"

namespace kestrava {

// Sets every label to its English picture. Every start of the game begins in English, whatever
// language the save file names.
void scrEnglish(Globals& g);

}  // namespace kestrava
