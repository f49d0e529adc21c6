// The level builder on small fixture layouts: what it places where, how it sets each kind
// up, the save indexes it hands out and what it does with broken input.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "enemies/ai/ai_omni_walk.h"
#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/bosses/boss_wall.h"
#include "enemies/bosses/boss_wasp.h"
#include "game/level/picker_offset.h"
#include "game/level/picker_tile_map.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/machines/door.h"
#include "level_objects/pickups/coin.h"
#include "level_objects/pickups/gem.h"
#include "level_objects/pickups/part.h"
#include "level_objects/traps/dissolve_block.h"
#include "level_objects/power/cord.h"
#include "level_objects/power/fuse.h"
#include "platform/anim/animator.h"
#include "platform/core/layers.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Names both the text asset that Build registers ("Levels/level900") and the single entry in the
// builder's Levels, so the two have to stay in step.
constexpr int FixtureLevel = 900;

// Reads the file in binary mode so the bytes reach the parser unchanged. A file that cannot be
// opened yields an empty string rather than a failure here, so a mistyped fixture name shows up
// only in the later checks.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(DEZ_TEST_FIXTURES) + "/levels/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A builder whose saved level state comes from the test, not from a file.
class SavedStateBuilder : public PickerTileMap {
public:
    // Runs in place of loading saved level state and is expected to write straight into
    // LevelVariables. Left empty, the level is built as if nothing had been saved.
    std::function<void()> Restore;

protected:
    void RestoreSavedLevel() override {
        if (Restore) Restore();
    }
};

// Makes sprites named name_0 to name_(count-1). The names let a test tell which frame was drawn,
// and count sets the first frame that falls outside the sheet.
std::shared_ptr<SpriteSheet> Sheet(const std::string& name, int count) {
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->Name = name;
    for (int i = 0; i < count; ++i) {
        auto sprite = std::make_shared<Sprite>();
        sprite->Name = name + "_" + std::to_string(i);
        sheet->Sprites.push_back(sprite);
    }
    return sheet;
}

// Registers a template whose root gets a SpriteRenderer and then each listed component from left
// to right. With an empty list the fold expands to nothing, so Template<> gives a bare sprite. The
// scale is captured by value because the callback runs later, when the template is instantiated,
// long after this call has returned.
template <class... Cs>
void Template(Engine& engine, const std::string& path, Vec3 scale = {1, 1, 1}) {
    engine.RegisterTemplate(path, [scale](Object& root) {
        root.AddComponent<SpriteRenderer>();
        (root.AddComponent<Cs>(), ...);
        root.GetTransform().SetLocalScale(scale);
    });
}

