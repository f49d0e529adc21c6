#pragma once
// A small stage for level-object tests: the game's content, a game manager, a HUD whose chat
// bar records the hints it is asked for, a long floor at y = -1 and player one standing on it
// at the origin.
#include <functional>
#include <memory>
#include <vector>

#include "game/chat/chat_box.h"
#include "game/game_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "player/character_behavior.h"
#include "support/test_engine.h"

namespace testing_support {

class RecordingChatBox : public game::ChatBox {
public:
    std::vector<SpeakMode> Started;
    std::function<void(SpeakMode)> OnStart;
    platform::Routine ChatStart(float delay, SpeakMode mode) override {
        Started.push_back(mode);
        if (OnStart) OnStart(mode);
        return ChatBox::ChatStart(delay, mode);
    }
};

class LevelObjectArena {
public:
    explicit LevelObjectArena(int world = 1);
    ~LevelObjectArena();

    game::CharacterBehavior& SpawnPlayerTwo(platform::Vec2 at);
    // The template at a place, as the level builder puts it (under no parent).
    platform::Object& Place(const char* path, platform::Vec2 at);
    // A contact of the player's box with the object's components, as the contact pass makes it.
    void Enter(platform::Object& o, game::CharacterBehavior& who);
    void Exit(platform::Object& o, game::CharacterBehavior& who);
    int Count(std::string_view templatePath) const;

    std::unique_ptr<platform::Engine> engine;
    game::GameManager* manager = nullptr;
    RecordingChatBox* chat = nullptr;
    game::CharacterBehavior* one = nullptr;
    game::CharacterBehavior* two = nullptr;
};

}  // namespace testing_support
