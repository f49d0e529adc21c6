/*
 * Turns WAV or Ogg Vorbis bytes into interleaved 16-bit samples held by an immutable shared clip.
 * Decode picks a decoder from the first four bytes, and the decoder unpacks the samples and passes
 * them to the constructor, which has the last word on rate and channel count. A refused shape
 * leaves the sample rate at 0, and the decoders test for that to return null instead of an empty
 * clip.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace platform {

namespace {

// Little-endian whatever the host: bytes 68, 172, 0, 0 give 68 + 172 * 256 = 44100. The top byte
// is widened to unsigned first, as shifting 128 or more by 24 would not fit in an int.
std::uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Counts single samples, not frames: 67,108,864 of them, which is about 699 seconds of stereo at
// 48 kHz.
constexpr std::size_t MaxSamples = 64u << 20;  // a few minutes of stereo at 48 kHz is far below

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : _name(std::move(name)) {
    if (sampleRate <= 0 || sampleRate > 384000 || (channels != 1 && channels != 2)) return;
    _sampleRate = sampleRate;
    _channels = channels;
    _samples = std::move(samples);
    // Drops a trailing partial frame, so 7 stereo samples become 6 and the size stays a multiple
    // of the channel count.
    _samples.resize(_samples.size() - _samples.size() % static_cast<std::size_t>(channels));
}

float AudioClip::Length() const {
    return _sampleRate ? static_cast<float>(static_cast<double>(FrameCount()) / _sampleRate) : 0.0f;
}

std::shared_ptr<const AudioClip> AudioClip::Decode(std::string name, std::span<const unsigned char> bytes) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(std::move(name), bytes);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(std::move(name), bytes);
    return nullptr;
}

std::shared_ptr<const AudioClip> AudioClip::DecodeWav(std::string name, std::span<const unsigned char> bytes) {
    const unsigned char* p = bytes.data();
    std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return nullptr;
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    for (std::size_t at = 12; at + 8 <= size;) {
        std::uint32_t chunk = U32(p + at + 4);
        const unsigned char* body = p + at + 8;
        std::size_t avail = size - at - 8;
        // The size in the chunk header may claim more than the file holds, so reads are held to
        // the bytes that are left. A data chunk cut short still plays as far as it goes.
        std::size_t length = std::min<std::size_t>(chunk, avail);
        if (std::memcmp(p + at, "fmt ", 4) == 0 && length >= 16) {
            format = U16(body);
            channels = U16(body + 2);
            // The clamp keeps a huge rate from turning negative in the cast; the constructor then
            // refuses it for being above 384000.
            rate = static_cast<int>(std::min<std::uint32_t>(U32(body + 4), INT_MAX));
            bits = U16(body + 14);
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            data = body;
            dataSize = length;
        }
        if (chunk > avail) break;
        // Chunks are padded to an even size, so a 5-byte chunk moves on by 8 + 5 + 1 = 14. The
        // break above has already ruled out a size that runs past the end.
        at += 8 + static_cast<std::size_t>(chunk) + (chunk & 1);
    }
    if (format != 1 || !data || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)) return nullptr;
    // An odd last byte of 16-bit data is dropped here. In the loop below, 8-bit samples are
    // unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    std::size_t count = bits == 16 ? dataSize / 2 : dataSize;
    if (count > MaxSamples) return nullptr;
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = bits == 16 ? static_cast<std::int16_t>(U16(data + 2 * i))
                                : static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);
    auto clip = std::make_shared<const AudioClip>(std::move(name), rate, channels, std::move(samples));
    return clip->SampleRate() ? clip : nullptr;
}

std::shared_ptr<const AudioClip> AudioClip::DecodeOgg(std::string name, std::span<const unsigned char> bytes) {
    // The decoder takes its length as an int.
    if (bytes.size() > INT_MAX) return nullptr;
    int channels = 0, rate = 0;
    short* output = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &output);
    if (frames < 0 || !output) return nullptr;
    std::vector<std::int16_t> samples;
    std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(std::max(channels, 0));
    if (channels >= 1 && channels <= 2 && count <= MaxSamples) samples.assign(output, output + count);
    // The decoder allocated this block with malloc and the caller owns it, so it is freed before
    // the checks that can return early.
    std::free(output);
    // Covers an unsupported channel count, too many samples and a stream with no frames, since
    // each leaves the vector empty.
    if (samples.empty()) return nullptr;
    auto clip = std::make_shared<const AudioClip>(std::move(name), rate, channels, std::move(samples));
    return clip->SampleRate() ? clip : nullptr;
}

}  // namespace platform
