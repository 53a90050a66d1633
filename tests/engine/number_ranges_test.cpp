// Numbers in data files out of their range (a count of 1e300, one past the largest whole number)
// stop the load with the file and the field named, rather than turning into any value at all.
#include <fstream>

#include "engine/audio.h"
#include "engine/room.h"
#include "engine/sprite.h"
#include "fixture.h"

namespace {

// One frame count that must be refused. The name labels the case and its folder, and the text goes
// into the JSON as it stands, so 1e300 arrives as a number while "\"4\"" arrives as a string.
struct OutOfRange {
    const char* name;
    const char* frames;  // as the manifest writes it
};
class ManifestFrames : public ::testing::TestWithParam<OutOfRange> {};

TEST_P(ManifestFrames, StopTheLoadNamingThePicture) {
    const auto folder = enginetest::freshFolder(std::string("manifest-") + GetParam().name);
    const auto file = (folder / "manifest.json").string();
    // The temporary stream closes at the end of this statement, so the manifest is complete on
    // disk before loadManifest opens it.
    std::ofstream(file) << R"({"sprites":[{"name":"sWide","width":64,"height":64,"frames":)" << GetParam().frames << "}]}";
    engine::SpriteLibrary sprites;
    try {
        sprites.loadManifest(file);
        ADD_FAILURE() << "loaded frames " << GetParam().frames;
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        // The message must begin with the file and the picture, while the field may be named
        // anywhere after them.
        EXPECT_EQ(what.rfind(file + ": picture \"sWide\": ", 0), 0u) << what;
        EXPECT_NE(what.find("\"frames\""), std::string::npos) << what;
    }
    std::filesystem::remove_all(folder);
}

// Each value fails for a reason of its own: 2147483648 is one past a 32-bit int though it fits a
// long long, 2^63 is one past a long long, 0 and -1 are below one frame, 2.5 is not whole, and the
// quoted 4 is not a number at all.
INSTANTIATE_TEST_SUITE_P(DataFiles, ManifestFrames,
                         ::testing::Values(OutOfRange{"Huge", "1e300"}, OutOfRange{"TwoToThe63", "9223372036854775808"},
                                           OutOfRange{"TwoToThe64", "18446744073709551616"},
                                           OutOfRange{"PastAnInt", "2147483648"}, OutOfRange{"Zero", "0"},
                                           OutOfRange{"Negative", "-1"}, OutOfRange{"Fraction", "2.5"},
                                           OutOfRange{"Text", "\"4\""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the Fraction case: the value decides, not the spelling, so 4.0 gives 4 frames
// where 2.5 is refused.
TEST(DataFiles, AWholeNumberWrittenWithAPointIsAWholeNumber) {
    const auto folder = enginetest::freshFolder("manifest-point");
    const auto file = (folder / "manifest.json").string();
    std::ofstream(file) << R"({"sprites":[{"name":"sFour","width":64,"height":64,"frames":4.0}]})";
    engine::SpriteLibrary sprites;
    sprites.loadManifest(file);
    EXPECT_EQ(sprites.info(sprites.find("sFour")).frames, 4);
    std::filesystem::remove_all(folder);
}

TEST(DataFiles, ARoomObjectNumberOutOfRangeNamesTheFile) {
    const auto folder = enginetest::freshFolder("room-id");
    const auto file = (folder / "rHuge.tmj").string();
    std::ofstream(file) << R"({"orientation":"orthogonal","width":1152,"height":1728,"tilewidth":1,"tileheight":1,
        "layers":[{"type":"objectgroup","objects":[{"id":1e300,"type":"oAnything","x":1,"y":2,"point":true}]}]})";
    engine::SpriteLibrary sprites;
    try {
        engine::loadRoomFile(file, sprites);
        ADD_FAILURE() << "loaded object #1e300";
    } catch (const std::runtime_error& e) {
        // The number is refused as the room is read, and the message leads with the file and the
        // field.
        EXPECT_EQ(std::string(e.what()).rfind(file + ": \"id\" is out of range", 0), 0u) << e.what();
    }
    std::filesystem::remove_all(folder);
}

TEST(DataFiles, ASoundIndexLengthOutOfRangeCostsOnlyTheLengths) {
    const auto folder = enginetest::freshFolder("sound-index");
    std::ofstream(folder / "index.json") << R"({"sounds":{"sndLong":{"frames":1e300}}})";
    engine::RecordingAudio audio;
    // Unlike the manifest and the room, a bad length here must not throw; nothing catches it, so
    // an exception would fail the test.
    audio.loadLengths((folder / "index.json").string());
    audio.play(engine::SoundRef("sndLong"), false);
    // The one-second length every sound of a broken index gets.
    for (int f = 0; f < 30; ++f) audio.advanceFrame();
    // Thirty frames are half of the one-second length, so the sound is still playing; 31 more make
    // 61, just past the 60 frames of a second, and it has stopped.
    EXPECT_TRUE(audio.isPlaying(engine::SoundRef("sndLong")));
    for (int f = 0; f < 31; ++f) audio.advanceFrame();
    EXPECT_FALSE(audio.isPlaying(engine::SoundRef("sndLong")));
    std::filesystem::remove_all(folder);
}

}  // namespace
