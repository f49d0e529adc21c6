// Level 19 as built from its layout: pulling the plug before the low passage darkens its
// cable and switches off the zapper that blocks the passage.
#include <gtest/gtest.h>

#include "content/scenes/world_scenes.h"
#include "game/game_manager.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/machines/zapper.h"
#include "level_objects/power/plug.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// A zapper harms through its box until the power is cut.
bool Live(Zapper& z) { return z.GetComponent<BoxCollider2D>()->Enabled(); }

TEST(Level19Plug, PullingThePlugSwitchesOffTheZapperInThePassage) {
    GlobalVariables::ResetToDefaults();
    LevelVariables::Reset();
    ASSERT_TRUE(StartInLevel(3, 19));
    auto engine = MakeEngine();
    engine->LoadScene("World3");
    Step(*engine, 60);
    ASSERT_EQ(engine->FindObjectOfType<PickerTileMap>()->LevelNumber, 19);
    auto zappers = engine->FindObjectsOfType<Zapper>();
    ASSERT_EQ(zappers.size(), 1u);
    Zapper& zapper = *zappers[0];
    ASSERT_TRUE(Live(zapper));

    engine->FindObjectOfType<Plug>()->Pull(false);
    Step(*engine, 60 * 4);
    EXPECT_FALSE(Live(zapper)) << "the cable reaches the zapper";
    EXPECT_TRUE(GameManager::Instance(*engine).CanMove) << "and the pull's freeze ends";
    GlobalVariables::ResetToDefaults();
}

}  // namespace
