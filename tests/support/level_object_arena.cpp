/*
 * Builds a small scene by hand, without loading a level, and lets tests place objects and trigger
 * contacts in it. The constructor resets the global run state before it makes the engine, then
 * creates the manager, HUD, floor and player one and steps a frame; the destructor resets the run
 * state again.
 */
#include "support/level_object_arena.h"

#include <set>
#include <stdexcept>

#include "game/hud/gui_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/core/layers.h"

namespace testing_support {

using namespace platform;
using namespace game;

LevelObjectArena::LevelObjectArena(int world) {
    GlobalVariables::ResetToDefaults();
    LevelVariables::Reset();
    GlobalVariables::WorldIndex = world;
    engine = MakeEngine();
    manager = &engine->CreateObject("GameManagers").AddComponent<GameManager>();
    Object& hud = engine->CreateObject("HUD");
    auto& gui = hud.AddComponent<GUIManager>();
    chat = &hud.AddComponent<RecordingChatBox>();
    gui.ChatBar = chat;
    Object& floor = engine->CreateObject("Floor");
    floor.SetLayer(Layers::Platforms);
    // The box is 1 high around y = -1.5, so its top is at -1.5 + 0.5 = -1.
    floor.GetTransform().SetPosition({0, -1.5f, 0});
    floor.AddComponent<BoxCollider2D>().Size = {400, 1};
    one = engine->Instantiate("PlayableCharacters/Dez", {0, 0, 0})->GetComponent<CharacterBehavior>();
    manager->Player = one;
    Step(*engine);
}

LevelObjectArena::~LevelObjectArena() { GlobalVariables::ResetToDefaults(); }

CharacterBehavior& LevelObjectArena::SpawnPlayerTwo(Vec2 at) {
    // Set before the character is made, so code that runs during its creation already sees a
    // two-player run.
    GlobalVariables::TwoPlayer = true;
    two = engine->Instantiate("PlayableCharacters/Rorez", {at, 0})->GetComponent<CharacterBehavior>();
    manager->PlayerTwo = two;
    Step(*engine);
    return *two;
}

Object& LevelObjectArena::Place(const char* path, Vec2 at) {
    Object* o = engine->Instantiate(path, {at, 7});
    if (!o) throw std::runtime_error(std::string("no template ") + path);
    return *o;
}

// Calls the trigger handlers directly, so the contact happens at once, wherever the two objects
// stand and without a physics step.
void LevelObjectArena::Enter(Object& o, CharacterBehavior& who) {
    auto* box = who.GetComponent<BoxCollider2D>();
    for (auto& c : o.Components()) c->OnTriggerEnter2D(*box);
}

void LevelObjectArena::Exit(Object& o, CharacterBehavior& who) {
    auto* box = who.GetComponent<BoxCollider2D>();
    for (auto& c : o.Components()) c->OnTriggerExit2D(*box);
}

// The search yields components, so an object with three of them can turn up three times; the set
// counts it once.
int LevelObjectArena::Count(std::string_view templatePath) const {
    std::set<const Object*> seen;
    for (Component* c : engine->FindObjectsOfType<Component>())
        if (c->GetObject().TemplatePath() == templatePath) seen.insert(&c->GetObject());
    return static_cast<int>(seen.size());
}

}  // namespace testing_support