// Holds one engine per test, with small sheets and a stand-alone set of templates. A test calls
// Build with a fixture and then inspects the placed objects through At and ObjectsRoot, the three
// tile maps through grid, and the messages through log.
class BuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Run and level state is static and outlives the engine, so both are reset before each
        // test; otherwise counts and flags from an earlier test would carry over.
        GlobalVariables::ResetToDefaults();
        LevelVariables::Reset();
        GlobalVariables::WorldIndex = 1;
        GlobalVariables::LevelIndex = 0;
        engine = MakeEngine();
        auto& sheets = SpriteSheets::Of(*engine);
        // The sheet sizes set the limits the tile test probes: tile frames 0 to 3, detail frames 0
        // to 199 and background frames 0 and 1 exist, while tile frame 4, detail frame 300 and
        // background frame 2 do not.
        sheets.Register("Tiles/world_1", Sheet("tiles", 4));
        sheets.Register("details", Sheet("details", 200));
        sheets.Register("backgrounds", Sheet("backgrounds", 2));
        sheets.Register("objects", Sheet("objects", 1));
        engine->RegisterTemplate("Test/Gem", [](Object& root) {
            root.AddComponent<SpriteRenderer>();
            auto controller = std::make_shared<AnimatorController>("Gem");
            // The Type parameter has to exist on the controller because the test reads back the
            // integer that the builder derives from the gem's frame.
            controller->AddParameter("Type", AnimatorParameterType::Int);
            root.AddComponent<Animator>().SetController(controller);
            root.AddComponent<Gem>();
            root.AddComponent<Coin>();
        });
        engine->RegisterTemplate("Test/SpecialGem", [](Object& root) {
            root.AddComponent<SpriteRenderer>();
            root.AddComponent<Gem>();
            // Special is what separates this from the plain gem: these coins get a save index,
            // while the plain gem's coin is expected to keep -1.
            root.AddComponent<Coin>().Special = 1;
        });
        // The scale of 2 is deliberate. The walker checks expect a scale of 1, so they pass only
        // if the builder writes the scale itself instead of keeping the template's.
        Template<AISimpleWalk>(*engine, "Test/Walker", {2, 2, 1});
        Template<AIShootOnSight>(*engine, "Test/Shooter");
        // A wasp that does not open a fight stays where it was placed.
        engine->RegisterTemplate("Test/WaspShooter", [](Object& root) {
            root.AddComponent<SpriteRenderer>();
            root.AddComponent<AIShootOnSight>();
            root.AddComponent<BossWasp>().StartBars = false;
        });
        Template<BoxCollider2D, Plug>(*engine, "Test/Plug");
        Template<BoxCollider2D, Fuse>(*engine, "Test/Fuse");
        Template<Part>(*engine, "Test/Part");
        Template<DissolveBlock>(*engine, "Test/Block");
        Template<BossWall>(*engine, "Test/BossWall");
        Template<Door>(*engine, "Test/SlidingDoor");
        Template<AIOmniWalk>(*engine, "Test/Crawler");
        Template<>(*engine, "Test/Thing");
        // World1 and World10 share a prefix and World2 does not, which gives the tile test a
        // match, a match by substring and a mismatch while the world index is 1.
        Template<>(*engine, "World1/Platform");
        Template<>(*engine, "World10/Platform");
        Template<>(*engine, "World2/Platform");
        Template<Cord>(*engine, "Environment/PowerCordStraight");
        Template<>(*engine, "Environment/CrystalSmall");
        Template<>(*engine, "Environment/Vine");
    }

    // A bare world scene: the builder, its three tile maps and the objects' parent.
    void Build(const std::string& fixture, std::function<void()> restore = {}) {
        // An empty name registers nothing. The builder then sees whatever layout the test
        // registered itself, or none at all, which is how the missing layout case is made. The
        // asset has to be registered before the scene is loaded.
        if (!fixture.empty()) engine->RegisterTextAsset("Levels/level" + std::to_string(FixtureLevel), ReadFixture(fixture));
        // The restore function is copied into the callback because the engine keeps the callback
        // beyond this call. The builder's fields are filled in after AddComponent returns, so they
        // are not yet set while the component is being constructed.
        engine->RegisterScene("BuilderFixture", [this, restore](Engine& e) {
            Object& root = e.CreateObject("Grid");
            auto& builder = root.AddComponent<SavedStateBuilder>();
            builder.Restore = restore;
            builder.Levels = {FixtureLevel};
            builder.TileMap = e.CreateObject("Tiles", &root).AddComponent<Tilemap>();
            builder.BackgroundMap = e.CreateObject("Background", &root).AddComponent<Tilemap>();
            builder.DetailMap = e.CreateObject("Details", &root).AddComponent<Tilemap>();
            builder.Objects = e.CreateObject("Objects", &root);
            // A plain pointer into the scene. It is good only while that scene is loaded, and a
            // second Build replaces it.
            grid = &builder;
        });
        engine->LoadScene("BuilderFixture");
        // One step lets the engine run a frame after the load, so the checks see the level after
        // that frame and not only after scene creation.
        Step(*engine);
    }

    Object& ObjectsRoot() { return *grid->Objects; }
    // The placed object whose layout cell has this index in the object layer.
    Object* At(int index) {
        // Compares floats exactly, which works because cell positions are whole numbers. Depth is
        // ignored and the first match wins. An object that was shifted off its cell, as by an
        // offset, is not found and gives null.
        Vec2 p = PickerTileMap::positionFromIndex(index);
        for (Object* o : ObjectsRoot().Children()) {
            Vec3 q = o->GetTransform().Position();
            if (q.x == p.x && q.y == p.y) return o;
        }
        return nullptr;
    }
    const Log& log() { return engine->GetLog(); }

    std::unique_ptr<Engine> engine;
    PickerTileMap* grid = nullptr;
};

// A column holds 32 cells spaced 2 units apart, starting at the top left (-31, 31). Index 70 is 2
// * 32 + 6, so it lies two columns right, x = -31 + 4 = -27, and six cells down, y = 31 - 12 = 19.
// Indexes 31 and 32 check the wrap from the bottom of one column to the top of the next.
TEST(PickerTileMapPositions, IndexRunsDownEachColumnThenRight) {
    struct Case {
        int index;
        Vec2 position;
    } cases[] = {{0, {-31, 31}}, {1, {-31, 29}}, {31, {-31, -31}}, {32, {-29, 31}}, {70, {-27, 19}}};
    for (const Case& c : cases) EXPECT_EQ(PickerTileMap::positionFromIndex(c.index), c.position) << c.index;
}

