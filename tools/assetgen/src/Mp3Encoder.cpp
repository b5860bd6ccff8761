/*
 * Encodes mono float samples to MP3 in memory through LAME. The calls depend on their order:
 * settings first, then lame_init_params, the samples, the flush, and last the tag frame, which can
 * only be filled in once the whole stream is known. Any step that fails throws, and the unique_ptr
 * closes the encoder on every way out.
 */
#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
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
    // The tag frame tells the decoder the encoder's delay and padding, so it plays the samples and no
    // silence: a loop repeats without a gap.
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) {
        throw std::runtime_error("LAME rejected its settings");
    }
    // Sized for LAME's worst case of 1.25 bytes per sample plus 7200, with a second 7200 for the
    // flush: 44100 samples reserve 55125 + 14400 = 69525 bytes.
    std::vector<uint8_t> out(samples.size() * 5 / 4 + 7200 * 2);
    // The same samples are passed for left and right, as the call takes two channels even in mono.
    const int written = lame_encode_buffer_ieee_float(lame.get(), samples.data(), samples.data(),
                                                      static_cast<int>(samples.size()), out.data(),
                                                      static_cast<int>(out.size()));
    if (written < 0) {
        throw std::runtime_error("MP3 encoding failed");
    }
    // LAME holds back samples until a frame is full; the flush writes these last frames right
    // behind the bytes already encoded.
    const int flushed =
        lame_encode_flush(lame.get(), out.data() + written, static_cast<int>(out.size()) - written);
    if (flushed < 0) {
        throw std::runtime_error("MP3 encoding failed at the end");
    }
    out.resize(static_cast<size_t>(written + flushed));
    std::vector<uint8_t> tag(out.size());
    const size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    // A size above the buffer means that LAME copied nothing and only reports the room it needs.
    if (tagSize == 0 || tagSize > out.size()) {
        throw std::runtime_error("MP3 encoding left no tag frame");
    }
    // LAME left a frame of this size at the start of the stream for the tag, so this overwrites
    // that frame and no sound.
    std::copy_n(tag.begin(), tagSize, out.begin());
    return out;
}

}  // namespace assetgen
