// The level builder's side of the run: the slot and per-level save files, and leading from
// level to level, world to world and into and out of bonus levels.
#include "game/level/picker_tile_map.h"

#include <algorithm>

#include "game/audio/sound_manager.h"
#include "game/game_manager.h"
#include "game/run/global_variables.h"
#include "game/level/world_levels.h"
#include "game/level/level_manager.h"
#include "game/run/level_variables.h"
#include "game/run/picker_level_save.h"
#include "game/run/picker_save.h"
#include "platform/render/render_system.h"
#include "platform/services/analytics.h"
#include "platform/services/files.h"
#include "player/character_behavior.h"

namespace game {

using namespace platform;

namespace {

// Added to a level's number to get its bonus level: level 8 leads to 1008. SaveLevel and
// RestoreSavedLevel compare against it to leave bonus levels out of the save files.
constexpr int BonusLevelOffset = 1000;

// The first count entries of a row, as many as the level placed (never past the row).
template <int N>
std::vector<bool> SavedEntries(const SaveStateArray<N>& states, int count) {
    const auto& flags = states.Flags();
    // The clamp keeps the range inside the row: with N = 8, a count of 11 copies 8 entries and a
    // count of -1 copies none.
    return std::vector<bool>(flags.begin(), flags.begin() + std::clamp(count, 0, N));
}

// Copies a saved row back, at most as many entries as the row has room for.
template <int N>
void RestoreEntries(SaveStateArray<N>& states, const std::vector<bool>& saved, Log& log, const std::string& file) {
    // After a shorter save, the entries past its end keep the value they have now. Of 12 saved
    // entries with N = 8, the first 8 are restored.
    const int count = std::min(static_cast<int>(saved.size()), N);
    if (static_cast<int>(saved.size()) > N)
        log.Info("Save file " + file + ": " + std::to_string(saved.size()) + " entries of " + std::string(states.Name()) +
                 ", only " + std::to_string(N) + " restored");
    for (int i = 0; i < count; ++i) states.Set(i, saved[static_cast<std::size_t>(i)]);
}

}  // namespace

// --- the save files -----------------------------------------------------------------------

void PickerTileMap::Save() {
    // Collects the run's values into a PickerSave, then writes them to the slot file or, without a
    // slot, puts them straight into GlobalVariables. Next and Prev call this after moving the
    // world and level indices, so the save names the level to go to, not the one being left.
    GameManager& manager = GameManager::Instance(GetEngine());
    CharacterBehavior* one = manager.Player.Get();
    // If neither the manager nor the level has a player, health and limits come from
    // GlobalVariables and pass through the save unchanged.
    if (!one) one = player.Get();
    CharacterBehavior* two = manager.PlayerTwo.Get();

    // Each call adds the whole time since the scene was loaded, so a second call in the same scene
    // would count that time again. It has to come before SavedGameTime is filled.
    GlobalVariables::TotalGameTime += static_cast<float>(GetTime().TimeSinceSceneLoad());
    PickerSave save;
    save.SavedLevelIndex = GlobalVariables::LevelIndex;
    save.SavedWorldIndex = GlobalVariables::WorldIndex;
    save.SavedGameTime = GlobalVariables::TotalGameTime;
    save.SavedHealth = one ? one->Health : GlobalVariables::StartHealth;
    save.SavedEnergy = manager.Points();
    save.SavedMaxHealth = one ? one->BehaviorParameters().MaxHealth : GlobalVariables::MaxHealth;
    save.SavedMaxGems = one ? one->BehaviorParameters().MaxGems : GlobalVariables::MaxGems;
    save.SavedMaxWeapon = one ? one->BehaviorParameters().MaxWeapon : GlobalVariables::MaxWeapon;
    save.SavedMelee = one ? one->BehaviorState.CanMelee : GlobalVariables::CanMelee;
    save.SavedPlayerTwoHealth = two ? two->Health : 0;
    save.SavedSpecialGems = manager.SpecialPoints();
    save.SavedTwoPlayers = GlobalVariables::TwoPlayer;

    // Without a slot (a level button outside a run) the run goes on in memory only.
    if (!HasSaveSlot()) {
        ApplySavedRun(save);
        GlobalVariables::LoadSaved = false;
        return;
    }
    WriteSaveFile(PickerSave::FileName(GlobalVariables::SaveSlot), save.Write());
    // Asks the next RestoreSavedRun to read the file back into GlobalVariables.
    GlobalVariables::LoadSaved = true;
}

bool PickerTileMap::HasSaveSlot() { return GlobalVariables::SaveSlot >= 0 && GlobalVariables::SaveSlot <= 2; }

// Health and energy go to StartHealth and StartEnergy, and the indices to SavedLevelIndex and
// SavedWorldIndex; the current LevelIndex and WorldIndex are not touched. TotalGameTime is
// replaced, not added to.
void PickerTileMap::ApplySavedRun(const PickerSave& save) {
    GlobalVariables::SavedLevelIndex = save.SavedLevelIndex;
    GlobalVariables::SavedWorldIndex = save.SavedWorldIndex;
    GlobalVariables::TotalGameTime = save.SavedGameTime;
    GlobalVariables::StartHealth = save.SavedHealth;
    GlobalVariables::StartEnergy = save.SavedEnergy;
    GlobalVariables::MaxHealth = save.SavedMaxHealth;
    GlobalVariables::MaxGems = save.SavedMaxGems;
    GlobalVariables::MaxWeapon = save.SavedMaxWeapon;
    GlobalVariables::CanMelee = save.SavedMelee;
    GlobalVariables::PlayerTwoHealth = save.SavedPlayerTwoHealth;
    GlobalVariables::SavedSpecialGems = save.SavedSpecialGems;
    GlobalVariables::TwoPlayer = save.SavedTwoPlayers;
}

// Takes the state from LevelVariables and names the file by GlobalVariables::WorldIndex and the
// LevelIndex member. Next and Prev must therefore call it before they change either one, or the
// state would land in another level's file.
void PickerTileMap::SaveLevel() {
    Log& log = GetLog();
    log.Info("Attempting to save level number " + std::to_string(LevelNumber));
    if (LevelNumber > BonusLevelOffset) return;

    PickerLevelSave save;
    save.switchState = SavedEntries(LevelVariables::switchState, LevelVariables::switchCount);
    save.partFound = LevelVariables::partFound;
    save.critterFound = LevelVariables::critterFound;
    save.bossDefeated = LevelVariables::bossDefeated;
    save.bonusVisited = LevelVariables::bonusVisited;
    save.blockState = SavedEntries(LevelVariables::blockState, LevelVariables::blockCount);
    save.specialGemState = SavedEntries(LevelVariables::specialGemState, LevelVariables::specialGemCount);

    const int slot = GlobalVariables::SaveSlot, world = GlobalVariables::WorldIndex;
    if (!HasSaveSlot()) return;
    WriteSaveFile(PickerLevelSave::FileName(slot, world, LevelIndex), save.Write());
    log.Info("Saving " + std::to_string(slot) + "_" + std::to_string(world) + "_" + std::to_string(LevelIndex) +
             ".json");
    GlobalVariables::LoadSaved = true;
}

// A save that cannot be written is reported; the move to the next level goes on, and the
// old file (if any) stays whole.
void PickerTileMap::WriteSaveFile(const std::string& name, const std::string& text) {
    FileResult written = Files::Of(GetEngine()).WriteAllText(name, text);
    if (!written) GetLog().Error("Save file " + name + " not written: " + written.error);
}

// A file that does not exist gives nullopt without a log line. One that exists but cannot be read
// is logged and gives nullopt too, so both callers treat the two cases as having no save.
std::optional<std::string> PickerTileMap::ReadSaveFile(const std::string& name) {
    Files& files = Files::Of(GetEngine());
    if (!files.Exists(name)) return std::nullopt;
    std::string error;
    std::optional<std::string> text = files.ReadAllText(name, &error);
    if (!text) GetLog().Info("Save file " + name + " could not be read (" + error + "); not used");
    return text;
}

void PickerTileMap::RestoreSavedRun() {
    // A run without a slot (a level button outside a run) reads and writes no save files.
    if (!HasSaveSlot()) {
        GetLog().Info("No save slot chosen; no save files are read or written");
        GlobalVariables::LoadSaved = false;
        return;
    }
    if (!GlobalVariables::LoadSaved) return;
    // Cleared before the read, so one request leads to one attempt at most, even if the file is
    // missing or broken. Save and SaveLevel set it again.
    GlobalVariables::LoadSaved = false;
    const std::string name = PickerSave::FileName(GlobalVariables::SaveSlot);
    std::optional<std::string> text = ReadSaveFile(name);
    if (!text) return;
    std::vector<std::string> problems;
    std::optional<PickerSave> save = PickerSave::Read(*text, &problems);
    if (!save) {
        GetLog().Info("Save file " + name + " is not a slot save; the run keeps its values");
        return;
    }
    // Read can list problems and still return a save; they are logged and the save is applied.
    for (const std::string& problem : problems) GetLog().Info(problem);
    ApplySavedRun(*save);
}

void PickerTileMap::RestoreSavedLevel() {
    // A bonus level shares its level's index but is always built fresh.
    if (GlobalVariables::ForceLevelNumber >= BonusLevelOffset || !HasSaveSlot()) return;
    const std::string name =
        PickerLevelSave::FileName(GlobalVariables::SaveSlot, GlobalVariables::WorldIndex, LevelIndex);
    std::optional<std::string> text = ReadSaveFile(name);
    if (!text) return;
    Log& log = GetLog();
    std::optional<PickerLevelSave> save = PickerLevelSave::Read(*text);
    if (!save) {
        log.Info("Save file " + name + " is not a level save; the level starts fresh");
        return;
    }
    RestoreEntries(LevelVariables::switchState, save->switchState, log, name);
    RestoreEntries(LevelVariables::blockState, save->blockState, log, name);
    RestoreEntries(LevelVariables::specialGemState, save->specialGemState, log, name);
    LevelVariables::critterFound = save->critterFound;
    LevelVariables::partFound = save->partFound;
    LevelVariables::bossDefeated = save->bossDefeated;
    // SaveLevel writes nothing from inside a bonus level, so the file cannot learn of the visit
    // there. A last level number such as 1008 therefore marks the bonus as visited whatever the
    // file says.
    LevelVariables::bonusVisited = save->bonusVisited || GlobalVariables::LastLevelNumber > BonusLevelOffset;
    log.Info(std::string("Loading saved level. Boss defeated: ") + (save->bossDefeated ? "True" : "False"));
}

// --- leaving the level --------------------------------------------------------------------

void PickerTileMap::NextLevel() {
    // NextLevel and PrevLevel share this flag: the first call wins and later ones are dropped. A
    // second routine started during the wait would save again and move the indices twice.
    if (_moving) return;
    _moving = true;
    Darken();
    StartRoutine(Next(0.1f));
}

void PickerTileMap::PrevLevel() {
    if (_moving) return;
    _moving = true;
    Darken();
    StartRoutine(Prev(0.1f));
}

void PickerTileMap::JumpLevel() {
    Darken();
    StartRoutine(Jump(1.1f));
}

void PickerTileMap::Darken() {
    RenderSystem& render = RenderSystem::Of(GetEngine());
    render.SetAmbientLight(render.AmbientColor(), 0);
}

Routine PickerTileMap::Jump(float delay) {
    co_await Wait(delay);
    LoadLayout();
}

// The order matters: SaveLevel needs the old indices, the events and achievements report the level
// and world being left, then the indices move, Save stores the new ones, and the restart comes
// last.
Routine PickerTileMap::Next(float delay) {
    co_await Wait(delay);
    SaveLevel();
    GlobalVariables::direction = DirectionEnum::Forwards;
    Analytics& analytics = Analytics::Of(GetEngine());
    const int world = GlobalVariables::WorldIndex;
    const float elapsed = static_cast<float>(GetTime().TimeSinceSceneLoad());
    LevelManager* manager = LevelManager::Instance();
    if (GlobalVariables::IsBonus) {
        analytics.CustomEvent("bonus_found", {{"world", world}, {"time_elapsed", elapsed}});
        if (manager) manager->SaveAchievement("achievements.bonusfound" + std::to_string(world));
        // Switches between a level and its bonus level. In level 8 with ForceLevelNumber at -1 it
        // becomes 1008; on the way out 1008 is not below 1000, so it returns to -1. LevelIndex
        // stays the same both ways.
        GlobalVariables::ForceLevelNumber =
            GlobalVariables::ForceLevelNumber < BonusLevelOffset ? LevelNumber + BonusLevelOffset : -1;
    } else {
        analytics.CustomEvent("level_complete", {{"level", LevelIndex}, {"world", world}, {"time_elapsed", elapsed}});
        // With seven entries in Levels, index 5 moves on to 6 in the same world. Index 6 becomes
        // 7, which is past the end, so the next world begins at index 0.
        ++LevelIndex;
        // The music runs on into the next level of the world and starts over in a new world.
        if (LevelIndex < static_cast<int>(Levels.size())) {
            SoundManager::Instance(GetEngine()).SaveMusicPosition();
        } else {
            analytics.CustomEvent("world_complete", {{"world", world}});
            if (manager) manager->SaveAchievement("achievements.worldcompleted" + std::to_string(world));
            ++GlobalVariables::WorldIndex;
            LevelIndex = 0;
            SoundManager::ResetMusicPosition();
        }
        GlobalVariables::LevelIndex = LevelIndex;
    }
    Save();
    // Without a level manager the achievements and the restart are left out, but the level and the
    // run are already saved.
    if (!manager) co_return;
    // Leaving world 10 makes WorldIndex 11, past LastWorld, so the story ends instead of a level
    // being restarted.
    if (GlobalVariables::WorldIndex > LastWorld) manager->EndStory();
    else manager->RestartLevel();
}

// Follows the same order as Next, but sends no analytics events and saves no achievements.
Routine PickerTileMap::Prev(float delay) {
    co_await Wait(delay);
    SaveLevel();
    GlobalVariables::direction = DirectionEnum::Backwards;
    if (GlobalVariables::IsBonus) {
        GlobalVariables::ForceLevelNumber =
            GlobalVariables::ForceLevelNumber < BonusLevelOffset ? LevelNumber + BonusLevelOffset : -1;
    } else {
        --LevelIndex;
        // Tested before the general case, so stepping back cannot take WorldIndex below
        // FirstWorld. From index 0 in world 1 the index returns to 0, and the run is still saved
        // and the level restarted.
        if (LevelIndex < 0 && GlobalVariables::WorldIndex <= FirstWorld) {
            // Nothing lies before the first level; its backward door only leads back in.
            GetLog().Info("No level before the first one; staying");
            LevelIndex = 0;
            SoundManager::Instance(GetEngine()).SaveMusicPosition();
        } else if (LevelIndex < 0) {
            // From index 0 in world 3 the run goes to world 2 with index -1.
            --GlobalVariables::WorldIndex;
            LevelIndex = -1;  // the last level of that world, resolved when it is built
            SoundManager::ResetMusicPosition();
        } else {
            SoundManager::Instance(GetEngine()).SaveMusicPosition();
        }
        GlobalVariables::LevelIndex = LevelIndex;
    }
    Save();
    if (LevelManager* manager = LevelManager::Instance()) manager->RestartLevel();
}

}  // namespace game
