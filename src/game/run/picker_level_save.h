#pragma once
// The per-level save file "/savedlevel" + slot + "_" + world + "_" + level index + ".json":
// what was changed in one level (pulled plugs, crumbled blocks and opened boss walls,
// collected special gems, the part, the critter, the boss, the visited bonus). Written each
// time the level is left through a door; bonus levels have none.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/services/json_record.h"

namespace game {

class PickerLevelSave {
public:
    std::vector<bool> switchState;
    bool partFound = false;
    bool critterFound = false;
    bool bossDefeated = false;
    bool bonusVisited = false;
    std::vector<bool> blockState;
    std::vector<bool> specialGemState;

    static constexpr auto Fields() {
        using platform::JsonField;
        return std::tuple{JsonField("switchState", &PickerLevelSave::switchState),
                          JsonField("partFound", &PickerLevelSave::partFound),
                          JsonField("critterFound", &PickerLevelSave::critterFound),
                          JsonField("bossDefeated", &PickerLevelSave::bossDefeated),
                          JsonField("bonusVisited", &PickerLevelSave::bonusVisited),
                          JsonField("blockState", &PickerLevelSave::blockState),
                          JsonField("specialGemState", &PickerLevelSave::specialGemState)};
    }

    static std::string FileName(int slot, int world, int levelIndex);
    // Nothing when the text is not a level record.
    static std::optional<PickerLevelSave> Read(std::string_view text);
    std::string Write() const;

    bool operator==(const PickerLevelSave&) const = default;
};

}  // namespace game
