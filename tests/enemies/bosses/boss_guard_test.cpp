// The spear guard on its real arena (World 1, level 7): it waits until the player is sensed,
// closes the arena and drops in, answers three hurts with spike waves, taunts and takes the
// gems, charges from wall to wall and is open to hits after every third wall; its death
// opens the arena and is remembered, so the next visit finds it gone and the melee part in
// its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "boss_arena.h"
#include "content/scenes/world_scenes.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/bosses/boss_guard.h"
#include "enemies/bosses/boss_wall.h"
#include "enemies/control/health.h"
#include "game/audio/sound_manager.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/pickups/part.h"
#include "level_objects/traps/popup_spike.h"
#include "platform/anim/animator.h"
#include "platform/input/input_manager.h"
#include "platform/physics/physics.h"
#include "platform/backend/backend.h"
#include "platform/render/render_system.h"
#include "platform/services/files.h"
#include "player/character_behavior.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;

namespace {

class BossGuardTest : public boss_arena::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        Load();
    }

    // The arena built afresh; `save` is written to the new data folder first.
    void Load(const std::string& save = "") {
        ArenaTest::Load(1, 7, save);
        guard = engine->FindObjectOfType<BossGuard>();
    }

    Health& GuardHealth() { return *guard->GetComponent<Health>(); }
    Animator& GuardAnimator() { return *guard->GetComponent<Animator>(); }
    bool Flag(const char* name) { return GuardAnimator().GetBool(name); }
    float GuardX() { return guard->GetTransform().Position().x; }
    std::vector<PopupSpike*> RisingSpikes() {
        std::vector<PopupSpike*> up;
        for (PopupSpike* s : engine->FindObjectsOfType<PopupSpike>())
            if (s->targetPos.y > s->orgPos.y) up.push_back(s);
        return up;
    }
    // A hit of the strongest shot, from player one.
    void Shoot() { GuardHealth().TakeDamage(ShotDamage, &PlayerOne()->GetObject(), false); }
    // Walks in until the guard senses player one and starts its drop.
    void WalkIn() { WalkInUntil([&] { return guard->Started(); }); }

    static constexpr int ShotDamage = 2;
    BossGuard* guard = nullptr;
};

TEST_F(BossGuardTest, WaitsAboveTheArenaWithItsSpikesInTheFloor) {
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(GuardHealth().MinDamageThreshold, 100);
    std::vector<PopupSpike*> spikes = engine->FindObjectsOfType<PopupSpike>();
    ASSERT_EQ(spikes.size(), 12u);
    for (std::size_t i = 0; i < spikes.size(); ++i)
        EXPECT_EQ(spikes[i]->GetTransform().Position(), (Vec3{-15.0f + 2.0f * static_cast<float>(i), -16.5f, 11}));
    EXPECT_EQ(ClosedWalls(), 0);
    Run(2);
    EXPECT_FALSE(guard->Started()) << "nobody in the arena yet";
}

// Up on the middle ledge, out of the guard's reach and above its stabs.
void OutOfReach(CharacterBehavior& player) {
    player.GetTransform().SetPosition({-6, -4.9f, player.GetTransform().Position().z});
}

