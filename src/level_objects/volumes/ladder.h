#pragma once
// A ladder keeps the ladder flags of the player inside it up to date, and gives the player
// free movement and its collisions back once it stands above the ladder's top.
#include "platform/core/engine.h"

namespace platform {
class Collider2D;
}

namespace game {

class CharacterBehavior;
class BriskController;

class Ladder : public platform::Component {
public:
    platform::Ref<platform::Object> ladderPlatform;  // its y marks the top; none: the sprite's top

    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerStay2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;

    float Top() const;

private:
    bool _hasStackTop = false;
    float _stackTop = 0;

    static bool Character(platform::Collider2D& other, CharacterBehavior*& player, BriskController*& controller);
};

// The volume at a ladder's upper end.
class LadderTop : public platform::Component {
public:
    void OnTriggerStay2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
};

}  // namespace game
