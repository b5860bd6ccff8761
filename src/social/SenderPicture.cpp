/*
 * Loads one sender's picture, from the kept file if there is one and otherwise from the network,
 * and hands it over as a texture. Both sources meet in onBytes(), which decodes the bytes, keeps a
 * fetched picture and shows it last. An empty file_ means that nothing is started, so the later
 * steps can use it unchecked. The delayed read and the fetch both carry lifetime_'s token, which
 * ties them to this loader.
 */
#include "social/SenderPicture.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <span>

#include "GameHelpers.h"
#include "common/GameServices.h"
#include "engine/image/PngEncoder.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Log.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SafePath.h"
#include "engine/textures/DecodedImage.h"
#include "engine/textures/RootTexture.h"

namespace {

constexpr std::string_view kLogPrefix = "SenderPicture";

bool isSocialId(const std::string& id) {
    // The parameter is unsigned because isdigit() is undefined for the negative values a plain
    // char can hold. Digits alone also keep "/" and ".." out of the file path.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

SenderPicture::SenderPicture(const std::string& senderId, Arrived onPicture)
    : file_(cacheFile(senderId)), onPicture_(std::move(onPicture)) {
    if (!file_) {
        return;
    }
    if (engine::FileSystem::isFile(*file_)) {
        // Read on the next frame, so the row that asks is fully built when the picture arrives.
        GameServices::juggler().delayedCall(lifetime_.token(), 0.0, [this] { readKept(); });
    } else {
        fetch(senderId);
    }
}

SenderPicture::~SenderPicture() = default;

std::optional<std::filesystem::path> SenderPicture::cacheFile(const std::string& senderId) {
    // An unset storage folder gives none as well, and the constructor then does not fetch either.
    if (!isSocialId(senderId) || GameServices::storageFolder().empty()) {
        return std::nullopt;
    }
    return engine::safeJoin(GameServices::storageFolder(), std::string(kFolder) + "/" + senderId + ".png");
}

void SenderPicture::readKept() {
    std::string error;
    if (const auto bytes = engine::FileSystem::read(*file_, &error)) {
        onBytes(*bytes, true);
    } else {
        engine::Log::warning(kLogPrefix, "a kept sender picture cannot be read: " + error);
    }
}

void SenderPicture::fetch(const std::string& senderId) {
    engine::HttpClient* http = GameServices::assets().http;
    // Without a client nothing is requested and the callback does not run.
    if (!http) {
        return;
    }
    http->get(
        GameHelpers::facebookProfileImageURL(senderId), lifetime_.token(),
        [this](std::string body) { onBytes(body, false); },
        [](const engine::HttpError& error) {
            engine::Log::debug(kLogPrefix, "no sender picture: " + error.message);
        });
}

void SenderPicture::onBytes(const std::string& bytes, bool fromStorage) {
    try {
        // Decoding comes before keeping, so a reply that is not an image throws here and is not
        // written to disk.
        const auto image = engine::DecodedImage::fromBytes(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        // A file that appeared meanwhile (another row of the same sender) is the one kept.
        if (!fromStorage && !engine::FileSystem::exists(*file_)) {
            keep(image);
        }
        show(image);  // last: the row may let go of this loader when its picture arrives
    } catch (const engine::ImageDecodeError& error) {
        engine::Log::debug(kLogPrefix, std::string("a sender picture does not decode: ") + error.what());
    }
}

void SenderPicture::show(const engine::DecodedImage& image) {
    SDL_Renderer* renderer = GameServices::assets().renderer;
    // onPicture_ is empty when none was given or when it has already been used.
    if (!renderer || !onPicture_) {
        return;
    }
    std::shared_ptr<engine::Texture> picture;
    try {
        picture = engine::RootTexture::create(renderer, image);
    } catch (const std::runtime_error& error) {
        engine::Log::debug(kLogPrefix, std::string("a sender picture cannot be shown: ") + error.what());
        return;
    }
    // Taking the callback out first does two things: the member is empty, so it cannot run twice,
    // and the function lives on the stack, so it survives if the row destroys this loader during
    // the call.
    const auto arrived = std::exchange(onPicture_, nullptr);
    arrived(std::move(picture));
}

// The picture shows whether or not it can be kept: a full disk costs only a later fetch.
void SenderPicture::keep(const engine::DecodedImage& image) const {
    std::string error;
    // Encoding from the decoded surface makes the kept file a PNG, to match its name, whatever
    // format the network sent.
    const auto png = engine::encodePng(image.surface(), &error);
    if (!png) {
        engine::Log::error(kLogPrefix, "a sender picture cannot be encoded: " + error);
        return;
    }
    if (const auto status =
            engine::FileSystem::write(*file_, *png, 0644, engine::FileSystem::Durability::Copy);
        !status.ok()) {
        engine::Log::error(kLogPrefix, "could not keep a sender picture: " + status.error);
    }
}
