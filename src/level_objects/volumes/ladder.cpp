#include "level_objects/volumes/ladder.h"

#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_controller.h"

namespace game {

using namespace platform;

// A player: a behaviour and a controller on the collider's object.
bool Ladder::Character(Collider2D& other, CharacterBehavior*& player, BriskController*& controller) {
    player = other.GetObject().GetComponent<CharacterBehavior>();
    controller = other.GetObject().GetComponent<BriskController>();
    return player && controller;
}

float Ladder::Top() const {
    if (Object* top = ladderPlatform.Get()) return top->GetTransform().Position().y;
    if (auto* sprite = GetComponent<SpriteRenderer>()) return sprite->WorldBounds().yMax();
    return GetTransform().Position().y;
}

void Ladder::OnTriggerEnter2D(Collider2D& other) {
    CharacterBehavior* player;
    BriskController* controller;
    if (Character(other, player, controller)) player->BehaviorState.LadderColliding = true;
}

void Ladder::OnTriggerStay2D(Collider2D& other) {
    CharacterBehavior* player;
    BriskController* controller;
    if (!Character(other, player, controller)) return;
    CharacterBehaviorState& state = player->BehaviorState;
    state.LadderColliding = true;
    if (Top() < controller->BottomPosition().y) {  // off the ladder at the top
        state.LadderClimbing = false;
        state.CanMoveFreely = true;
        state.LadderClimbingSpeed = 0;
        controller->CollisionsOn();
    }
}

void Ladder::OnTriggerExit2D(Collider2D& other) {
    CharacterBehavior* player;
    BriskController* controller;
    if (!Character(other, player, controller)) return;
    player->BehaviorState.LadderColliding = false;
    player->BehaviorState.LadderClimbing = false;
    player->BehaviorState.CanMoveFreely = true;
}

namespace {
CharacterBehaviorState* StateOf(Collider2D& other) {
    Object& o = other.GetObject();
    auto* player = o.GetComponent<CharacterBehavior>();
    return player && o.GetComponent<BriskController>() ? &player->BehaviorState : nullptr;
}
}  // namespace

void LadderTop::OnTriggerStay2D(Collider2D& other) {
    if (CharacterBehaviorState* state = StateOf(other)) state->LadderTopColliding = true;
}

void LadderTop::OnTriggerExit2D(Collider2D& other) {
    if (CharacterBehaviorState* state = StateOf(other)) state->LadderTopColliding = false;
}

}  // namespace game