// The index counts cells across rows and is not row * 32 + column. The first row has five cells, 0
// to 4, so the second starts at 5.
TEST_F(BuilderTest, RowsOfDifferentLengthsKeepOneRunningIndex) {
    Build("ragged_rows.json");
    ASSERT_EQ(ObjectsRoot().Children().size(), 3u);
    EXPECT_NE(At(4), nullptr);
    EXPECT_NE(At(5), nullptr);  // the second row's first cell
    ASSERT_NE(At(44), nullptr);
    // Index 44 is 32 + 12: second column, x = -29, and twelve cells down, y = 31 - 24 = 7. The
    // last 7 is the depth of placed objects.
    EXPECT_EQ(At(44)->GetTransform().Position(), (Vec3{-29, 7, 7}));
}

// Every cell of the fixture exercises one kind of object, and the index passed to At is its place
// in the layout. The restore function marks one entry in each saved array, so each kind has a
// restored object to compare with a fresh one.
TEST_F(BuilderTest, SetsUpEachKindByTheFirstMatchingRule) {
    Build("setup_table.json", [] {
        // Slots follow placement order within a kind: gem slot 1 is the object at cell 2, switch
        // slot 1 the fuse at cell 10 and block slot 0 the dissolve block at cell 12.
        LevelVariables::specialGemState.Set(1, true);
        LevelVariables::switchState.Set(1, true);
        LevelVariables::blockState.Set(0, true);
        LevelVariables::partFound = true;
    });
    auto flipped = [](Object* o) { return o->GetComponent<SpriteRenderer>()->FlipX; };

    Object* gem = At(0);
    ASSERT_NE(gem, nullptr);
    EXPECT_TRUE(gem->GetComponent<Gem>()->IsStatic);
    EXPECT_EQ(gem->GetComponent<Animator>()->GetInteger("Type"), 3) << "frame 72";
    // With frame 72 the sum is 84 - 72 = 12.
    EXPECT_EQ(gem->GetComponent<Coin>()->PointsToAdd, 12) << "a placed gem pays 84 - frame";
    // A gem that is not special takes no slot, so the special gems that follow still start at 0.
    EXPECT_EQ(gem->GetComponent<Coin>()->SaveIndex, -1);
    EXPECT_EQ(gem->GetTransform().LocalScale(), (Vec3{1, 1, 0}));

    EXPECT_EQ(At(1)->GetComponent<Coin>()->SaveIndex, 0);
    EXPECT_TRUE(At(1)->ActiveSelf());
    EXPECT_EQ(At(2)->GetComponent<Coin>()->SaveIndex, 1);
    EXPECT_FALSE(At(2)->ActiveSelf()) << "collected in the saved state";
    EXPECT_EQ(LevelVariables::specialGemCount, 2);
    EXPECT_TRUE(log().Contains("Special gem 1"));

    // Each row gives the cell, whether turning at walls is off, and whether the sprite is
    // mirrored. Mirroring and walking direction must agree: only the walker at cell 4 is flipped,
    // and only it heads left with x = -1.
    struct WalkerCase {
        int index;
        bool hardDisabled;
        bool mirrored;
    } walkers[] = {{3, true, false}, {4, false, true}, {5, true, false}, {6, true, false}};
    for (const WalkerCase& w : walkers) {
        Object* o = At(w.index);
        ASSERT_NE(o, nullptr) << w.index;
        auto* walker = o->GetComponent<AISimpleWalk>();
        EXPECT_EQ(!walker->TurnAtWalls, w.hardDisabled) << w.index;
        EXPECT_EQ(flipped(o), w.mirrored) << w.index;
        EXPECT_EQ(walker->Direction().x, w.mirrored ? -1 : 1) << w.index;
        EXPECT_EQ(o->GetTransform().LocalScale(), (Vec3{1, 1, 1})) << "walkers keep unit scale";
    }

    EXPECT_TRUE(flipped(At(7))) << "a shooter is mirrored whatever its DirX";
    EXPECT_FALSE(flipped(At(8))) << "the wasp boss's shooter is left alone";

    // Plugs and fuses draw from one numbering, the one behind switchState, so the fuse placed
    // after the plug gets 1 and not 0.
    EXPECT_EQ(At(9)->GetComponent<Plug>()->SaveIndex, 0);
    EXPECT_FALSE(At(9)->GetComponent<Plug>()->IsPulled());
    EXPECT_EQ(At(10)->GetComponent<Fuse>()->SaveIndex, 1);
    EXPECT_TRUE(At(10)->GetComponent<Fuse>()->IsPulled()) << "pulled in the saved state";
    EXPECT_EQ(LevelVariables::switchCount, 2);

    // The part has no index; the single partFound flag decides it. Both the object and its Part
    // component are expected to be off.
    EXPECT_FALSE(At(11)->ActiveSelf());
    EXPECT_FALSE(At(11)->GetComponent<Part>()->Enabled());

    // Dissolve blocks and boss walls also share one numbering. Slot 0 was restored as gone, so the
    // block is inactive, while the wall in slot 1 stays.
    EXPECT_EQ(At(12)->GetComponent<DissolveBlock>()->SaveIndex, 0);
    EXPECT_FALSE(At(12)->ActiveSelf());
    EXPECT_EQ(At(13)->GetComponent<BossWall>()->SaveIndex, 1);
    EXPECT_TRUE(At(13)->ActiveSelf());
    EXPECT_EQ(LevelVariables::blockCount, 2);

    EXPECT_EQ(At(14)->GetTransform().LocalEulerZ(), 180);

    Object* crawler = At(15);
    // The crawler is both flipped and given a negative scale, yet keeps a rotation of 0, unlike
    // the plain object below, which takes its rotation from the cell.
    EXPECT_TRUE(flipped(crawler));
    EXPECT_EQ(crawler->GetTransform().LocalScale(), (Vec3{-1, -1, 1})) << "rule 1 only: placement scale";
    EXPECT_EQ(crawler->GetTransform().LocalEulerZ(), 0);

    Object* thing = At(16);
    // An object with no special rule takes its scale from the cell's direction, with a z scale of
    // 0, and its rotation from the cell as well.
    EXPECT_EQ(thing->GetTransform().LocalScale(), (Vec3{-1, 1, 0}));
    EXPECT_EQ(thing->GetTransform().LocalEulerZ(), 270);

    EXPECT_EQ(log().Count("Warning: Items/Nowhere not found!"), 1);
    // Cells 0 to 16 each placed one object, which makes 17.
    EXPECT_EQ(ObjectsRoot().Children().size(), 17u) << "the missing template and the empty cell place nothing";
    EXPECT_EQ(grid->TileMap->TileCount(), 0u) << "the object layer draws no tiles";
}

