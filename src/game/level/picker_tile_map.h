#pragma once
// The level builder of a world scene: picks the level, reads its layout, fills the three
// tile maps, places the level's objects from their templates, numbers the saved ones in
// layout order and restores the level's state. Also leads from level to level.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/level_layout.h"
#include "platform/core/engine.h"
#include "platform/render/sprite.h"
#include "platform/render/tilemap.h"

namespace game {

class PickerSave;

class CharacterBehavior;

class PickerTileMap : public platform::Component {
public:
    std::vector<platform::SpritePtr> tiles;
    std::vector<platform::SpritePtr> details;
    std::vector<platform::SpritePtr> backgrounds;
    std::vector<platform::SpritePtr> objects;  // loaded, not used
    std::optional<std::string> txt;
    platform::Ref<platform::Tilemap> TileMap;
    platform::Ref<platform::Tilemap> DetailMap;
    platform::Ref<platform::Tilemap> BackgroundMap;
    platform::Ref<platform::Object> Objects;
    platform::Ref<CharacterBehavior> player;
    int WorldIndex = 1;
    int LevelIndex = 1;
    int LevelNumber = 0;
    std::vector<int> Levels{-1, -1, -1, -1, -1, -1};
    PickerLevel levelData;

    static constexpr float TilesZ = 8;
    static constexpr float BackgroundZ = 26;
    static constexpr float DetailsZ = 7;

    void Awake() override { Setup(); }
    void Start() override { LoadLayout(); }
    // The level must stand before the level manager hands out its checkpoints.
    int StartPriority() const override { return -100; }

    void Setup();
    void LoadLayout();
    void Load();
    static platform::Vec2 positionFromIndex(int index);
    // The tile map cell that holds the tile of a layout index.
    static platform::TileCell CellFromIndex(int index, float z);
    void Draw(std::string_view name, std::string_view sortLayer, const std::vector<platform::SpritePtr>& source,
              int index, int frame, float z, bool collider);
    platform::Object* specialDetail(int frame, int index);
    platform::Object* specialBackground(int frame, int index);
    platform::Object* PlaceObject(int index, std::string_view prefab, const PickerCell& cell);
    // No real level comes near this; a layout that asks for more is broken or hostile, and
    // the objects past it are left out.
    static constexpr int MaxPlacedObjects = 4096;

    // The run into the slot save file, the level's state into its per-level file.
    void Save();
    void SaveLevel();
    void NextLevel();
    void PrevLevel();
    // Rebuilds the current level in place, without saving.
    void JumpLevel();
    void Disconnect();

protected:
    // Copies the level's saved state from its per-level save file into LevelVariables.
    virtual void RestoreSavedLevel();

private:
    void SetUpByKind(platform::Object& placed, const PickerCell& cell, int index);
    // Copies the slot save file into GlobalVariables when the run asks for it.
    void RestoreSavedRun();
    // Slots 0 to 2 have save files; any other slot (-1: none chosen) has none.
    static bool HasSaveSlot();
    static void ApplySavedRun(const PickerSave& save);
    void WriteSaveFile(const std::string& name, const std::string& text);
    std::optional<std::string> ReadSaveFile(const std::string& name);
    // Counts one more placed object; false (logged once per layout) past the cap.
    bool MayPlace();
    void Darken();
    void LeaveLevelWithoutLayout(const std::string& why);
    platform::Routine Next(float delay);
    platform::Routine Prev(float delay);
    platform::Routine Jump(float delay);
    bool _moving = false;
    int _placed = 0;
};

}  // namespace game
