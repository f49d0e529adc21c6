// The crawler boss on its real arena (World 4, level 28): it waits on the right wall until a
// player is sensed, then comes down, fires bursts of three toward -x, climbs back when hurt,
// jumps to the left wall, fires toward +x, climbs onto the ceiling and sweeps its laser over
// the middle of the arena. Its death opens the arena, gives the gems back and is remembered.
// Dying, it stops everything it started: it halts, its laser goes off, its loops go quiet.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "boss_arena.h"
#include "content/scenes/world_scenes.h"
#include "enemies/bosses/boss_crawler.h"
#include "enemies/bosses/boss_wall.h"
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
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/files.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"
#include "player/simple_projectile.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using Stage = BossCrawler::StageEnum;

namespace {

struct Shot {
    int frame;
    Vec2 direction, initialVelocity;
};

class BossCrawlerTest : public boss_arena::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        Load();
    }

    // The arena built afresh; `save` is written to the new data folder first.
    void Load(const std::string& save = "") {
        crawler = nullptr;
        frame = 0;
        shots.clear();
        seen.clear();
        ArenaTest::Load(4, 28, save);
        crawler = engine->FindObjectOfType<BossCrawler>();
    }

    Health& CrawlerHealth() { return *crawler->GetComponent<Health>(); }
    bool Flag(const char* name) { return crawler->GetComponent<Animator>()->GetBool(name); }
    Vec3 At() { return crawler->GetTransform().Position(); }

    // Every new shot of the crawler is written down as it appears.
    void AfterStep() override {
        ++frame;
        if (!crawler) return;
        for (SimpleProjectile* shot : engine->FindObjectsOfType<SimpleProjectile>())
            if (shot->Owner.Get() == &crawler->GetObject() && seen.insert(shot->CreationIndex()).second)
                shots.push_back({frame, shot->Direction, shot->InitialVelocity});
    }
    // A hit of the strongest shot, from player one.
    void Hit() { CrawlerHealth().TakeDamage(ShotDamage, &PlayerOne()->GetObject(), false); }
    // Walks in until the crawler senses player one.
    void WalkIn() { WalkInUntil([&] { return crawler->Started(); }); }
    // Behind the closed left wall, where neither shots nor the laser reach.
    void StepAside() {
        Transform& t = PlayerOne()->GetTransform();
        t.SetPosition({-27.1f, -27, t.Position().z});
    }
    bool LoopPlaying(const SoundClip& clip) {
        for (AudioSource* source : engine->FindObjectsOfType<AudioSource>())
            if (source->Clip() == clip && source->Loop() && source->IsPlaying()) return true;
        return false;
    }
    // From the start to the ceiling: hurt once in each firing stage.
    void ReachCeiling() {
        WalkIn();
        ASSERT_TRUE(RunUntil([&] { return crawler->Stage() == Stage::LeftFire; }, 5));
        Run(1.5f);
        StepAside();
        for (Stage firing : {Stage::LeftFire, Stage::RightFire}) {
            ASSERT_TRUE(RunUntil([&] { return crawler->Stage() == firing; }, 10));
            Hit();
            ASSERT_TRUE(RunUntil([&] { return crawler->Stage() != firing; }, 3));
        }
        ASSERT_TRUE(RunUntil([&] { return crawler->Stage() == Stage::OnCeiling; }, 10));
    }

    static constexpr int ShotDamage = 2;
    BossCrawler* crawler = nullptr;
    int frame = 0;
    std::vector<Shot> shots;
    std::set<std::uint64_t> seen;
};

TEST_F(BossCrawlerTest, HangsOnTheRightWallUntilAPlayerIsSensed) {
    ASSERT_NE(crawler, nullptr);
    EXPECT_EQ(At(), (Vec3{-6, -20, 7}));
    EXPECT_EQ(crawler->GetTransform().EulerZ(), 90);
    EXPECT_FALSE(crawler->LaserOn());
    const int walls = static_cast<int>(engine->FindObjectsOfType<BossWall>().size());
    EXPECT_EQ(walls, 10);
    Run(2);
    EXPECT_FALSE(crawler->Started());
    EXPECT_EQ(At(), (Vec3{-6, -20, 7})) << "it does not move before the fight";
    EXPECT_EQ(ClosedWalls(), 0) << "nor does it touch the walls";
}

