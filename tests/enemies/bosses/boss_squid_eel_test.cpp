// The squid and the eel on their real flooded arenas (World 6, level 42 and World 7, level
// 49): the opening timeline, the chase only while player one swims and only inside each
// boss's band of depth, the squid's ink, bubble and growing broods, the eel's star of eight
// balls and its stages, and each fight won through the protocol (walls open, the win
// remembered, the gems back) with nothing the boss started still acting after its death.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "boss_arena.h"
#include "content/scenes/world_scenes.h"
#include "enemies/bosses/boss_eel.h"
#include "enemies/bosses/boss_squid.h"
#include "enemies/bosses/boss_wall.h"
#include "enemies/control/health.h"
#include "game/audio/sound_manager.h"
#include "game/game_manager.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/pickups/magic_ring.h"
#include "level_objects/traps/give_damage_to_player.h"
#include "platform/anim/animator.h"
#include "platform/backend/backend.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/files.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"
#include "player/character_shoot.h"
#include "platform/input/input_manager.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;

namespace {

struct Arena {
    const char* name;
    int world;
    int level;
    bool squid;
};
constexpr Arena Squid{"Squid", 6, 42, true};
constexpr Arena Eel{"Eel", 7, 49, false};
constexpr int ArenaWalls = 10;
constexpr Vec2 InThePool{10, -4};  // where the boss senses a swimmer

class UnderwaterArena : public boss_arena::ArenaTest {
protected:
    // The arena built afresh; `save` is written to the new data folder first.
    void Load(const Arena& arena, const std::string& save = "") {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
        ArenaTest::Load(arena.world, arena.level, save);
        if (arena.squid) boss = squid = engine->FindObjectOfType<BossSquid>();
        else boss = eel = engine->FindObjectOfType<BossEel>();
        if (CharacterBehavior* one = PlayerOne()) one->Health = 999;  // the test does the fighting
    }

    Health& BossHealth() { return *boss->GetComponent<Health>(); }
    bool Flag(const char* name) { return boss->GetComponent<Animator>()->GetBool(name); }
    Vec3 BossAt() { return boss->GetTransform().Position(); }
    // Player one kept at a point for a while (the boss chases it there), stepping each frame.
    void HoldPlayerAt(Vec2 at, float seconds, const std::function<void()>& each = {}) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Transform& t = PlayerOne()->GetTransform();
            t.SetPosition({at, t.Position().z});
            Step();
            if (each) each();
        }
    }
    // Into the pool near the boss until it senses player one.
    void SwimIn() {
        HoldPlayerAt({5, -1}, 1);  // in the water, out of the boss's sight; the camera settles
        ASSERT_FALSE(boss->Started());
        ASSERT_TRUE(RunUntil(
            [&] {
                Transform& t = PlayerOne()->GetTransform();
                t.SetPosition({InThePool, t.Position().z});
                return boss->Started();
            },
            3))
            << "the boss never sensed the swimmer";
    }
    bool Tracking() { return squid ? squid->Stage() == BossSquid::StageEnum::Track : eel->Stage() == BossEel::StageEnum::Track; }
    // In and through the opening, to the first step of the chase.
    void StartFight() {
        SwimIn();
        ASSERT_TRUE(RunUntil([&] { return Tracking(); }, 5));
        Step();  // its first step of the chase opens it to hits
    }
    // A hit of the strongest shot, from player one.
    void Shoot(int damage = 2) { BossHealth().TakeDamage(damage, &PlayerOne()->GetObject(), false); }
    // Hits whenever the boss is open to them until it dies.
    void BeatIt(const std::function<void()>& each = {}) {
        ASSERT_TRUE(RunUntil(
            [&] {
                if (each) each();
                if (Tracking() && BossHealth().MinDamageThreshold == 1 && !Flag("Hurt")) Shoot();
                return boss->IsDead();
            },
            60))
            << "the boss never died";
    }
    int Count(const char* templatePath) {
        int n = 0;
        for (GiveDamageToPlayer* d : engine->FindObjectsOfType<GiveDamageToPlayer>())
            n += d->GetObject().TemplatePath() == templatePath;
        return n;
    }
    // The fight won: 3 s later the walls open one by one, and the gems are back at once.
    void ExpectWon(int gemsBefore) {
        EXPECT_TRUE(LevelVariables::bossDefeated);
        EXPECT_TRUE(Traced("event bossDefeated"));
        EXPECT_EQ(gm().Points(), gemsBefore) << "the gems come back";
        EXPECT_FALSE(SoundManager::Instance(*engine).bossMusic->IsPlaying());
        EXPECT_EQ(ClosedWalls(), ArenaWalls);
        Run(3 + 0.125f * ArenaWalls + 0.5f);
        EXPECT_EQ(ClosedWalls(), 0);
        for (int i = 0; i < ArenaWalls; ++i) EXPECT_TRUE(LevelVariables::blockState[i]) << i;
        EXPECT_EQ(engine->GetLog().ErrorCount(), 0);
    }

    UnderwaterBoss* boss = nullptr;
    BossSquid* squid = nullptr;
    BossEel* eel = nullptr;
};

