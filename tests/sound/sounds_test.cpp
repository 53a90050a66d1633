// Every sound the game plays, baked from the real definitions: is it there, is it heard, is it the
// right length, and does a loop come round without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tools/sound/definitions.h"
#include "tools/sound/render.h"

namespace {

enum class Kind { Once, Loop, Music };

struct Expected {
    const char* name;
    Kind kind;
};

// Every sound the game's objects and rooms ask for, and how they ask for it.
constexpr Expected kSounds[] = {
    {"sndUIButton", Kind::Once},          {"sndHeroShout", Kind::Once},
    {"sndMonsterBlast", Kind::Once},      {"sndBubbleMonBlast", Kind::Once},
    {"sndShooterBlast", Kind::Once},      {"sndSnake", Kind::Loop},
    {"sndTrapSnowball", Kind::Loop},      {"sndTrapCutter", Kind::Loop},
    {"sndTrapFire", Kind::Loop},          {"sndTrapStuds", Kind::Once},
    {"sndEgyptBugs", Kind::Loop},         {"sndChimneyLaser", Kind::Loop},
    {"sndCarShoot", Kind::Once},          {"sndChildSpider", Kind::Loop},
    {"sndScreenShakePower", Kind::Once},  {"sndShield", Kind::Once},
    {"sndShuriken", Kind::Loop},          {"sndRocketLauncher", Kind::Once},
    {"sndTripleWarrior", Kind::Loop},     {"snd301", Kind::Once},
    {"sndGrenadePin", Kind::Once},        {"sndGrenadeBlast", Kind::Once},
    {"sndMassiveGuns", Kind::Loop},       {"sndBulletPickup", Kind::Once},
    {"sndPickupCutter", Kind::Loop},      {"sndPickupFire", Kind::Loop},
    {"sndPickupLaser", Kind::Loop},       {"sndCandyPickup", Kind::Once},
    {"sndShipHurt", Kind::Once},
    {"sndCandySpecialPickup", Kind::Once}, {"sndHealthPickup", Kind::Once},
    {"sndYouWin", Kind::Once},            {"sndBossBlast", Kind::Once},
    {"sndBossRoar", Kind::Once},          {"sndBossCharge", Kind::Once},
    {"sndBossAlarm", Kind::Once},
    {"sndScoreRolling", Kind::Once},      {"sndScoreRollingStop", Kind::Once},
    {"sndFireworks", Kind::Once},         {"sndGameOver", Kind::Once},
    {"sndMoneyCut", Kind::Once},          {"sndNoMoney", Kind::Once},
    {"sndPowerSelect", Kind::Once},       {"sndPowerDeselect", Kind::Once},
    {"sndIsland", Kind::Music},           {"sndForest", Kind::Music},
    {"sndIce", Kind::Music},              {"sndEgypt", Kind::Music},
    {"sndNight", Kind::Music},            {"sndDesert", Kind::Music},
    {"sndBossMusic", Kind::Music},        {"sndUIBg", Kind::Music},
};

// The whole library, baked once for every test here. 22050 Hz keeps it quick and proves the rate
// is a free choice; nothing tested depends on it.
class Baked {
public:
    static const Baked& get() {
        static const Baked baked;
        return baked;
    }
    const sound::Baked* find(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : &sounds_[it->second];
    }
    const sound::Library& library() const { return library_; }
    // The loop rendered twice round on end: what it sounds like played on, with no join in it.
    sound::Baked playedOn(const std::string& name) const {
        for (const auto& e : library_.effects)
            if (e.name == name) return sound::renderEffect(e, 22050, 2);
        for (const auto& m : library_.music)
            if (m.name == name) return sound::renderMusic(m, 22050, 2);
        return {};
    }

private:
    Baked() : library_(sound::loadLibrary(std::string(KESTRAVA_SOURCE_DIR) + "/assets/sounds")) {
        sounds_ = sound::renderLibrary(library_, 22050);
        for (std::size_t i = 0; i < sounds_.size(); ++i) byName_[sounds_[i].name] = i;
    }
    sound::Library library_;
    std::vector<sound::Baked> sounds_;
    std::map<std::string, std::size_t> byName_;
};

double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(s.size(), 1)));
}

void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }

class EverySound : public ::testing::TestWithParam<Expected> {};

