#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/text/BitmapFont.h"
#include "engine/textures/DecodedImage.h"
#include "engine/textures/TextureAtlasDescription.h"

namespace engine {

class AudioDevice;
class Sound;

// What a file is, by its extension: "mp3" a sound, "xml" and "fnt" a description (an atlas or a
// bitmap font), "atf" a compressed GPU texture (which this engine cannot use), anything else a
// picture.
enum class AssetKind { Picture, Sound, Description, CompressedTexture };

AssetKind assetKindOf(std::string_view extension);
// ".png", ".mp3" or ".xml": how a decoded asset of the kind is kept in a cache folder.
std::string_view cacheExtensionOf(AssetKind kind);

// Where a fetched file is kept once it has decoded. An existing copy is only replaced when
// `overwrite` is set.
struct AssetCacheFile {
    std::filesystem::path path;
    bool overwrite = false;
};

// One file to decode, off the game thread: its bytes, or the file to read them from.
struct DecodeRequest {
    AssetKind kind = AssetKind::Picture;
    std::string bytes;
    std::optional<std::filesystem::path> file;
    float textureScale = 1.0f;            // turns a font's pixel figures into points
    const AudioDevice* audio = nullptr;   // sounds decode for this device
    std::optional<AssetCacheFile> cache;  // written only after a successful decode
};

// What came of it: a picture still to upload, a sound, an atlas description or a font still to
// get its pages; or the reason nothing usable came.
struct DecodedAsset {
    std::variant<std::monostate, DecodedImage, std::shared_ptr<Sound>, TextureAtlasDescription,
                 std::shared_ptr<BitmapFont>>
        content;
    std::string error;
    // Lines for the game thread's log (what was saved, what could not be).
    std::vector<std::string> notes;

    bool ok() const { return error.empty(); }
};

// Runs on any thread: touches nothing but the bytes, the audio device's decoder and the cache
// file. A picture is kept as PNG (a PNG as the bytes fetched), a sound as the bytes fetched, a
// description as its document
// serialised again (so comments and declarations are not kept).
DecodedAsset decodeAsset(DecodeRequest request);

}  // namespace engine
