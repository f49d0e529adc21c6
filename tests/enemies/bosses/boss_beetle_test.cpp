// The beetle on its real arena (World 10, level 70): its three pillars found and sorted by x,
// the third sunk before the fight; the opening (the third pillar rises, the gems go, the
// shooter starts at 4.5 s), the rows of pillar moves that answer its first three hurts,
// turning to face player one, and its death, which opens the arena, gives the gems back and
// raises every pillar. Dying, it neither shoots nor turns nor takes the gems again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "boss_arena.h"
#include "content/scenes/world_scenes.h"
#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/bosses/boss_beetle.h"
#include "enemies/bosses/boss_pillar.h"
#include "enemies/bosses/boss_wall.h"
#include "enemies/control/health.h"
#include "game/audio/sound_manager.h"
#include "game/game_manager.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/anim/animator.h"
#include "platform/backend/backend.h"
#include "platform/physics/physics.h"
#include "platform/render/render_system.h"
#include "platform/services/files.h"
#include "player/character_behavior.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;

namespace {

constexpr float Up = -21, Down = -25;  // a pillar's middle when up and when sunk

class BossBeetleTest : public boss_arena::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        Load();
    }

    void Load(const std::string& save = "", int frames = 60) {
        ArenaTest::Load(10, 70, save, frames);
        beetle = engine->FindObjectOfType<BossBeetle>();
    }

    Health& BeetleHealth() { return *beetle->GetComponent<Health>(); }
    AIShootOnSight& Shooter() { return *beetle->GetComponent<AIShootOnSight>(); }
    bool Flag(const char* name) { return beetle->GetComponent<Animator>()->GetBool(name); }
    Vec3 At() { return beetle->GetTransform().Position(); }
    float Facing() { return beetle->GetTransform().LocalScale().x; }
    BossPillar& P(int n) { return *(n == 1 ? beetle->pillar1 : n == 2 ? beetle->pillar2 : beetle->pillar3).Get(); }
    float Y(int n) { return P(n).GetTransform().Position().y; }
    float Target(int n) { return P(n).targetPosition.y; }
    void Hit(int damage = 2) { BeetleHealth().TakeDamage(damage, &PlayerOne()->GetObject(), false); }
    // Onto the floor of the arena at x, in sight of the beetle; tough enough to outlast a
    // stray shot or two.
    void PlaceAt(float x) {
        CharacterBehavior* one = PlayerOne();
        one->Health = 50;
        one->GetTransform().SetPosition({x, -19, one->GetTransform().Position().z});
    }
    void StartFight(float x = -1) {
        PlaceAt(x);
        ASSERT_TRUE(RunUntil([&] { return beetle->Started(); }, 3)) << "the beetle never sensed the player";
    }

    BossBeetle* beetle = nullptr;
};

TEST_F(BossBeetleTest, FindsItsPillarsByXAndSinksTheThirdBeforeTheFight) {
    ASSERT_NE(beetle, nullptr);
    ASSERT_TRUE(beetle->pillar1 && beetle->pillar2 && beetle->pillar3);
    EXPECT_EQ(P(1).GetTransform().Position().x, -13);
    EXPECT_EQ(P(2).GetTransform().Position().x, -5);
    EXPECT_EQ(P(3).GetTransform().Position().x, 3);
    EXPECT_EQ(Y(1), Up);
    EXPECT_EQ(Y(2), Up);
    EXPECT_EQ(Y(3), Down) << "sunk at 10 units a second before the fight";
    EXPECT_NEAR(At().x, 3, 0.01f);
    EXPECT_LT(At().y, Down + 5 + 2) << "it rode the third pillar down";
    EXPECT_FALSE(Shooter().Enabled());
    EXPECT_EQ(ClosedWalls(), 0);
    Run(2);
    EXPECT_FALSE(beetle->Started());
    EXPECT_EQ(Facing(), -1) << "no turn before the fight";
    EXPECT_FALSE(Shooter().Enabled());
}

TEST_F(BossBeetleTest, AnOddPillarIsTheThirdAndTheLastOneFoundWins) {
    // Another pillar, right of the third, before the beetle looks for them.
    Load("", 4);
    Object* extra = engine->Instantiate("Obstacles/BossPillar", {11, -21, 7}, 0);
    ASSERT_NE(extra, nullptr);
    Run(1);
    ASSERT_NE(beetle, nullptr);
    EXPECT_EQ(beetle->pillar3.Get(), extra->GetComponent<BossPillar>());
    EXPECT_EQ(extra->GetTransform().Position().y, Down);
}

