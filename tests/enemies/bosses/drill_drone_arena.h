#pragma once
// The drill's and the drone's arenas built from their real levels, with what their scenario
// tests share on top of every arena's helpers: a sturdy player, the walls' records and the
// opening after the win.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "boss_arena.h"
#include "game/audio/sound_manager.h"
#include "platform/audio/audio_source.h"

namespace drill_drone_arena {

class ArenaTest : public boss_arena::ArenaTest {
protected:
    ArenaTest(int world, int level) : _world(world), _level(level) {}

    void SetUp() override {
        boss_arena::ArenaTest::SetUp();
        Load();
    }

    // The arena built afresh; `save` is written as its per-level save file first.
    void Load(const std::string& save = "") { boss_arena::ArenaTest::Load(_world, _level, save); }
    std::string SaveFile() const { return boss_arena::ArenaTest::SaveFile(_world); }

    // Player one stands where it is with health to spare: the test does the fighting.
    void Sturdy() { PlayerOne()->Health = 999; }
    bool EveryWallRecordedOpen() {
        for (game::BossWall* w : Walls())
            if (!game::LevelVariables::blockState[w->SaveIndex]) return false;
        return true;
    }

    // From a boss's death on: `delay` s later the win is recorded, the gems come back and the
    // regular music plays; the walls open one by one after it; left through a door, the next
    // visit finds neither the boss nor its walls.
    template <class BossType>
    void ExpectTheArenaOpensAfter(float delay, int stolen) {
        const int walls = static_cast<int>(Walls().size());
        Run(delay - 0.1f);
        EXPECT_FALSE(game::LevelVariables::bossDefeated);
        const int held = gm().Points();  // what the boss dropped, picked up
        Run(0.2f);
        EXPECT_TRUE(game::LevelVariables::bossDefeated);
        EXPECT_TRUE(Traced("event bossDefeated"));
        EXPECT_EQ(gm().Points(), held + stolen) << "the gems come back";
        platform::AudioSource* bossMusic = game::SoundManager::Instance(*engine).bossMusic.Get();
        EXPECT_TRUE(bossMusic && !bossMusic->IsPlaying());
        Run(3 + 0.125f * static_cast<float>(walls) + 0.5f);
        EXPECT_EQ(ClosedWalls(), 0);
        EXPECT_TRUE(EveryWallRecordedOpen());
        EXPECT_EQ(engine->GetLog().ErrorCount(), 0);

        std::optional<std::string> saved = SaveLevel();
        ASSERT_TRUE(saved);
        EXPECT_NE(saved->find("\"bossDefeated\": true"), std::string::npos);
        Load(*saved);
        EXPECT_EQ(engine->FindObjectOfType<BossType>(), nullptr);
        EXPECT_TRUE(Walls().empty());
    }

private:
    int _world, _level;
};

}  // namespace drill_drone_arena
