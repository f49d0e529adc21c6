/*
 * Owns the OpenAL device, context and sample buffers, and drives the registered sources once per
 * frame. The constructor settles on one output mode for the whole run, and the other methods
 * branch on it. Sources register themselves and ask BufferFor for a buffer when they play, so
 * sources with the same clip share one upload. In OnRender, time moves on first and finished
 * one-shots are destroyed after it; OnFrameEnd then frees buffers whose clip is gone.
 */
#include "platform/audio/audio_system.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/audio_source.h"

namespace platform {

namespace {

ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : _engine(engine) {
    // extra["audio"] = "off" runs without OpenAL at all, as on a machine without it.
    auto setting = engine.Config().extra.find("audio");
    if (setting != engine.Config().extra.end() && setting->second == "off") {
        engine.GetLog().Info("Audio: off; the game runs silent");
        // _output keeps its initial Silent value, so HasOpenAl is false and sources run on their
        // own clock.
        return;
    }
    if (!engine.Config().headless) {
        if (ALCdevice* device = alcOpenDevice(nullptr)) {
            ALCcontext* context = alcCreateContext(device, nullptr);
            if (context && alcMakeContextCurrent(context)) {
                _device = device;
                _context = context;
                _output = Output::Device;
                return;
            }
            // The context belongs to the device, so it goes first. Control then falls through to
            // the loopback attempt below.
            if (context) alcDestroyContext(context);
            alcCloseDevice(device);
        }
        engine.GetLog().Info("Audio: no audio device; the game runs silent");
    }
    if (!OpenLoopback()) {
        _output = Output::Silent;
        engine.GetLog().Info("Audio: OpenAL is unavailable; the game runs silent");
    }
}

bool AudioSystem::OpenLoopback() {
    // Loopback is an extension, so its functions are looked up at run time, and a missing one
    // means this mode can't be used.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) return false;
    ALCdevice* device = open(nullptr);
    if (!device) return false;
    // Floats keep what a real device would clip visible; 16-bit samples where floats are not offered.
    ALCcontext* context = nullptr;
    for (ALCint type : {ALC_FLOAT_SOFT, ALC_SHORT_SOFT}) {
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, type,
                                     ALC_FREQUENCY, LoopbackRate, 0};
        context = alcCreateContext(device, attributes);
        if (context && alcMakeContextCurrent(context)) {
            _floatLoopback = type == ALC_FLOAT_SOFT;
            break;
        }
        if (context) alcDestroyContext(context);
        // Clearing the pointer after a failed attempt lets the check after the loop tell that
        // neither sample type worked.
        context = nullptr;
    }
    if (!context) {
        alcCloseDevice(device);
        return false;
    }
    // Members are set only once everything has succeeded, so a failed attempt leaves nothing for
    // the destructor to close.
    _device = device;
    _context = context;
    _renderSamples = reinterpret_cast<void*>(render);
    _output = Output::Loopback;
    return true;
}

AudioSystem::~AudioSystem() {
    std::vector<AudioSource*> sources;
    // Release calls Remove, which edits _sources, so the loop walks a list that has been swapped
    // out. Sources go before buffers because an attached buffer can't be deleted, and both go
    // while the context is still current.
    sources.swap(_sources);
    for (AudioSource* s : sources) {
        s->Release();
        s->_system = nullptr;
    }
    if (_context) {
        for (auto& [key, buffer] : _buffers) alDeleteBuffers(1, &buffer.id);
        _buffers.clear();
        // A context should not be current when it is destroyed, and the device can only be closed
        // after its context is gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(Ctx(_context));
    }
    if (_device) alcCloseDevice(Dev(_device));
}

void AudioSystem::SetMasterVolume(float volume) {
    // A NaN or infinite value means full volume here, whereas AudioSource::SetVolume turns one
    // into silence.
    _masterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (HasOpenAl()) alListenerf(AL_GAIN, _masterVolume);
}

unsigned AudioSystem::BufferFor(const AudioClipPtr& clip) {
    if (!HasOpenAl() || !clip || clip->FrameCount() == 0) return 0;
    auto it = _buffers.find(clip.get());
    // The key is a bare address, which a new clip may reuse after an old one is freed. Comparing
    // the locked weak pointer proves that the entry belongs to this very clip; otherwise the stale
    // buffer is replaced.
    if (it != _buffers.end() && it->second.clip.lock() == clip) return it->second.id;
    if (it != _buffers.end()) {
        alDeleteBuffers(1, &it->second.id);
        _buffers.erase(it);
    }
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto& samples = clip->Samples();
    alBufferData(id, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        // Nothing is stored on failure, so a later Play tries the upload again.
        alDeleteBuffers(1, &id);
        return 0;
    }
    // OpenAL has copied the samples, so a weak reference is enough and the cache doesn't keep
    // clips alive.
    _buffers[clip.get()] = Buffer{clip, id};
    return id;
}

void AudioSystem::Add(AudioSource& source) { _sources.push_back(&source); }

void AudioSystem::Remove(AudioSource& source) {
    _sources.erase(std::remove(_sources.begin(), _sources.end(), &source), _sources.end());
}

void AudioSystem::OnRender() {
    const float real = _engine.GetTime().UnscaledDeltaTime();
    if (_output == Output::Loopback) {
        // Carries the fraction of a sample frame over to the next call, so rounding doesn't make
        // audio drift from real time. At 48 kHz, 1/60 second is 800 frames, while 1/144 second is
        // 333 and a third.
        _pendingFrames += static_cast<double>(real) * LoopbackRate;
        // The small addition absorbs floating-point error: a total of 799.9999999 counts as 800.
        // The remainder is then slightly below zero, which the max below turns into 0.
        auto frames = static_cast<std::size_t>(_pendingFrames + 1e-6);
        if (frames > 0) {
            _pendingFrames = std::max(0.0, _pendingFrames - static_cast<double>(frames));
            auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(_renderSamples);
            // Two floats per frame, as the loopback context is stereo.
            _scratch.resize(frames * 2);
            if (_floatLoopback) {
                render(Dev(_device), _scratch.data(), static_cast<ALCsizei>(frames));
            } else {
                // The 16-bit output is converted to floats with 32767 as 1.0, so the peak code
                // below handles a single format.
                _scratchShorts.resize(frames * 2);
                render(Dev(_device), _scratchShorts.data(), static_cast<ALCsizei>(frames));
                for (std::size_t i = 0; i < _scratch.size(); ++i)
                    _scratch[i] = static_cast<float>(_scratchShorts[i]) / 32767.0f;
            }
            _renderedFrames += frames;
            float peak = 0;
            for (float s : _scratch) {
                const float level = std::fabs(s);
                peak = std::max(peak, level);
                if (level > 1.0f) ++_samplesAboveFullScale;
            }
            _lastPeak = peak;
            _loudestPeak = std::max(_loudestPeak, peak);
        }
    } else if (_output == Output::Silent) {
        // No OpenAL clock runs in this mode, so the sources are moved on here, before the check
        // for finished ones.
        for (AudioSource* s : _sources) s->Advance(real);
    }
    // Before this frame's destroys, so a finished one-shot goes in the frame it ends.
    for (AudioSource* s : std::vector<AudioSource*>(_sources))
        if (s->DestroyWhenFinished && !s->IsPlaying()) {
            // Clearing the flag means destruction is asked for only once, even if the source is
            // still listed on the next frame. The loop walks a copy because a source being
            // released takes itself out of _sources.
            s->DestroyWhenFinished = false;
            _engine.Destroy(s->GetObject());
        }
}

void AudioSystem::OnFrameEnd() {
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        // A source holds its clip by shared pointer and detaches the buffer when it changes clip
        // or is released, so an expired clip means no source still uses this buffer.
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
