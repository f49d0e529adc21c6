// World 1 as a player meets it: for each level (the bonus level too) a keyboard replay kept
// in tests/fixtures/replays/ walks it from the door the players arrive at to its forward
// door. Each run checks that the forward door was taken, that the next level was built, lit
// and drawn (a picture that is not one colour), and that player one never left the level
// box. How to re-record a replay: assets/Levels/src/README.md.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <set>
#include <sstream>

#include "content/scenes/world_scenes.h"
#include "game/game_manager.h"
#include "game/level/gateway.h"
#include "game/level/level_limits.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "platform/backend/backend.h"
#include "platform/input/input_manager.h"
#include "platform/render/render_system.h"
#include "player/character_behavior.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;
using testing_support::TraceRecorder;

namespace {

struct PlayThrough {
    int levelNumber;      // the level the replay plays
    std::string replay;   // file in tests/fixtures/replays/
    std::string scene;    // the scene its forward door loads
    int nextLevelNumber;  // the level built at the end
    int expectedErrors;   // error lines the run may log (a world without layouts logs one)
};

void PrintTo(const PlayThrough& c, std::ostream* os) { *os << "level " << c.levelNumber << " (" << c.replay << ")"; }

constexpr int MaxFrames = 60 * 90;

std::string ReadReplay(const std::string& name) {
    std::ifstream in(std::string(DEZ_TEST_FIXTURES) + "/replays/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int SceneLoads(const TraceRecorder& trace, const std::string& scene) {
    int n = 0;
    for (const std::string& line : trace.Lines())
        if (line.ends_with("event scene " + scene)) ++n;
    return n;
}

// The distinct colours of a saved picture, counted up to a few.
int ColoursIn(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < s->h && colours.size() < 8; y += 4) {
        const auto* row = static_cast<const std::uint32_t*>(s->pixels) + y * (s->pitch / 4);
        for (int x = 0; x < s->w && colours.size() < 8; x += 4) colours.insert(row[x]);
    }
    SDL_FreeSurface(s);
    return static_cast<int>(colours.size());
}

class World1PlayThrough : public ::testing::TestWithParam<PlayThrough> {
protected:
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
    }
    void TearDown() override { GlobalVariables::ResetToDefaults(); }
};

TEST_P(World1PlayThrough, ReplayTakesTheForwardDoorIntoTheNextLitLevel) {
    const PlayThrough& c = GetParam();
    ASSERT_TRUE(StartInLevel(1, c.levelNumber));
    auto engine = MakeEngine();
    TraceRecorder trace(*engine);
    const std::string replay = ReadReplay(c.replay);
    ASSERT_FALSE(replay.empty()) << c.replay;
    ASSERT_TRUE(engine->Service<InputManager>().LoadReplay(replay, c.replay));
    engine->LoadScene("World1");
    Step(*engine, 4);  // the door spawns player one 0.025 s after the start

    auto* grid = engine->FindObjectOfType<PickerTileMap>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->LevelNumber, c.levelNumber);
    Gateway* arrival = nullptr;
    for (Gateway* g : engine->FindObjectsOfType<Gateway>())
        if (g->occupied) arrival = g;
    ASSERT_NE(arrival, nullptr);
    auto* limits = engine->FindObjectOfType<LevelLimits>();
    ASSERT_NE(limits, nullptr);
    const Rect box{limits->LeftLimit, limits->BottomLimit, limits->RightLimit - limits->LeftLimit,
                   limits->TopLimit - limits->BottomLimit};

    // Play until a door takes player one; the trail says where it got to when it fails.
    bool taken = false;
    DirectionEnum takenDirection = DirectionEnum::Backwards;
    std::ostringstream trail;
    int outside = 0;
    const int loadsBefore = SceneLoads(trace, c.scene);
    int frame = 0;
    for (; frame < MaxFrames && SceneLoads(trace, c.scene) == loadsBefore; ++frame) {
        Step(*engine);
        if (!taken)
            for (Gateway* g : engine->FindObjectsOfType<Gateway>())
                if (g != arrival && g->transporting) {
                    taken = true;
                    takenDirection = g->Direction;
                }
        CharacterBehavior* player = GameManager::Instance(*engine).Player.Get();
        if (!player || taken) continue;
        Vec2 p = player->GetTransform().Position().xy();
        if (frame % 60 == 0) trail << " " << frame / 60 << "s:(" << p.x << "," << p.y << ")";
        if (!box.Contains(p)) ++outside;
    }
    ASSERT_TRUE(taken) << "no door taken in " << MaxFrames / 60 << " s; player one at" << trail.str();
    EXPECT_EQ(takenDirection, DirectionEnum::Forwards) << "the door taken leads back";
    EXPECT_EQ(outside, 0) << "frames with player one outside the level box";
    ASSERT_GT(SceneLoads(trace, c.scene), loadsBefore);

    // The next level: built, its player spawned, lit, and drawn.
    for (int i = 0; i < 120; ++i) {
        Step(*engine);
        grid = engine->FindObjectOfType<PickerTileMap>();
        if (grid && grid->LevelNumber == c.nextLevelNumber && GameManager::Instance(*engine).Player) break;
    }
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->LevelNumber, c.nextLevelNumber);
    EXPECT_EQ(GlobalVariables::WorldIndex, 1);
    EXPECT_GT(grid->TileMap->TileCount(), 0u);
    EXPECT_NE(GameManager::Instance(*engine).Player.Get(), nullptr);
    RenderSystem& render = RenderSystem::Of(*engine);
    EXPECT_GT(render.AmbientIntensity(), 0);
    render.SetBackend(MakeHeadlessBackend({}));
    Step(*engine, 70);  // the fade-in clears
    const std::string shot = engine->Config().dataDir + "/next_level.png";
    ASSERT_TRUE(render.SaveScreenshot(shot));
    EXPECT_GE(ColoursIn(shot), 3) << "the next level is drawn, not one colour";
    EXPECT_EQ(engine->GetLog().ErrorCount(), c.expectedErrors);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, World1PlayThrough,
    ::testing::Values(PlayThrough{1, "world1_level1.txt", "World1", 2, 0},
                      PlayThrough{2, "world1_level2.txt", "World1", 3, 0},
                      PlayThrough{1002, "world1_level1002.txt", "World1", 2, 0},
                      PlayThrough{3, "world1_level3.txt", "World1", 4, 0},
                      PlayThrough{4, "world1_level4.txt", "World1", 5, 0},
                      PlayThrough{5, "world1_level5.txt", "World1", 6, 0},
                      PlayThrough{6, "world1_level6.txt", "World1", 7, 0}),
    [](const ::testing::TestParamInfo<PlayThrough>& info) { return "Level" + std::to_string(info.param.levelNumber); });

}  // namespace
