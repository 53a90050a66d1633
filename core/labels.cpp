/*
 * Holds one table of picture numbers, a row per label or word and a column per language, and
 * serves it in two ways. Labels are copied: scrLanguage picks a column and writes it into the
 * label globals, which keep those numbers until the next such call. Words are looked up:
 * wordSprite reads the language from the world's state at each call and takes the number straight
 * from the table. Since scrLanguage leaves Globals::language as it is, a change of language needs
 * both that value set and scrLanguage called for labels and words to agree.
 */
#include "core/labels.h"

#include "core/assets.h"

namespace kestrava {

namespace {

// Which picture each label shows in each language. Equal numbers are one picture: German keeps the
// English START, and most languages keep the English names of the shield, shuriken, rockets and
// 301 attack; outside English one picture serves both the help button and the help title.
constexpr LabelPictures kLabels[] = {
    //                                                 en   fr   de   it   ja   ko   pt   zh   es
    {"UStart",           &Globals::UStart,           {140, 352, 140, 445, 490, 539, 587, 632, 681}},
    {"UStore",           &Globals::UStore,           {141, 353, 400, 446, 491, 540, 588, 633, 682}},
    {"ULanguage",        &Globals::ULanguage,        {143, 354, 401, 447, 492, 541, 589, 634, 683}},
    {"USettings",        &Globals::USettings,        {142, 355, 402, 448, 493, 542, 590, 635, 684}},
    {"USelectWorld",     &Globals::USelectWorld,     {159, 356, 403, 449, 494, 543, 591, 636, 685}},
    {"UChapterPlay",     &Globals::UChapterPlay,     {160, 357, 404, 450, 495, 544, 592, 637, 686}},
    {"USelectLevel",     &Globals::USelectLevel,     {164, 358, 405, 451, 496, 545, 593, 638, 687}},
    {"USelectCharacter", &Globals::USelectCharacter, {171, 359, 406, 452, 497, 546, 594, 639, 688}},
    {"UCharSelect",      &Globals::UCharSelect,      {173, 360, 407, 453, 498, 547, 595, 640, 689}},
    {"UCharSelected",    &Globals::UCharSelected,    {174, 361, 408, 454, 499, 548, 596, 641, 690}},
    {"UChar1",           &Globals::UChar1,           {176, 362, 409, 455, 500, 549, 597, 642, 691}},
    {"UChar2",           &Globals::UChar2,           {177, 363, 410, 456, 501, 550, 598, 643, 692}},
    {"UChar3",           &Globals::UChar3,           {178, 364, 411, 457, 502, 551, 599, 644, 693}},
    {"UChar4",           &Globals::UChar4,           {179, 365, 412, 458, 503, 552, 600, 645, 694}},
    {"UChar5",           &Globals::UChar5,           {180, 366, 413, 459, 504, 553, 601, 646, 695}},
    {"UChar6",           &Globals::UChar6,           {181, 367, 414, 460, 505, 554, 602, 647, 696}},
    {"UNotEnoughCandy",  &Globals::UNotEnoughCandy,  {184, 368, 415, 461, 506, 555, 603, 648, 697}},
    {"UPowerSelect",     &Globals::UPowerSelect,     {192, 369, 416, 462, 507, 556, 604, 649, 698}},
    {"UPowerDeselect",   &Globals::UPowerDeselect,   {193, 370, 417, 463, 508, 557, 605, 650, 699}},
    {"UPowerShieldName", &Globals::UPowerShieldName, {196, 371, 418, 196, 509, 558, 196, 651, 196}},
    {"UPowerShieldDes",  &Globals::UPowerShieldDes,  {197, 372, 419, 464, 510, 559, 606, 652, 700}},
    {"UPowerShurName",   &Globals::UPowerShurName,   {200, 200, 200, 200, 511, 200, 200, 653, 200}},
    {"UPowerShurDes",    &Globals::UPowerShurDes,    {201, 373, 420, 465, 512, 560, 607, 654, 701}},
    {"UPowerRocName",    &Globals::UPowerRocName,    {204, 374, 204, 204, 513, 561, 204, 655, 204}},
    {"UPowerRocDes",     &Globals::UPowerRocDes,     {205, 375, 421, 466, 514, 562, 608, 656, 702}},
    {"UPower301Name",    &Globals::UPower301Name,    {208, 376, 208, 208, 515, 563, 208, 657, 208}},
    {"UPower301Des",     &Globals::UPower301Des,     {209, 377, 422, 467, 516, 564, 609, 658, 703}},
    {"UPowerTripName",   &Globals::UPowerTripName,   {212, 378, 423, 468, 517, 565, 610, 659, 704}},
    {"UPowerTripDes",    &Globals::UPowerTripDes,    {213, 379, 424, 469, 518, 566, 611, 660, 705}},
    {"UPowerGrenName",   &Globals::UPowerGrenName,   {216, 380, 425, 470, 519, 567, 612, 661, 706}},
    {"UPowerGrenDes",    &Globals::UPowerGrenDes,    {217, 381, 426, 471, 520, 568, 613, 662, 707}},
    {"UPowerMassName",   &Globals::UPowerMassName,   {220, 382, 427, 472, 521, 569, 614, 663, 708}},
    {"UPowerMassDes",    &Globals::UPowerMassDes,    {221, 383, 428, 473, 522, 570, 615, 664, 709}},
    {"USelect2Powers",   &Globals::USelect2Powers,   {222, 384, 429, 474, 523, 571, 616, 665, 710}},
    {"ULevel",           &Globals::ULevel,           { 87, 385, 430, 475, 524, 572, 617, 666, 711}},
    {"UPause",           &Globals::UPause,           { 88, 386, 431, 476, 525, 573, 618, 667, 712}},
    {"UYourScore",       &Globals::UYourScore,       { 89, 387, 432, 477, 526, 574, 619, 668, 713}},
    {"UBestScore",       &Globals::UBestScore,       { 90, 388, 433, 478, 527, 575, 620, 669, 714}},
    {"UGameOver",        &Globals::UGameOver,        { 96, 389, 434, 479, 528, 576, 621, 670, 715}},
    {"UCandies",         &Globals::UCandies,         { 97, 390, 435, 480, 529, 577, 622, 671, 716}},
    {"UYouWin",          &Globals::UYouWin,          { 95, 391, 436, 481, 530, 578, 623, 672, 717}},
    {"UMenuBestScore",   &Globals::UMenuBestScore,   {105, 392, 437, 482, 531, 579, 624, 673, 718}},
    {"UCredits",         &Globals::UCredits,         {339, 393, 438, 483, 532, 580, 625, 674, 719}},
    {"UHelp",            &Globals::UHelp,            {340, 394, 439, 484, 533, 581, 626, 675, 720}},
    {"UHelpName",        &Globals::UHelpName,        {341, 394, 439, 484, 533, 581, 626, 675, 720}},
    {"UHelp1",           &Globals::UHelp1,           {342, 395, 440, 485, 534, 582, 627, 676, 721}},
    {"UHelp2",           &Globals::UHelp2,           {343, 396, 441, 486, 535, 583, 628, 677, 722}},
    {"UHelp4",           &Globals::UHelp4,           {344, 397, 442, 487, 536, 584, 629, 678, 723}},
    {"UController",      &Globals::UController,      {350, 398, 443, 488, 537, 585, 630, 679, 724}},
    {"UControllerDes",   &Globals::UControllerDes,   {351, 399, 444, 489, 538, 586, 631, 680, 725}},
    // The game's own words beyond the labels of the game state, in the order of `Word`: they are no
    // globals, each shows its picture in the language in use.
    {"UPractice",        nullptr,                    {730, 731, 732, 733, 734, 735, 736, 737, 738}},
    {"UFirePattern",     nullptr,                    {740, 741, 742, 743, 744, 745, 746, 747, 748}},
    {"UNoDamage",        nullptr,                    {750, 751, 752, 753, 754, 755, 756, 757, 758}},
    {"UWatch",           nullptr,                    {760, 761, 762, 763, 764, 765, 766, 767, 768}},
    {"UReplay",          nullptr,                    {770, 771, 772, 773, 774, 775, 776, 777, 778}},
    {"UReplayOtherVersion", nullptr,                 {780, 781, 782, 783, 784, 785, 786, 787, 788}},
    {"UReplayDamaged",   nullptr,                    {790, 791, 792, 793, 794, 795, 796, 797, 798}},
};
// Splits kLabels in two: rows 0 to 49 have a global to write to, and the rows from 50 on are the
// words, with a null pointer in its place. New label rows go before the split and raise this
// number; new words go at the end, in step with the enum.
constexpr std::size_t kGlobalLabels = 50;
static_assert(std::size(kLabels) == kGlobalLabels + kWordCount, "every label global and every word has a row");

// Runs at compile time in the assertion below, so labelPicture has to stay constexpr. It goes
// through the words' rows as well as the labels', and one picture that labelPicture has no entry
// for is enough to stop the build.
constexpr bool everyPictureInTheWordsTable() {
    for (const auto& row : kLabels)
        for (int picture : row.picture)
            if (!labelPicture(picture)) return false;
    return true;
}
static_assert(everyPictureInTheWordsTable(), "a label shows a picture number that assets/labels.tsv has no row for");

// Copies one column into the label globals. With language 2, UStore becomes 400 while UStart
// becomes 140, the same as in English. The index is not checked here, so callers must pass a
// column that exists. It goes through labelTable() and not kLabels, because the words' rows have a
// null member pointer that must not be applied.
void applyColumn(Globals& g, int language) {
    for (const auto& row : labelTable()) g.*row.value = row.picture[static_cast<std::size_t>(language)];
}

}  // namespace

// Only the rows that have a global, so a caller may apply each row's value pointer without testing
// it.
std::span<const LabelPictures> labelTable() { return std::span<const LabelPictures>(kLabels).first(kGlobalLabels); }

// Labels first, then words. The value pointer is null in the words' rows, so test it before use.
std::span<const LabelPictures> everyLabel() { return kLabels; }

// Works for a world without state too, which counts as English. The state is cast to Globals
// unchecked, so a world passed here must hold that type or none.
engine::SpriteId wordSprite(const engine::World& world, Word word) {
    const auto* g = static_cast<const Globals*>(world.stateOrNull());
    const double language = g ? g->language : 0;
    // The language is a double, so it may hold something that is no column. The range is tested
    // before the cast, as converting a double that does not fit an int is undefined. The last test
    // turns away fractions: 2 gives column 2, while 2.5, -1 and NaN all give column 0, English.
    const int column = language >= 0 && language < kLanguageCount && language == static_cast<int>(language)
                           ? static_cast<int>(language)
                           : 0;
    // The word's enum value counts on from the last label. The first word is row 50, UPractice,
    // and in column 2 it shows picture 732.
    const LabelPictures& row = kLabels[kGlobalLabels + static_cast<std::size_t>(word)];
    return labelSprite(world, row.picture[static_cast<std::size_t>(column)]);
}

// The cast drops the decimals that std::to_string would write for a double: 140 gives "sLabel140",
// not "sLabel140.000000".
std::string labelSpriteName(double picture) { return "sLabel" + std::to_string(static_cast<long long>(picture)); }

engine::SpriteId labelSprite(const engine::World& world, double picture) {
    return world.sprite(labelPicture(picture));
}

// Each of these nine fixes one column of the table, so the numbers must follow the order of the
// languages in its heading. Moving a column means changing the number here and the place in
// kScripts as well.
void scrEnglish(Globals& g) { applyColumn(g, 0); }
void scrFrench(Globals& g) { applyColumn(g, 1); }
void scrGerman(Globals& g) { applyColumn(g, 2); }
void scrItalian(Globals& g) { applyColumn(g, 3); }
void scrJapanese(Globals& g) { applyColumn(g, 4); }
void scrKorean(Globals& g) { applyColumn(g, 5); }
void scrPortugese(Globals& g) { applyColumn(g, 6); }
void scrChinese(Globals& g) { applyColumn(g, 7); }
void scrSpanish(Globals& g) { applyColumn(g, 8); }

// Rewrites all the label globals at once, so none is left over from the language before.
void scrLanguage(Globals& g, int language) {
    using Script = void (*)(Globals&);
    // Indexed by language number, so the order has to match the table's columns; wordSprite uses
    // the same number as a column directly.
    constexpr Script kScripts[kLanguageCount] = {scrEnglish, scrFrench,    scrGerman,  scrItalian, scrJapanese,
                                                 scrKorean,  scrPortugese, scrChinese, scrSpanish};
    // Falls back to English, as wordSprite does, so labels and words stay in one language even for
    // a number out of range.
    if (language < 0 || language >= kLanguageCount) language = 0;
    kScripts[language](g);
}

}  // namespace kestrava
