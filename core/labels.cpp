#include "core/labels.h"

namespace kestrava {

namespace {

struct Label {
    double Globals::*label;
    double english;
};

// The English column of the label table, in its order.
constexpr Label kEnglish[] = {
    {&Globals::UStart, 140},           {&Globals::UStore, 141},
    {&Globals::ULanguage, 143},        {&Globals::USettings, 142},
    {&Globals::USelectWorld, 159},     {&Globals::UChapterPlay, 160},
    {&Globals::USelectLevel, 164},     {&Globals::USelectCharacter, 171},
    {&Globals::UCharSelect, 173},      {&Globals::UCharSelected, 174},
    {&Globals::UChar1, 176},           {&Globals::UChar2, 177},
    {&Globals::UChar3, 178},           {&Globals::UChar4, 179},
    {&Globals::UChar5, 180},           {&Globals::UChar6, 181},
    {&Globals::UNotEnoughCandy, 184},  {&Globals::UPowerSelect, 192},
    {&Globals::UPowerDeselect, 193},   {&Globals::UPowerShieldName, 196},
    {&Globals::UPowerShieldDes, 197},  {&Globals::UPowerShurName, 200},
    {&Globals::UPowerShurDes, 201},    {&Globals::UPowerRocName, 204},
    {&Globals::UPowerRocDes, 205},     {&Globals::UPower301Name, 208},
    {&Globals::UPower301Des, 209},     {&Globals::UPowerTripName, 212},
    {&Globals::UPowerTripDes, 213},    {&Globals::UPowerGrenName, 216},
    {&Globals::UPowerGrenDes, 217},    {&Globals::UPowerMassName, 220},
    {&Globals::UPowerMassDes, 221},    {&Globals::USelect2Powers, 222},
    {&Globals::ULevel, 87},            {&Globals::UPause, 88},
    {&Globals::UYourScore, 89},        {&Globals::UBestScore, 90},
    {&Globals::UGameOver, 96},         {&Globals::UCandies, 97},
    {&Globals::UYouWin, 95},           {&Globals::UMenuBestScore, 105},
    {&Globals::UCredits, 339},         {&Globals::UHelp, 340},
    {&Globals::UHelpName, 341},        {&Globals::UHelp1, 342},
    {&Globals::UHelp2, 343},           {&Globals::UHelp4, 344},
    {&Globals::UController, 350},      {&Globals::UControllerDes, 351},
};
static_assert(std::size(kEnglish) == 50, "every label has its English picture");

}  // namespace

void scrEnglish(Globals& g) {
    for (const auto& [label, picture] : kEnglish) g.*label = picture;
}

}  // namespace kestrava
