#pragma once
// One cable tile of the power network. The powering walk sets its current pulse running in
// the direction the power travels; a switching-off walk darkens it, with a short flicker
// for an animated pull. Its box collider is what the walks' rays meet: a dark tile turns it
// off so no later ray reaches it again.
#include "platform/core/engine.h"

namespace platform {
class Animator;
class BoxCollider2D;
class SpriteRenderer;
}  // namespace platform

namespace game {

class Cord : public platform::Component {
public:
    platform::Ref<platform::SpriteRenderer> cableOn;   // the lit look: the first renderer
    platform::Ref<platform::SpriteRenderer> cableOff;  // the dark look: the second
    int ReferenceFrame = 0;  // the layout frame it was placed from, 150 to 156
    bool Energized = false;  // reached by the powering walk

    void Awake() override;
    virtual platform::Routine On(float duration);
    virtual platform::Routine Off(float duration);

    // direction: the way the powering walk entered, 0 down, 1 right, 2 up, 3 left.
    void SetPulse(int direction);
    // Dark, lit once more, dark for good: 0.332, 0.415, 0.498 s.
    void Flicker();
    void InstantOff();

    // The pulse runs backwards for these entries of the walk (per direction, by frame).
    static bool Reverses(int direction, int frame);

private:
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::BoxCollider2D> _box;

    void ShowLit(bool lit);
};

}  // namespace game
