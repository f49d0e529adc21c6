// The wasp and the king on their real arena (World 2, level 14): the legs in their order
// (wasp 0, king 0, wasp 1, king 1), the wasp's sweep along its curve, the king's bazooka,
// shield and beam after six deflections, and the wall opener that ends the fight.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "boss_arena.h"
#include "content/scenes/world_scenes.h"
#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/bosses/boss_king.h"
#include "enemies/bosses/boss_wall.h"
#include "enemies/bosses/boss_wasp.h"
#include "enemies/bosses/wall_opener.h"
#include "enemies/control/ai_react.h"
#include "enemies/control/health.h"
#include "game/audio/sound_manager.h"
#include "game/game_manager.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/anim/animator.h"
#include "platform/backend/backend.h"
#include "platform/input/input_manager.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;

namespace {

class BossKingWaspTest : public boss_arena::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        Load(2, 14);
        ASSERT_NE(PlayerOne(), nullptr);
        wasp = engine->FindObjectOfType<BossWasp>();
        ASSERT_NE(wasp, nullptr);
    }

    // On the floor at the arena's left, with health to spare: the test does the fighting.
    void Park() {
        PlayerOne()->Health = 999;
        Transform& t = PlayerOne()->GetTransform();
        t.SetPosition({-15, 17, t.Position().z});
    }
    void WalkIn() { WalkInUntil([&] { return wasp->GetComponent<AIReact>()->Reacting; }); }
    static void Hit(Health& h, int damage = 2) { h.TakeDamage(damage, nullptr, false); }
    BossKing* King() { return engine->FindObjectOfType<BossKing>(); }
    BossWasp* Wasp() { return engine->FindObjectOfType<BossWasp>(); }
    // A wasp brought down: hurt at the end of each sweep until it dies.
    void BringDown(BossWasp& w) {
        Health& h = *w.GetComponent<Health>();
        ASSERT_TRUE(RunUntil(
            [&] {
                const bool sweeping = w.CurrentStage() == BossWasp::Stage::ParabolaSweep ||
                                      w.CurrentStage() == BossWasp::Stage::SineSweep;
                const bool nearEnd = std::fabs(w.GetTransform().Position().x - w.left.x) < 2 ||
                                     std::fabs(w.GetTransform().Position().x - w.right.x) < 2;
                const bool firing = w.CurrentStage() == BossWasp::Stage::Shoot || w.CurrentStage() == BossWasp::Stage::Spray;
                if (!w.GetComponent<Animator>()->GetBool("Hurt") && ((sweeping && nearEnd) || (firing && w.inFiringPos)))
                    Hit(h);
                return w.CurrentStage() == BossWasp::Stage::Dead;
            },
            120));
    }
    // A king through its shield: a hurt, then deflected hits until it answers.
    void Shield(BossKing& k, BossKing::Stage until) {
        Health& h = *k.GetComponent<Health>();
        ASSERT_TRUE(RunUntil([&] { return k.CurrentStage() == BossKing::Stage::Bazooka; }, 20));
        Hit(h);
        ASSERT_TRUE(RunUntil([&] { return k.CurrentStage() == BossKing::Stage::Shield; }, 2));
        EXPECT_EQ(h.MinDamageThreshold, 10);
        ASSERT_TRUE(RunUntil(
            [&] {
                if (k.CurrentStage() == BossKing::Stage::Shield && !k.GetComponent<Animator>()->GetBool("Deflect") &&
                    h.MinDamageThreshold == 10)
                    Hit(h);
                return k.CurrentStage() == until || k.IsDead();
            },
            20));
    }

    BossWasp* wasp = nullptr;
};

TEST_F(BossKingWaspTest, SweepCurveFollowsTheCamera) {
    CameraController* camera = wasp->sceneCamera.Get();
    ASSERT_NE(camera, nullptr);
    const float cx = camera->GetTransform().Position().x;
    for (float x : {-15.0f, -5.0f, 0.0f, 5.0f})
        EXPECT_FLOAT_EQ(wasp->SweepCurve(x), 20 + 0.035f * (x - cx) * (x - cx)) << x;
}

