#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;

    bool operator==(const Rgba&) const = default;
};

// The pixels of one drawn frame, top row first, four bytes (R, G, B, A) per pixel.
class FrameCapture {
public:
    FrameCapture(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }

    // The pixel at (x, y); outside the frame, a fully transparent black.
    Rgba pixel(int x, int y) const;

    // Throws std::runtime_error when the file cannot be written.
    void savePng(const std::string& path) const;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace engine
