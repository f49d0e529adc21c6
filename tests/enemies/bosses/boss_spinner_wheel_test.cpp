// The spinner on its arena (World 3, level 21) and the wheel on its arena (World 5, level 35),
// each fought from the first sight of the player to the open arena: the spinner's power-up,
// its hurt stages and hops, the wheel's drop, rolling and hurt lock. A beaten boss stays away
// on the next visit, and nothing a dying boss started acts after its death.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boss_arena.h"
#include "content/scenes/world_scenes.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/bosses/boss_spinner.h"
#include "enemies/bosses/boss_wall.h"
#include "enemies/bosses/boss_wheel.h"
#include "enemies/control/enemy_controller.h"
#include "enemies/control/health.h"
#include "game/audio/sound_manager.h"
#include "game/game_manager.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/backend/backend.h"
#include "platform/input/input_manager.h"
#include "platform/physics/physics.h"
#include "platform/render/pixel_burst.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/files.h"
#include "platform/ui/speech_bubble.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;

namespace {

// One boss arena built from its real level, with the player walking in from its door.
class ArenaTest : public boss_arena::ArenaTest {
protected:
    // Sources playing this clip now (one-shots go when they end).
    int Playing(const SoundClip& clip) {
        int n = 0;
        for (AudioSource* source : engine->FindObjectsOfType<AudioSource>())
            n += clip && source->Clip() == clip && source->IsPlaying();
        return n;
    }
    bool Says(const std::string& text) {
        for (SpeechBubble* bubble : engine->FindObjectsOfType<SpeechBubble>())
            if (bubble->Text == text) return true;
        return false;
    }
    bool BossMusicPlaying() {
        AudioSource* music = SoundManager::Instance(*engine).bossMusic.Get();
        return music && music->IsPlaying();
    }
    // Up on a ledge out of the boss's reach.
    void StandAt(Vec2 at) {
        PlayerOne()->GetTransform().SetPosition({at, PlayerOne()->GetTransform().Position().z});
    }
    // Once `boss` is in the middle of the view.
    void Screenshot(const std::string& name, Object& boss) {
        ASSERT_TRUE(RunUntil(
            [&] {
                return std::fabs(boss.GetTransform().Position().x - Camera().GetTransform().Position().x) < 2;
            },
            5));
        ASSERT_FALSE(boss_arena::ArenaTest::Screenshot(name).empty());
    }
    // The arena opens 3 s after the win, one wall every 0.125 s, and remembers each wall.
    void ExpectArenaOpens(int walls) {
        Run(3 + 0.125f * static_cast<float>(walls) + 0.5f);
        EXPECT_EQ(ClosedWalls(), 0);
        for (int i = 0; i < walls; ++i) EXPECT_TRUE(LevelVariables::blockState[i]) << i;
    }
    // The level left through a door keeps the win; the next visit finds no boss and no walls.
    template <class BossT> void ExpectBeatenOnTheNextVisit(int world, int level, int walls) {
        std::optional<std::string> saved = SaveLevel();
        ASSERT_TRUE(saved);
        EXPECT_NE(saved->find("\"bossDefeated\": true"), std::string::npos);
        LevelVariables::Reset();
        Load(world, level, *saved);
        EXPECT_EQ(engine->FindObjectOfType<BossT>(), nullptr) << "no active boss";
        EXPECT_EQ(WallCount(), 0) << walls << " walls were opened for good";
        Run(3);
        EXPECT_EQ(engine->GetLog().ErrorCount(), 0);
    }