TEST_F(BossKingWaspTest, TheLegsRunWaspKingWaspKing) {
    gm().SetPoints(200);
    WalkIn();
    // The opening: walls closing, boss music, the camera fixed on the arena; the gems go.
    EXPECT_FALSE(gm().CanMove);
    EXPECT_GT(ClosedWalls(), 0);
    EXPECT_TRUE(SoundManager::Instance(*engine).bossMusic->IsPlaying());
    EXPECT_TRUE(wasp->sceneCamera->LockX);
    Step(2);
    EXPECT_EQ(gm().Points(), 0);
    Park();

    // Wasp 0 sweeps along its curve from 6 s on.
    ASSERT_TRUE(RunUntil([&] { return wasp->CurrentStage() == BossWasp::Stage::ParabolaSweep; }, 7));
    // Each step it climbs or sinks toward the curve at its x.
    int against = 0, steps = 0;
    for (int i = 0; i < 180; ++i) {
        const Vec3 before = wasp->GetTransform().Position();
        const float curve = wasp->SweepCurve(before.x);
        Step();
        if (wasp->CurrentPhase() == BossWasp::SweepPhase::NoSweep || std::fabs(curve - before.y) < 0.25f) continue;
        ++steps;
        against += (wasp->GetTransform().Position().y - before.y) * (curve - before.y) <= 0;
    }
    EXPECT_GT(steps, 0);
    EXPECT_EQ(against, 0) << "the wasp heads for its curve";
    BringDown(*wasp);

    // King 0 comes in where the wasp fell; hit, it shields; six deflections bring the beam.
    Step(2);
    BossKing* king = King();
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(king->Number, 0);
    Park();
    ASSERT_TRUE(RunUntil([&] { return king->CurrentStage() == BossKing::Stage::Bazooka; }, 20));
    Step();
    EXPECT_TRUE(king->GetComponent<AIShootOnSight>()->Enabled()) << "the bazooka";
    Shield(*king, BossKing::Stage::Beam);
    EXPECT_EQ(king->ShieldAttackCount, 1);
    Run(0.55f);
    ASSERT_TRUE(king->Beam2);
    EXPECT_TRUE(king->Beam2->ActiveSelf());
    RenderSystem& render = RenderSystem::Of(*engine);
    render.SetBackend(MakeHeadlessBackend({"Dez", 1280, 540, false}));  // wide enough for both walls
    Step();
    ASSERT_TRUE(render.SaveScreenshot(engine->Config().dataDir + "/king_beam.png"));
    Run(0.75f);
    EXPECT_FALSE(king->Beam2->ActiveSelf());
    EXPECT_EQ(king->CurrentStage(), BossKing::Stage::Bazooka);

    // The second answer of a first-leg king: it dashes off and wasp 1 comes in.
    Shield(*king, BossKing::Stage::Jump);
    Run(1.6f);
    EXPECT_EQ(King(), nullptr);
    BossWasp* second = nullptr;
    for (BossWasp* w : engine->FindObjectsOfType<BossWasp>())
        if (w->Number == 1) second = w;
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->StartBars);
    BringDown(*second);

    // King 1 pops the energy spikes when it lands and dies at its second answer.
    Step(2);
    king = King();
    ASSERT_NE(king, nullptr);
    EXPECT_EQ(king->Number, 1);
    Park();
    ASSERT_TRUE(RunUntil([&] { return king->CurrentStage() == BossKing::Stage::Bazooka; }, 20));
    Shield(*king, BossKing::Stage::Beam);
    Run(1.3f);
    Shield(*king, BossKing::Stage::Dead);
    EXPECT_TRUE(king->IsDead());
    EXPECT_FALSE(SoundManager::Instance(*engine).bossMusic->IsPlaying());
    EXPECT_FALSE(LevelVariables::bossDefeated) << "this fight records no win";

    // Only the wall opener opens the arena.
    Run(3);
    EXPECT_GT(ClosedWalls(), 0);
    WallOpener* opener = engine->FindObjectOfType<WallOpener>();
    ASSERT_NE(opener, nullptr);
    Transform& t = PlayerOne()->GetTransform();
    t.SetPosition({opener->GetTransform().Position().x, opener->GetTransform().Position().y + 1, t.Position().z});
    Step(2);
    EXPECT_TRUE(opener->Opened);
    Run(5);
    EXPECT_EQ(ClosedWalls(), 0);
}