TEST_F(BossBeetleTest, APillarTurnsAroundFromWhereItIsAndSnapsOntoItsTarget) {
    ASSERT_NE(beetle, nullptr);
    BossPillar& pillar = P(2);
    pillar.Sink(1);
    Run(1);
    const float y = Y(2);
    EXPECT_NEAR(y, Up - 1, 0.05f);
    pillar.Rise(2);
    EXPECT_FLOAT_EQ(Target(2), y + 4) << "from where it stands, not from where it was heading";
    Step();
    EXPECT_GT(Y(2), y);
    pillar.targetPosition.y = Y(2) + 0.08f;
    const float target = Target(2);
    Step();
    EXPECT_EQ(Y(2), target) << "within 0.1 it is placed on its target at once";
}

TEST_F(BossBeetleTest, FightFromTheOpeningToTheRaisedPillars) {
    ASSERT_NE(beetle, nullptr);
    gm().SetPoints(250);
    StartFight();

    // The opening: the arena closes, the third pillar rises at 0.5 s and the gems go with
    // it, the players are free at 1 s, the shooter starts at 4.5 s.
    EXPECT_EQ(ClosedWalls(), 12);
    EXPECT_TRUE(SoundManager::Instance(*engine).bossMusic->IsPlaying());
    EXPECT_FALSE(gm().CanMove);
    Run(0.45f);
    EXPECT_EQ(Target(3), Down);
    EXPECT_EQ(gm().Points(), 250);
    Run(0.1f);
    EXPECT_EQ(Target(3), Up);
    EXPECT_EQ(gm().Points(), 0);
    EXPECT_EQ(beetle->stolenGemCount, 250);
    Run(0.5f);
    EXPECT_TRUE(gm().CanMove);
    Run(3.3f);
    EXPECT_FALSE(Shooter().Enabled());
    Run(0.2f);
    EXPECT_TRUE(Shooter().Enabled());
    EXPECT_EQ(Y(3), Up);

    // The first hurt: pillars 1 and 3 sink at half speed, the beetle jumps to pillar 1 at
    // 4 s, both rise at 6 s and the shooter comes back at 9 s.
    Hit();
    Step();
    EXPECT_FALSE(Shooter().Enabled());
    EXPECT_TRUE(beetle->Answering());
    Run(0.1f);
    EXPECT_EQ(Target(1), Down);
    EXPECT_EQ(Target(3), Down);
    EXPECT_EQ(Target(2), Up);
    EXPECT_EQ(P(1).speed, 1);
    Run(3.85f);
    EXPECT_NEAR(At().x, 3, 0.01f);
    Run(0.1f);
    EXPECT_EQ(At().x, -13);
    EXPECT_EQ(Facing(), 1) << "pillar 1 is left of pillar 2";
    Hit();
    EXPECT_EQ(beetle->BossStage, 1) << "a hurt while the row runs is not answered";
    Run(1.9f);
    EXPECT_TRUE(beetle->Answering());
    EXPECT_EQ(Target(1), Down);
    Run(0.1f);
    EXPECT_EQ(Target(1), Up);
    EXPECT_EQ(Target(3), Up);
    EXPECT_EQ(P(1).speed, 2);
    EXPECT_FALSE(beetle->Answering());
    Run(2.9f);
    EXPECT_FALSE(Shooter().Enabled());
    Run(0.1f);
    EXPECT_TRUE(Shooter().Enabled());
    ASSERT_FALSE(Screenshot("beetle.png").empty());

    // The second: pillars 1 and 2 sink, it jumps to pillar 2, both rise.
    ASSERT_TRUE(RunUntil([&] { return !Flag("Hurt"); }, 2));
    Hit();
    Run(0.15f);
    EXPECT_EQ(Target(1), Down);
    EXPECT_EQ(Target(2), Down);
    Run(4);
    EXPECT_EQ(At().x, -5);
    EXPECT_EQ(Facing(), 1) << "pillar 2 is not right of itself";
    Run(2);
    EXPECT_EQ(Target(1), Up);
    EXPECT_EQ(Target(2), Up);
    Run(3);
    EXPECT_TRUE(Shooter().Enabled());

    // The third: pillar 3 sinks, pillar 1 sinks at 4 s, pillar 3 rises at 5 s, the shooter
    // comes back at 6.5 s.
    ASSERT_TRUE(RunUntil([&] { return !Flag("Hurt"); }, 2));
    Hit();
    Run(0.15f);
    EXPECT_EQ(Target(3), Down);
    EXPECT_EQ(Target(1), Up);
    Run(3.9f);
    EXPECT_EQ(Target(1), Down);
    Run(1);
    EXPECT_EQ(Target(3), Up);
    Run(1.4f);
    EXPECT_FALSE(Shooter().Enabled());
    Run(0.1f);
    EXPECT_TRUE(Shooter().Enabled());
    EXPECT_EQ(At().x, -5) << "it stays on pillar 2";

    // A fourth hurt changes nothing and leaves the shooter off; a turn brings it back.
    ASSERT_TRUE(RunUntil([&] { return !Flag("Hurt"); }, 2));
    Hit();
    Run(1);
    EXPECT_EQ(beetle->BossStage, 4);
    EXPECT_FALSE(Shooter().Enabled());
    EXPECT_EQ(Target(1), Down);
    PlaceAt(-9);
    Step();
    EXPECT_TRUE(Flag("Turning"));
    Run(0.4f);
    EXPECT_EQ(Facing(), 1);
    Run(0.05f);
    EXPECT_EQ(Facing(), -1);
    EXPECT_FALSE(Flag("Turning"));
    EXPECT_TRUE(Shooter().Enabled());

    // Its death: 1 s after "Dying" the arena opens and the gems come back; 2 s later every
    // pillar rises by 4 from where it stands.
    const float before[] = {Target(1), Target(2), Target(3)};
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!Flag("Hurt") && !Flag("Dying")) Hit();
            return Flag("Dying");
        },
        20));
    Run(0.9f);
    EXPECT_FALSE(LevelVariables::bossDefeated);
    int held = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!LevelVariables::bossDefeated) held = gm().Points();
            return LevelVariables::bossDefeated;
        },
        0.2f));
    EXPECT_TRUE(Traced("event bossDefeated"));
    EXPECT_EQ(gm().Points() - held, 250) << "the gems come back";
    EXPECT_FALSE(SoundManager::Instance(*engine).bossMusic->IsPlaying());
    Run(2);
    for (int n = 1; n <= 3; ++n) EXPECT_FLOAT_EQ(Target(n), before[n - 1] + 4) << "pillar " << n;
    Run(3 + 0.125f * 12 + 0.5f);
    EXPECT_EQ(ClosedWalls(), 0);
    EXPECT_GE(gm().Points(), 250) << "its death rises take nothing";
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0);

    std::optional<std::string> saved = SaveLevel();
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("\"bossDefeated\": true"), std::string::npos);
}