// Both builds share the same static LevelVariables and nothing is reset between them here, so the
// second can pass only if building clears the level state before restoring.
TEST_F(BuilderTest, RestoredStateDoesNotLeakIntoTheNextBuild) {
    Build("setup_table.json", [] { LevelVariables::specialGemState.Set(0, true); });
    EXPECT_FALSE(At(1)->ActiveSelf());
    Build("setup_table.json");
    EXPECT_TRUE(At(1)->ActiveSelf());
    EXPECT_FALSE(LevelVariables::specialGemState[0]);
}

TEST_F(BuilderTest, TilesSpecialsAndWorldSpecificTemplates) {
    Build("tiles.json");
    Tilemap& tilesMap = *grid->TileMap;
    // A cell is looked up by layout index and depth together: the tiles layer is read at 8 and the
    // details layer at 7. A lookup with the wrong depth would find nothing.
    auto tileAt = [](Tilemap& map, int index, float z) { return map.GetTile(PickerTileMap::CellFromIndex(index, z)); };

    EXPECT_EQ(tileAt(tilesMap, 0, 8)->Name, "tiles_0");
    EXPECT_EQ(tileAt(tilesMap, 1, 8)->Name, "tiles_1");
    EXPECT_EQ(tileAt(tilesMap, 2, 8), nullptr) << "negative frame";
    EXPECT_EQ(tileAt(tilesMap, 3, 8), nullptr) << "frame 4 is outside a sheet of 4";
    EXPECT_EQ(tileAt(tilesMap, 4, 8), nullptr) << "a world-1 template replaces the tile";
    EXPECT_EQ(tileAt(tilesMap, 5, 8), nullptr) << "World10 contains World1";
    EXPECT_EQ(tileAt(tilesMap, 6, 8)->Name, "tiles_2") << "another world's template is just a tile";
    EXPECT_EQ(tileAt(tilesMap, 7, 8)->Name, "tiles_3") << "a missing world-1 template draws its tile";
    EXPECT_EQ(tileAt(tilesMap, 8, 8)->Name, "tiles_1") << "other templates in the tiles layer are ignored";
    EXPECT_TRUE(log().Contains("World1/Missing is NULL!"));
    // The five drawn tiles are those at indexes 0, 1, 6, 7 and 8.
    EXPECT_EQ(tilesMap.TileCount(), 5u);

    // A world template named in the tiles layer ends up under the same parent as the object
    // layer's objects, which is why At finds it.
    Object* platform = At(4);
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->TemplatePath(), "World1/Platform");
    EXPECT_EQ(platform->GetTransform().LocalScale(), (Vec3{-1, 1, 0}));
    EXPECT_EQ(At(5)->TemplatePath(), "World10/Platform");

    // Details: two cables and a crystal are placed, grass is drawn, frame 300 is outside the sheet.
    Object* cable = engine->Find("special_detail_151");
    // Placed details are found by name, which is special_detail_ followed by the frame number.
    ASSERT_NE(cable, nullptr);
    EXPECT_EQ(cable->GetTransform().LocalEulerZ(), 90);
    EXPECT_EQ(cable->Layer(), Layers::Foreground);
    EXPECT_TRUE(cable->IsStatic());
    EXPECT_EQ(cable->GetComponent<Cord>()->ReferenceFrame, 151);
    // This is the cell of index 1, at depth 0 rather than the 7 used for objects.
    EXPECT_EQ(cable->GetTransform().Position(), (Vec3{-31, 29, 0}));
    EXPECT_NE(engine->Find("special_detail_150"), nullptr);
    EXPECT_EQ(grid->DetailMap->TileCount(), 1u);
    EXPECT_EQ(tileAt(*grid->DetailMap, 3, 7)->Name, "details_10");

    // Backgrounds: two vines (the second mirrored) and one drawn tile; frame 2 is outside.
    std::vector<Object*> vines;
    for (Object* o : ObjectsRoot().Children())
        if (o->TemplatePath() == "Environment/Vine") vines.push_back(o);
    ASSERT_EQ(vines.size(), 2u);
    // Cell heights are odd whole numbers, so 31.2 lies 0.2 above the top row. At cannot find a
    // vine for that reason, and the vines are collected by template path instead.
    EXPECT_NEAR(vines[0]->GetTransform().Position().y, 31.2f, 1e-5f);
    EXPECT_FALSE(vines[0]->GetComponent<SpriteRenderer>()->FlipX);
    EXPECT_TRUE(vines[1]->GetComponent<SpriteRenderer>()->FlipX);
    EXPECT_EQ(grid->BackgroundMap->TileCount(), 1u);
}

