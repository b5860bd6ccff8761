/*
 * Turns PNG or JPEG bytes, or a plain colour, into an SDL surface in the RGBA32 layout. A file is
 * read whole and handed to the byte decoder, which checks the size, then the header's dimensions,
 * and only then lets SDL_image allocate and decode pixels. The result is converted if its layout
 * differs. Failures along this path are thrown as ImageDecodeError, so an image that is returned
 * holds a surface.
 */
#include "engine/textures/DecodedImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <limits>

#include "engine/storage/FileSystem.h"
#include "engine/textures/PictureHeader.h"

namespace engine {
namespace {

// Every picture is kept in one layout so that textures and pixel reads agree.
SdlSurfacePtr toRgba(SdlSurfacePtr decoded, const std::string& what) {
    // The null surface of a failed decode is caught here, while IMG_GetError still tells the
    // reason.
    if (!decoded) {
        throw ImageDecodeError("cannot decode " + what + ": " + IMG_GetError());
    }
    // A PNG with alpha decodes to this layout already; copying it would only cost time.
    if (decoded->format->format == SDL_PIXELFORMAT_RGBA32) {
        return decoded;
    }
    SdlSurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        throw ImageDecodeError("cannot convert " + what + ": " + SDL_GetError());
    }
    return rgba;
}

}  // namespace

// The accessors use the surface unchecked, so callers must rule out null before constructing.
DecodedImage::DecodedImage(SdlSurfacePtr surface) : surface_(std::move(surface)) {}

DecodedImage DecodedImage::fromFile(const std::string& path) {
    std::string error;
    const auto bytes = FileSystem::read(path, &error);
    if (!bytes) {
        throw ImageDecodeError("cannot read the picture " + path + ": " + error);
    }
    // The byte decoder does not know the path, so it is added to the message here.
    try {
        return fromBytes({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    } catch (const ImageDecodeError& decodeError) {
        throw ImageDecodeError(std::string(decodeError.what()) + " (" + path + ")");
    }
}

DecodedImage DecodedImage::fromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        throw ImageDecodeError("cannot decode a picture of no bytes");
    }
    // SDL takes the length as an int; this check keeps the cast below from overflowing.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw ImageDecodeError("cannot decode a picture of " + std::to_string(bytes.size()) + " bytes");
    }
    const PictureHeader header = readPictureHeader(bytes);
    // Both limits matter: 8192x8192 passes the side check but has 67,108,864 pixels, twice the
    // total allowed, while 8192x4096 just fits. The product is taken in 64 bits so that large
    // header values cannot wrap round to a small one.
    if (header.width > kMaxSide || header.height > kMaxSide ||
        std::uint64_t{header.width} * header.height > kMaxPixels) {
        throw ImageDecodeError("cannot decode a picture of " + std::to_string(header.width) + "x" +
                               std::to_string(header.height) + " pixels: the limit is " +
                               std::to_string(kMaxSide) + " pixels a side and " + std::to_string(kMaxPixels) +
                               " pixels in all");
    }
    // The decoder is the one the header was read for, not whatever SDL_image would guess.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        throw ImageDecodeError(std::string("cannot read a picture from memory: ") + SDL_GetError());
    }
    SdlSurfacePtr decoded(header.format == PictureHeader::Format::Png ? IMG_LoadPNG_RW(stream)
                                                                      : IMG_LoadJPG_RW(stream));
    // The loaders leave the stream open, so it is closed here, whether or not decoding worked. The
    // surface has its own pixels and needs neither the stream nor `bytes` any longer.
    SDL_RWclose(stream);
    return DecodedImage(
        toRgba(std::move(decoded), "a picture of " + std::to_string(bytes.size()) + " bytes"));
}

DecodedImage DecodedImage::filled(int width, int height, std::uint32_t rgba) {
    SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        throw ImageDecodeError(std::string("cannot create a picture: ") + SDL_GetError());
    }
    // Red is the top byte and alpha the lowest, so 0xFF0000FF is opaque red. The fill writes alpha
    // as given, without blending.
    SDL_FillRect(
        surface.get(), nullptr,
        SDL_MapRGBA(surface->format, rgba >> 24, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF, rgba & 0xFF));
    return DecodedImage(std::move(surface));
}

int DecodedImage::width() const {
    return surface_->w;
}
int DecodedImage::height() const {
    return surface_->h;
}

void DecodedImage::savePng(const std::string& path) const {
    if (IMG_SavePNG(surface_.get(), path.c_str()) != 0) {
        throwSdlError("cannot write the picture " + path);
    }
}

}  // namespace engine
