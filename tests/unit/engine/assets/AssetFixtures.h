#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <lame/lame.h>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/image/PngEncoder.h"
#include "engine/storage/FileSystem.h"
#include "support/DrainUntil.h"

// Small asset files written by the tests themselves, so no test depends on the generated set.
namespace engine::testing {

// PNG bytes of a picture of one colour.
inline std::string pngBytes(int width, int height, std::uint32_t rgba = 0xFF8000FF) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(),
                      {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                       static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)});
    }
    return encodePng(RgbaPixels{width, height, pixels}).value();
}

// JPEG bytes of a picture of one colour, through the same library that decodes them.
inline std::string jpegBytes(int width, int height) {
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 0x20, 0x80, 0xE0, 0xFF));
    std::vector<char> buffer(1 << 16);
    const std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> stream(
        SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size())), SDL_RWclose);
    if (IMG_SaveJPG_RW(surface.get(), stream.get(), 0, 90) != 0) {
        return {};
    }
    return std::string(buffer.data(), static_cast<std::size_t>(SDL_RWtell(stream.get())));
}

// A quiet tone, 22,050 samples a second.
inline std::vector<std::int16_t> toneSamples(double seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 22050));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(2000 * std::sin(static_cast<double>(i) * 0.125));
    }
    return samples;
}

// A mono MP3 of a quiet tone, the format the game ships its sounds in. The encoder pads it, so it
// plays a few hundredths of a second longer than asked.
inline std::string mp3Bytes(double seconds) {
    auto samples = toneSamples(seconds);
    const std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
    lame_set_num_channels(lame.get(), 1);
    lame_set_in_samplerate(lame.get(), 22050);
    lame_set_mode(lame.get(), MONO);
    lame_set_bWriteVbrTag(lame.get(), 0);
    lame_init_params(lame.get());
    std::vector<unsigned char> buffer(samples.size() * 5 / 4 + 7200 * 2);
    int size =
        lame_encode_buffer(lame.get(), samples.data(), samples.data(), static_cast<int>(samples.size()),
                           buffer.data(), static_cast<int>(buffer.size()));
    size += lame_encode_flush(lame.get(), buffer.data() + size, static_cast<int>(buffer.size()) - size);
    return std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(size));
}

// A mono 16-bit WAV of the same tone: a format the game does not ship, so no sound loads from it.
inline std::string wavBytes(double seconds) {
    constexpr int rate = 22050;
    const auto samples = toneSamples(seconds);
    const auto frames = static_cast<std::uint32_t>(samples.size());
    std::string bytes = "RIFF";
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    put(36 + frames * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(frames * 2, 4);
    for (const auto sample : samples) {
        put(static_cast<std::uint16_t>(sample), 2);
    }
    return bytes;
}

// An atlas description of square pictures laid side by side, each `size` pixels.
inline std::string atlasXml(const std::string& imagePath, const std::vector<std::string>& names,
                            int size = 2) {
    std::string xml =
        "<?xml version=\"1.0\"?>\n<!-- packed by hand -->\n<TextureAtlas imagePath=\"" + imagePath + "\">";
    for (std::size_t i = 0; i < names.size(); ++i) {
        xml += "<SubTexture name=\"" + names[i] + "\" x=\"" + std::to_string(i * size) +
               "\" y=\"0\" width=\"" + std::to_string(size) + "\" height=\"" + std::to_string(size) + "\"/>";
    }
    return xml + "</TextureAtlas>";
}

// A bitmap font description with one page and the glyph "A".
inline std::string fontXml(const std::string& face, const std::string& pageFile) {
    return "<font><info face=\"" + face +
           "\" size=\"16\"/><common lineHeight=\"18\" base=\"14\"/>"
           "<pages><page id=\"0\" file=\"" +
           pageFile +
           "\"/></pages>"
           "<chars><char id=\"65\" x=\"0\" y=\"0\" width=\"4\" height=\"4\" xoffset=\"0\" yoffset=\"0\" "
           "xadvance=\"5\" page=\"0\"/></chars></font>";
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    if (!FileSystem::write(path, bytes)) {
        throw std::runtime_error("cannot write the fixture " + path.string());
    }
}

}  // namespace engine::testing
