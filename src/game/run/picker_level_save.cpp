/*
 * Turns one level's record into a file name and JSON text and back, leaving the type checks to
 * ReadSaveRecord.
 */
#include "game/run/picker_level_save.h"

#include "game/run/save_record.h"

namespace game {

// The underscores keep the numbers apart: slot 1, world 2, level 3 gives "/savedlevel1_2_3.json".
std::string PickerLevelSave::FileName(int slot, int world, int levelIndex) {
    return "/savedlevel" + std::to_string(slot) + "_" + std::to_string(world) + "_" + std::to_string(levelIndex) +
           ".json";
}

std::optional<PickerLevelSave> PickerLevelSave::Read(std::string_view text) {
    return ReadSaveRecord<PickerLevelSave>(text);
}

std::string PickerLevelSave::Write() const { return platform::WriteJsonRecord(*this); }

}  // namespace game
