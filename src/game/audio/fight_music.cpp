/*
 * Eases the fight layer's volume towards a target set by the state, which Play raises and a
 * delayed Stop lowers.
 */
#include "game/audio/fight_music.h"

#include <algorithm>

#include "game/audio/sound_manager.h"

namespace game {

using namespace platform;

void FightMusic::Update() {
    SoundManager& sound = SoundManager::Instance(GetEngine());
    if (!sound.FightLayer()) return;
    float dt = GetTime().DeltaTime();
    float current = sound.DynamicFightVolume();
    // Up swells quickly; down falls at half that speed.
    float target = _musicState == MusicState::Up ? sound.MusicVolume + 0.1f : 0.0f;
    // At 0.02 s a frame, a rise closes 20% of the gap and a fall 10%; the clamp stops a long frame
    // overshooting.
    float factor = std::clamp(dt * (_musicState == MusicState::Up ? 10.0f : 5.0f), 0.0f, 1.0f);
    sound.SetDynamicFightVolume(current + (target - current) * factor);
}

void FightMusic::Play() {
    _musicState = MusicState::Up;
    // Without this, an earlier hit's timer would end the hold of a later one.
    StopRoutine(stopper);
    stopper = StartRoutine(Stop(HoldSeconds));
}

Routine FightMusic::Stop(float duration) {
    co_await Wait(duration);
    _musicState = MusicState::Down;
}

}  // namespace game