TEST_F(BossCrawlerTest, FightFromTheDescentToTheOpenArena) {
    ASSERT_NE(crawler, nullptr);
    WalkIn();
    gm().SetPoints(250);

    // The start: players frozen, boss music, the arena closed, the camera held on it.
    EXPECT_FALSE(gm().CanMove);
    EXPECT_TRUE(SoundManager::Instance(*engine).bossMusic->IsPlaying());
    EXPECT_EQ(ClosedWalls(), 10);
    Run(0.5f);
    EXPECT_LT(At().y, -20) << "it comes down the wall";
    EXPECT_EQ(CrawlerHealth().MinDamageThreshold, 1);

    // The first landing: the gems go 0.35 s later, the players are free by 1.35 s, the first
    // burst comes at 2.05 s, all toward -x at 10 units per second more than a shot's own.
    ASSERT_TRUE(RunUntil([&] { return crawler->Stage() == Stage::LeftFire; }, 5));
    const int landed = frame;
    EXPECT_NEAR(At().y, -26, 0.1f) << "two units above the floor";
    RunUntil([&] { return gm().Points() == 0; }, 1);
    EXPECT_NEAR((frame - landed) / 60.0f, 0.35f, 0.04f);
    EXPECT_EQ(crawler->stolenGemCount, 250);
    RunUntil([&] { return gm().CanMove; }, 2);
    EXPECT_LE((frame - landed) / 60.0f, 1.36f);
    StepAside();
    ASSERT_TRUE(RunUntil([&] { return shots.size() >= 4; }, 6));
    EXPECT_NEAR((shots[0].frame - landed) / 60.0f, 2.05f, 0.04f);
    const float gaps[] = {0.333f, 0.333f, 2};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR((shots[i + 1].frame - shots[i].frame) / 60.0f, gaps[i], 0.04f) << "bursts of three, then 2 s";
    for (const Shot& s : shots) {
        EXPECT_EQ(s.direction, (Vec2{-1, 0}));
        EXPECT_EQ(s.initialVelocity, (Vec2{-10, 0}));
    }

    // A hurt stops the cannon; 2 s later it climbs, deflecting every hit on the way.
    Hit();
    const std::size_t fired = shots.size();
    Run(1.9f);
    EXPECT_EQ(crawler->Stage(), Stage::LeftFire);
    Run(0.2f);
    EXPECT_EQ(crawler->Stage(), Stage::LeftAscend);
    Step();
    EXPECT_EQ(CrawlerHealth().MinDamageThreshold, 100);
    const int health = CrawlerHealth().CurrentHealth;
    Hit();
    EXPECT_EQ(CrawlerHealth().CurrentHealth, health) << "deflected while it climbs";
    EXPECT_EQ(shots.size(), fired) << "no more shots once hurt";

    // At the ceiling it jumps to the left wall, 16 left and 4 down, mirrored.
    ASSERT_TRUE(RunUntil([&] { return crawler->Stage() == Stage::RightDescend; }, 5));
    EXPECT_NEAR(At().x, -22, 0.01f);
    EXPECT_NEAR(At().y, -24, 0.1f);
    EXPECT_LT(crawler->GetTransform().LocalScale().y, 0);
    ASSERT_TRUE(RunUntil([&] { return crawler->Stage() == Stage::RightFire; }, 5));
    const int landedLeft = frame;
    shots.clear();
    ASSERT_TRUE(RunUntil([&] { return shots.size() >= 3; }, 3));
    EXPECT_NEAR((shots[0].frame - landedLeft) / 60.0f, 0.55f, 0.04f);
    for (const Shot& s : shots) EXPECT_EQ(s.initialVelocity, (Vec2{10, 0})) << "toward +x from the left wall";

    // Hurt again: up the left wall and onto the ceiling at (6, -20), upside down; 3 s later
    // it patrols toward -x.
    Hit();
    ASSERT_TRUE(RunUntil([&] { return crawler->Stage() == Stage::RightAscend; }, 3));
    ASSERT_TRUE(RunUntil([&] { return crawler->Stage() == Stage::OnCeiling; }, 5));
    EXPECT_EQ(At().x, 6);
    EXPECT_EQ(At().y, -20);
    EXPECT_EQ(crawler->GetTransform().EulerZ(), 180);
    EXPECT_EQ(crawler->GetTransform().LocalScale(), (Vec3{1, 1, 1}));
    Run(2.9f);
    EXPECT_EQ(At().x, 6);
    Run(0.2f);
    EXPECT_LT(crawler->Direction().x, 0);
    const float patrolScale = crawler->GetTransform().LocalScale().x;

    // The laser: a halt where x rounds to -7, the beam on 1.417 s later, off past -21.
    ASSERT_TRUE(RunUntil([&] { return crawler->LaserFiring(); }, 6));
    EXPECT_EQ(std::nearbyint(At().x), -7);
    EXPECT_GT(At().x, -7.5f);
    EXPECT_EQ(crawler->Direction(), (Vec2{0, 0}));
    Run(1.4f);
    EXPECT_FALSE(crawler->LaserOn());
    Run(0.1f);
    EXPECT_TRUE(crawler->LaserOn());
    EXPECT_LT(crawler->Direction().x, 0);
    EXPECT_TRUE(LoopPlaying(crawler->LaserFx));
    Run(1);
    ASSERT_FALSE(Screenshot("crawler_laser.png").empty());
    ASSERT_TRUE(RunUntil([&] { return !crawler->LaserOn(); }, 6));
    EXPECT_LT(At().x, -21.5f);
    EXPECT_FALSE(LoopPlaying(crawler->LaserFx));
    // Back from the left end, the sweep starts again where x rounds to -21.
    ASSERT_TRUE(RunUntil([&] { return crawler->LaserFiring(); }, 8));
    EXPECT_EQ(std::nearbyint(At().x), -21);
    EXPECT_EQ(crawler->GetTransform().LocalScale().x, patrolScale) << "a wall reverses it without mirroring it";

    // Hit until it falls: it flashes red; when its animator says dead the arena opens.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!Flag("Hurt") && CrawlerHealth().CurrentHealth > 0) Hit();
            return CrawlerHealth().CurrentHealth == 0;
        },
        30));
    Step();
    EXPECT_EQ(crawler->GetComponent<SpriteRenderer>()->GetColor(), Color::Red());
    EXPECT_FALSE(LevelVariables::bossDefeated);
    ASSERT_TRUE(RunUntil([&] { return LevelVariables::bossDefeated; }, 3));
    EXPECT_TRUE(Traced("event bossDefeated"));
    EXPECT_EQ(gm().Points(), 250) << "the gems come back";
    EXPECT_FALSE(SoundManager::Instance(*engine).bossMusic->IsPlaying());
    Run(3 + 0.125f * 10 + 0.5f);
    EXPECT_EQ(ClosedWalls(), 0);
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0);

    // Leaving through a door keeps the win.
    std::optional<std::string> saved = SaveLevel();
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("\"bossDefeated\": true"), std::string::npos);
}

