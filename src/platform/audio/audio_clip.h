#pragma once
// A sound as decoded 16-bit PCM, shared by the sources that play it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
public:
    // Interleaved samples; channels 1 or 2. An invalid shape gives an empty clip.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    // Decoded from a WAV (PCM 8/16 bit) or OGG Vorbis file image; nothing when malformed.
    static std::shared_ptr<const AudioClip> Decode(std::string name, std::span<const unsigned char> bytes);
    static std::shared_ptr<const AudioClip> DecodeWav(std::string name, std::span<const unsigned char> bytes);
    static std::shared_ptr<const AudioClip> DecodeOgg(std::string name, std::span<const unsigned char> bytes);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    std::size_t FrameCount() const { return _channels ? _samples.size() / static_cast<std::size_t>(_channels) : 0; }
    const std::vector<std::int16_t>& Samples() const { return _samples; }
    // Seconds at pitch 1.
    float Length() const;

private:
    std::string _name;
    int _sampleRate = 0;
    int _channels = 0;
    std::vector<std::int16_t> _samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace platform
