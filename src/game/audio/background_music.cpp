/*
 * Builds four looping sources on its own object and hands them to the SoundManager, three of them
 * through its Play methods, which start them at volume 0.
 */
#include "game/audio/background_music.h"

#include "game/audio/fight_music.h"

namespace game {

using namespace platform;

void BackgroundMusic::Start() {
    Object& self = GetObject();
    fightMusic = self.AddComponent<FightMusic>();
    auto layer = [&self](const SoundClip& clip) -> AudioSource& {
        auto& source = self.AddComponent<AudioSource>();
        source.SetClip(clip);
        source.SetLoop(true);
        return source;
    };
    AudioSource& music = layer(MusicClip);
    AudioSource& fight = layer(FightClip);
    AudioSource& ambient = layer(AmbientClip);
    AudioSource& boss = layer(BossClip);
    SoundManager& sound = SoundManager::Instance(GetEngine());
    sound.PlayBackgroundMusic(&music);
    sound.PlayFightMusic(&fight);
    sound.PlayAmbient(&ambient);
    // Only stored, not played: the boss layer waits for PlayBossMusic.
    sound.bossMusic = boss;
}

}  // namespace game
