// The label values: each of the 50 `U*` globals holds the number of the picture that shows one
// visible word in the current language. The pictures themselves are `sLabel<number>`, baked from
// `assets/labels.tsv`; several languages or labels may share one picture.
#pragma once

#include <array>
#include <span>
#include <string>

#include "core/globals.h"
#include "engine/sprite.h"
#include "engine/world.h"

namespace kestrava {

// Languages by index: 0 English, 1 French, 2 German, 3 Italian, 4 Japanese, 5 Korean,
// 6 Portuguese, 7 Chinese, 8 Spanish.
constexpr int kLanguageCount = 9;

struct LabelPictures {
    const char* name;                          // "UStart"
    double Globals::*value;                    // the global that holds the picture; null for a word
    std::array<int, kLanguageCount> picture;   // by language index
};

// The 50 labels in their table order, each with its picture in every language.
std::span<const LabelPictures> labelTable();

// The game's own words beyond the 50 labels (no globals hold them: `value` is null).
enum class Word { Practice, FirePattern, NoDamage, Watch, Replay, ReplayOtherVersion, ReplayDamaged };
inline constexpr std::size_t kWordCount = 7;
// The 50 labels, then the words, in the order of `Word`.
std::span<const LabelPictures> everyLabel();
// A word's picture in the language in use (`language`).
engine::SpriteId wordSprite(const engine::World& world, Word word);

// The picture set's name of a label picture: 140 -> "sLabel140".
std::string labelSpriteName(double picture);
// The picture itself; kNoSprite when the picture set has no such picture.
engine::SpriteId labelSprite(const engine::World& world, double picture);

// The language scripts: each sets all 50 labels to one language's pictures and nothing else.
void scrEnglish(Globals& g);
void scrFrench(Globals& g);
void scrGerman(Globals& g);
void scrItalian(Globals& g);
void scrJapanese(Globals& g);
void scrKorean(Globals& g);
void scrPortugese(Globals& g);
void scrChinese(Globals& g);
void scrSpanish(Globals& g);

// The script of a language index; any index outside 0..8 applies scrEnglish.
void scrLanguage(Globals& g, int language);

}  // namespace kestrava
