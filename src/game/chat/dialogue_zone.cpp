/*
 * Runs the talk with a critter from the player's arrival to its end. Entering the trigger either
 * marks the zone in the player's state and offers a prompt, or starts the talk at once when
 * ButtonHandled is off. PlayNextDialogue handles one line per run and, past the last line, goes
 * through Close to one of two ends: Deactivate removes the critter, Reactivate opens the zone
 * again. _currentIndex and _playing carry the progress between these routines.
 */
#include "game/chat/dialogue_zone.h"

#include "game/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_controller.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

void DialogueZone::Start() {
    _boxCollider = GetComponent<BoxCollider2D>();
    if (Object* parent = GetObject().Parent()) _animator = parent->GetComponent<Animator>();
    _currentIndex = 0;
    if (AlwaysShowPrompt) ShowPrompt();
}

// Both the tag and a BriskController are required, so other objects that touch the trigger are
// ignored.
CharacterBehavior* DialogueZone::PlayerOneOf(Collider2D& other) {
    Object& o = other.GetObject();
    if (o.Tag() != "Player" || !o.GetComponent<BriskController>()) return nullptr;
    return o.GetComponent<CharacterBehavior>();
}

void DialogueZone::Mark(bool inZone) {
    CharacterBehavior* player = _character.Get();
    if (!player) return;
    player->BehaviorState.InDialogueZone = inZone;
    player->BehaviorState.CurrentDialogueZone = inZone ? this : nullptr;
}

void DialogueZone::Play(const SoundClip& clip) {
    if (clip) SoundManager::Instance(GetEngine()).PlaySound(clip, GetTransform().Position(), false, 1);
}

void DialogueZone::OnTriggerEnter2D(Collider2D& other) {
    CharacterBehavior* player = PlayerOneOf(other);
    if (!player) return;
    _character = player;
    if (ButtonHandled) {
        // The test of _buttonA avoids a second prompt when one is already up, as with
        // AlwaysShowPrompt.
        if (!_buttonA && _activable && !_playing) ShowPrompt();
        Mark(true);
    } else if (!_playing) {
        StartDialogue();
    }
}

void DialogueZone::OnTriggerExit2D(Collider2D& other) {
    if (!PlayerOneOf(other)) return;
    if (ButtonHandled && _buttonA && !AlwaysShowPrompt) StartRoutine(HidePrompt());
    Mark(false);
}

void DialogueZone::StartDialogue() {
    if (Object* prompt = _buttonA.Get()) GetEngine().Destroy(*prompt);
    _buttonA.Reset();
    if (!_boxCollider || (_activated && !ActivableMoreThanOnce) || !_activable) return;
    // The freeze is lifted in Close or, after a celebration, at the end of Deactivate.
    if (!CanMoveWhileTalking) GameManager::Instance(GetEngine()).FreezeCharacter();
    _playing = true;
    StartRoutine(PlayNextDialogue());
}

Routine DialogueZone::PlayNextDialogue() {
    // The first line plays without the pause. Without button handling and with the default times,
    // two lines sound at 0 and 3.2 seconds and the talk closes at about 6.4.
    if (_currentIndex > 0) co_await Wait(TransitionTime);
    if (_currentIndex < static_cast<int>(Dialogue.size())) {
        Play(DialogueSound);
        ++_currentIndex;
        if (!ButtonHandled) StartRoutine(AutoNextDialogue());
        co_return;
    }
    if (ShowInventory) co_return;
    Close();
    _currentIndex = 0;
    // Keeps the trigger shut during the ending; Reactivate enables it again after InactiveTime.
    if (BoxCollider2D* box = _boxCollider.Get()) box->SetEnabled(false);
    _activated = true;
    // Clears the player's state with the talk itself, without relying on an exit from the trigger.
    if (ButtonHandled) Mark(false);
}

Routine DialogueZone::AutoNextDialogue() {
    co_await Wait(MessageDuration);
    StartRoutine(PlayNextDialogue());
}

void DialogueZone::Close() {
    if (ShouldCelebrate) {
        BriskTools::UpdateAnimatorBool(_animator.Get(), "Celebrate", true);
        StartRoutine(Deactivate());
    } else {
        StartRoutine(Reactivate());
        GameManager::Instance(GetEngine()).ThawCharacter();
    }
}

// With the default InactiveTime the critter evaporates after 2 seconds, is hidden and held up at
// 2.5, and is destroyed at 3.25, when the player can move again.
Routine DialogueZone::Deactivate() {
    co_await Wait(InactiveTime);
    Play(EvaporateSound);
    BriskTools::UpdateAnimatorBool(_animator.Get(), "Evaporate", true);
    co_await Wait(0.5f);
    // The player is looked up anew after each wait, since the object may have gone in the
    // meantime.
    if (CharacterBehavior* player = _character.Get()) player->BehaviorState.CritterUp = true;
    if (Object* parent = GetObject().Parent())
        if (auto* sprite = parent->GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
    Play(DeactivateSound);
    co_await Wait(0.75f);
    if (CharacterBehavior* player = _character.Get()) player->BehaviorState.CritterUp = false;
    GameManager::Instance(GetEngine()).ThawCharacter();
    if (Object* parent = GetObject().Parent()) GetEngine().Destroy(*parent);
}

Routine DialogueZone::Reactivate() {
    if (!CanMoveWhileTalking) GameManager::Instance(GetEngine()).CanMove = true;
    co_await Wait(InactiveTime);
    if (BoxCollider2D* box = _boxCollider.Get()) box->SetEnabled(true);
    _currentIndex = 0;
    _activable = true;
    _playing = false;
    if (AlwaysShowPrompt) ShowPrompt();
}

void DialogueZone::ShowPrompt() {
    BoxCollider2D* box = _boxCollider.Get();
    Rect bounds = box ? box->Bounds() : Rect{GetTransform().Position().x, GetTransform().Position().y, 0, 0};
    // Centred above the box: with x 2, width 4, y 1, height 2 and a distance of 0.5 the prompt
    // appears at (4, 3.5).
    Vec3 at{bounds.x + bounds.width / 2, bounds.y + bounds.height + DistanceFromTop, 0};
    Object* prompt = GetEngine().Instantiate("GUI/ButtonY", at, 0, &GetObject());
    if (!prompt) {
        GetLog().Info("Warning: no GUI/ButtonY for the talk prompt");
        return;
    }
    _buttonA = prompt;
    if (auto* sprite = prompt->GetComponentInChildren<SpriteRenderer>()) {
        // Starts transparent so that the fade has something to raise.
        sprite->SetMaterialColor(Color{1, 1, 1, 0});
        StartRoutine(BriskTools::FadeSprite(sprite, 0.2f, Color::White()));
    }
}

Routine DialogueZone::HidePrompt() {
    // The member is released before the fade, so a new prompt can be shown while this one is still
    // disappearing.
    Ref<Object> prompt = _buttonA;
    _buttonA.Reset();
    if (Object* o = prompt.Get())
        if (auto* sprite = o->GetComponentInChildren<SpriteRenderer>())
            StartRoutine(BriskTools::FadeSprite(sprite, 0.2f, Color{1, 1, 1, 0}));
    // Longer than the 0.2 second fade, so the prompt isn't destroyed while still visible.
    co_await Wait(0.3f);
    if (Object* o = prompt.Get()) GetEngine().Destroy(*o);
}

}  // namespace game
