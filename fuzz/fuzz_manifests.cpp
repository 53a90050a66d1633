// The manifests read at run time: an art manifest, the baked atlas index, the baked sound index and
// (in a build with the desktop front end) the baked fonts' metrics with the manifest beside them.
// The first byte picks the reader, the rest is the file (for the fonts: fonts.json, then after a NUL
// byte the manifest). A broken manifest, atlas index or font book stops with a message naming the
// file; a broken sound index costs only the sounds' lengths.
#include <stdexcept>

#include "atlas/atlas_index.h"
#include "engine/audio.h"
#include "engine/sprite.h"
#include "fuzz_support.h"
#ifdef KESTRAVA_FUZZ_FONTS
#include "platform/sdl/baked_fonts.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto text = fuzzing::bytes(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0: {
            const std::string file = fuzzing::asFile(text, "manifest.json");
            engine::SpriteLibrary sprites;
            try {
                sprites.loadManifest(file);
            } catch (const std::runtime_error& e) {
                fuzzing::require(std::string_view(e.what()).find("manifest.json") != std::string_view::npos,
                                 "a broken manifest names its file");
                return 0;
            }
            for (std::size_t id = 0; id < sprites.size(); ++id)
                fuzzing::require(sprites.info(static_cast<engine::SpriteId>(id)).frames >= 1, "a picture has frames");
            break;
        }
        case 1: {
            fuzzing::asFile(text, "index.json");
            try {
                (void)art::AtlasIndex::load(fuzzing::scratch().string());
            } catch (const std::runtime_error& e) {
                fuzzing::require(std::string_view(e.what()).find("index.json") != std::string_view::npos,
                                 "a broken atlas index names its file");
            }
            break;
        }
        case 2: {
            engine::RecordingAudio audio;
            audio.loadLengths(fuzzing::asFile(text, "sounds.json"));
            break;
        }
        default: {
#ifdef KESTRAVA_FUZZ_FONTS
            const auto cut = text.find('\0');
            std::filesystem::create_directories(fuzzing::scratch() / "fonts");
            const std::string fonts = fuzzing::asFile(text.substr(0, cut), "fonts/fonts.json");
            fuzzing::asFile(cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1), "fonts/manifest.json");
            try {
                for (const auto& [name, font] : sdl::loadFontBook(fonts))
                    fuzzing::require(font.advance.size() == font.glyphs.size(), "a font has an advance per glyph");
            } catch (const std::runtime_error& e) {
                fuzzing::require(std::string_view(e.what()).find(".json") != std::string_view::npos,
                                 "a broken font book names its file");
            }
#endif
            break;
        }
    }
    return 0;
}