TEST_F(BuilderTest, OffsetFollowsDirectionAndOptionallyRotation) {
    engine->RegisterTemplate("Test/Offset", [](Object& root) {
        auto& offset = root.AddComponent<PickerOffset>();
        // The two components differ so that a swapped axis or a skipped rotation would change the
        // result.
        offset.Offset = {1, 0.5f, 0};
        offset.RotateOffset = true;
    });
    engine->RegisterTextAsset("Levels/level" + std::to_string(FixtureLevel),
                              R"({"Objects":[{"Cells":[{"Frame":0,"DirX":-1,"DirY":1,"Rotation":90,"Prefab":"Test/Offset"}]}]})");
    Build("");
    // Build("") leaves the layout registered above in place. The child is taken directly, since
    // its shifted position no longer equals its cell.
    ASSERT_EQ(ObjectsRoot().Children().size(), 1u);
    Vec3 p = ObjectsRoot().Children()[0]->GetTransform().Position();
    // (-1, 0.5) turned by 90 degrees is (-0.5, -1).
    EXPECT_NEAR(p.x, -31.5f, 1e-5f);
    EXPECT_NEAR(p.y, 30, 1e-5f);
}

// With a title screen to go back to, the builder leaves for it instead of an empty level.
TEST_F(BuilderTest, MissingLayoutBuildsNothingAndKeepsTheLevelState) {
    // Values that differ from a reset state show that the level state is left alone when no layout
    // is found, whereas a normal build clears it. The test does not use grid, because the
    // builder's scene has been left by then.
    LevelVariables::partFound = true;
    LevelVariables::switchCount = 4;
    Build("");
    EXPECT_EQ(engine->SceneName(), "StartScreen");
    EXPECT_TRUE(log().Contains("not found; back to StartScreen"));
    EXPECT_TRUE(LevelVariables::partFound);
    EXPECT_EQ(LevelVariables::switchCount, 4);
    EXPECT_TRUE(log().Contains("Level number is900"));
}

