/*
 * Builds the creature tests' scene from a level written as text, and puts player one and the
 * creatures where a test wants them. The constructor resets the shared game state, loads the level
 * and lets it run for half a second, so a test begins with player one present. The engine owns all
 * the objects, so references to them end with the CreatureLevel.
 */
#include "creature_level.h"

#include <gtest/gtest.h>

#include "enemies/control/optimize.h"
#include "game/game_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_controller.h"
#include "support/inline_level.h"
#include "support/test_engine.h"

namespace creature_level {

using namespace platform;
using testing_support::Grid;

namespace {

std::string Source() {
    // A cell is two units wide and high: column c begins at x = 2c - 32 and the top of row r is at
    // y = 32 - 2r. The pool's column 34 thus begins at 36 and row 27 tops out at -22, so the
    // constants in the header must change along with these rows.
    const std::string ground(60, '#');
    std::string pool = ground;
    for (int c = 34; c < 52; ++c) pool[static_cast<std::size_t>(c)] = '.';
    std::string ledge(60, '.');
    for (int c = 10; c < 16; ++c) ledge[static_cast<std::size_t>(c)] = '#';
    std::string objects(60, '.');
    objects[2] = '<';
    objects[57] = '>';
    std::string water(60, '.');
    water[34] = water[40] = water[46] = 'W';
    return "[Tiles]\nkey # frame=0\n" +
           Grid(60, {{25, ledge}, {27, pool}, {28, pool}, {29, pool}, {30, ground}, {31, ground}}) +
           "[Objects]\nkey < prefab=Doors/Gateway dirx=-1\nkey > prefab=Doors/Gateway\n"
           "key W prefab=Environment/Water\n" +
           Grid(60, {{26, objects}, {27, water}});
}

}  // namespace

CreatureLevel::CreatureLevel() {
    game::GlobalVariables::ResetToDefaults();
    game::LevelVariables::Reset();
    _engine = testing_support::MakeEngine();
    EXPECT_TRUE(testing_support::LoadInlineLevel(*_engine, Source()));
    Step(30);  // player one is in and the fade is under way
}

CreatureLevel::~CreatureLevel() {
    // The engine goes first, so nothing done while it is torn down can touch the defaults restored
    // afterwards.
    _engine.reset();
    game::GlobalVariables::ResetToDefaults();
}

game::CharacterBehavior* CreatureLevel::PlayerOne() { return game::GameManager::Instance(*_engine).Player.Get(); }

void CreatureLevel::PlacePlayer(Vec2 at) {
    game::CharacterBehavior* player = PlayerOne();
    if (!player) return;
    player->GetTransform().SetPosition({at, 0});
    if (game::BriskController* controller = player->Controller()) controller->SetForce({0, 0});
}

Object& CreatureLevel::Spawn(const char* templatePath, Vec2 at) {
    Object* o = _engine->Instantiate(templatePath, {at, 0});
    EXPECT_NE(o, nullptr) << templatePath;
    if (auto* optimize = o->GetComponent<game::Optimize>()) {
        // The parts have to be switched on before Optimize is disabled; from then on visibility no
        // longer turns them off.
        optimize->SetState(true);
        optimize->SetEnabled(false);
    }
    return *o;
}

void CreatureLevel::Step(int frames) { testing_support::Step(*_engine, frames); }

}  // namespace creature_level
