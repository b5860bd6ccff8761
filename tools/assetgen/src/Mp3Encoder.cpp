#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <memory>
#include <stdexcept>

#include "SoundSynth.h"

namespace assetgen {

namespace {

struct LameClose {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

}  // namespace

std::vector<uint8_t> encodeMp3(const std::vector<float>& samples, int bitrateKbps) {
    std::unique_ptr<lame_global_flags, LameClose> lame(lame_init());
    if (!lame) {
        throw std::runtime_error("LAME cannot start");
    }
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), bitrateKbps);
    lame_set_quality(lame.get(), 2);
    lame_set_bWriteVbrTag(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) {
        throw std::runtime_error("LAME rejected its settings");
    }
    std::vector<uint8_t> out(samples.size() * 5 / 4 + 7200 * 2);
    const int written = lame_encode_buffer_ieee_float(lame.get(), samples.data(), samples.data(),
                                                      static_cast<int>(samples.size()), out.data(),
                                                      static_cast<int>(out.size()));
    if (written < 0) {
        throw std::runtime_error("MP3 encoding failed");
    }
    const int flushed =
        lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
    if (flushed < 0) {
        throw std::runtime_error("MP3 encoding failed at the end");
    }
    out.resize(static_cast<size_t>(written + flushed));
    return out;
}

}  // namespace assetgen
