// The drawn art as the game uses it: every source reads cleanly, every sprite that the
// templates and the layouts name exists, both players have frames for every pose, and the
// players stand out against every world's backdrop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "content/art/authored_art.h"
#include "content/templates/player_animations.h"
#include "game/level/level_layout.h"
#include "platform/render/sprite_sheet.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::TraceRecorder;

namespace {

// A sheet's list can hold null slots, so its size alone would not show that anything was drawn.
int CountOf(const SpriteSheet& sheet) {
    return int(std::count_if(sheet.Sprites.begin(), sheet.Sprites.end(), [](auto& s) { return s != nullptr; }));
}

std::vector<std::string> LinesWith(const TraceRecorder& trace, std::string_view what) {
    std::vector<std::string> out;
    for (auto& line : trace.Lines())
        if (line.find(what) != std::string::npos) out.push_back(line);
    return out;
}

TEST(AuthoredArtTest, EverySourceReadsWithoutProblems) {
    auto engine = MakeEngine();
    // Made before the sheets are looked up, so that lines logged while they are read are recorded.
    TraceRecorder trace(*engine);
    auto& sheets = SpriteSheets::Of(*engine);
    std::vector<std::string> paths = AuthoredSheetPaths(*engine);
    // The loop further down only sees paths that are listed, so a world missing from the list has
    // to be caught here.
    for (int world = 1; world <= 10; ++world)
        for (const char* kind : {"Tiles/world_", "Backdrops/world_"})
            EXPECT_NE(std::find(paths.begin(), paths.end(), kind + std::to_string(world)), paths.end())
                << kind << world;
    for (const std::string& path : paths) {
        SpriteSheetPtr sheet = sheets.Find(path);
        // Stops the test here, since the next line dereferences the sheet.
        ASSERT_TRUE(sheet) << path;
        EXPECT_GT(CountOf(*sheet), 0) << path;
    }
    // Compared with an empty list rather than by count, so that a failure prints the lines
    // themselves.
    EXPECT_EQ(LinesWith(trace, "Art "), std::vector<std::string>{});
}

// Each template logs a warning line for a sprite it asks for and does not find.
TEST(AuthoredArtTest, EverySpriteTheTemplatesNameExists) {
    auto engine = MakeEngine();
    TraceRecorder trace(*engine);
    for (const std::string& path : engine->TemplatePaths()) engine->Instantiate(path, {0, 0, 0}, 0, nullptr);
    EXPECT_EQ(LinesWith(trace, "Warning: sprite"), std::vector<std::string>{});
}

TEST(AuthoredArtTest, EveryFrameTheLayoutsNameExists) {
    auto engine = MakeEngine();
    auto& sheets = SpriteSheets::Of(*engine);
    // Counts the cells really looked up; without it the test would pass if no layout were found or
    // all cells were skipped.
    int checked = 0;
    for (auto& entry : std::filesystem::directory_iterator(engine->AssetRoot() + "/Levels")) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();  // "level12"
        // The digits start after the five letters of "level", and the remainder drops the
        // thousands: 12 stays 12, and 1012 would become 12 as well.
        const int number = std::stoi(name.substr(5)) % 1000;
        // Whole-number division groups the levels in sevens: 12 gives 11 / 7 + 1 = 2, and 15 gives
        // 14 / 7 + 1 = 3.
        const int world = number <= 3 ? 1 : (number - 1) / 7 + 1;  // World 1 holds levels 1 to 3
        std::optional<std::string> text = engine->LoadTextAsset("Levels/" + name);
        ASSERT_TRUE(text) << name;
        LevelLayout::ReadResult read = LevelLayout::Read(*text);
        auto check = [&](const auto& layer, const std::string& sheet) {
            LevelLayout::ForEachCell(layer, [&](int index, const PickerCell& cell) {
                // A negative frame names no sprite. A cell with a prefab is checked only on the
                // world's tile sheet; on the other two sheets it is skipped.
                if (cell.Frame < 0 || (sheet != "Tiles/world_" + std::to_string(world) && !cell.Prefab.empty())) return;
                ++checked;
                EXPECT_TRUE(sheets.Sprite(sheet, cell.Frame)) << name << " cell " << index << ": " << sheet << " " << cell.Frame;
            });
        };
        check(read.Level.Tiles, "Tiles/world_" + std::to_string(world));
        check(read.Level.Details, "details");
        check(read.Level.Background, "backgrounds");
    }
    EXPECT_GT(checked, 100);
}

