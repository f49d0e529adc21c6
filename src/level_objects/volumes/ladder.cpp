#include "level_objects/volumes/ladder.h"

#include <cmath>
#include <vector>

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
    if (_hasStackTop) return _stackTop;
    if (auto* sprite = GetComponent<SpriteRenderer>()) return sprite->WorldBounds().yMax();
    return GetTransform().Position().y;
}

namespace {
constexpr float Touching = 0.01f;

// The ladder cell whose sprite stands right on top of (or right under) the given bounds.
Ladder* Neighbour(const std::vector<Ladder*>& ladders, const Rect& bounds, bool above) {
    for (Ladder* other : ladders) {
        auto* sprite = other->GetComponent<SpriteRenderer>();
        if (!sprite) continue;
        Rect b = sprite->WorldBounds();
        if (std::fabs(b.Center().x - bounds.Center().x) > Touching) continue;
        float gap = above ? b.y - bounds.yMax() : bounds.y - b.yMax();
        if (std::fabs(gap) < Touching) return other;
    }
    return nullptr;
}
}  // namespace

// A ladder drawn as a column of cells climbs as one: the lowest cell's volume spans the whole
// column and its top is the column's top, and the cells above it only lend their looks, so
// climbing from cell to cell never leaves the ladder.
void Ladder::Start() {
    if (ladderPlatform) return;
    auto* sprite = GetComponent<SpriteRenderer>();
    auto* box = GetComponent<BoxCollider2D>();
    if (!sprite || !box) return;
    std::vector<Ladder*> ladders = GetEngine().FindObjectsOfType<Ladder>();
    const Rect mine = sprite->WorldBounds();
    if (Neighbour(ladders, mine, false)) {
        box->SetEnabled(false);
        return;
    }
    Rect top = mine;
    while (Ladder* next = Neighbour(ladders, top, true)) top = next->GetComponent<SpriteRenderer>()->WorldBounds();
    if (top == mine) return;
    _hasStackTop = true;
    _stackTop = top.yMax();

    const Rect volume = box->Bounds();
    const float scaleY = GetTransform().LossyScale().y;
    if (scaleY == 0) return;
    box->Size.y = (_stackTop - volume.y) / std::fabs(scaleY);
    box->Offset.y = ((volume.y + _stackTop) / 2 - GetTransform().Position().y) / scaleY;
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
        return;
    }
    player->AtLadder(Top());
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
