/*
 * Reads, repairs and writes the record of one save slot. Read rejects the whole text if a known
 * key has the wrong type, then passes the record through Validate, so its caller gets values
 * inside their limits. Write makes no such check and stores the fields as they stand.
 */
#include "game/run/picker_save.h"

#include <algorithm>
#include <cmath>

#include "game/level/world_levels.h"
#include "game/run/save_record.h"

namespace game {

namespace {

template <class T>
void ClampField(std::vector<std::string>& problems, const char* key, T& value, T low, T high) {
    T clamped = std::clamp(value, low, high);
    if (clamped == value) return;
    problems.push_back(std::string("Save file: ") + key + " " + std::to_string(value) + " is outside " +
                       std::to_string(low) + ".." + std::to_string(high) + ", read as " + std::to_string(clamped));
    value = clamped;
}

}  // namespace

std::string PickerSave::FileName(int slot) { return "/savedgame" + std::to_string(slot) + ".json"; }

std::optional<PickerSave> PickerSave::Read(std::string_view text, std::vector<std::string>* problems) {
    std::optional<PickerSave> save = ReadSaveRecord<PickerSave>(text);
    if (!save) return std::nullopt;
    std::vector<std::string> found = save->Validate();
    // Replaces whatever the caller's list held; a rejected text leaves that list untouched.
    if (problems) *problems = std::move(found);
    return save;
}

std::string PickerSave::Write() const { return platform::WriteJsonRecord(*this); }

// World, maximum health and maximum gems are settled before the fields they bound: with both
// health values at 12, the maximum becomes 9 first and health then follows it to 9.
std::vector<std::string> PickerSave::Validate() {
    std::vector<std::string> problems;
    ClampField(problems, "SavedWorldIndex", SavedWorldIndex, FirstWorld, WorldAfterLastWorld);
    // After the last world the run stands at the start of the ending, level 0.
    const int levels = static_cast<int>(LevelsOfWorld(SavedWorldIndex).size());
    // -1 stays legal as the mark for the world's last level; an empty level list still gives the
    // valid range -1..0.
    ClampField(problems, "SavedLevelIndex", SavedLevelIndex, -1, std::max(0, levels - 1));
    ClampField(problems, "SavedMaxHealth", SavedMaxHealth, MinMaxHealth, MaxMaxHealth);
    ClampField(problems, "SavedHealth", SavedHealth, 1, SavedMaxHealth);
    // Only the lower limit can bite, since the upper one is at least the value itself: 300 becomes
    // 599, 700 stays.
    ClampField(problems, "SavedMaxGems", SavedMaxGems, MinMaxGems, std::max(MinMaxGems, SavedMaxGems));
    ClampField(problems, "SavedMaxWeapon", SavedMaxWeapon, 0, LastWeaponIndex);
    ClampField(problems, "SavedEnergy", SavedEnergy, 0, SavedMaxGems);
    ClampField(problems, "SavedSpecialGems", SavedSpecialGems, 0, MaxSpecialGems);
    ClampField(problems, "SavedPlayerTwoHealth", SavedPlayerTwoHealth, 0, MaxPlayerTwoHealth);
    // A clamp would hand NaN back unchanged, so the time has its own test.
    if (!std::isfinite(SavedGameTime) || SavedGameTime < 0) {
        problems.push_back("Save file: SavedGameTime " + std::to_string(SavedGameTime) + " is not a play time, read as 0");
        SavedGameTime = 0;
    }
    return problems;
}

}  // namespace game
