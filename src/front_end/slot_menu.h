#pragma once
// The main menu's list of the three save slots: a title and a description of the saved run
// on each row, one row highlighted, and the prompt shown before a new game replaces a
// filled slot. The highlight works as in every highlight list (dimmed rows, a selector on
// the chosen one).
#include <optional>
#include <string>
#include <vector>

#include "game/audio/sound_manager.h"
#include "game/hud/mode_menu.h"
#include "platform/ui/text.h"

namespace platform {
class Files;
}

namespace game {

class SlotMenu : public ModeMenu {
public:
    static constexpr int SlotCount = 3;

    std::vector<platform::Ref<platform::Text>> Name;         // the slot titles, slot 0 first
    std::vector<platform::Ref<platform::Text>> Description;  // what each slot holds
    platform::Ref<platform::Object> Warning;                 // the overwrite prompt
    SoundClip WarnSfx;

    // Where a slot's run stands, as far as the slot list and the menu can use it: a world
    // of 1 to 10 (a level index of 0 or more), or the finished game (world 11, or -1).
    struct SavedRun {
        int world = 1;
        int levelIndex = 0;
        bool Complete() const { return world == -1 || world > 10; }
    };
    // Nothing when the slot file is missing, is not a slot record or names no world.
    static std::optional<SavedRun> ReadSlot(const platform::Files& files, int slot);
    // "empty", "Complete" or "Zone W-L" (levels counted from 1).
    static std::string Describe(const std::optional<SavedRun>& run);

    void ShowWarning();
    bool WarningShown() const;
    void HideWarning();
    // Hides the warning and rewrites every row's title and description from the slot files.
    void Refresh();
};

}  // namespace game
