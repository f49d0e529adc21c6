/*
 * Turns the save files into the text of the slot rows. Refresh walks the rows, ReadSlot turns one
 * file into a run or nothing, and Describe words either result. No run is kept between calls, so a
 * changed file shows only after another Refresh. Whether the warning is showing is held as the
 * active flag of its object, not as a state of this class.
 */
#include "front_end/slot_menu.h"

#include <algorithm>

#include "game/run/picker_save.h"
#include "game/run/save_record.h"
#include "platform/services/files.h"

namespace game {

using namespace platform;

std::optional<SlotMenu::SavedRun> SlotMenu::ReadSlot(const Files& files, int slot) {
    std::optional<std::string> text = files.ReadAllText(PickerSave::FileName(slot));
    if (!text) return std::nullopt;
    // The raw record: a world the game cannot stand in makes the slot unusable, where the
    // level builder's reading would pull it to the nearest world.
    std::optional<PickerSave> save = ReadSaveRecord<PickerSave>(*text);
    if (!save) return std::nullopt;
    const int world = save->SavedWorldIndex;
    // World 0 and worlds above 11 are refused, while -1 passes as a finished game. A negative
    // level index is raised to 0.
    if (world != -1 && (world < 1 || world > 11)) return std::nullopt;
    return SavedRun{world, std::max(0, save->SavedLevelIndex)};
}

std::string SlotMenu::Describe(const std::optional<SavedRun>& run) {
    if (!run) return "empty";
    if (run->Complete()) return "Complete";
    // Level indexes count from 0, so world 3 with index 0 reads Zone 3-1.
    return "Zone " + std::to_string(run->world) + "-" + std::to_string(run->levelIndex + 1);
}

void SlotMenu::ShowWarning() {
    if (WarnSfx) SoundManager::Instance(GetEngine()).PlaySound(WarnSfx, GetTransform().Position(), false, 1);
    if (Object* warning = Warning.Get()) warning->SetActive(true);
}

bool SlotMenu::WarningShown() const {
    const Object* warning = Warning.Get();
    return warning && warning->ActiveSelf();
}

void SlotMenu::HideWarning() {
    if (Object* warning = Warning.Get()) warning->SetActive(false);
}

void SlotMenu::Refresh() {
    HideWarning();
    const Files& files = Files::Of(GetEngine());
    for (std::size_t i = 0; i < Name.size(); ++i) {
        const int slot = static_cast<int>(i);
        if (Text* title = Name[i].Get()) title->SetText("Slot " + std::to_string(slot + 1));
        if (i >= Description.size()) continue;
        if (Text* description = Description[i].Get()) description->SetText(Describe(ReadSlot(files, slot)));
    }
}

}  // namespace game
