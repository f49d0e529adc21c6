#pragma once
// The slot save file "/savedgame" + slot + ".json": where the run stands and with what. It
// is written when a player leaves a level through a door and read when a world scene is
// created (and by the main menu).
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/services/json_record.h"

namespace game {

class PickerSave {
public:
    int SavedLevelIndex = 0;
    int SavedWorldIndex = 0;
    float SavedGameTime = 0;
    int SavedHealth = 0;
    int SavedEnergy = 0;
    int SavedMaxHealth = 0;
    int SavedMaxGems = 0;
    int SavedMaxWeapon = 0;
    bool SavedMelee = false;
    int SavedPlayerTwoHealth = 0;
    int SavedSpecialGems = 0;
    bool SavedTwoPlayers = false;

    // The limits a saved value is brought back into.
    static constexpr int MinMaxHealth = 5, MaxMaxHealth = 9;
    static constexpr int MinMaxGems = 599;
    // The gun's weapon table has three levels (the player templates' weapons).
    static constexpr int LastWeaponIndex = 2;
    static constexpr int MaxSpecialGems = 200;
    static constexpr int MaxPlayerTwoHealth = 5;

    static constexpr auto Fields() {
        using platform::JsonField;
        return std::tuple{JsonField("SavedLevelIndex", &PickerSave::SavedLevelIndex),
                          JsonField("SavedWorldIndex", &PickerSave::SavedWorldIndex),
                          JsonField("SavedGameTime", &PickerSave::SavedGameTime),
                          JsonField("SavedHealth", &PickerSave::SavedHealth),
                          JsonField("SavedEnergy", &PickerSave::SavedEnergy),
                          JsonField("SavedMaxHealth", &PickerSave::SavedMaxHealth),
                          JsonField("SavedMaxGems", &PickerSave::SavedMaxGems),
                          JsonField("SavedMaxWeapon", &PickerSave::SavedMaxWeapon),
                          JsonField("SavedMelee", &PickerSave::SavedMelee),
                          JsonField("SavedPlayerTwoHealth", &PickerSave::SavedPlayerTwoHealth),
                          JsonField("SavedSpecialGems", &PickerSave::SavedSpecialGems),
                          JsonField("SavedTwoPlayers", &PickerSave::SavedTwoPlayers)};
    }

    static std::string FileName(int slot);
    // The record in a slot file's text, with every value inside its limits; nothing when
    // the text is not a slot record. Each value brought back adds a line to problems.
    static std::optional<PickerSave> Read(std::string_view text, std::vector<std::string>* problems = nullptr);
    std::string Write() const;
    // Brings every value inside its limits; one line per value changed.
    std::vector<std::string> Validate();

    bool operator==(const PickerSave&) const = default;
};

}  // namespace game
