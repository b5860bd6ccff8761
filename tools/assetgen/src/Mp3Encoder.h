#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// MP3 bytes (mono, 44.1 kHz, constant bit rate) of samples in -1..1, encoded with LAME.
std::vector<uint8_t> encodeMp3(const std::vector<float>& samples, int bitrateKbps = 96);

}  // namespace assetgen
