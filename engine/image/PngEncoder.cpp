/*
 * Encodes pictures as PNG in memory and optionally stores the result as a file. Raw pixels are
 * checked, wrapped in an SDL surface and passed to the surface overload, which lets SDL_image
 * write into a string through a custom stream. Failures travel back as an empty optional plus a
 * text, which writePng turns into a storage status naming the file.
 */
#include "engine/image/PngEncoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <memory>

#include "engine/render/SdlHandles.h"
#include "engine/storage/FileSystem.h"

namespace engine {
namespace {

// An SDL stream that appends everything written to it to a string.
struct StringSink {
    // The stream keeps only the address of `bytes`, so the string must stay in place until the
    // stream is closed. Null means that SDL could not allocate the stream.
    static SDL_RWops* open(std::string& bytes) {
        SDL_RWops* stream = SDL_AllocRW();
        if (stream == nullptr) {
            return nullptr;
        }
        stream->type = SDL_RWOPS_UNKNOWN;
        stream->hidden.unknown.data1 = &bytes;
        stream->size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(target(self).size()); };
        stream->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
            // Append only: the encoder may ask where it is, but never goes back.
            const auto size = static_cast<Sint64>(target(self).size());
            // With 33 bytes written, offset 0 from the current position or the end answers 33, as
            // does an absolute seek to 33; an absolute seek to 0 answers -1.
            const bool tell = offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END);
            return tell || (whence == RW_SEEK_SET && offset == size) ? size : -1;
        };
        stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
            // SDL counts in objects, not bytes: size 4 and count 10 append 40 bytes and return 10,
            // which reports a complete write.
            target(self).append(static_cast<const char*>(data), size * count);
            return count;
        };
        stream->close = [](SDL_RWops* self) -> int {
            // Frees the stream alone; the string belongs to whoever called open().
            SDL_FreeRW(self);
            return 0;
        };
        return stream;
    }

    static std::string& target(SDL_RWops* stream) {
        return *static_cast<std::string*>(stream->hidden.unknown.data1);
    }
};

// Lets a caller store the reason and return the empty result in one statement; without an `error`
// to write to, the reason is dropped.
std::optional<std::string> fail(std::string* error, std::string reason) {
    if (error != nullptr) {
        *error = std::move(reason);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> encodePng(SDL_Surface* surface, std::string* error) {
    if (surface == nullptr) {
        return fail(error, "no picture to encode");
    }
    std::string bytes;
    SDL_RWops* sink = StringSink::open(bytes);
    if (sink == nullptr) {
        return fail(error, std::string("cannot encode a PNG: ") + SDL_GetError());
    }
    // The final 1 makes SDL_image close the sink itself, so it must not be closed again here. On
    // failure the bytes written so far go away with the local string.
    if (IMG_SavePNG_RW(surface, sink, 1) != 0) {
        return fail(error, std::string("cannot encode a PNG: ") + IMG_GetError());
    }
    return bytes;
}

std::optional<std::string> encodePng(const RgbaPixels& pixels, std::string* error) {
    // The sign checks come first because a negative size would turn huge in the cast. The cast
    // makes the product a size_t calculation rather than an int one: 2 by 3 pixels need exactly 24
    // bytes.
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.bytes.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
        return fail(error, "cannot encode a PNG: " + std::to_string(pixels.bytes.size()) + " bytes are not " +
                               std::to_string(pixels.width) + " by " + std::to_string(pixels.height) +
                               " RGBA pixels");
    }
    // SDL only reads the pixels, the cast notwithstanding.
    const SdlSurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.bytes.data()), pixels.width,
                                           pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        return fail(error, std::string("cannot encode a PNG: ") + SDL_GetError());
    }
    // The surface borrows the caller's pixels instead of copying them, so they must stay valid
    // until this call returns.
    return encodePng(surface.get(), error);
}

StorageStatus writePng(const std::filesystem::path& file, const RgbaPixels& pixels) {
    std::string error;
    // The whole picture is encoded before the file system is involved, so a failed encoding leaves
    // an existing file as it was.
    const auto bytes = encodePng(pixels, &error);
    if (!bytes) {
        return StorageStatus::failure(file.string() + ": " + error);
    }
    return FileSystem::write(file, *bytes);
}

}  // namespace engine