    static constexpr int ShotDamage = 2;  // the strongest shot
};

// --- the spinner ------------------------------------------------------------------------------

class BossSpinnerTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        LoadArena();
    }
    void LoadArena(const std::string& save = "") {
        Load(3, 21, save);
        spinner = engine->FindObjectOfType<BossSpinner>();
    }
    Health& SpinnerHealth() { return *spinner->GetComponent<Health>(); }
    AISimpleWalk& Walk() { return *spinner->GetComponent<AISimpleWalk>(); }
    EnemyController& Controller() { return *spinner->GetComponent<EnemyController>(); }
    Animator& Look() { return *spinner->GetComponent<Animator>(); }
    bool Grounded() { return Controller().State.IsGrounded(); }
    void Shoot() { SpinnerHealth().TakeDamage(ShotDamage, &PlayerOne()->GetObject(), false); }
    // Shoots every frame until the next hurt lands.
    void HurtOnce() {
        const int stage = spinner->hurtStage;
        ASSERT_TRUE(RunUntil([&] { return SpinnerHealth().MinDamageThreshold == 0; }, 5));
        ASSERT_TRUE(RunUntil(
            [&] {
                if (spinner->hurtStage == stage) Shoot();
                return spinner->hurtStage > stage;
            },
            2));
    }
    // Into the arena, then up on the middle ledge while it powers up.
    void StartFight() {
        WalkInUntil([&] { return spinner->awake; });
    }

    static constexpr Vec2 MiddleLedge{-5, -4.9f};
    static constexpr int ArenaWalls = 20;
    BossSpinner* spinner = nullptr;
};

TEST_F(BossSpinnerTest, WaitsPoweredDownAndLandsOnceBeforeTheFight) {
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(SpinnerHealth().MinDamageThreshold, 100);
    EXPECT_EQ(Walk().Speed, 0);
    // Placed a little above the floor, it lands once, with its sound and a shake.
    ASSERT_TRUE(RunUntil([&] { return Grounded(); }, 2));
    Step();
    EXPECT_EQ(Playing(spinner->LandSfx), 1);
    EXPECT_TRUE(Camera().Shaking());
    Run(3);
    EXPECT_EQ(Playing(spinner->LandSfx), 0) << "no second landing while it stands";
    EXPECT_FALSE(spinner->awake);
    EXPECT_EQ(ClosedWalls(), 0);
    const int health = SpinnerHealth().CurrentHealth;
    for (int i = 0; i < 5; ++i) Shoot();
    EXPECT_EQ(SpinnerHealth().CurrentHealth, health) << "immune while powered down";
}

