#pragma once
// On the scene's "GameManagers": makes the four looping music layers from the scene's clips
// when the scene starts and hands them to the SoundManager, all silent; the player's arrival
// fades them in and the FightMusic it adds drives the fight layer.
#include "game/audio/sound_manager.h"
#include "game/run/persistent_humble_singleton.h"

namespace game {

class FightMusic;

class BackgroundMusic : public PersistentHumbleSingleton<BackgroundMusic> {
public:
    SoundClip MusicClip, FightClip, AmbientClip, BossClip;
    platform::Ref<FightMusic> fightMusic;

    void Start() override;
};

}  // namespace game
