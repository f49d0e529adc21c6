#pragma once
// The talk zone of a rescued critter (a trigger on a child of the critter): prompts the
// player, plays a talk sound per line and, when the talk is over, lets the critter celebrate,
// evaporate and be held up by the player, or opens again after a pause.
#include <string>
#include <vector>

#include "game/audio/sound_manager.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
class BoxCollider2D;
class Collider2D;
}  // namespace platform

namespace game {

class CharacterBehavior;

class DialogueZone : public platform::Component {
public:
    float DistanceFromTop = 0;
    bool ButtonHandled = true;  // false: the talk starts on contact and runs by itself
    bool CanMoveWhileTalking = true;
    bool ShouldCelebrate = true;
    bool ShowInventory = false;
    bool AlwaysShowPrompt = true;
    float MessageDuration = 3;
    bool ActivableMoreThanOnce = true;
    float InactiveTime = 2;
    float TransitionTime = 0.2f;
    SoundClip DialogueSound, DeactivateSound, EvaporateSound;
    std::vector<std::string> Dialogue;  // one talk sound per line

    bool Playing() const { return _playing; }
    int CurrentIndex() const { return _currentIndex; }

    void Start() override;
    virtual void StartDialogue();
    virtual platform::Routine PlayNextDialogue();
    virtual platform::Routine AutoNextDialogue();
    virtual platform::Routine Reactivate();
    virtual platform::Routine Deactivate();
    virtual void ShowPrompt();
    virtual platform::Routine HidePrompt();
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
    void Close();

private:
    platform::Ref<platform::BoxCollider2D> _boxCollider;
    platform::Ref<platform::Animator> _animator;
    bool _activated = false, _playing = false, _activable = true;
    int _currentIndex = 0;
    platform::Ref<platform::Object> _buttonA;
    platform::Ref<CharacterBehavior> _character;

    static CharacterBehavior* PlayerOneOf(platform::Collider2D& other);
    void Mark(bool inZone);
    void Play(const SoundClip& clip);
};

}  // namespace game