TEST_F(BossSpinnerTest, FightFromThePowerUpToTheOpenArena) {
    ASSERT_NE(spinner, nullptr);
    gm().SetPoints(250);
    StartFight();

    // The start: walls solid, boss music, players frozen, the camera held on the spinner.
    EXPECT_EQ(ClosedWalls(), ArenaWalls);
    EXPECT_TRUE(BossMusicPlaying());
    EXPECT_FALSE(gm().CanMove);
    EXPECT_FALSE(Camera().FollowsPlayer);

    // The power-up: 2 s "PoweringUp" and its line, 6 s the players free, 6.25 s "Active".
    Run(1.95f);
    EXPECT_FALSE(Look().GetBool("PoweringUp"));
    Run(0.1f);
    EXPECT_TRUE(Look().GetBool("PoweringUp"));
    EXPECT_TRUE(Says("Intruder detected. Spinning up."));
    Run(3.9f);
    EXPECT_FALSE(gm().CanMove);
    Run(0.15f);
    EXPECT_TRUE(gm().CanMove);
    EXPECT_FALSE(Look().GetBool("Active"));
    Run(0.15f);
    EXPECT_TRUE(Look().GetBool("Active"));
    EXPECT_EQ(Playing(spinner->BootSfx), 1);
    StandAt(MiddleLedge);

    // 9.25 s: it spins and can be hurt; 10.5 s its loop sound starts.
    Run(2.9f);
    EXPECT_EQ(SpinnerHealth().MinDamageThreshold, 100);
    EXPECT_EQ(Walk().Speed, 0);
    Run(0.1f);
    EXPECT_EQ(SpinnerHealth().MinDamageThreshold, 0);
    EXPECT_EQ(Walk().Speed, 6);
    EXPECT_EQ(spinner->LoopSound(), nullptr);
    Run(1.3f);
    ASSERT_NE(spinner->LoopSound(), nullptr);
    EXPECT_TRUE(spinner->LoopSound()->IsPlaying());
    EXPECT_EQ(spinner->LoopSound()->Clip(), spinner->SpinSfx);

    // Hurt 1: stopped sound, immune for 1.9 s, 8 faster until it recovers.
    HurtOnce();
    Step();
    EXPECT_EQ(Look().GetInteger("HurtStage"), 1);
    EXPECT_EQ(spinner->LoopSound(), nullptr);
    EXPECT_EQ(Playing(spinner->SpinSfx), 0);
    EXPECT_EQ(SpinnerHealth().MinDamageThreshold, 100);
    EXPECT_EQ(Walk().Speed, 14);
    Run(1.8f);
    EXPECT_EQ(SpinnerHealth().MinDamageThreshold, 100);
    EXPECT_EQ(Walk().Speed, 14);
    Run(0.15f);
    EXPECT_EQ(SpinnerHealth().MinDamageThreshold, 0);
    EXPECT_EQ(Walk().Speed, 6);

    // Hurt 2: 4 slower and, 1.5 s later, the first hop; from then on every landing is
    // followed by a hop 0.1 s later.
    HurtOnce();
    Step();
    EXPECT_EQ(Walk().Speed, 2);
    Run(1.4f);
    EXPECT_TRUE(Grounded());
    Run(0.15f);
    EXPECT_FALSE(Grounded()) << "the first hop";
    int landings = 0;
    bool grounded = false;
    for (int i = 0; i < 3 * 60; ++i) {
        Step();
        if (Grounded() && !grounded) ++landings;
        grounded = Grounded();
    }
    EXPECT_GE(landings, 3) << "it bounces without pause";
    EXPECT_TRUE(Camera().Shaking());
    ASSERT_NO_FATAL_FAILURE(Screenshot("world3_spinner.png", spinner->GetObject()));

    // Hurt 3: 4 faster again, still hopping.
    HurtOnce();
    Step();
    EXPECT_EQ(Walk().Speed, 10);

    // Hurt 4 is its last: three really-hurt sounds, then the arena opens.
    HurtOnce();
    Step();
    EXPECT_TRUE(Look().GetBool("Dying"));
    EXPECT_FALSE(LevelVariables::bossDefeated);
    ASSERT_TRUE(RunUntil([&] { return LevelVariables::bossDefeated; }, 5));
    EXPECT_TRUE(Traced("event bossDefeated"));
    EXPECT_FALSE(BossMusicPlaying());
    EXPECT_EQ(LevelVariables::stolenGems, 0) << "it took no gems, so none come back";
    EXPECT_GE(gm().Points(), 250);
    ExpectArenaOpens(ArenaWalls);
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0);
    ExpectBeatenOnTheNextVisit<BossSpinner>(3, 21, ArenaWalls);
}

// The killing hurt starts a recovery (and, at stage 2, a hop) like any other: none of it may
// set the dead spinner spinning, looping its sound or hopping.
TEST_F(BossSpinnerTest, NothingItStartedActsAfterItsDeath) {
    StartFight();
    StandAt(MiddleLedge);
    ASSERT_TRUE(RunUntil([&] { return spinner->LoopSound() != nullptr; }, 12));
    spinner->hurtStage = 1;
    SpinnerHealth().CurrentHealth = 1;
    HurtOnce();
    Step();
    ASSERT_TRUE(Look().GetBool("Dying"));
    for (int i = 0; i < static_cast<int>(3.4f * 60); ++i) {
        Step();
        ASSERT_EQ(Playing(spinner->SpinSfx), 0) << "frame " << i;
        ASSERT_EQ(Playing(spinner->StartSfx), 0) << "frame " << i;
        ASSERT_NE(SpinnerHealth().MinDamageThreshold, 0) << "frame " << i;
        ASSERT_FALSE(Walk().Active()) << "frame " << i;
        ASSERT_TRUE(Controller().SnapToFloor) << "no hop, frame " << i;
    }
    ASSERT_TRUE(RunUntil([&] { return LevelVariables::bossDefeated; }, 1));
    Run(2);
    EXPECT_EQ(Playing(spinner->SpinSfx), 0);
}

