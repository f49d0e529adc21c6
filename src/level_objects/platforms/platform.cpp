/*
 * The bob runs each physics step; landing speeds it up and lowers its bottom turn until a timer or
 * the character's leaving recentres it.
 */
#include "level_objects/platforms/platform.h"

#include "platform/physics/physics.h"
#include "player/controller/brisk_controller.h"

namespace game {

using namespace platform;

namespace {
constexpr float DipSpeed = 1;
constexpr float DipDuration = 0.25f;

bool IsCharacter(const Collider2D& c) { return c.GetObject().GetComponent<BriskController>() != nullptr; }
}  // namespace

void Platform::Start() {
    _orgPosition = GetTransform().LocalPosition().xy();
    ResetBob();
}

// Centred on where the platform is now, not where it started.
void Platform::ResetBob() {
    FallSpeed = 0.5f;
    _bob.CentreOn(GetTransform().LocalPosition().y, BobHeight);
}

void Platform::FixedUpdate() { _bob.Step(GetTransform(), FallSpeed, GetTime().DeltaTime()); }

void Platform::OnTriggerEnter2D(Collider2D& other) {
    // A platform already on its way down ignores the landing.
    if (!IsCharacter(other) || _bob.down) return;
    FallSpeed = DipSpeed;
    _bob.down = true;
    // Measured from the starting height, which stays fixed while the bob's centre drifts.
    _bob.DownY = _orgPosition.y - DipDepth;
    StartRoutine(DropDown(DipDuration));
}

void Platform::OnTriggerExit2D(Collider2D& other) {
    if (IsCharacter(other)) ResetBob();
}

Routine Platform::DropDown(float duration) {
    co_await Wait(duration);
    // The direction is kept: a dip from 5.1 to about 4.85 goes on down to 4.65 before it rises.
    ResetBob();
}

}  // namespace game