TEST_P(EverySound, IsDefinedHeardAndFitForHowItIsPlayed) {
    const Expected& e = GetParam();
    const sound::Baked* s = Baked::get().find(e.name);
    ASSERT_NE(s, nullptr) << e.name << " has no definition";
    EXPECT_EQ(s->loop, e.kind != Kind::Once) << e.name;
    EXPECT_GT(rms(s->samples), 0.01) << e.name << " is (nearly) silent";

    const double seconds = s->seconds();
    if (e.kind == Kind::Music) {
        EXPECT_GE(seconds, 30.0) << e.name << " repeats too soon";
        EXPECT_LE(seconds, 120.0) << e.name;
    } else {
        EXPECT_GE(seconds, 0.05) << e.name;
        EXPECT_LE(seconds, 3.0) << e.name;
    }
    EXPECT_EQ(s->frames(), static_cast<long long>(std::ceil(seconds * 60 - 1e-9))) << e.name;

    const auto& v = s->samples;
    if (e.kind == Kind::Once) {
        // A one-shot rises out of silence and dies back into it: no click at either end.
        EXPECT_LT(std::abs(v.front()), 0.01) << e.name;
        EXPECT_LT(std::abs(v.back()), 0.01) << e.name;
    } else {
        // A loop starts on a zero crossing, and played twice round it is the sound going on: the
        // join cannot be heard because there is none.
        EXPECT_LT(std::abs(v.front()), 0.05) << e.name;
        const sound::Baked on = Baked::get().playedOn(e.name);
        ASSERT_EQ(on.samples.size(), 2 * v.size()) << e.name;
        double worst = 0;
        std::size_t where = 0;
        for (std::size_t i = 0; i < on.samples.size(); ++i) {
            const double d = std::abs(on.samples[i] - v[i % v.size()]);
            if (d > worst) {
                worst = d;
                where = i;
            }
        }
        EXPECT_LT(worst, 0.002) << e.name << ": differs from the sound played on at sample " << where << " of "
                                << on.samples.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, EverySound, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<Expected>& info) { return std::string(info.param.name); });

TEST(SoundLibrary, DefinesNoSoundThatNothingPlays) {
    std::vector<std::string> unknown;
    auto known = [](const std::string& n) {
        return std::any_of(std::begin(kSounds), std::end(kSounds), [&](const Expected& e) { return n == e.name; });
    };
    for (const auto& e : Baked::get().library().effects)
        if (!known(e.name)) unknown.push_back(e.name);
    for (const auto& m : Baked::get().library().music)
        if (!known(m.name)) unknown.push_back(m.name);
    EXPECT_TRUE(unknown.empty()) << "defined but never played: " << ::testing::PrintToString(unknown);
}

TEST(SoundLibrary, EveryPieceHasMelodyBassAndPercussion) {
    for (const auto& m : Baked::get().library().music) {
        const auto drums = std::count_if(m.tracks.begin(), m.tracks.end(), [](const sound::Track& t) { return t.drums; });
        const auto pitched = static_cast<long>(m.tracks.size()) - drums;
        EXPECT_GE(drums, 1) << m.name;
        EXPECT_GE(pitched, 2) << m.name;
    }
}

}  // namespace

// ---- the mix --------------------------------------------------------------------------------------

// The share of a sound's energy below 300 Hz: what a phone's small speaker barely plays. A second-order
// low-pass (Butterworth) at 300 Hz takes that part.
double lowShare(const sound::Baked& s) {
    const double w = 2 * 3.141592653589793 * 300 / s.rate, c = std::cos(w), a = std::sin(w) / std::sqrt(2.0);
    const double b0 = (1 - c) / 2 / (1 + a), b1 = (1 - c) / (1 + a), a1 = -2 * c / (1 + a), a2 = (1 - a) / (1 + a);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, low = 0, all = 0;
    for (float v : s.samples) {
        const double y = b0 * v + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = v, y2 = y1, y1 = y;
        low += y * y;
        all += static_cast<double>(v) * v;
    }
    return all > 0 ? low / all : 0;
}

double dbfs(double level) { return 20 * std::log10(std::max(level, 1e-9)); }

// Every piece of music (0.67 to 0.77 of its energy below 300 Hz before the mix was mended) is baked loud enough to sit near -16 LUFS (about -15 to -18 dBFS of RMS for
// these pieces) and keeps most of its energy where a phone plays it.
TEST(Mix, MusicIsBakedLoudAndLightInTheLowEnd) {
    for (const Expected& e : kSounds) {
        if (e.kind != Kind::Music) continue;
        const sound::Baked* s = Baked::get().find(e.name);
        ASSERT_NE(s, nullptr) << e.name;
        EXPECT_GT(dbfs(rms(s->samples)), -18.5) << e.name << " is baked too quiet";
        EXPECT_LT(lowShare(*s), 0.62) << e.name << " has too much of its energy below 300 Hz";
    }
}