// --- the wheel --------------------------------------------------------------------------------

class BossWheelTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        Load(5, 35);
        wheel = engine->FindObjectOfType<BossWheel>();
    }
    Health& WheelHealth() { return *wheel->GetComponent<Health>(); }
    AISimpleWalk& Walk() { return *wheel->GetComponent<AISimpleWalk>(); }
    EnemyController& Controller() { return *wheel->GetComponent<EnemyController>(); }
    Animator& Look() { return *wheel->GetComponent<Animator>(); }
    float Y() { return wheel->GetTransform().Position().y; }
    void Shoot(int damage = ShotDamage) { WheelHealth().TakeDamage(damage, &PlayerOne()->GetObject(), false); }
    // Shoots every frame until a point is lost.
    void HurtOnce() {
        const int health = WheelHealth().CurrentHealth;
        ASSERT_TRUE(RunUntil(
            [&] {
                if (WheelHealth().CurrentHealth == health) Shoot();
                return WheelHealth().CurrentHealth < health;
            },
            3));
    }
    void StartFight() {
        WalkInUntil([&] { return wheel->started; });
    }
    // Through the drop to the landing.
    void Land() {
        StartFight();
        ASSERT_TRUE(RunUntil([&] { return wheel->landed; }, 8));
    }

    static constexpr Vec2 RightLedge{2, -2.9f};
    static constexpr int ArenaWalls = 22;
    BossWheel* wheel = nullptr;
};

