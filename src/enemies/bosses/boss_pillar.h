#pragma once
// A pillar of the beetle's arena: it rises or sinks by Bottom at the speed it is given,
// shaking the camera while it moves. The beetle stands on one and moves them.
#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"

namespace game {

class CameraController;

class BossPillar : public platform::Component {
public:
    static constexpr float SnapDistance = 0.1f;
    static constexpr platform::Vec3 MoveShake{0.25f, 0.25f, 1};

    SoundClip RiseFallSfx;
    platform::Vec3 targetPosition{};
    float speed = 1;  // units per second of the current move
    platform::Ref<CameraController> sceneCamera;
    float Bottom = 4;  // height of one rise or sink

    void Start() override;
    void Update() override;
    // From where it stands now, not from where it was heading.
    virtual void Rise(float s);
    virtual void Sink(float s);

    bool Moving() const { return GetTransform().Position().y != targetPosition.y; }

private:
    void MoveTo(float height, float s);
};

}  // namespace game