// The explosions (0.67 to 0.85 of their energy down there before the mix was mended): a monster's pop and a turret's blast are told apart by more than their length, and
// none is mostly rumble; the grenade's boom dies away with nothing after it.
TEST(Mix, ExplosionsAreLightInTheLowEndAndTheGrenadeEndsInItsDust) {
    for (const char* name : {"sndMonsterBlast", "sndShooterBlast", "sndGrenadeBlast"}) {
        const sound::Baked* s = Baked::get().find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_LT(lowShare(*s), 0.7) << name;
    }
    EXPECT_LT(lowShare(*Baked::get().find("sndMonsterBlast")), 0.35) << "the pop is the bright one";
    // After the boom the level only falls: no click stands out of the dust, 10 ms window by window.
    const sound::Baked& g = *Baked::get().find("sndGrenadeBlast");
    const std::size_t win = static_cast<std::size_t>(g.rate / 100), start = static_cast<std::size_t>(g.rate * 0.2);
    double last = 1e9;
    for (std::size_t i = start; i + win <= g.samples.size(); i += win) {
        const double level = rms({g.samples.begin() + static_cast<long>(i), g.samples.begin() + static_cast<long>(i + win)});
        EXPECT_LT(level, last * 1.6 + 1e-4) << "a click at " << static_cast<double>(i) / g.rate << " s";
        last = level;
    }
}

// What a phone's small speaker plays of a sound: the sound through a second-order 300 Hz high-pass.
std::vector<float> onAPhone(const sound::Baked& s) {
    const double w = 2 * 3.141592653589793 * 300 / s.rate, c = std::cos(w), a = std::sin(w) / std::sqrt(2.0);
    const double b0 = (1 + c) / 2 / (1 + a), b1 = -(1 + c) / (1 + a), a1 = -2 * c / (1 + a), a2 = (1 - a) / (1 + a);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    std::vector<float> out;
    out.reserve(s.samples.size());
    for (float v : s.samples) {
        const double y = b0 * v + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = v, y2 = y1, y1 = y;
        out.push_back(static_cast<float>(y));
    }
    return out;
}

// How loud a short effect is heard: the RMS of its loudest 400 ms (silence after it counts), in
// 10 ms steps.
double loudest(const std::vector<float>& s, int rate) {
    const auto window = static_cast<std::size_t>(rate * 0.4), step = static_cast<std::size_t>(rate / 100);
    double best = 0;
    for (std::size_t from = 0; from < std::max<std::size_t>(s.size(), 1); from += step) {
        double sum = 0;
        for (std::size_t i = from; i < std::min(s.size(), from + window); ++i) sum += static_cast<double>(s[i]) * s[i];
        best = std::max(best, std::sqrt(sum / static_cast<double>(window)));
    }
    return best;
}

// On a phone, over every level's music (its RMS through the same speaker), the kill is heard
// above the music, the hurt clearly above it, and the candy chime, heard all the time, is not
// louder than the kill.
TEST(Mix, TheKillTheHurtAndTheCandyAreHeardOverEveryLevelsMusicOnAPhone) {
    auto phone = [](const char* name) {
        const sound::Baked* s = Baked::get().find(name);
        return s ? dbfs(loudest(onAPhone(*s), s->rate)) : -200.0;
    };
    const double kill = phone("sndMonsterBlast"), hurt = phone("sndShipHurt"), candy = phone("sndCandyPickup");
    EXPECT_GE(kill, candy) << "the kill is quieter than the candy chime on a phone";
    for (const Expected& e : kSounds) {
        if (e.kind != Kind::Music || std::string(e.name) == "sndUIBg") continue;
        const sound::Baked* m = Baked::get().find(e.name);
        ASSERT_NE(m, nullptr) << e.name;
        const double music = dbfs(rms(onAPhone(*m)));
        EXPECT_GT(kill, music + 1) << "the kill is lost in " << e.name;
        EXPECT_GT(hurt, music + 3) << "the hurt is lost in " << e.name;
        EXPECT_GT(candy, music - 1) << "the candy is lost in " << e.name;
    }
}
