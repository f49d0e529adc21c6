// The main menu scene driven by keys: the run reset, the menu bar, the save-slot list and
// its files, and the fade into the chosen world.
#include <gtest/gtest.h>

#include "front_end/menu_controller.h"
#include "front_end/slot_menu.h"
#include "game/run/global_variables.h"
#include "platform/input/input_manager.h"
#include "platform/services/files.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/scene_fade.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        engine = MakeEngine();
        engine->LoadScene("MainMenu");
        Step(*engine, 2);
    }
    MenuController& Menu() { return *MenuController::Instance(*engine); }
    InputManager& Input() { return engine->Service<InputManager>(); }
    // A key tapped for one frame, then a frame without it.
    void Tap(const char* key) {
        Input().SimulateKey(key, true);
        Step(*engine);
        Input().SimulateKey(key, false);
        Step(*engine);
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(MainMenuTest, Debug) {
    SlotMenu& slots = *Menu().slotMenu;
    Object& panel = *slots.GetObject().Parent();
    Menu().openSlots();
    EXPECT_TRUE(panel.ActiveSelf()) << panel.Name();
    EXPECT_TRUE(panel.ActiveInHierarchy()) << panel.Parent()->Name();
    Step(*engine, 1);
    EXPECT_TRUE(panel.ActiveInHierarchy()) << "1";
    Step(*engine, 20);
    EXPECT_TRUE(panel.ActiveInHierarchy());
    EXPECT_EQ(CanvasGroup::AlphaOf(slots.GetObject()), 1.0f);
    EXPECT_EQ(Menu().menu, MenuController::Menu::Slot);
}

}  // namespace
