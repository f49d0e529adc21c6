#pragma once
// A level door: leads forward, backward or into and out of the bonus level. 0.025 s after
// the scene starts the door the players arrive at spawns them; entering an open door takes
// a living player on to the next level.
#include "game/audio/sound_manager.h"
#include "game/level/direction_enum.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace game {

class CameraController;
class CharacterBehavior;
class CheckPoint;

class Gateway : public platform::Component {
public:
    SoundClip Sound;       // played when the door opens
    SoundClip CloseSound;  // played when it closes
    DirectionEnum Direction = DirectionEnum::Forwards;
    bool IsBonus = false;
    bool Reverse = false;
    bool Underwater = false;  // not read
    bool open = false;
    bool locked = false;
    bool transporting = false;
    bool occupied = false;
    bool backwards = false;
    platform::Ref<platform::BoxCollider2D> openTrigger;
    platform::Ref<platform::BoxCollider2D> enterTrigger;
    platform::Ref<platform::Object> Barrier;
    platform::Ref<CameraController> sceneCamera;

    void Start() override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    virtual platform::Routine Close(float duration, platform::Ref<CharacterBehavior> character);

    void Open();
    void ReallyClose();
    void Lock();
    void Unlock();
    void CheckOpen();
    // Where the players appear: the door's fourth sprite renderer, or the door itself.
    platform::Transform& SpawnPoint();

private:
    platform::Routine SpawnRoutine();
    void Spawn();
    void UpdateAnimator();
    CharacterBehavior* CharacterOf(platform::Collider2D& collider) const;
    bool _warnedSpawnPoint = false;
};

}  // namespace game
