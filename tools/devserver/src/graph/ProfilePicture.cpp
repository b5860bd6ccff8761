/*
 * Draws a user's picture and encodes it as a PNG held in a string, with no image or compression
 * library. profilePicture derives the colours from the id and gives rgbPng a function that colours
 * one pixel. rgbPng lays the pixels out as rows, wraps them with storedZlib and frames each part
 * with appendChunk, which adds the length and checksum. The only state kept between calls is the
 * checksum table.
 */
#include "graph/ProfilePicture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

namespace devserver {

namespace {

std::uint32_t crc32(const std::string& bytes) {
    // Built on the first call and kept, so that each byte afterwards costs one lookup instead of
    // eight shift steps.
    static const auto kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table[n] = c;
        }
        return table;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc = kTable[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

void appendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

void appendChunk(std::string& png, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum covers type and data together. The
    // closing IEND chunk therefore has length 0 but still a checksum over its four type bytes.
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    appendBigEndian(png, crc32(typed));
}

// A zlib stream of stored (uncompressed) blocks: small pictures need no real compression.
std::string storedZlib(const std::string& raw) {
    std::string out = {'\x78', '\x01'};
    std::size_t offset = 0;
    // The body runs at least once, so empty input still yields a final block, which the format
    // requires.
    do {
        // A stored block's length field has 16 bits, hence the limit. 70000 bytes become a block
        // of 65535 with flag 0 and a last one of 4465 with flag 1.
        const std::size_t size = std::min<std::size_t>(65535, raw.size() - offset);
        const bool last = offset + size == raw.size();
        out.push_back(last ? '\x01' : '\x00');
        out.push_back(static_cast<char>(size & 0xFF));
        out.push_back(static_cast<char>(size >> 8));
        // The length is repeated with its bits inverted, low byte first, as a check for the
        // reader.
        out.push_back(static_cast<char>(~size & 0xFF));
        out.push_back(static_cast<char>((~size >> 8) & 0xFF));
        out.append(raw, offset, size);
        offset += size;
    } while (offset < raw.size());
    // The Adler-32 checksum covers the raw bytes without the block headers. Reducing at each step
    // keeps both sums below 65521, so they fit the two halves of the value, which is written high
    // byte first, unlike the block lengths.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char byte : raw) {
        a = (a + static_cast<std::uint8_t>(byte)) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(out, (b << 16) | a);
    return out;
}

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// An 8-bit RGB PNG file whose pixels the function gives.
std::string rgbPng(int width, int height, const std::function<Colour(int, int)>& pixel) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    // Bit depth 8, colour type 2 (RGB), then default compression and filtering and no interlacing.
    // The braced list keeps the zero bytes, at which a plain string literal would be cut off.
    header += std::string{'\x08', '\x02', '\x00', '\x00', '\x00'};
    appendChunk(png, "IHDR", header);
    std::string rows;
    rows.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        // Each PNG row starts with a filter byte, 0 for unfiltered, which is the extra 1 in the
        // reserve: a row 50 pixels wide takes 151 bytes.
        rows.push_back('\0');
        for (int x = 0; x < width; ++x) {
            const Colour colour = pixel(x, y);
            rows.push_back(static_cast<char>(colour.red));
            rows.push_back(static_cast<char>(colour.green));
            rows.push_back(static_cast<char>(colour.blue));
        }
    }
    appendChunk(png, "IDAT", storedZlib(rows));
    appendChunk(png, "IEND", "");
    return png;
}

// Whether a point of the unit square lies on the silhouette: a head above rounded shoulders.
bool onSilhouette(double u, double v) {
    const auto inside = [](double du, double dv, double radiusU, double radiusV) {
        return (du * du) / (radiusU * radiusU) + (dv * dv) / (radiusV * radiusV) <= 1.0;
    };
    // The shoulders' ellipse is centred below the bottom edge, so only its top shows, from v =
    // 0.66 down. The head ends at 0.61, which leaves a narrow gap between them.
    return inside(u - 0.5, v - 0.4, 0.19, 0.21) || inside(u - 0.5, v - 1.02, 0.4, 0.36);
}

std::uint8_t blend(std::uint8_t from, std::uint8_t to, double share) {
    // Adding 0.5 before the cast rounds to the nearest value: 100 towards 255 at 0.75 is 216.25
    // and gives 216.
    return static_cast<std::uint8_t>(from + (to - from) * share + 0.5);
}

}  // namespace

std::string profilePicture(const std::string& userId, int width, int height) {
    // std::hash gives equal ids equal colours within a run, but its values depend on the standard
    // library, so a user's colour may differ between builds.
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string>{}(userId));
    // Each channel takes seven bits of the hash and lands between 64 and 191, dark enough for the
    // figure, three quarters of the way to white, to stand out.
    const Colour background = {static_cast<std::uint8_t>(64 + (hash & 0x7F)),
                               static_cast<std::uint8_t>(64 + ((hash >> 8) & 0x7F)),
                               static_cast<std::uint8_t>(64 + ((hash >> 16) & 0x7F))};
    const Colour figure = {blend(background.red, 255, 0.75), blend(background.green, 255, 0.75),
                           blend(background.blue, 255, 0.75)};
    // Four samples a side smooth the silhouette's edge at the network's small sizes.
    constexpr int kSamples = 4;
    return rgbPng(width, height, [&](int x, int y) {
        int covered = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
            for (int sx = 0; sx < kSamples; ++sx) {
                // Samples sit at the centres of a 4 by 4 grid inside the pixel, at offsets 0.125,
                // 0.375, 0.625 and 0.875. If 4 of the 16 hit the figure, the share is 0.25.
                covered +=
                    onSilhouette((x + (sx + 0.5) / kSamples) / width, (y + (sy + 0.5) / kSamples) / height)
                        ? 1
                        : 0;
            }
        }
        const double share = static_cast<double>(covered) / (kSamples * kSamples);
        return Colour{blend(background.red, figure.red, share), blend(background.green, figure.green, share),
                      blend(background.blue, figure.blue, share)};
    });
}

}  // namespace devserver