// --- what both share: the opening and the chase ---------------------------------------------

class BothBosses : public UnderwaterArena, public ::testing::WithParamInterface<Arena> {
protected:
    void SetUp() override {
        Load(GetParam());
        ASSERT_NE(boss, nullptr);
        ASSERT_NE(PlayerOne(), nullptr);
    }
};

TEST_P(BothBosses, WaitsInThePoolDeflectingUntilASwimmerComesNear) {
    EXPECT_EQ(BossAt().xy(), (Vec2{17, -7}));
    EXPECT_EQ(BossHealth().MinDamageThreshold, 100);
    EXPECT_EQ(ClosedWalls(), 0);
    EXPECT_EQ(engine->FindObjectsOfType<BossWall>().size(), static_cast<std::size_t>(ArenaWalls));
    if (squid) {
        EXPECT_FALSE(squid->Bubble->ActiveSelf()) << "the bubble is hidden";
    }
    Run(2);
    EXPECT_FALSE(boss->Started()) << "player one is still at the door";
    const int before = BossHealth().CurrentHealth;
    Shoot();
    EXPECT_EQ(BossHealth().CurrentHealth, before);
}

TEST_P(BothBosses, OpeningLocksTheCameraClosesTheArenaTakesTheGemsAndThawsThePlayers) {
    const bool musicAtLock = GetParam().squid;
    gm().SetPoints(250);
    SwimIn();
    SoundManager& sound = SoundManager::Instance(*engine);
    auto bossMusic = [&] { return sound.bossMusic && sound.bossMusic->IsPlaying(); };

    // 0.1 s: the camera stops on the arena with its x locked (the squid's music starts here).
    Run(0.05f);
    EXPECT_FALSE(Camera().LockX);
    Run(0.1f);
    EXPECT_TRUE(Camera().LockX);
    EXPECT_FALSE(Camera().FollowsPlayer);
    EXPECT_EQ(bossMusic(), musicAtLock);
    EXPECT_EQ(ClosedWalls(), 0);

    // 0.6 s: the camera's x on the arena's middle; walls, gems, and the eel's music.
    Run(0.5f);
    EXPECT_TRUE(bossMusic());
    EXPECT_EQ(ClosedWalls(), ArenaWalls);
    EXPECT_EQ(gm().Points(), 0);
    EXPECT_EQ(boss->stolenGemCount, 250);
    EXPECT_FALSE(gm().CanMove);
    Run(0.2f);
    EXPECT_TRUE(Camera().FollowsPlayer);
    EXPECT_TRUE(Camera().LockX);
    EXPECT_FLOAT_EQ(Camera().GetTransform().Position().x, 17);

    // 3.6 s: the bars slide out and the players move again; 4.6 s: the chase, open to hits.
    Run(2.7f);
    EXPECT_FALSE(gm().CanMove);
    Run(0.1f);
    EXPECT_TRUE(gm().CanMove);
    Run(0.9f);
    EXPECT_FALSE(Tracking());
    EXPECT_EQ(BossHealth().MinDamageThreshold, 100);
    EXPECT_FLOAT_EQ(Camera().GetTransform().Position().x, 17) << "held on the arena's middle";
    Run(0.1f);
    EXPECT_TRUE(Tracking());
    Step();
    EXPECT_EQ(BossHealth().MinDamageThreshold, 1);
}

