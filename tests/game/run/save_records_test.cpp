// The two save records: their text against golden files, what reads as no record, and how
// saved values are brought back inside their limits.
#include <gtest/gtest.h>

#include "game/run/picker_level_save.h"
#include "game/run/picker_save.h"
#include "support/fixture_files.h"

using namespace game;

namespace {

// Removes a single final newline, which an editor may leave in the file, because the written text
// is compared exactly and ends without one.
std::string Golden(const std::string& name) {
    std::string text = testing_support::ReadFixture("saves/" + name);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Every value lies inside its limits, for example health 4 of 6 and energy 130 of 699, so reading
// it back reports no problems. The clamp tests depend on this, since they change one value and
// expect exactly one report.
PickerSave SampleRun() {
    PickerSave s;
    s.SavedLevelIndex = 1;
    s.SavedWorldIndex = 1;
    s.SavedGameTime = 12.5f;
    s.SavedHealth = 4;
    s.SavedEnergy = 130;
    s.SavedMaxHealth = 6;
    s.SavedMaxGems = 699;
    s.SavedMaxWeapon = 1;
    s.SavedMelee = true;
    s.SavedPlayerTwoHealth = 3;
    s.SavedSpecialGems = 2;
    s.SavedTwoPlayers = true;
    return s;
}

// The arrays are shorter than the level's own 10 and 30 slots, so the round trip also shows that a
// record keeps the lengths it was given.
PickerLevelSave SampleLevel() {
    PickerLevelSave s;
    s.switchState = {true};
    s.critterFound = true;
    s.bonusVisited = true;
    s.blockState = {false, true};
    return s;
}

// The parts are slot, world and level index. A level index of -1 is valid and keeps its sign in
// the name.
TEST(SaveRecords, FileNamesFollowSlotWorldAndLevelIndex) {
    EXPECT_EQ(PickerSave::FileName(2), "/savedgame2.json");
    EXPECT_EQ(PickerLevelSave::FileName(0, 10, -1), "/savedlevel0_10_-1.json");
    EXPECT_EQ(PickerLevelSave::FileName(1, 3, 6), "/savedlevel1_3_6.json");
}

TEST(SaveRecords, WrittenTextMatchesTheGoldenFilesAndReadsBackUnchanged) {
    EXPECT_EQ(SampleRun().Write(), Golden("savedgame0.json"));
    EXPECT_EQ(SampleLevel().Write(), Golden("savedlevel0_1_0.json"));
    // The list starts with an old entry, so the check that it is empty shows that Read clears it
    // first.
    std::vector<std::string> problems{"stale"};
    EXPECT_EQ(PickerSave::Read(SampleRun().Write(), &problems), SampleRun());
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(PickerLevelSave::Read(SampleLevel().Write()), SampleLevel());
    // Play time keeps its exact float through the text.
    PickerSave odd = SampleRun();
    // This number has no exact float form, so text with too few digits would read back as a
    // neighbouring value.
    odd.SavedGameTime = 1234.5678f;
    EXPECT_EQ(PickerSave::Read(odd.Write())->SavedGameTime, 1234.5678f);
}

// Unknown keys are skipped and missing ones keep their defaults, so a record may hold fewer or
// more fields than the current struct.
TEST(SaveRecords, ReadingAcceptsAnyWhitespaceAndMissingKeys) {
    auto save = PickerLevelSave::Read(R"({"bossDefeated":true,"unknown":[1,2]})");
    ASSERT_TRUE(save);
    EXPECT_TRUE(save->bossDefeated);
    EXPECT_TRUE(save->switchState.empty());
    auto run = PickerSave::Read("{\n\t\"SavedWorldIndex\" :  3 ,\"SavedLevelIndex\":2}");
    ASSERT_TRUE(run);
    EXPECT_EQ(run->SavedWorldIndex, 3);
    EXPECT_EQ(run->SavedLevelIndex, 2);
}

// No record is returned for text that does not parse, for valid JSON that is not an object, or for
// a known key with an unfit value. Unfit includes numbers too large for the field: 99999999999
// exceeds a 32-bit int and 1e300 exceeds a float. Such values are refused and not clamped, unlike
// those that fit the type but lie outside the game's limits.
TEST(SaveRecords, DamagedFilesAreNoRecord) {
    for (const char* text : {"", "not json at all", "[1, 2, 3]", "\"SavedWorldIndex\"", "null", "{\"a\": }"}) {
        EXPECT_FALSE(PickerSave::Read(text)) << text;
        EXPECT_FALSE(PickerLevelSave::Read(text)) << text;
    }
    const std::string whole = SampleRun().Write();
    // Cutting even the last character removes the closing brace, so a write that stopped early is
    // not taken for a complete record.
    for (std::size_t cut : {std::size_t{1}, whole.size() / 2, whole.size() - 1})
        EXPECT_FALSE(PickerSave::Read(whole.substr(0, cut))) << "cut at " << cut;
    // A known key of the wrong type: not a file this game wrote.
    for (const char* text : {R"({"SavedWorldIndex": "3"})", R"({"SavedHealth": 2.5})", R"({"SavedMelee": 1})",
                             R"({"SavedEnergy": 99999999999})", R"({"SavedGameTime": 1e300})",
                             R"({"SavedTwoPlayers": null})"})
        EXPECT_FALSE(PickerSave::Read(text)) << text;
    // A flag array must be a JSON array holding only booleans; one number among them rejects the
    // whole record.
    for (const char* text : {R"({"switchState": [true, 1]})", R"({"blockState": {"0": true}})",
                             R"({"bonusVisited": "yes"})", R"({"specialGemState": true})"})
        EXPECT_FALSE(PickerLevelSave::Read(text)) << text;
}

// One row of the limits table: text is a small JSON object laid over the sample run, and field is
// a member pointer that selects which value to compare with expected.
struct ClampCase {
    const char* name;
    const char* text;
    int PickerSave::*field;
    int expected;
};

// GoogleTest finds this by argument lookup, so it must stay in the same namespace as ClampCase.
// Failures then show the case name instead of raw bytes.
void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class SaveClampTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(SaveClampTest, OutOfRangeValueIsBroughtBackWithOneLine) {
    const ClampCase& c = GetParam();
    // Everything else in range, so exactly the one value is reported.
    PickerSave base = SampleRun();
    std::string text = base.Write();
    auto json = platform::ParseJson(text);
    auto patch = platform::ParseJson(c.text);
    ASSERT_TRUE(json && patch);
    // Keys in the patch replace those of the sample and the rest stay. For GemsAboveCapacity,
    // energy becomes 700 while the capacity remains 699, so 699 is expected.
    for (auto& [key, value] : patch->items()) (*json)[key] = value;
    std::vector<std::string> problems;
    auto save = PickerSave::Read(platform::DumpJson(*json), &problems);
    ASSERT_TRUE(save);
    EXPECT_EQ((*save).*(c.field), c.expected);
    ASSERT_EQ(problems.size(), 1u);
}

// Some limits depend on other fields: health is capped by the maximum health, energy by the gem
// capacity. Rows that would otherwise disturb a second field patch it too, as WorldPastTheEnd does
// by setting level 0. An unusable value does not always go to the nearest bound: a gem capacity of
// 0 becomes 599. The case names become test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Limits, SaveClampTest,
    ::testing::Values(ClampCase{"WorldZero", R"({"SavedWorldIndex": 0})", &PickerSave::SavedWorldIndex, 1},
                      ClampCase{"WorldPastTheEnd", R"({"SavedWorldIndex": 12, "SavedLevelIndex": 0})",
                                &PickerSave::SavedWorldIndex, 11},
                      ClampCase{"LevelPastTheWorld", R"({"SavedLevelIndex": 7})", &PickerSave::SavedLevelIndex, 6},
                      ClampCase{"LevelBelowLast", R"({"SavedLevelIndex": -5})", &PickerSave::SavedLevelIndex, -1},
                      ClampCase{"HealthZero", R"({"SavedHealth": 0})", &PickerSave::SavedHealth, 1},
                      ClampCase{"HealthAboveMax", R"({"SavedHealth": 7})", &PickerSave::SavedHealth, 6},
                      ClampCase{"MaxHealthLow", R"({"SavedMaxHealth": 2, "SavedHealth": 2})",
                                &PickerSave::SavedMaxHealth, 5},
                      ClampCase{"MaxHealthHigh", R"({"SavedMaxHealth": 90})", &PickerSave::SavedMaxHealth, 9},
                      ClampCase{"GemCapacityZero", R"({"SavedMaxGems": 0, "SavedEnergy": 10})",
                                &PickerSave::SavedMaxGems, 599},
                      ClampCase{"WeaponPastTheTable", R"({"SavedMaxWeapon": 40})", &PickerSave::SavedMaxWeapon,
                                PickerSave::LastWeaponIndex},
                      ClampCase{"WeaponNegative", R"({"SavedMaxWeapon": -1})", &PickerSave::SavedMaxWeapon, 0},
                      ClampCase{"GemsAboveCapacity", R"({"SavedEnergy": 700})", &PickerSave::SavedEnergy, 699},
                      ClampCase{"GemsNegative", R"({"SavedEnergy": -50})", &PickerSave::SavedEnergy, 0},
                      ClampCase{"SpecialGems", R"({"SavedSpecialGems": 201})", &PickerSave::SavedSpecialGems, 200},
                      ClampCase{"PlayerTwoHealth", R"({"SavedPlayerTwoHealth": 6})", &PickerSave::SavedPlayerTwoHealth,
                                5},
                      ClampCase{"PlayerTwoHealthNegative", R"({"SavedPlayerTwoHealth": -1})",
                                &PickerSave::SavedPlayerTwoHealth, 0}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

TEST(SaveRecords, NegativePlayTimeReadsAsZero) {
    std::vector<std::string> problems;
    // The other limited fields are given valid values because a missing one could be corrected and
    // reported too, which would break the count of one.
    auto save = PickerSave::Read(R"({"SavedWorldIndex": 1, "SavedHealth": 5, "SavedMaxHealth": 5,
                                     "SavedMaxGems": 599, "SavedGameTime": -3})",
                                 &problems);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->SavedGameTime, 0);
    EXPECT_EQ(problems.size(), 1u);
}

// Missing fields pass through the same limits as stored ones, so the result is a playable state.
// Health comes out as 1, the lower limit, and not as the 5 that a new run starts with.
TEST(SaveRecords, AnEmptyObjectReadsAsTheStartOfTheGame) {
    std::vector<std::string> problems;
    auto save = PickerSave::Read("{}", &problems);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->SavedWorldIndex, 1);
    EXPECT_EQ(save->SavedLevelIndex, 0);
    EXPECT_EQ(save->SavedHealth, 1);
    EXPECT_EQ(save->SavedMaxHealth, 5);
    EXPECT_EQ(save->SavedMaxGems, 599);
}

}  // namespace
