#pragma once
// An ice spore: once ready it clings to the first player that touches it, bobs on its back
// and takes one unit off the speeds it really reaches (down to floors; the jump's take-off
// already lies under the upward floor) and its melee charge; water or player one's death
// bursts it and gives the limits back.
#include "game/audio/sound_manager.h"
#include "level_objects/platforms/bob.h"
#include "platform/core/engine.h"

namespace platform {
class Collider2D;
}

namespace game {

class BriskController;
class PitchChanger;

class IceFlowerSpore : public platform::Component {
public:
    static constexpr float MinVelocityX = 1;
    static constexpr float MinVelocityY = 15;
    static constexpr float BobHeight = 0.1f;

    SoundClip LatchSound;
    bool canStick = false;
    float rx = 0, ry = 0;  // the clinging offset from the carrier, drawn once
    bool playerWasDead = false;
    float FallSpeed = 0.75f;
    platform::Ref<BriskController> controller;
    platform::Ref<PitchChanger> pc;  // optional pitch offset of its sound

    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void FixedUpdate() override;
    virtual void Burst();
    bool down() const { return _bob.down; }

private:
    Bob _bob;
    platform::Vec3 _oldPosition{};

    platform::Routine AllowSticking(float delay);
    void Cling(class CharacterBehavior& player);
    void ResetBob();
};

}  // namespace game