TEST_P(BothBosses, ChasesOnlyASwimmingPlayerOneAndOnlyInsideItsBand) {
    StartFight();
    const float step = boss->TrackSpeed / 60;

    // A swimmer up at the surface: the boss follows only as high as -1.5.
    float highest = -100;
    HoldPlayerAt({17, -0.5f}, 2.5f, [&] { highest = std::max(highest, BossAt().y); });
    EXPECT_GT(highest, UnderwaterBoss::BandTop - 0.01f);
    EXPECT_LE(highest, UnderwaterBoss::BandTop + step + 1e-4f);
    EXPECT_NEAR(BossAt().x, 17, step + 1e-4f);

    // A swimmer on the floor: down to its floor limit and no further; turned to the left
    // (its art faces right) while it swims that way, not once it is level with the player.
    const SpriteRenderer& sprite = *boss->GetComponent<SpriteRenderer>();
    HoldPlayerAt({12, -13}, 0.1f);
    EXPECT_TRUE(sprite.FlipX);
    float lowest = 100;
    HoldPlayerAt({12, -13}, 3, [&] { lowest = std::min(lowest, BossAt().y); });
    EXPECT_LT(lowest, boss->BandFloor() + 0.01f);
    EXPECT_GE(lowest, boss->BandFloor() - step - 1e-4f);
    EXPECT_FALSE(sprite.FlipX);

    // Put outside its band, it still swims back into it toward the player.
    for (float outside : {UnderwaterBoss::BandTop + 1, boss->BandFloor() - 1}) {
        boss->GetTransform().SetPosition({17, outside, BossAt().z});
        HoldPlayerAt({17, -6}, 0.5f);
        EXPECT_NEAR(BossAt().y, outside + (outside > -6 ? -0.5f : 0.5f) * boss->TrackSpeed, step) << outside;
    }

    // Out of the water: the chase stops where it is.
    PlayerOne()->ExitWater(0);
    const Vec3 stopped = BossAt();
    HoldPlayerAt({-10, 3}, 1.5f);
    EXPECT_FALSE(PlayerOne()->BehaviorState.Swimming);
    EXPECT_EQ(BossAt(), stopped);
}

TEST_P(BothBosses, TheStrongestGunHurtsItWhileItChasesAndItAnswers) {
    StartFight();
    CharacterShoot& gun = *PlayerOne()->shoot();
    PlayerOne()->BehaviorParameters().MaxWeapon = gun.LastWeaponIndex();
    gun.ChangeWeapon(gun.Weapons.back());
    const int before = BossHealth().CurrentHealth;
    // Level with the boss and to its left, facing it, firing under water.
    engine->Service<InputManager>().SimulateKey("Right", true);
    for (int shot = 0; shot < 8 && BossHealth().CurrentHealth == before; ++shot) {
        HoldPlayerAt({BossAt().x - 5, BossAt().y}, 0.1f);
        gun.ShootOnce();
        HoldPlayerAt({BossAt().x - 5, BossAt().y}, 0.25f);
    }
    engine->Service<InputManager>().SimulateKey("Right", false);
    EXPECT_LT(BossHealth().CurrentHealth, before) << "no shot of the gun hurt it";
    EXPECT_FALSE(Tracking()) << "a hurt is answered with ink or a discharge";
}

TEST_P(BothBosses, ABeatenBossStaysAwayAndItsWallsStayOpen) {
    std::string blocks;
    for (int i = 0; i < ArenaWalls; ++i) blocks += i ? ", true" : "true";
    Load(GetParam(), "{\"bossDefeated\": true, \"blockState\": [" + blocks + "]}");
    EXPECT_EQ(boss, nullptr) << "no active boss";
    EXPECT_TRUE(engine->FindObjectsOfType<BossWall>().empty());
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0);
}

