/*
 * Plays one clip per component, keeping its state in one of two places. With an OpenAL source,
 * OpenAL holds the playing state and position, and _time only holds a start position set while
 * stopped. In silent mode, _playing and _time are the clock, and AudioSystem moves it through
 * Advance. Play registers with the system first and then creates the OpenAL source, so setters
 * called earlier only store values, which EnsureSource applies.
 */
#include "platform/audio/audio_source.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"

namespace platform {

namespace {

// Maps a time into [0, length): with length 2, 5 gives 1 and -0.5 gives 1.5. The last check
// catches a tiny negative value that rounds up to length itself when length is added.
float Wrap(float seconds, float length) {
    if (!std::isfinite(seconds) || length <= 0) return 0;
    float t = std::fmod(seconds, length);
    if (t < 0) t += length;
    return t >= length ? 0 : t;
}

}  // namespace

AudioSource::~AudioSource() { Release(); }

AudioSource* AudioSource::PlayClipAtPoint(Engine& engine, AudioClipPtr clip, Vec3 position, float volume, float pitch) {
    if (!clip) return nullptr;
    Object& o = engine.CreateObject("One shot audio");
    o.GetTransform().SetPosition(position);
    auto& source = o.AddComponent<AudioSource>();
    source.SetClip(std::move(clip));
    source.SetVolume(volume);
    source.SetPitch(pitch);
    // The system's OnRender destroys the object once the source no longer plays, so the returned
    // pointer must not be kept beyond that.
    source.DestroyWhenFinished = true;
    source.Play();
    return &source;
}

void AudioSource::Awake() { EnsureSystem(); }

// Also from Play, for a source used before it woke (on an inactive object).
void AudioSource::EnsureSystem() {
    if (_system) return;
    _system = &AudioSystem::Of(GetEngine());
    _system->Add(*this);
}

void AudioSource::OnDestroy() { Release(); }

// Can run more than once, from OnDestroy, the destructor and the system's own destructor: clearing
// _source and _system makes a repeat harmless. The OpenAL calls need the system's context, so they
// come before the link to it is dropped.
void AudioSource::Release() {
    if (_system && _source) {
        alSourceStop(_source);
        alSourcei(_source, AL_BUFFER, 0);
        alDeleteSources(1, &_source);
    }
    _source = 0;
    _playing = false;
    if (_system) {
        _system->Remove(*this);
        _system = nullptr;
    }
}

void AudioSource::EnsureSource() {
    if (_source || !_system || !_system->HasOpenAl()) return;
    ALuint id = 0;
    // Clears any older error, so the check below reflects only alGenSources.
    alGetError();
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) return;
    _source = id;
    // Two-dimensional: relative to the listener, at its position, no roll-off.
    alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(_source, AL_POSITION, 0, 0, 0);
    alSourcef(_source, AL_ROLLOFF_FACTOR, 0);
    alSourcef(_source, AL_GAIN, _volume);
    alSourcef(_source, AL_PITCH, _pitch);
    alSourcei(_source, AL_LOOPING, _loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == _clip) return;
    // Stopping comes first because OpenAL refuses to change the buffer of a playing source. It
    // also zeroes _time, so a position in the old clip doesn't carry over to the new one.
    Stop();
    _clip = std::move(clip);
    // Lets go of the old buffer, which OpenAL would not delete while a source still holds it.
    if (_source) alSourcei(_source, AL_BUFFER, 0);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (_source) alSourcef(_source, AL_GAIN, _volume);
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.01f, 3.0f) : 1.0f;
    if (_source) alSourcef(_source, AL_PITCH, _pitch);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_source) alSourcei(_source, AL_LOOPING, _loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::Play() {
    if (!_clip || _clip->FrameCount() == 0) return;
    // Must be read before _playing is set and the source is stopped, since both change what
    // IsPlaying returns.
    float start = IsPlaying() ? 0.0f : _time;
    _time = start;
    _playing = true;
    EnsureSystem();
    EnsureSource();
    // In silent mode there is no source, and _playing and _time stay set for Advance to carry on
    // from.
    if (!_source) return;
    alSourceStop(_source);
    if (unsigned buffer = _system->BufferFor(_clip)) {
        alSourcei(_source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcePlay(_source);
        // After play, so the offset holds whatever the state was before.
        if (start > 0) alSourcef(_source, AL_SEC_OFFSET, start);
    }
    // OpenAL keeps the state and the position from here on.
    _playing = false;
    // A clip that ends by itself therefore reports time 0, and the next Play starts from the
    // beginning.
    _time = 0;
}

void AudioSource::Stop() {
    _playing = false;
    _time = 0;
    if (_source) alSourceStop(_source);
}

bool AudioSource::IsPlaying() const {
    if (!_source) return _playing;
    ALint state = 0;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float AudioSource::Time() const {
    if (_source && IsPlaying()) {
        ALfloat seconds = 0;
        alGetSourcef(_source, AL_SEC_OFFSET, &seconds);
        return Wrap(seconds, ClipLength());
    }
    return _time;
}

void AudioSource::SetTime(float seconds) {
    float t = Wrap(seconds, ClipLength());
    if (_source && IsPlaying()) alSourcef(_source, AL_SEC_OFFSET, t);
    else _time = t;
}

void AudioSource::Advance(float realSeconds) {
    if (!_playing || !_clip) return;
    float length = ClipLength();
    // Pitch scales the clock, so 0.5 real seconds at pitch 2 move 1 second through the clip. A
    // loop keeps the overshoot: in a 2-second clip, 2.2 wraps to 0.2.
    _time += realSeconds * _pitch;
    if (_time >= length) {
        if (_loop) {
            _time = Wrap(_time, length);
        } else {
            _time = 0;
            _playing = false;
        }
    }
}

}  // namespace platform