TEST(AuthoredArtTest, BothPlayersHaveFramesForEveryPose) {
    auto engine = MakeEngine();
    for (const char* who : {"dez", "rorez"}) {
        AnimatorControllerPtr controller = MakePlayerAnimator(*engine, who);
        const auto& states = controller->Layers().front().states;
        EXPECT_EQ(states.size(), PlayerAnimationStates().size());
        for (const AnimatorState& state : states) {
            // An empty frame list would pass the loop below without a single check.
            EXPECT_FALSE(state.frames.empty()) << who << " " << state.name;
            for (auto& frame : state.frames) EXPECT_TRUE(frame) << who << " " << state.name;
        }
        auto run = std::find_if(states.begin(), states.end(), [](auto& s) { return s.name == "Run"; });
        // Must stop the test, because run is dereferenced next.
        ASSERT_NE(run, states.end());
        EXPECT_GE(run->frames.size(), 4u) << who;
    }
}

// Relative luminance of an sRGB colour, as contrast ratios are measured.
double Luminance(std::uint32_t rgba) {
    auto channel = [](std::uint32_t v) {
        double c = double(v & 0xFF) / 255.0;
        // Undoes the sRGB curve: dark values are on its straight part, the rest on the power part.
        // 0 stays 0 and 255 gives 1.
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Red is in the top byte and alpha in the lowest, which is left out here. The weights add up
    // to 1, so white gives 1 and black 0.
    return 0.2126 * channel(rgba >> 24) + 0.7152 * channel(rgba >> 16) + 0.0722 * channel(rgba >> 8);
}

// The mean luminance of a sprite's opaque pixels.
double MeanLuminance(const Sprite& sprite) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < int(sprite.Rectangle.height); ++y)
        for (int x = 0; x < int(sprite.Rectangle.width); ++x) {
            std::uint32_t p = sprite.PixelAt(x, y);
            // Alpha is the low byte. Pixels less than about half opaque are left out, so the empty
            // area around a figure does not pull the mean towards its hidden colour.
            if ((p & 0xFF) < 128) continue;
            sum += Luminance(p);
            ++n;
        }
    // A sprite with no opaque pixel counts as black instead of dividing by zero.
    return n ? sum / n : 0;
}

// The order of the arguments does not matter. The added 0.05 keeps the divisor above zero: white
// against black gives 1.05 / 0.05 = 21.
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The player against each layer behind it: the sky, the far and near layers of the world's
// backdrop, and the rock walls of the Background layer.
TEST(AuthoredArtTest, PlayersStandOutAgainstEveryWorldsBackdrop) {
    auto engine = MakeEngine();
    auto& sheets = SpriteSheets::Of(*engine);
    SpriteSheetPtr characters = sheets.Find("characters");
    ASSERT_TRUE(characters);
    for (const char* who : {"dez_idle_0", "rorez_idle_0"}) {
        SpritePtr player = characters->Find(who);
        ASSERT_TRUE(player) << who;
        // One idle frame stands for the player in all worlds, so its mean is worked out once.
        const double l = MeanLuminance(*player);
        for (int world = 1; world <= 10; ++world) {
            SpriteSheetPtr backdrop = sheets.Find("Backdrops/world_" + std::to_string(world));
            ASSERT_TRUE(backdrop) << world;
            std::vector<std::pair<std::string, SpritePtr>> behind = {{"sky", backdrop->Find("sky")},
                                                                     {"far", backdrop->Find("far")},
                                                                     {"near", backdrop->Find("near")},
                                                                     {"rock wall", sheets.Sprite("backgrounds", 0)},
                                                                     {"dark rock wall", sheets.Sprite("backgrounds", 1)}};
            for (auto& [layer, sprite] : behind) {
                // Find may have given null for a layer; this stops the test before the sprite is
                // dereferenced.
                ASSERT_TRUE(sprite) << world << " " << layer;
                // For a player at 0.4 a layer passes at 0.1 or darker, as 0.45 / 0.15 = 3; a
                // brighter layer would need 1.3, above white's 1.
                EXPECT_GE(Contrast(l, MeanLuminance(*sprite)), 3.0) << who << " in world " << world << " against the " << layer;
            }
        }
    }
}

}  // namespace
