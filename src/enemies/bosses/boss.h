#pragma once
// What every boss fight shares: the beaten check, speech, taking and returning player one's
// gems, and closing and opening the arena walls around the boss. The bosses call these from
// their own scripts; Boss runs nothing by itself.
#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"

namespace game {

class Boss : public platform::Component {
public:
    static constexpr const char* GemTemplate = "Items/GemBoss";
    static constexpr const char* MeleePartTemplate = "Items/PartMelee";
    static constexpr float CloseDistance = 400;
    static constexpr float CloseStep = 0.25f;  // walls appear one after another
    static constexpr float OpenDelay = 3;      // walls start to open this long after the win
    static constexpr float OpenStep = 0.125f;

    SoundClip SpeakSfx;        // played whenever the boss speaks
    float OpenDistance = 400;  // radius within which OpenWalls finds closed walls
    int stolenGemCount = 0;    // gems taken by this boss's last SuckUpGems

    // True (and the boss's object switched off) when the level's boss was already beaten; in
    // world 1's last level the melee part then appears where the boss stood until melee is
    // unlocked.
    bool CheckDefeated();
    void Say(int something, int duration);
    // Takes all of player one's gems and throws a few of them to the boss for show.
    void SuckUpGems();
    void ReturnGems();
    // Cinema bars in, players frozen, the open walls around the boss close one by one.
    void CloseWalls();
    // The closed walls open one by one 3 s later; the camera follows again; the win is
    // recorded and the gems come back.
    void OpenWalls();

    // How many gems fly to the boss for a theft of `stolen`: 0 to 10.
    static int GemsShownFor(int stolen);
    // Opens every closed wall within radius of center (orders 3, 3.125, ...) and sets the
    // main camera following again; false when there is no main camera to set.
    static bool OpenWallsAround(platform::Engine& engine, platform::Vec2 center, float radius);
    // Logs an error when the object's Health is destroyed before `needed` seconds of dying
    // have passed (the boss's death routine would then never finish).
    void CheckDestroyDelay(float needed);

private:
    void ThrowGem(platform::Object& from, platform::Object* parent);
};

}  // namespace game
