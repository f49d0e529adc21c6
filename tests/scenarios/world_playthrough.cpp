/*
 * Feeds recorded key input to a real engine, one frame at a time, and checks where it takes player
 * one. One entry point loads a replay whole, follows a single level until a door takes player one
 * and then inspects the level behind it. The other cuts a replay into sections by level and loads
 * each one when its scene starts, noting what is picked up on the way. Both set the run state
 * before the scene loads and learn of scene changes from the trace, so the recorder has to exist
 * before LoadScene.
 */
#include "world_playthrough.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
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
#include "level_objects/pickups/coin.h"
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

namespace world_playthrough {

void PrintTo(const PlayThrough& c, std::ostream* os) {
    *os << "world " << c.world << " level " << c.levelNumber << " (" << c.replay << ")";
}

void WorldPlayThrough::SetUp() {
    GlobalVariables::ResetToDefaults();
    LevelVariables::Reset();
}
// The run state is static, so without this the next test in the same process could start in the
// world reached here.
void WorldPlayThrough::TearDown() {
    GlobalVariables::ResetToDefaults();
}

// Parameter names must be unique within a suite, so one suite can hold a level number only once.
std::string CaseName(const ::testing::TestParamInfo<PlayThrough>& info) {
    return "Level" + std::to_string(info.param.levelNumber);
}

namespace {

// A file that cannot be opened gives an empty string, not an error; both callers check for that.
std::string ReadReplay(const std::string& name) {
    std::ifstream in(std::string(DEZ_TEST_FIXTURES) + "/replays/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Matches the end of the line, so loads of "World1" do not also count those of "World10".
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
        // The pitch is in bytes and a pixel takes four, so a quarter of it is the step from row to
        // row. Only every fourth pixel of every fourth row is looked at, and the search ends at
        // eight colours.
        const auto* row = static_cast<const std::uint32_t*>(s->pixels) + y * (s->pitch / 4);
        for (int x = 0; x < s->w && colours.size() < 8; x += 4) colours.insert(row[x]);
    }
    SDL_FreeSurface(s);
    return static_cast<int>(colours.size());
}

// The frame a trace line was logged at (its first word).
int FrameOf(const std::string& line) { return std::atoi(line.c_str()); }

struct Section {
    int level = 0;
    std::string lines;
};

std::vector<Section> ReadSections(const std::string& text) {
    std::vector<Section> sections;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The number starts after the eight characters of "# level ". Text before the first such
        // line is dropped, as are blank and other "#" lines.
        if (line.starts_with("# level ")) sections.push_back({std::atoi(line.c_str() + 8), ""});
        else if (!sections.empty() && !line.empty() && line[0] != '#') sections.back().lines += line + "\n";
    }
    return sections;
}

// A section's lines moved to start at `offset`, every key let go at its start as in a fresh
// run (a key held through the last door would still be down).
std::string Shifted(const std::string& lines, int offset) {
    std::istringstream in(lines);
    std::string line, out;
    for (const char* action : {"MoveX", "MoveY", "Jump", "Shoot", "Pickup", "Melee"})
        out += std::to_string(offset) + " 0 " + action + " 0\n";
    while (std::getline(in, line)) {
        // With offset 300, "12 0 Jump 1" becomes "312 0 Jump 1". A line must contain a space, as
        // substr throws on npos.
        const std::size_t space = line.find(' ');
        out += std::to_string(std::atoi(line.c_str()) + offset) + line.substr(space) + "\n";
    }
    return out;
}

}  // namespace

