/*
 * Keeps references to the music and ambient layers and plays sound effects. The layers are made
 * elsewhere: the Play methods start background, fight and ambient silent through StartLayer, and
 * FadeIn or SetDynamicFightVolume then makes them heard. Stopping a layer keeps its reference,
 * which is how the regular music comes back after the boss music. Each effect gets a temporary
 * object of its own.
 */
#include "game/audio/sound_manager.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"

namespace game {

using namespace platform;

float SoundManager::DynamicFightVolume() const {
    AudioSource* fight = _fightMusic.Get();
    return fight ? fight->Volume() : 0.0f;
}

void SoundManager::SetDynamicFightVolume(float volume) {
    if (AudioSource* fight = _fightMusic.Get()) fight->SetVolume(volume);
}

void SoundManager::Stop(const Ref<AudioSource>& source) {
    if (AudioSource* s = source.Get()) s->Stop();
}

void SoundManager::StartLayer(AudioSource& source, float position) {
    source.SetVolume(0);
    source.SetLoop(true);
    source.SetTime(position);  // wraps at the layer's own length
    source.Play();
}

void SoundManager::PlayBackgroundMusic(AudioSource* music) {
    // With music off the source is not even stored, so FadeIn has no new layer to raise.
    if (!MusicOn) return;
    Stop(bossMusic);
    Stop(_backgroundMusic);
    _backgroundMusic = music;
    if (music) StartLayer(*music, PauseTimePosition);
}

void SoundManager::PlayFightMusic(AudioSource* music) {
    if (!MusicOn) return;
    Stop(_fightMusic);
    _fightMusic = music;
    // Starts from the same saved position as the background layer.
    if (music) StartLayer(*music, PauseTimePosition);
}

void SoundManager::PlayAmbient(AudioSource* ambient) {
    if (!SfxOn) return;
    Stop(_ambient);
    _ambient = ambient;
    if (ambient) StartLayer(*ambient, 0);
}

void SoundManager::PlayBossMusic() {
    if (!SfxOn) return;
    Stop(bossMusic);
    Stop(_backgroundMusic);
    Stop(_fightMusic);
    AudioSource* boss = bossMusic.Get();
    // The other music layers are already stopped here, so with no boss layer the music falls
    // silent.
    if (!boss) return;
    boss->SetLoop(true);
    boss->SetVolume(1);
    boss->Play();
}

void SoundManager::PlayRegularMusic() {
    Stop(bossMusic);
    Stop(_backgroundMusic);
    Stop(_fightMusic);
    // The references outlive the stop, so with music on the same sources start again from
    // PauseTimePosition, at volume 0 until FadeIn or FightMusic raises them.
    PlayBackgroundMusic(_backgroundMusic.Get());
    PlayFightMusic(_fightMusic.Get());
}

void SoundManager::StopAllMusic() {
    Stop(bossMusic);
    Stop(_backgroundMusic);
    Stop(_fightMusic);
}

AudioSource* SoundManager::PlaySound(const SoundClip& clip, Vec3 position, bool loop, float pitch) {
    if (!SfxOn || !clip) return nullptr;
    // The same one-shot asked for again in one frame (the gems of a burst landing together)
    // would only add up to a louder copy of itself, past full scale: it plays once.
    const auto frame = GetTime().FrameCount();
    if (frame != _oneShotsFrame) {
        _oneShotsFrame = frame;
        _oneShotsThisFrame.clear();
    }
    if (!loop) {
        // Clips are matched by pointer alone, so a repeat at another position or pitch is dropped
        // too, and the caller gets null.
        if (std::find(_oneShotsThisFrame.begin(), _oneShotsThisFrame.end(), clip.get()) != _oneShotsThisFrame.end())
            return nullptr;
        _oneShotsThisFrame.push_back(clip.get());
    }
    Object& temp = GetEngine().CreateObject("TempAudio");
    temp.GetTransform().SetPosition(position);
    auto& source = temp.AddComponent<AudioSource>();
    source.SetClip(clip);
    source.SetVolume(SfxVolume);
    source.SetLoop(loop);
    source.SetPitch(pitch);
    source.Play();
    // A looping sound is given no end here; it lasts until something else stops it, for which the
    // caller gets the source.
    if (!loop) GetEngine().Destroy(temp, clip->Length());
    return &source;
}

// A new fade of a layer replaces the one running on it, so a fade out at a quick exit is not
// undone by the fade in still rising.
void SoundManager::Fade(RoutineHandle& running, Routine fade) {
    StopRoutine(running);
    running = StartRoutine(std::move(fade));
}

void SoundManager::FadeIn() {
    if (_backgroundMusic) Fade(_fades[0], FadeInLayer(_backgroundMusic, FadeTime, MusicVolume));
    // Slot 1, the fight layer, is left out, as FightMusic drives its volume.
    if (_ambient) Fade(_fades[2], FadeInLayer(_ambient, FadeTime, AmbientVolume));
}

void SoundManager::FadeOut() {
    // The order must match the _fades indexes in FadeIn, 0 for background and 2 for ambient, so
    // that a fade out replaces the right fade in.
    const Ref<AudioSource>* layers[] = {&_backgroundMusic, &_fightMusic, &_ambient};
    for (std::size_t i = 0; i < 3; ++i)
        if (*layers[i]) Fade(_fades[i], FadeOutLayer(*layers[i], FadeTime));
}

void SoundManager::SaveMusicPosition() {
    if (AudioSource* background = _backgroundMusic.Get()) PauseTimePosition = background->Time();
}

Routine SoundManager::FadeInLayer(Ref<AudioSource> source, float fadeTime, float max) {
    if (AudioSource* s = source.Get()) {
        s->SetVolume(0);
        if (!s->IsPlaying()) s->Play();
    }
    for (;;) {
        AudioSource* s = source.Get();
        // A source's volume stops at 1, so a target above it ends there.
        if (!s || s->Volume() >= max || s->Volume() >= 1) co_return;
        // The rise is 1 / fadeTime a second whatever max is: with a fadeTime of 2, a max of 0.5 is
        // reached after 1 s.
        s->SetVolume(s->Volume() + s->GetTime().DeltaTime() / fadeTime);
        co_await NextFrame();
    }
}

Routine SoundManager::FadeOutLayer(Ref<AudioSource> source, float fadeTime) {
    AudioSource* first = source.Get();
    if (!first) co_return;
    float start = first->Volume();
    for (;;) {
        AudioSource* s = source.Get();
        if (!s) co_return;
        if (s->Volume() <= 0) {
            s->Stop();
            co_return;
        }
        // Scaled by the starting volume, so the fall takes fadeTime from any level: from 0.5 over
        // 2 s it loses 0.25 a second.
        float next = s->Volume() - start * s->GetTime().DeltaTime() / fadeTime;
        s->SetVolume(next);
        if (next <= 0) {
            s->Stop();
            co_return;
        }
        co_await NextFrame();
    }
}

}  // namespace game
