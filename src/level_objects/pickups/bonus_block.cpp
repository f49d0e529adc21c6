/*
 * Turns each bump from below into a spawned object, which a routine carries out of the top, and
 * counts the bumps left. The trigger handler raises _hit; the next Update passes it to the
 * animator and clears it, so a bump shows as a short pulse.
 */
#include "level_objects/pickups/bonus_block.h"

#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "player/controller/brisk_controller.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

namespace {
constexpr float ApproximationDistance = 0.05f;
}

void BonusBlock::Start() {
    _animator = GetComponentInChildren<Animator>();
    BriskTools::UpdateAnimatorBool(_animator.Get(), "Off", NumberOfAllowedHits <= 0);
    _numberOfHitsLeft = NumberOfAllowedHits;
}

void BonusBlock::Update() { UpdateAnimator(); }

void BonusBlock::UpdateAnimator() {
    BriskTools::UpdateAnimatorBool(_animator.Get(), "Hit", _hit);
    _hit = false;
}

void BonusBlock::OnTriggerEnter2D(Collider2D& other) {
    if (_numberOfHitsLeft <= 0 || !other.GetObject().GetComponent<BriskController>()) return;
    const Vec3 block = GetTransform().Position();
    if (other.GetObject().GetTransform().Position().y >= block.y) return;  // only a bump from below

    _hit = true;
    // Spent before the spawn, so a missing template still costs a hit.
    --_numberOfHitsLeft;
    if (Object* released = GetEngine().Instantiate(SpawnedObject, block, 0)) {
        auto* box = GetComponent<BoxCollider2D>();
        // Full scaled height: a box of 1 at scale 2 puts the destination 2 above the block's
        // position, plus SpawnDestination.
        const float height = box ? box->Size.y * GetTransform().LossyScale().y : 0;
        const Vec3 to{block.x + SpawnDestination.x, block.y + height + SpawnDestination.y, block.z};
        StartRoutine(BriskTools::MoveFromTo(released, block, to, SpawnSpeed, ApproximationDistance));
    } else {
        GetLog().Info("Warning: " + SpawnedObject + " not found!");
    }
    if (_numberOfHitsLeft <= 0) BriskTools::UpdateAnimatorBool(_animator.Get(), "Off", true);
}

}  // namespace game