TEST_F(BossGuardTest, FightFromTheDropToTheOpenArena) {
    ASSERT_NE(guard, nullptr);
    gm().SetPoints(250);
    WalkIn();

    // The drop-in: players frozen, boss music, the walls solid at once and shown 0.25 s apart.
    EXPECT_FALSE(gm().CanMove);
    ASSERT_TRUE(SoundManager::Instance(*engine).bossMusic);
    EXPECT_TRUE(SoundManager::Instance(*engine).bossMusic->IsPlaying());
    std::vector<BossWall*> walls = Walls();
    ASSERT_EQ(walls.size(), 20u);
    EXPECT_EQ(ClosedWalls(), 20);
    for (std::size_t i = 0; i < walls.size(); ++i) EXPECT_FLOAT_EQ(walls[i]->Order, 0.25f * static_cast<float>(i + 1));
    const float fallFrom = guard->GetTransform().Position().y;
    Run(1.2f);
    EXPECT_EQ(guard->GetTransform().Position().y, fallFrom) << "it hangs until 1.25 s after the player is sensed";

    // The landing: a spike wave from the guard outward, the players free 2 s later, the first
    // attack 3.5 s after it landed.
    ASSERT_TRUE(RunUntil([&] { return guard->HasLanded(); }, 3));
    Run(0.1f);
    std::vector<PopupSpike*> rising = RisingSpikes();
    ASSERT_FALSE(rising.empty());
    for (PopupSpike* spike : rising) EXPECT_LE(std::fabs(spike->GetTransform().Position().x - GuardX()), 0.1f * 32 + 1);
    Run(2);
    EXPECT_TRUE(gm().CanMove);
    EXPECT_FALSE(Flag("Attack"));
    Run(1.5f);
    EXPECT_TRUE(Flag("Attack"));
    EXPECT_EQ(GuardHealth().MinDamageThreshold, 1);
    OutOfReach(*PlayerOne());

    // Phase 1: each of three hurts makes it immune and raises a spike wave 1.5 s later.
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(RunUntil([&] { return GuardHealth().MinDamageThreshold == 1 && !Flag("Hurt"); }, 10)) << k;
        Shoot();
        Step();
        EXPECT_EQ(guard->hurtCounter, k + 1);
        EXPECT_EQ(GuardHealth().MinDamageThreshold, 100);
        if (k < 2) {
            Run(1.45f);
            EXPECT_TRUE(RisingSpikes().empty()) << k;
            Run(0.1f);
            EXPECT_FALSE(RisingSpikes().empty()) << k;
        }
    }
    EXPECT_TRUE(guard->waitForPhase2 || guard->phase == BossGuard::StageEnum::Phase2);

    // Phase 2 once it is left of x = -8: bars in, players frozen, the gems taken 9 s later.
    ASSERT_TRUE(RunUntil([&] { return guard->phase == BossGuard::StageEnum::Phase2; }, 20));
    EXPECT_LT(GuardX(), -8);
    Step();
    EXPECT_FALSE(gm().CanMove);
    EXPECT_TRUE(Flag("Taunting"));
    EXPECT_EQ(GuardHealth().MinDamageThreshold, 100);
    Run(8.9f);
    EXPECT_EQ(gm().Points(), 250);
    Run(0.2f);
    EXPECT_EQ(gm().Points(), 0);
    EXPECT_EQ(guard->stolenGemCount, 250);
    Run(1);
    EXPECT_TRUE(Flag("Charging"));
    Run(1);
    EXPECT_EQ(guard->phase, BossGuard::StageEnum::Phase3);
    OutOfReach(*PlayerOne());

    // Phase 3: it deflects while it charges, and is open to hits for 3 s after every third
    // wall it hits.
    Run(2.5f);
    EXPECT_EQ(guard->GetComponent<AISimpleWalk>()->Speed, guard->ChargeSpeed);
    EXPECT_EQ(GuardHealth().MinDamageThreshold, 100);
    const int before = GuardHealth().CurrentHealth;
    Shoot();
    EXPECT_EQ(GuardHealth().CurrentHealth, before) << "deflected while charging";
    ASSERT_TRUE(RunUntil([&] { return Flag("Vulnerable"); }, 30));
    EXPECT_EQ(guard->wallCounter, 0);
    EXPECT_EQ(GuardHealth().MinDamageThreshold, 1);
    RenderSystem& render = RenderSystem::Of(*engine);
    // The arena is wider than a 16:9 view; a 21:9 phone screen shows both closed walls.
    render.SetBackend(MakeHeadlessBackend({"Dez", 1280, 540, false}));
    Run(0.1f);
    const std::string shot = engine->Config().dataDir + "/spear_guard.png";
    ASSERT_TRUE(render.SaveScreenshot(shot));

    // Hit in its dazed spells until it falls; 1 s later the arena opens.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Flag("Vulnerable") && !Flag("Hurt") && !Flag("Dying")) Shoot();
            return guard->IsDying();
        },
        90));
    Run(0.9f);
    EXPECT_FALSE(LevelVariables::bossDefeated);
    Run(0.2f);
    EXPECT_TRUE(LevelVariables::bossDefeated);
    EXPECT_TRUE(Traced("event bossDefeated"));
    EXPECT_EQ(gm().Points(), 250) << "the gems come back";
    EXPECT_FALSE(SoundManager::Instance(*engine).bossMusic->IsPlaying());
    Run(3 + 0.125f * 20 + 0.5f);
    EXPECT_EQ(ClosedWalls(), 0);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(LevelVariables::blockState[i]) << i;
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0);
}

TEST_F(BossGuardTest, ABeatenGuardStaysAwayAndLeavesTheMeleePart) {
    // The level's save says the guard was beaten and its walls opened.
    std::string blocks;
    for (int i = 0; i < 20; ++i) blocks += i ? ", true" : "true";
    const std::string save = "{\"bossDefeated\": true, \"blockState\": [" + blocks + "]}";
    Load(save);
    ASSERT_EQ(guard, nullptr) << "no active guard";
    EXPECT_TRUE(engine->FindObjectsOfType<BossWall>().empty());
    Part* part = engine->FindObjectOfType<Part>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetObject().TemplatePath(), Boss::MeleePartTemplate);
    EXPECT_EQ(part->UpgradeType, Part::UpgradeMode::EnableMelee);
    EXPECT_EQ(part->GetTransform().Position().x, -3);
    EXPECT_NEAR(part->GetTransform().Position().y, -3, 0.5f) << "it bobs where the guard waited";

    // With melee already unlocked, nothing appears.
    GlobalVariables::CanMelee = true;
    Load(save);
    EXPECT_EQ(engine->FindObjectOfType<Part>(), nullptr);
}

TEST_F(BossGuardTest, LeavingAfterTheWinSavesIt) {
    LevelVariables::bossDefeated = true;
    std::optional<std::string> saved = SaveLevel();
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("\"bossDefeated\": true"), std::string::npos);
}

TEST_F(BossGuardTest, DoesNotLookForAMissingPlayerOne) {
    WalkIn();
    ASSERT_TRUE(RunUntil([&] { return guard->HasLanded(); }, 4));
    engine->Destroy(PlayerOne()->GetObject());
    Run(8);
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0);
}

}  // namespace
