#pragma once
// The audio service: OpenAL Soft underneath, one listener with a master volume.
// Windowed runs open the default device; headless runs (and runs whose device fails to
// open) render through OpenAL's loopback device, a frame's worth of samples at 48 kHz per
// frame of real time, so playing time advances exactly with frames. Without OpenAL at all
// the sources keep time on their own and the game runs silent; every call stays safe.
// Playback follows real (unscaled) time: the time scale does not pause it.
// The engine config's extra["audio"] = "off" forces the silent mode.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"

namespace platform {

class AudioSource;

class AudioSystem : public EngineService {
public:
    static constexpr int LoopbackRate = 48000;
    enum class Output { Device, Loopback, Silent };

    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    static AudioSystem& Of(Engine& engine) { return engine.Service<AudioSystem>(); }
    int Order() const override { return 100; }

    Output GetOutput() const { return _output; }
    bool HasOpenAl() const { return _output != Output::Silent; }
    float MasterVolume() const { return _masterVolume; }
    void SetMasterVolume(float volume);
    // Sample frames rendered through the loopback device so far.
    std::uint64_t RenderedFrames() const { return _renderedFrames; }
    // Loudest sample of the last frame rendered through the loopback device; full scale is 1.
    float LastPeak() const { return _lastPeak; }
    // Over the whole run: the loudest sample, and how many went past full scale (they would
    // clip on a real device). The loopback mixes in floats, so nothing is cut off before this.
    float LoudestPeak() const { return _loudestPeak; }
    std::uint64_t SamplesAboveFullScale() const { return _samplesAboveFullScale; }

    void OnRender() override;
    void OnFrameEnd() override;

private:
    friend class AudioSource;
    unsigned BufferFor(const AudioClipPtr& clip);
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    bool OpenLoopback();

    Engine& _engine;
    Output _output = Output::Silent;
    void* _device = nullptr;
    void* _context = nullptr;
    void* _renderSamples = nullptr;  // alcRenderSamplesSOFT
    float _masterVolume = 1;
    double _pendingFrames = 0;
    std::uint64_t _renderedFrames = 0;
    float _lastPeak = 0;
    float _loudestPeak = 0;
    std::uint64_t _samplesAboveFullScale = 0;
    bool _floatLoopback = false;
    std::vector<float> _scratch;
    std::vector<std::int16_t> _scratchShorts;
    std::vector<AudioSource*> _sources;
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned id = 0;
    };
    std::map<const AudioClip*, Buffer> _buffers;
};

}  // namespace platform