TEST_F(BossBeetleTest, ItsDeathRisesNeverTakeTheGems) {
    ASSERT_NE(beetle, nullptr);
    gm().SetPoints(250);
    StartFight();
    Run(5);
    ASSERT_EQ(gm().Points(), 0);
    // Killed by its first hurt: no row was answered, so its stage is still 0.
    Hit(BeetleHealth().CurrentHealth);
    ASSERT_TRUE(RunUntil([&] { return LevelVariables::bossDefeated; }, 3));
    EXPECT_EQ(beetle->BossStage, 0);
    EXPECT_GE(gm().Points(), 250) << "the gems came back";
    Run(2.5f);
    EXPECT_EQ(Target(1), Up + 4) << "the pillars rose";
    EXPECT_GE(gm().Points(), 250) << "and took nothing";
    EXPECT_EQ(beetle->stolenGemCount, 250);
}

TEST_F(BossBeetleTest, DyingItNeitherShootsNorTurnsNorJumps) {
    ASSERT_NE(beetle, nullptr);
    StartFight();
    Run(5);
    // Hurt, so a jump to pillar 1 and the shooter's return are lined up; then killed, with
    // player one behind it.
    Hit();
    Run(0.5f);
    Hit(BeetleHealth().CurrentHealth);
    PlaceAt(9);
    Step();
    ASSERT_TRUE(beetle->IsDying());
    const Vec3 where = At();
    const float facing = Facing();
    for (int i = 0; i < 60 * 9; ++i) {
        Step();
        if (!beetle->GetObject().ActiveInHierarchy()) break;
        ASSERT_FALSE(Shooter().Enabled()) << "frame " << i;
        ASSERT_FALSE(Flag("Turning")) << "frame " << i;
        ASSERT_EQ(Facing(), facing) << "frame " << i;
        ASSERT_EQ(At().x, where.x) << "frame " << i;
    }
    EXPECT_TRUE(LevelVariables::bossDefeated);
}

TEST_F(BossBeetleTest, ABeatenBeetleStaysAwayAndLeavesItsPillarsUp) {
    std::string blocks;
    for (int i = 0; i < 12; ++i) blocks += i ? ", true" : "true";
    Load("{\"bossDefeated\": true, \"blockState\": [" + blocks + "]}");
    EXPECT_EQ(beetle, nullptr);
    EXPECT_TRUE(engine->FindObjectsOfType<BossWall>().empty());
    for (BossPillar* pillar : engine->FindObjectsOfType<BossPillar>())
        EXPECT_EQ(pillar->GetTransform().Position().y, Up);
}

}  // namespace