TEST_F(BossWheelTest, FightFromTheDropToTheOpenArena) {
    ASSERT_NE(wheel, nullptr);
    gm().SetPoints(250);
    const float hangY = Y();
    EXPECT_GT(hangY, 0);
    EXPECT_FALSE(Walk().Enabled());
    EXPECT_FALSE(Controller().Enabled());
    StartFight();

    // The start: walls, players frozen, boss music; it hangs 2.75 s, then falls at 9 a second.
    EXPECT_EQ(ClosedWalls(), ArenaWalls);
    EXPECT_FALSE(gm().CanMove);
    EXPECT_TRUE(BossMusicPlaying());
    Run(2.7f);
    EXPECT_EQ(Y(), hangY);
    Run(0.1f);
    EXPECT_LT(Y(), hangY);
    EXPECT_NEAR(hangY - Y(), 9 * 0.05f, 9 / 60.0f + 1e-3f);
    ASSERT_TRUE(RunUntil([&] { return wheel->landed; }, 4));
    EXPECT_EQ(Y(), BossWheel::LandY);
    EXPECT_FALSE(Camera().FollowsPlayer);
    Step();
    EXPECT_EQ(Playing(wheel->LandSfx), 1);

    // Two lines, 0.5 s and 3 s after landing; rolling from 5.5 s; players free 1 s later.
    Run(0.55f);
    EXPECT_TRUE(Says("Ha! Fresh meat for the wheel!"));
    Run(2.5f);
    EXPECT_TRUE(Says("Round and round you go!"));
    Run(2.35f);
    EXPECT_FALSE(wheel->attacking);
    EXPECT_FALSE(Walk().Enabled());
    Run(0.1f);
    EXPECT_TRUE(wheel->attacking);
    EXPECT_TRUE(Walk().Enabled());
    EXPECT_TRUE(Controller().Enabled());

    // Rolling left toward the player it charges at twice its speed; with the player behind
    // it, at its own speed.
    const float orgSpeed = wheel->OrgSpeed;
    EXPECT_LT(Walk().Direction().x, 0);
    EXPECT_EQ(Walk().Speed, 2 * orgSpeed) << "the player is ahead, on its left";
    StandAt(RightLedge);
    Step(2);
    EXPECT_EQ(Walk().Speed, orgSpeed) << "the player is behind it";
    EXPECT_FALSE(gm().CanMove);
    Run(1);
    EXPECT_TRUE(gm().CanMove);

    // At the left wall it turns: "Direction" keeps the way it came, the turn slams, and the
    // player is ahead again.
    ASSERT_TRUE(RunUntil([&] { return Walk().Direction().x > 0; }, 6)) << "it never turned";
    Step();
    EXPECT_EQ(Look().GetFloat("Direction"), -1);
    EXPECT_EQ(Playing(wheel->SlamSound), 1);
    EXPECT_EQ(Walk().Speed, 2 * orgSpeed);
    ASSERT_NO_FATAL_FAILURE(Screenshot("world5_wheel.png", wheel->GetObject()));

    // A hurt: for 0.5 s a point costs 100 damage, again while "Hurt" shows, then 5.
    HurtOnce();
    Step();
    EXPECT_EQ(WheelHealth().MinHurtDamage, BossWheel::LockedHurtDamage);
    const int health = WheelHealth().CurrentHealth;
    for (int i = 0; i < 20; ++i) {
        Run(0.02f);
        Shoot();
    }
    EXPECT_EQ(WheelHealth().CurrentHealth, health) << "40 damage in the lock cost nothing";
    Step(9);
    EXPECT_EQ(WheelHealth().MinHurtDamage, BossWheel::LockedHurtDamage);
    Step();
    EXPECT_EQ(WheelHealth().MinHurtDamage, BossWheel::OpenHurtDamage) << "0.5 s after the hurt";
    ASSERT_TRUE(RunUntil([&] { return !Look().GetBool("Hurt"); }, 2));
    Run(0.55f);
    EXPECT_EQ(WheelHealth().MinHurtDamage, BossWheel::OpenHurtDamage);

    // Hit until it dies: the wheel bursts into its pixels and goes once they have flown; the
    // arena opens 1 s after the death.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!Look().GetBool("Dying")) Shoot(BossWheel::OpenHurtDamage);
            return wheel->wasDead;
        },
        20));
    Object* wheelObject = wheel->WheelObject.Get();
    ASSERT_NE(wheelObject, nullptr) << "the wheel stays while it bursts";
    const PixelBurst& burst = *wheelObject->GetComponent<PixelBurst>();
    EXPECT_TRUE(wheel->dead);
    EXPECT_GT(burst.PixelCount(), 100);
    EXPECT_FALSE(wheelObject->GetComponent<SpriteRenderer>()->Enabled()) << "its pixels fly instead";
    const float lifetime = burst.Lifetime;
    Run(lifetime - 0.05f);
    ASSERT_NE(wheel->WheelObject.Get(), nullptr);
    EXPECT_TRUE(burst.IsPlaying());
    Run(0.1f);
    EXPECT_EQ(wheel->WheelObject.Get(), nullptr) << "gone once the burst has played";
    Run(0.9f - lifetime - 0.05f);
    EXPECT_FALSE(LevelVariables::bossDefeated);
    Run(0.15f);
    EXPECT_TRUE(LevelVariables::bossDefeated);
    EXPECT_TRUE(Traced("event bossDefeated"));
    EXPECT_FALSE(BossMusicPlaying());
    EXPECT_EQ(gm().Points(), 250) << "it took no gems and gave none";
    ExpectArenaOpens(ArenaWalls);
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0);
    ExpectBeatenOnTheNextVisit<BossWheel>(5, 35, ArenaWalls);
}

// Hanging, falling and talking it takes no hurt, so it cannot die where its frame would not
// see it; once rolling it can.
TEST_F(BossWheelTest, CannotBeHurtUntilItRolls) {
    const int health = WheelHealth().CurrentHealth;
    Shoot(20);
    EXPECT_EQ(WheelHealth().CurrentHealth, health) << "before the fight";
    StartFight();
    Run(3);
    Shoot(20);
    EXPECT_EQ(WheelHealth().CurrentHealth, health) << "falling";
    ASSERT_TRUE(RunUntil([&] { return wheel->landed; }, 4));
    Run(2);
    Shoot(20);
    EXPECT_EQ(WheelHealth().CurrentHealth, health) << "talking";
    ASSERT_TRUE(RunUntil([&] { return wheel->attacking; }, 5));
    Shoot(20);
    EXPECT_EQ(WheelHealth().CurrentHealth, health - 1);
}

}  // namespace