TEST_P(BothBosses, LeavingAfterTheWinSavesIt) {
    LevelVariables::bossDefeated = true;
    std::optional<std::string> saved = SaveLevel();
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("\"bossDefeated\": true"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Arenas, BothBosses, ::testing::Values(Squid, Eel),
                         [](const ::testing::TestParamInfo<Arena>& info) { return std::string(info.param.name); });

// --- the squid ----------------------------------------------------------------------------------

class BossSquidTest : public UnderwaterArena {
protected:
    void SetUp() override {
        Load(Squid);
        ASSERT_NE(squid, nullptr);
    }
    bool In(BossSquid::StageEnum stage) { return squid->Stage() == stage; }
    bool BubbleShown() { return squid->Bubble->ActiveSelf(); }
    // One cycle from the hurt: 1 s of ink, the bubble, then a brood of `brood` babies laid
    // 0.5 s apart from 2 s into the bubble, and the chase again 2 s after the last.
    void ExpectCycle(int brood) {
        const std::size_t before = squid->Brood().size();
        const float fleeFrom = std::fabs(BossAt().x - PlayerOne()->GetTransform().Position().x);
        Shoot();
        Step(2);  // the hurt seen, then the first step of fleeing
        ASSERT_TRUE(In(BossSquid::StageEnum::Ink));
        EXPECT_TRUE(Flag("Inking"));
        EXPECT_EQ(BossHealth().MinDamageThreshold, 100);
        const int health = BossHealth().CurrentHealth;
        Shoot();
        EXPECT_EQ(BossHealth().CurrentHealth, health) << "deflected while it flees";

        // Fleeing: an ink cloud every fourth step, away from player one.
        HoldPlayerAt(InThePool, 0.95f);
        EXPECT_TRUE(In(BossSquid::StageEnum::Ink));
        EXPECT_EQ(Count("Weapons/Ink"), 14);
        EXPECT_GT(std::fabs(BossAt().x - InThePool.x), fleeFrom);
        ASSERT_TRUE(RunUntil([&] { return In(BossSquid::StageEnum::Bubble); }, 0.2f));
        EXPECT_EQ(Count("Weapons/Ink"), 15);

        // In the bubble: still, deflecting, laying from 2 s on.
        Step();
        EXPECT_TRUE(BubbleShown());
        EXPECT_FALSE(Flag("Inking"));
        const Vec3 still = BossAt();
        Run(1.95f);
        EXPECT_FALSE(Flag("Laying"));
        EXPECT_EQ(squid->Brood().size(), before);
        for (int i = 0; i < brood; ++i) {
            Run(i == 0 ? 0.1f : 0.5f);
            EXPECT_TRUE(Flag("Laying"));
            EXPECT_EQ(squid->Brood().size(), before + static_cast<std::size_t>(i) + 1) << "baby " << i;
        }
        EXPECT_EQ(BossAt(), still);
        EXPECT_EQ(BossHealth().MinDamageThreshold, 100);
        Run(1.9f);
        EXPECT_TRUE(In(BossSquid::StageEnum::Bubble));
        Run(0.2f);
        EXPECT_TRUE(In(BossSquid::StageEnum::Track));
        EXPECT_FALSE(BubbleShown());
        EXPECT_FALSE(Flag("Laying"));
    }
};

TEST_F(BossSquidTest, EachHurtBringsInkTheBubbleAndALargerBrood) {
    StartFight();
    EXPECT_EQ(squid->StageCount(), 1);
    ExpectCycle(3);
    EXPECT_EQ(squid->StageCount(), 2);
    ASSERT_TRUE(RunUntil([&] { return !Flag("Hurt"); }, 2));
    ExpectCycle(6);
    EXPECT_EQ(squid->StageCount(), 3);
    for (Object* baby : squid->Brood()) EXPECT_EQ(baby->TemplatePath(), squid->babyTemplate);
}

TEST_F(BossSquidTest, BeatenOnItsArenaItOpensTheWallsAndItsBroodDiesWithIt) {
    gm().SetPoints(180);
    StartFight();
    // The picture: the squid in its bubble with its first brood, in the flooded arena, seen
    // by player one swimming beside it.
    const Vec2 right{24, -4};
    HoldPlayerAt(right, 1.5f);  // it chases player one over to the right
    Shoot();
    for (int i = 0; i < 6 * 60 && squid->Brood().size() < 3; ++i) HoldPlayerAt(right, 1.0f / 60);
    ASSERT_EQ(squid->Brood().size(), 3u);
    const Vec3 hiding = BossAt();
    EXPECT_LT(hiding.x, right.x - 5) << "it fled to the left";
    HoldPlayerAt({hiding.x + 6, hiding.y + 2}, 0.4f);
    Screenshot("squid.png");
    BeatIt([&] { PlayerOne()->GetTransform().SetPosition({InThePool, PlayerOne()->GetTransform().Position().z}); });
    EXPECT_EQ(squid->StageCount(), 4) << "broods of 3, 6 and 9 before the last hit";
    Step();
    EXPECT_EQ(squid->Stage(), BossSquid::StageEnum::Dead);
    Run(0.6f);
    EXPECT_TRUE(squid->Brood().empty()) << "no baby outlives its mother";
    ExpectWon(180);
}

TEST_F(BossSquidTest, KilledInItsBubbleItLaysNothingMore) {
    StartFight();
    Shoot();
    ASSERT_TRUE(RunUntil([&] { return In(BossSquid::StageEnum::Bubble); }, 2));
    Run(2.1f);
    ASSERT_EQ(squid->Brood().size(), 1u);
    // A scripted kill through its own hand passes the deflection.
    BossHealth().MinDamageThreshold = 0;
    BossHealth().TakeDamage(100, &squid->GetObject(), false);
    Step();
    ASSERT_TRUE(squid->IsDead());
    EXPECT_FALSE(BubbleShown());
    Run(4);
    EXPECT_TRUE(squid->Brood().empty());
    EXPECT_EQ(squid->StageCount(), 1) << "its pending next stage never came";
    EXPECT_EQ(Count(squid->babyTemplate.c_str()), 0);
}

// --- the eel ------------------------------------------------------------------------------------

class BossEelTest : public UnderwaterArena {
protected:
    void SetUp() override {
        Load(Eel);
        ASSERT_NE(eel, nullptr);
    }
    bool In(BossEel::StageEnum stage) { return eel->Stage() == stage; }
    Animator& EelAnimator() { return *eel->GetComponent<Animator>(); }
    std::vector<MagicRing*> Balls() {
        std::vector<MagicRing*> balls;
        for (Object* o : eel->Balls()) balls.push_back(o->GetComponent<MagicRing>());
        return balls;
    }
    // The one layer with weight.
    int ShownLayer() {
        int shown = -1;
        for (int i = 0; i < EelAnimator().LayerCount(); ++i)
            if (EelAnimator().GetLayerWeight(i) > 0) {
                EXPECT_EQ(shown, -1) << "two layers weighted";
                shown = i;
            }
        return shown;
    }
};

TEST_F(BossEelTest, EachHurtDischargesAStarOfEightAndTheNextStageIsFasterAndHarder) {
    StartFight();
    EXPECT_EQ(EelAnimator().LayerCount(), 4);
    auto* contact = eel->GetComponent<GiveDamageToPlayer>();
    for (int stage = 1; stage <= 3; ++stage) {
        ASSERT_TRUE(RunUntil([&] { return !Flag("Hurt"); }, 2));
        const float speed = eel->TrackSpeed;
        const int damage = contact->DamageToGive;
        Shoot();
        Step(2);  // the hurt seen, then the first step of the charge
        ASSERT_TRUE(In(BossEel::StageEnum::Zap)) << stage;
        EXPECT_TRUE(Flag("Zap"));
        EXPECT_EQ(BossHealth().MinDamageThreshold, 100);
        const Vec3 at = BossAt();

        // 0.75 s in: the star, from the eel and two units out along the axes.
        Run(0.7f);
        EXPECT_TRUE(eel->Balls().empty());
        Run(0.1f);
        std::vector<MagicRing*> balls = Balls();
        ASSERT_EQ(balls.size(), 8u) << stage;
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(balls[k]->Direction, BossEel::Star[k].direction) << k;
            const Vec2 from = at.xy() + BossEel::Star[k].offset;
            const Vec2 flown = balls[k]->GetTransform().Position().xy() - from;
            EXPECT_GT(Vec2::Dot(flown, BossEel::Star[k].direction), 0) << k << ": flies its way";
            EXPECT_LT(flown.Length(), 1.5f) << k;
        }
        EXPECT_EQ(BossAt(), at) << "still while it discharges";

        // 2 s in: the next look, faster, harder hitting, open to hits again.
        Run(1.15f);
        EXPECT_TRUE(In(BossEel::StageEnum::Zap));
        Run(0.1f);
        EXPECT_TRUE(In(BossEel::StageEnum::Track));
        EXPECT_FALSE(Flag("Zap"));
        EXPECT_EQ(eel->StageCount(), stage);
        EXPECT_EQ(ShownLayer(), stage);
        EXPECT_FLOAT_EQ(eel->TrackSpeed, speed + 0.5f);
        EXPECT_EQ(contact->DamageToGive, damage + 1);
        EXPECT_NE(trace->Text().find("Zap! Stage is now " + std::to_string(stage) + " and health is " +
                                     std::to_string(8 - 2 * stage)),
                  std::string::npos);
    }
    Run(2.5f);
    EXPECT_TRUE(eel->Balls().empty()) << "the balls fade out by themselves";
}

