#pragma once
// A level played as a player meets it: a keyboard replay kept in tests/fixtures/replays/ walks
// it from the door the players arrive at to its forward door. The run checks that the forward
// door was taken, that the next level was built, lit and drawn (a picture that is not one
// colour), and that player one never left the level box. How to re-record a replay:
// assets/Levels/src/README.md.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace world_playthrough {

struct PlayThrough {
    int world;            // the world (and scene "World<N>") the level belongs to
    int levelNumber;      // the level the replay plays
    std::string replay;   // file in tests/fixtures/replays/
    std::string scene;    // the scene its forward door loads
    int nextLevelNumber;  // the level built at the end; 0 while the world's next level is not written
    int nextWorld;        // the world of the next level
    int expectedErrors;   // error lines the run may log (a world without layouts logs one)
    bool beatsBoss = false;  // a boss arena: the level's boss must be beaten when the door is taken
    int maxSeconds = 90;     // how long the replay may take to reach the door
};

void PrintTo(const PlayThrough& c, std::ostream* os);

// Plays the case's replay to the next level; fails (with where player one got stuck) otherwise.
void PlayToTheForwardDoor(const PlayThrough& c);

// Each case starts from a fresh run.
class WorldPlayThrough : public ::testing::TestWithParam<PlayThrough> {
protected:
    void SetUp() override;
    void TearDown() override;
};

std::string CaseName(const ::testing::TestParamInfo<PlayThrough>& info);

// What one run through a world took, level by level.
struct WorldRun {
    std::vector<int> levels;                    // the levels built, in play order
    std::map<int, int> specialGems;             // level -> the special gems it holds
    std::map<int, std::set<int>> specialsTaken;  // level -> save indexes of those taken
    std::set<int> partsFoundIn;                 // levels whose upgrade part was taken
};

// A whole world in one run, from a fresh start in `firstLevel`: one replay file in
// sections, each headed "# level N" and timed from the frame that level's scene starts,
// each loaded as its scene starts (what the section before had left to play is dropped).
// Fails unless each section's level is the one built
// (a death restarts a level and breaks the order) and the last one is left by a door.
void PlayTheWorldInOneRun(int world, int firstLevel, const std::string& replay, WorldRun& run);

}  // namespace world_playthrough
