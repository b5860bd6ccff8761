/*
 * Turns the bytes of one asset into a picture, sound, atlas description or font, and may keep a
 * copy in a cache file. decodeAsset reads the file if one is named, then hands the request to the
 * decoder for its kind, which fills in either the content or the error of the shared result. The
 * cache is written only once decoding has succeeded, and trouble there becomes a note, so a full
 * disk does not cost the caller a usable asset.
 */
#include "engine/assets/AssetDecoding.h"

#include <pugixml.hpp>
#include <sstream>
#include <utility>

#include "engine/audio/Sound.h"
#include "engine/image/PngEncoder.h"
#include "engine/storage/FileSystem.h"
#include "engine/textures/PictureHeader.h"

namespace engine {
namespace {

// The span borrows the string's memory, so the string must stay alive and unchanged while it is
// used.
std::span<const std::uint8_t> asBytes(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// False when no cache was asked for, so callers may read the cache's path once this has returned
// true.
bool wantsCopy(const std::optional<AssetCacheFile>& cache) {
    return cache && (cache->overwrite || !FileSystem::exists(cache->path));
}

// A copy is written whole or not at all (the write is atomic), and never over an existing one
// unless asked.
void keep(const std::optional<AssetCacheFile>& cache, std::string_view bytes, DecodedAsset& result) {
    if (!wantsCopy(cache)) {
        return;
    }
    result.notes.push_back("saving file to: " + cache->path.string());
    if (const StorageStatus status =
            FileSystem::write(cache->path, bytes, 0644, FileSystem::Durability::Copy);
        !status) {
        result.notes.push_back("could not save " + cache->path.string() + ": " + status.error);
    }
}

void decodePicture(const DecodeRequest& request, DecodedAsset& result) {
    try {
        DecodedImage image = DecodedImage::fromBytes(asBytes(request.bytes));
        // A PNG that decoded is kept as it came; only other formats are written out as PNG.
        if (readPictureHeader(asBytes(request.bytes)).format == PictureHeader::Format::Png) {
            keep(request.cache, request.bytes, result);
        } else if (wantsCopy(request.cache)) {
            std::string error;
            if (const auto png = encodePng(image.surface(), &error)) {
                keep(request.cache, *png, result);
            } else {
                result.notes.push_back("could not encode " + request.cache->path.string() + ": " + error);
            }
        }
        // Moved out last, because the encoder above still reads the image's surface.
        result.content = std::move(image);
    } catch (const ImageDecodeError& error) {
        result.error = error.what();
    }
}

void decodeSound(const DecodeRequest& request, DecodedAsset& result) {
    if (request.audio == nullptr) {
        result.error = "no audio device to decode a sound for";
        return;
    }
    std::string error;
    auto sound = Sound::fromBytes(*request.audio, request.bytes, &error);
    if (!sound) {
        result.error = error;
        return;
    }
    keep(request.cache, request.bytes, result);
    result.content = std::move(sound);
}

void decodeDescription(const DecodeRequest& request, DecodedAsset& result) {
    pugi::xml_document document;
    // load_buffer parses a copy of its own, which leaves request.bytes intact for the atlas and
    // font parsers below.
    const pugi::xml_parse_result parsed = document.load_buffer(request.bytes.data(), request.bytes.size());
    if (!parsed) {
        result.error = std::string("not well-formed XML: ") + parsed.description() + " at byte " +
                       std::to_string(parsed.offset);
        return;
    }
    const std::string root = document.document_element().name();
    // The root element decides between atlas and font, since the extensions xml and fnt share one
    // kind. The names are matched exactly, case included.
    if (root == "TextureAtlas") {
        try {
            result.content = parseTextureAtlasXml(request.bytes);
        } catch (const AtlasFormatError& error) {
            result.error = error.what();
            return;
        }
    } else if (root == "font") {
        std::string error;
        // The scale matters to fonts only; atlas descriptions are parsed without it.
        auto font = BitmapFont::parse(request.bytes, request.textureScale, &error);
        if (!font) {
            result.error = error;
            return;
        }
        result.content = std::make_shared<BitmapFont>(std::move(*font));
    } else {
        result.error = "XML contents not recognized: " + root;
        return;
    }
    std::ostringstream serialised;
    document.save(serialised, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    // Reached only when one of the parsers accepted the document, because every failure above
    // returns first.
    keep(request.cache, serialised.str(), result);
}

}  // namespace

// Expects the extension in lower case and without its dot: "mp3" is a sound, but ".mp3" or "MP3"
// falls through to a picture.
AssetKind assetKindOf(std::string_view extension) {
    if (extension == "mp3") {
        return AssetKind::Sound;
    }
    if (extension == "xml" || extension == "fnt") {
        return AssetKind::Description;
    }
    if (extension == "atf") {
        return AssetKind::CompressedTexture;
    }
    return AssetKind::Picture;
}

// Unlike the input of assetKindOf, the result carries its dot. A fnt file is a description too, so
// its copy ends in .xml. Compressed textures share .png, though decodeAsset never saves one.
std::string_view cacheExtensionOf(AssetKind kind) {
    switch (kind) {
        case AssetKind::Sound:
            return ".mp3";
        case AssetKind::Description:
            return ".xml";
        case AssetKind::Picture:
        case AssetKind::CompressedTexture:
            break;
    }
    return ".png";
}

// The request is taken by value so that the bytes read from a file can be stored in it, and the
// decoders need not know where they came from.
DecodedAsset decodeAsset(DecodeRequest request) {
    DecodedAsset result;
    if (request.file) {
        std::string error;
        auto bytes = FileSystem::read(*request.file, &error);
        if (!bytes) {
            result.error = error;
            return result;
        }
        // A named file wins over any bytes already in the request.
        request.bytes = std::move(*bytes);
    }
    switch (request.kind) {
        case AssetKind::Picture:
            decodePicture(request, result);
            break;
        case AssetKind::Sound:
            decodeSound(request, result);
            break;
        case AssetKind::Description:
            decodeDescription(request, result);
            break;
        case AssetKind::CompressedTexture:
            result.error = "compressed GPU textures (atf) are not supported";
            break;
    }
    return result;
}

}  // namespace engine