TEST_F(BossEelTest, AStageBeyondItsLooksKeepsTheLastLayer) {
    StartFight();
    // Weak hits: one point each, so it discharges more often than it has looks.
    for (int stage = 1; stage <= 5; ++stage) {
        ASSERT_TRUE(RunUntil([&] { return BossHealth().MinDamageThreshold == 1 && !Flag("Hurt"); }, 4)) << stage;
        Shoot(1);
        ASSERT_TRUE(RunUntil([&] { return eel->StageCount() == stage; }, 3)) << stage;
        EXPECT_EQ(ShownLayer(), std::min(stage, 3)) << stage;
    }
    EXPECT_NE(trace->Text().find("no animator layer 4 (it has 4); showing layer 3"), std::string::npos);
    EXPECT_NE(trace->Text().find("no animator layer 5 (it has 4); showing layer 3"), std::string::npos);
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0);
}

TEST_F(BossEelTest, BeatenOnItsArenaItOpensTheWalls) {
    gm().SetPoints(120);
    StartFight();
    int sparking = 0;
    BeatIt([&] {
        // The picture: the eel's first star of balls a moment after the discharge.
        if (eel->Balls().size() == 8 && eel->StageCount() == 0 && ++sparking == 12) Screenshot("eel.png");
        PlayerOne()->GetTransform().SetPosition({InThePool, PlayerOne()->GetTransform().Position().z});
    });
    EXPECT_GE(sparking, 12) << "pictured";
    EXPECT_EQ(eel->StageCount(), 3);
    Step();
    EXPECT_EQ(eel->Stage(), BossEel::StageEnum::Dead);
    ExpectWon(120);
}