TEST_F(BossCrawlerTest, ABeatenCrawlerStaysAway) {
    std::string blocks;
    for (int i = 0; i < 10; ++i) blocks += i ? ", true" : "true";
    Load("{\"bossDefeated\": true, \"blockState\": [" + blocks + "]}");
    EXPECT_EQ(crawler, nullptr) << "no active crawler";
    EXPECT_TRUE(engine->FindObjectsOfType<BossWall>().empty());
}

TEST_F(BossCrawlerTest, KilledAsItStartsToClimbItStaysQuiet) {
    ASSERT_NE(crawler, nullptr);
    WalkIn();
    ASSERT_TRUE(RunUntil([&] { return crawler->Stage() == Stage::LeftFire; }, 5));
    ASSERT_TRUE(RunUntil([&] { return gm().CanMove; }, 3));
    StepAside();
    Hit();
    ASSERT_TRUE(RunUntil([&] { return crawler->Stage() == Stage::LeftAscend; }, 3));
    // Its crawling loop was due 1.25 s after the climb began; a kill comes first.
    CrawlerHealth().TakeDamage(100, &PlayerOne()->GetObject(), false);
    Step();
    const Vec3 where = At();
    Run(3);
    EXPECT_TRUE(LevelVariables::bossDefeated);
    EXPECT_EQ(At(), where);
    EXPECT_FALSE(LoopPlaying(crawler->MoveFx));
    EXPECT_FALSE(crawler->_loopSound);
}

// Killed at any moment, it stops where it is: no move, no laser, no loop, no shot, and
// nothing it had lined up comes later.
struct DeathCase {
    const char* name;
    std::function<bool(BossCrawler&)> moment;
};
void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

class BossCrawlerDeathTest : public BossCrawlerTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(BossCrawlerDeathTest, NothingItStartedGoesOn) {
    ASSERT_NE(crawler, nullptr);
    ASSERT_NO_FATAL_FAILURE(ReachCeiling());
    const DeathCase& c = GetParam();
    ASSERT_TRUE(RunUntil([&] { return c.moment(*crawler); }, 20)) << c.name;
    CrawlerHealth().TakeDamage(CrawlerHealth().CurrentHealth, &PlayerOne()->GetObject(), false);
    Step();
    ASSERT_TRUE(crawler->IsDying());
    const Vec3 where = At();
    const std::size_t fired = shots.size();
    for (int i = 0; i < 150 && !LevelVariables::bossDefeated; ++i) {
        Step();
        EXPECT_EQ(At(), where);
        EXPECT_FALSE(crawler->LaserOn());
        EXPECT_FALSE(LoopPlaying(crawler->LaserFx));
        EXPECT_FALSE(LoopPlaying(crawler->MoveFx));
    }
    EXPECT_TRUE(LevelVariables::bossDefeated);
    Run(3);
    EXPECT_FALSE(LoopPlaying(crawler->LaserFx));
    EXPECT_FALSE(LoopPlaying(crawler->MoveFx));
    EXPECT_EQ(shots.size(), fired);
    EXPECT_TRUE(gm().CanMove);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, BossCrawlerDeathTest,
    ::testing::Values(DeathCase{"LaserOn", [](BossCrawler& b) { return b.LaserOn(); }},
                      DeathCase{"HaltedForTheLaser",
                                [](BossCrawler& b) { return b.LaserFiring() && !b.LaserOn(); }},
                      DeathCase{"PatrollingTheCeiling",
                                [](BossCrawler& b) { return b.Direction().x < 0 && !b.LaserFiring(); }}),
    [](const ::testing::TestParamInfo<DeathCase>& info) { return std::string(info.param.name); });

}  // namespace
