/*
 * Turns level source written in a test into a loaded world scene: the source is converted,
 * registered as the text asset of the world's levels, and the scene is then loaded and stepped.
 */
#include "support/inline_level.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/level/world_levels.h"
#include "game/run/global_variables.h"
#include "level_source.h"
#include "support/test_engine.h"

namespace testing_support {

// Given rows go in as they are, so they must be `width` characters long to match the filled ones;
// keys outside 0 to 31 are ignored.
std::string Grid(int width, const std::map<int, std::string>& rows) {
    std::string out = "grid\n";
    for (int r = 0; r < 32; ++r) {
        auto it = rows.find(r);
        out += (it != rows.end() ? it->second : std::string(static_cast<std::size_t>(width), '.')) + "\n";
    }
    return out;
}

bool LoadInlineLevel(platform::Engine& engine, const std::string& source, int world) {
    std::vector<std::string> errors;
    std::string layout = game::LevelSource::Convert(source, errors);
    if (!errors.empty()) {
        ADD_FAILURE() << errors.front();
        return false;
    }
    std::vector<int> levels = game::LevelsOfWorld(world);
    for (std::size_t i = 0; i < 2 && i < levels.size(); ++i)
        engine.RegisterTextAsset("Levels/level" + std::to_string(levels[i]), layout);
    game::GlobalVariables::WorldIndex = world;
    game::GlobalVariables::LevelIndex = 0;
    engine.LoadScene("World" + std::to_string(world));
    Step(engine, 4);
    return true;
}

}  // namespace testing_support
