#include "graph/ProfilePicture.h"

#include <array>
#include <functional>

namespace devserver {

namespace {

std::uint32_t crc32(const std::string& bytes) {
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
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    appendBigEndian(png, crc32(typed));
}

// A zlib stream of stored (uncompressed) blocks: small pictures need no real compression.
std::string storedZlib(const std::string& raw) {
    std::string out = {'\x78', '\x01'};
    std::size_t offset = 0;
    do {
        const std::size_t size = std::min<std::size_t>(65535, raw.size() - offset);
        const bool last = offset + size == raw.size();
        out.push_back(last ? '\x01' : '\x00');
        out.push_back(static_cast<char>(size & 0xFF));
        out.push_back(static_cast<char>(size >> 8));
        out.push_back(static_cast<char>(~size & 0xFF));
        out.push_back(static_cast<char>((~size >> 8) & 0xFF));
        out.append(raw, offset, size);
        offset += size;
    } while (offset < raw.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char byte : raw) {
        a = (a + static_cast<std::uint8_t>(byte)) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

std::string solidColourPng(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header += std::string{'\x08', '\x02', '\x00', '\x00', '\x00'};  // 8-bit RGB
    appendChunk(png, "IHDR", header);
    std::string rows;
    rows.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        rows.push_back('\0');
        for (int x = 0; x < width; ++x) {
            rows.push_back(static_cast<char>(red));
            rows.push_back(static_cast<char>(green));
            rows.push_back(static_cast<char>(blue));
        }
    }
    appendChunk(png, "IDAT", storedZlib(rows));
    appendChunk(png, "IEND", "");
    return png;
}

std::string profilePicture(const std::string& userId, int width, int height) {
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string>{}(userId));
    return solidColourPng(width, height, static_cast<std::uint8_t>(64 + (hash & 0x7F)),
                          static_cast<std::uint8_t>(64 + ((hash >> 8) & 0x7F)),
                          static_cast<std::uint8_t>(64 + ((hash >> 16) & 0x7F)));
}

}  // namespace devserver
