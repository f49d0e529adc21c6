#pragma once
// A sound player on an object. Sources are two-dimensional: the listener hears them at
// full volume wherever they stand. Volume is kept in 0..1; pitch above 0 (1 is normal
// speed, which also scales how fast Time advances). Disabling the source stops it.
#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"

namespace platform {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    // A new object "One shot audio" at the position playing the clip once; it is destroyed
    // when the clip has finished. Nothing for a missing clip.
    static AudioSource* PlayClipAtPoint(Engine& engine, AudioClipPtr clip, Vec3 position, float volume = 1,
                                        float pitch = 1);

    const AudioClipPtr& Clip() const { return _clip; }
    // Changing the clip stops the source.
    void SetClip(AudioClipPtr clip);
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    // Destroy the object once the source stops by itself (one-shots).
    bool DestroyWhenFinished = false;

    // Plays from Time() (0 unless set while stopped); restarts a playing source from 0.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Playing position in seconds of the clip; setting it wraps into [0, clip length).
    float Time() const;
    void SetTime(float seconds);
    float ClipLength() const { return _clip ? _clip->Length() : 0.0f; }

    void Awake() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override;

private:
    friend class AudioSystem;
    void EnsureSystem();
    void EnsureSource();
    void Release();
    void Advance(float realSeconds);  // the clock kept without OpenAL

    AudioSystem* _system = nullptr;
    AudioClipPtr _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    unsigned _source = 0;
    bool _playing = false;  // the clock kept without OpenAL
    float _time = 0;        // position while stopped, or without OpenAL
};

}  // namespace platform