TEST_F(BossEelTest, KilledWhileChargingItNeitherDischargesNorComesBack) {
    StartFight();
    Shoot();
    Step();
    ASSERT_TRUE(In(BossEel::StageEnum::Zap));
    BossHealth().MinDamageThreshold = 0;
    BossHealth().TakeDamage(100, &eel->GetObject(), false);
    Step();
    ASSERT_TRUE(eel->IsDead());
    auto* contact = eel->GetComponent<GiveDamageToPlayer>();
    Run(1.9f);  // past its discharge (0.75 s) and its next stage (2 s)
    EXPECT_TRUE(eel->Balls().empty());
    EXPECT_EQ(Count(eel->zapTemplate.c_str()), 0);
    EXPECT_EQ(eel->StageCount(), 0);
    EXPECT_EQ(contact->DamageToGive, 0) << "a dead eel hurts no one";
    EXPECT_FALSE(contact->Enabled());
    EXPECT_EQ(trace->Text().find("Zap! Stage"), std::string::npos);
}

TEST_F(BossEelTest, DyingWithBallsInFlightTakesThemAlong) {
    StartFight();
    Shoot();
    ASSERT_TRUE(RunUntil([&] { return eel->Balls().size() == 8; }, 1));
    BossHealth().MinDamageThreshold = 0;
    BossHealth().TakeDamage(100, &eel->GetObject(), false);
    Run(0.1f);
    EXPECT_TRUE(eel->Balls().empty());
    EXPECT_EQ(Count(eel->zapTemplate.c_str()), 0);
}

}  // namespace