// The fixture holds 12 plugs, 4 special gems and 31 blocks for arrays of 10, 3 and 30. The surplus
// objects are still placed, but with index -1, so they cannot write to a slot that belongs to
// another object.
TEST_F(BuilderTest, SavedObjectsPastTheArraysGetNoSaveIndex) {
    Build("over_capacity.json");
    std::vector<int> plugs, gems, blocks;
    for (Object* o : ObjectsRoot().Children()) {
        if (auto* p = o->GetComponent<Plug>()) plugs.push_back(p->SaveIndex);
        if (auto* c = o->GetComponent<Coin>()) gems.push_back(c->SaveIndex);
        if (auto* b = o->GetComponent<DissolveBlock>()) blocks.push_back(b->SaveIndex);
    }
    ASSERT_EQ(plugs.size(), 12u);
    ASSERT_EQ(gems.size(), 4u);
    ASSERT_EQ(blocks.size(), 31u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(plugs[i], i < 10 ? i : -1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gems[i], i < 3 ? i : -1);
    for (int i = 0; i < 31; ++i) EXPECT_EQ(blocks[i], i < 30 ? i : -1);
    // The counts stop at the array lengths and do not include the surplus objects.
    EXPECT_EQ(LevelVariables::switchCount, 10);
    EXPECT_EQ(LevelVariables::specialGemCount, 3);
    EXPECT_EQ(LevelVariables::blockCount, 30);
    // One warning for each surplus object: two plugs, one gem and one block.
    EXPECT_EQ(log().Count("Warning: no save index left"), 2 + 1 + 1);
}

TEST_F(BuilderTest, BrokenLayoutsBuildWhatTheyCanAndLogEachProblem) {
    // Cut off in the middle: the one complete cell before the break is still placed.
    Build("not_json.json");
    ASSERT_EQ(ObjectsRoot().Children().size(), 1u);
    EXPECT_NE(At(0), nullptr);
    EXPECT_NE(At(0)->GetComponent<Gem>(), nullptr);
    EXPECT_EQ(log().Count("not valid JSON"), 1);

    // Drops the lines of the first build so that the checks below are about the second layout.
    engine->GetLog().ClearRecent();
    Build("wrong_types.json");
    int gems = 0;
    for (Object* o : ObjectsRoot().Children())
        if (o->GetComponent<Gem>()) ++gems;
    // Only a lower bound is checked, since this test fixes no exact number of cells that survive.
    EXPECT_GE(gems, 2) << "the readable gem cells";
    EXPECT_EQ(grid->TileMap->TileCount(), 1u);
    EXPECT_TRUE(log().Contains("is not an integer"));
    EXPECT_TRUE(log().Contains("is not a string"));
}

}  // namespace

// A layout may fill every cell of its object layer; past the cap the rest are left out with
// one line, and the level still builds and tears down.
TEST_F(BuilderTest, PlacedObjectsPastTheCapAreLeftOutWithOneLine) {
    // Takes the largest layer a layout may have, so the number of cells exceeds the placement cap
    // and the cap, not the layout limit, is what stops placement.
    constexpr int Cells = LevelLayout::MaxCellsPerLayer;
    std::string cell = R"({"Name":"","Frame":0,"Layer":0,"DirX":1,"DirY":1,"Rotation":0,"Prefab":"Test/Thing"},)";
    std::string text = R"({"Details":[],"Objects":[{"Cells":[)";
    text.reserve(text.size() + cell.size() * Cells + 64);
    for (int i = 0; i < Cells; ++i) text += cell;
    // Each copied cell ends in a comma. Overwriting the last one with the bracket both removes the
    // trailing comma, which JSON forbids, and closes the Cells array.
    text.back() = ']';
    text += R"(}],"Tiles":[],"Background":[]})";
    engine->RegisterTextAsset("Levels/level" + std::to_string(FixtureLevel), text);
    Build("");
    EXPECT_EQ(ObjectsRoot().Children().size(), static_cast<std::size_t>(PickerTileMap::MaxPlacedObjects));
    EXPECT_EQ(log().Count("objects; the rest are left out"), 1);
    // Switching to a scene that creates nothing must bring the object count to zero, which shows
    // that the placed objects and the builder's own grid are all destroyed.
    engine->RegisterScene("Empty", [](Engine&) {});
    engine->LoadScene("Empty");
    Step(*engine);
    EXPECT_EQ(engine->ObjectCount(), 0u);
}
