/*
 * Finds a picture's format and pixel size from its leading bytes, without decoding a pixel.
 * readPictureHeader chooses a reader by signature: the PNG reader takes the size from fixed
 * offsets, while the JPEG reader walks from marker to marker until it meets a frame header.
 * Whatever does not fit ends in ImageDecodeError. The big-endian helpers check no bounds, so their
 * callers test the size first.
 */
#include "engine/textures/PictureHeader.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/textures/DecodedImage.h"

namespace engine {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The bytes at `at` and `at + 1` must exist. 0x01 0x2C gives 1 * 256 + 44 = 300.
std::uint32_t bigEndian16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 8) | bytes[at + 1];
}

std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (bigEndian16(bytes, at) << 16) | bigEndian16(bytes, at + 2);
}

PictureHeader readPngHeader(std::span<const std::uint8_t> bytes) {
    // The signature, then the image header chunk: length 13, "IHDR", width, height, ...
    constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 8;
    if (bytes.size() < kHeaderEnd || bigEndian32(bytes, 8) != 13 || bytes[12] != 'I' || bytes[13] != 'H' ||
        bytes[14] != 'D' || bytes[15] != 'R') {
        throw ImageDecodeError("cannot decode a PNG picture without its image header");
    }
    return {PictureHeader::Format::Png, bigEndian32(bytes, 16), bigEndian32(bytes, 20)};
}

bool isFrameMarker(std::uint8_t marker) {
    // Start-of-frame markers of every coding; C4, C8 and CC in that range are other tables.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isStandaloneMarker(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

PictureHeader readJpegHeader(std::span<const std::uint8_t> bytes) {
    // Starts behind the two bytes FF D8 that readPictureHeader has already matched.
    std::size_t at = 2;
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF) {
            break;
        }
        const std::uint8_t marker = bytes[at + 1];
        at += 2;
        if (marker == 0xFF) {
            // Steps back so that this 0xFF can open the next marker: FF FF C0 is read again as FF
            // C0.
            --at;  // fill byte before the marker
            continue;
        }
        // These markers carry no length field, so the next marker follows at once.
        if (isStandaloneMarker(marker)) {
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA || at + 2 > bytes.size()) {
            break;  // the picture ends or its data starts with no frame header seen
        }
        const std::uint32_t length = bigEndian16(bytes, at);
        if (isFrameMarker(marker)) {
            // length, sample precision, height, width
            if (length < 7 || at + 7 > bytes.size()) {
                break;
            }
            // A JPEG frame header stores the height before the width, the reverse of PNG.
            return {PictureHeader::Format::Jpeg, bigEndian16(bytes, at + 5), bigEndian16(bytes, at + 3)};
        }
        // The length counts its own two bytes, so a smaller value is malformed, and zero would not
        // move the walk on.
        if (length < 2) {
            break;
        }
        // Leads to the next marker: from 4, a length of 16 goes to 20. A length past the end stops
        // the loop and so throws.
        at += length;
    }
    throw ImageDecodeError("cannot decode a JPEG picture without its frame header");
}

}  // namespace

PictureHeader readPictureHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= kPngSignature.size() &&
        std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
        return readPngHeader(bytes);
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return readJpegHeader(bytes);
    }
    throw ImageDecodeError("cannot decode a picture that is neither PNG nor JPEG");
}

}  // namespace engine
