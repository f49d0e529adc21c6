#pragma once
// All in-level audio goes through the scene's SoundManager: one-shot effects on temporary
// positioned sources, and the four music layers (background, fight, ambient, boss).
// MusicOn gates the background and fight layers, SfxOn the effects, the ambient layer and
// the boss music. Every layer may be missing (music off, or a scene without "GameManagers"):
// then its operations do nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/run/persistent_humble_singleton.h"
#include "platform/audio/audio_source.h"

namespace platform {
class AudioClip;
}

namespace game {

using SoundClip = std::shared_ptr<const platform::AudioClip>;

class SoundManager : public PersistentHumbleSingleton<SoundManager> {
public:
    static constexpr float FadeTime = 0.5f;

    platform::Ref<platform::AudioSource> bossMusic;
    bool MusicOn = true;
    bool SfxOn = true;
    float MusicVolume = 0.6f;
    float AmbientVolume = 0.6f;
    float FightVolume = 0;  // not read
    float SfxVolume = 1;
    // Where the background and fight layers start in the next scene, in seconds.
    inline static float PauseTimePosition = 0;

    // The fight layer's volume; 0 without one.
    float DynamicFightVolume() const;
    void SetDynamicFightVolume(float volume);

    virtual void PlayBackgroundMusic(platform::AudioSource* music);
    virtual void PlayFightMusic(platform::AudioSource* music);
    virtual void PlayAmbient(platform::AudioSource* ambient);
    virtual void PlayRegularMusic();
    virtual void PlayBossMusic();
    virtual void StopAllMusic();
    // A one-shot sound on a temporary source at the position, destroyed after its clip; a
    // looping one is left to its caller. None when effects are off or the clip is missing.
    virtual platform::AudioSource* PlaySound(const SoundClip& clip, platform::Vec3 position, bool loop, float pitch);
    // Brings the background and ambient layers in at the start of a level.
    virtual void FadeIn();
    // Takes the background, fight and ambient layers out when player one leaves.
    virtual void FadeOut();
    void SaveMusicPosition();
    static void ResetMusicPosition() { PauseTimePosition = 0; }

    platform::AudioSource* BackgroundLayer() const { return _backgroundMusic.Get(); }
    platform::AudioSource* FightLayer() const { return _fightMusic.Get(); }
    platform::AudioSource* AmbientLayer() const { return _ambient.Get(); }

private:
    platform::Ref<platform::AudioSource> _backgroundMusic;
    platform::Ref<platform::AudioSource> _fightMusic;
    platform::Ref<platform::AudioSource> _ambient;
    platform::RoutineHandle _fades[3];  // background, fight, ambient
    std::uint64_t _oneShotsFrame = ~std::uint64_t{0};
    std::vector<const platform::AudioClip*> _oneShotsThisFrame;  // started in that frame

    void Fade(platform::RoutineHandle& running, platform::Routine fade);

    static void Stop(const platform::Ref<platform::AudioSource>& source);
    // Starts a layer silent and looping, at a position that wraps at its own clip length.
    static void StartLayer(platform::AudioSource& source, float position);
    static platform::Routine FadeInLayer(platform::Ref<platform::AudioSource> source, float fadeTime, float max);
    static platform::Routine FadeOutLayer(platform::Ref<platform::AudioSource> source, float fadeTime);
};

}  // namespace game