TEST_F(BossKingWaspTest, AKingKilledByHitsIsDoneForGood) {
    WalkIn();
    Park();
    BringDown(*wasp);
    Step(2);
    BossKing* king = King();
    ASSERT_NE(king, nullptr);
    ASSERT_TRUE(RunUntil([&] { return king->CurrentStage() == BossKing::Stage::Bazooka; }, 20));
    Health& h = *king->GetComponent<Health>();
    h.TakeDamage(h.CurrentHealth, nullptr, false);
    Step(2);
    EXPECT_TRUE(king->IsDead());
    EXPECT_FALSE(king->GetComponent<AIShootOnSight>()->Enabled());
    EXPECT_FALSE(SoundManager::Instance(*engine).bossMusic->IsPlaying());
    const float scale = king->GetTransform().LocalScale().x;
    Run(0.5f);
    EXPECT_EQ(king->GetTransform().LocalScale().x, scale) << "no more turning";
    Run(3);
    EXPECT_EQ(King(), nullptr) << "gone";
    EXPECT_EQ(Wasp(), nullptr) << "no wasp follows";
}

TEST_F(BossKingWaspTest, ADeadWaspHoldsItsFire) {
    WalkIn();
    Park();
    Health& h = *wasp->GetComponent<Health>();
    // Into its firing position, then killed while it still ignores hurts.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (wasp->CurrentStage() == BossWasp::Stage::ParabolaSweep && !wasp->GetComponent<Animator>()->GetBool("Hurt") &&
                (std::fabs(wasp->GetTransform().Position().x - wasp->left.x) < 2 ||
                 std::fabs(wasp->GetTransform().Position().x - wasp->right.x) < 2))
                Hit(h, 1);
            return wasp->inFiringPos;
        },
        60));
    Step(2);
    h.TakeDamage(100, nullptr, false);
    for (int i = 0; i < 120; ++i) {
        Step();
        EXPECT_FALSE(wasp->GetComponent<AIShootOnSight>()->Enabled()) << i;
    }
}

TEST_F(BossKingWaspTest, ABeamWithAMiddleOfNoWidthStaysOff) {
    Object* o = engine->Instantiate("Enemies/BossKing", {-5, 20, 0});
    BossKing* king = o->GetComponent<BossKing>();
    Step();
    king->Beam2->GetComponent<SpriteRenderer>()->SetSprite(nullptr);
    king->StartRoutine(king->StartBeam(0));
    Step(3);
    EXPECT_FALSE(king->Beam->ActiveSelf());
    EXPECT_FALSE(king->Beam2->ActiveSelf());
    EXPECT_TRUE(engine->GetLog().Contains("the beam's middle has no width"));
}

TEST_F(BossKingWaspTest, ABossThatDiesTooSoonForItsDeathRoutineSaysSo) {
    engine->RegisterTemplate("Test/QuickWasp", [](Object& root) {
        root.AddComponent<Health>().DestroyDelay = 0;
        root.AddComponent<BossWasp>();
    });
    engine->Instantiate("Test/QuickWasp", {0, 40, 0});
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0) << "the real wasp's delay outlasts its death step";
    Step();
    EXPECT_EQ(engine->GetLog().ErrorCount(), 1);
    EXPECT_TRUE(engine->GetLog().Contains("is shorter than its death routine"));
}

}  // namespace