// The results go out through run because ASSERT needs a void function. A failed ASSERT only ends
// this call, so run then holds what was seen up to there.
void PlayTheWorldInOneRun(int world, int firstLevel, const std::string& replay, WorldRun& run) {
    const std::vector<Section> sections = ReadSections(ReadReplay(replay));
    ASSERT_FALSE(sections.empty()) << replay << " has no \"# level N\" section";
    ASSERT_EQ(sections.front().level, firstLevel);
    ASSERT_TRUE(StartInLevel(world, firstLevel));
    auto engine = MakeEngine();
    TraceRecorder trace(*engine);
    InputManager& input = engine->Service<InputManager>();
    engine->LoadScene("World" + std::to_string(world));

    std::size_t section = 0, seen = 0;
    ASSERT_TRUE(input.LoadReplay(Shifted(sections[0].lines, 0), replay));
    std::ostringstream trail;
    Vec2 lastLogged{0, 0};
    constexpr int Limit = 60 * 60 * 5;
    bool left = false;
    for (int frame = 0; frame < Limit && !left; ++frame) {
        Step(*engine);
        // A scene starts: the next section, timed from its start.
        for (; seen < trace.Lines().size(); ++seen) {
            const std::string& line = trace.Lines()[seen];
            // Frame 0 is the LoadScene above, whose section is already loaded; each later scene
            // start moves on by one section.
            if (line.find(" event scene ") == std::string::npos || FrameOf(line) == 0) continue;
            // A scene start with no section left means the last level is behind; section then
            // equals the section count and must not be used as an index.
            if (++section == sections.size()) {
                left = true;
                break;
            }
            // What the last section holds after its door (a recording runs on until its
            // window is closed) belongs to no level: it must not press keys in this one.
            input.ClearReplay();
            ASSERT_TRUE(input.LoadReplay(Shifted(sections[section].lines, FrameOf(line)), replay));
            trail << "\n level " << sections[section].level << " from frame " << FrameOf(line) << ":";
        }
        if (left) break;
        auto* grid = engine->FindObjectOfType<PickerTileMap>();
        CharacterBehavior* player = GameManager::Instance(*engine).Player.Get();
        // Around a scene change the grid or the player can be missing for some frames; nothing is
        // recorded in those.
        if (!grid || !player) continue;
        const int level = sections[section].level;
        ASSERT_EQ(grid->LevelNumber, level) << "section " << section << " of " << replay << trail.str();
        // Adds a level only when it changes, so many frames give one entry but a return gives a
        // new one: 2, a visit to 1002 and 2 again are three entries.
        if (run.levels.empty() || run.levels.back() != level) run.levels.push_back(level);
        // A special gem taken is switched off (a bonus level does not save its own, so the
        // gems are watched rather than the level's saved flags).
        int held = 0;
        for (Object* o : grid->Objects->Children())
            if (auto* coin = o->GetComponent<Coin>(); coin && coin->Special > 0) {
                // Taken gems are counted too, so the total stays the same as they are collected.
                ++held;
                if (!o->ActiveSelf()) run.specialsTaken[level].insert(coin->SaveIndex);
            }
        run.specialGems[level] = held;
        if (LevelVariables::partFound) run.partsFoundIn.insert(level);
        // Where player one went, each second it moved.
        if (Vec2 p = player->GetTransform().Position().xy(); frame % 60 == 0 && (p - lastLogged).Length() > 0.5f) {
            trail << " " << frame << ":(" << p.x << "," << p.y << ")";
            lastLogged = p;
        }
    }
    ASSERT_TRUE(left) << "the run did not leave level " << sections[section].level << trail.str();
}

void PlayToTheForwardDoor(const PlayThrough& c) {
    ASSERT_TRUE(StartInLevel(c.world, c.levelNumber));
    auto engine = MakeEngine();
    TraceRecorder trace(*engine);
    const std::string replay = ReadReplay(c.replay);
    ASSERT_FALSE(replay.empty()) << c.replay;
    ASSERT_TRUE(engine->Service<InputManager>().LoadReplay(replay, c.replay));
    engine->LoadScene("World" + std::to_string(c.world));
    Step(*engine, 4);  // the door spawns player one 0.025 s after the start

    auto* grid = engine->FindObjectOfType<PickerTileMap>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->LevelNumber, c.levelNumber);
    // The door player one came through is marked occupied; it is left out below so that only
    // another door counts as taken.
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
    bool bossBeaten = false;
    DirectionEnum takenDirection = DirectionEnum::Backwards;
    std::ostringstream trail;
    int outside = 0;
    // The scene the door loads can be the one already running, which has been counted once, so the
    // loop waits for the count to grow.
    const int loadsBefore = SceneLoads(trace, c.scene);
    int frame = 0;
    const int maxFrames = 60 * c.maxSeconds;
    for (; frame < maxFrames && SceneLoads(trace, c.scene) == loadsBefore; ++frame) {
        Step(*engine);
        if (!taken)
            for (Gateway* g : engine->FindObjectsOfType<Gateway>())
                if (g != arrival && g->transporting) {
                    taken = true;
                    takenDirection = g->Direction;
                    // Read at the moment the door acts, before the next scene can change it.
                    bossBeaten = LevelVariables::bossDefeated;
                }
        CharacterBehavior* player = GameManager::Instance(*engine).Player.Get();
        // Once a door has taken player one, its position no longer says anything about the level
        // box.
        if (!player || taken) continue;
        Vec2 p = player->GetTransform().Position().xy();
        if (frame % 60 == 0) trail << " " << frame / 60 << "s:(" << p.x << "," << p.y << ")";
        if (!box.Contains(p)) ++outside;
    }
    ASSERT_TRUE(taken) << "no door taken in " << c.maxSeconds << " s; player one at" << trail.str();
    EXPECT_EQ(takenDirection, DirectionEnum::Forwards) << "the door taken leads back";
    EXPECT_EQ(outside, 0) << "frames with player one outside the level box";
    if (c.beatsBoss) {
        EXPECT_TRUE(bossBeaten) << "the door was taken with the boss not beaten";
    }
    ASSERT_GT(SceneLoads(trace, c.scene), loadsBefore);

    if (c.nextLevelNumber == 0) {
        // The world's next level is not written yet: the run says so once and goes back.
        Step(*engine, 10);
        EXPECT_EQ(engine->GetLog().ErrorCount(), c.expectedErrors);
        return;
    }

    // The next level: built, its player spawned, lit, and drawn.
    for (int i = 0; i < 120; ++i) {
        Step(*engine);
        // Looked up again each frame, because the earlier pointer belongs to the scene that was
        // left.
        grid = engine->FindObjectOfType<PickerTileMap>();
        if (grid && grid->LevelNumber == c.nextLevelNumber && GameManager::Instance(*engine).Player) break;
    }
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->LevelNumber, c.nextLevelNumber);
    EXPECT_EQ(GlobalVariables::WorldIndex, c.nextWorld);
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

}  // namespace world_playthrough
