/*
 * Builds a world scene from a text layout. Setup picks the world and level and fetches the sprite
 * lists, LoadLayout turns the level index into a level number and fetches the text, and Load draws
 * cells into tilemaps and instantiates objects; they must run in that order, as each uses what the
 * one before has set. Placements of one Load share the _placed budget. Objects with saved state
 * take their save indices in cell order, so a changed layout order changes which saved entry an
 * object gets. Without a layout, the run goes back to the first scene.
 */
#include "game/level/picker_tile_map.h"

#include "platform/services/app.h"

#include <algorithm>
#include <array>

#include "enemies/ai/ai_omni_walk.h"
#include "enemies/ai/ai_shoot_on_sight.h"
#include "enemies/ai/ai_simple_walk.h"
#include "enemies/bosses/boss_wall.h"
#include "enemies/bosses/boss_wasp.h"
#include "game/game_manager.h"
#include "game/level/level_limits.h"
#include "game/level/picker_offset.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/machines/door.h"
#include "level_objects/pickups/coin.h"
#include "level_objects/pickups/gem.h"
#include "level_objects/pickups/part.h"
#include "level_objects/traps/dissolve_block.h"
#include "level_objects/power/cord.h"
#include "level_objects/power/plug.h"
#include "platform/core/layers.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"
#include "player/character_behavior.h"

namespace game {

using namespace platform;

namespace {

// A detail frame that becomes an object instead of a tile. The rotation, in degrees, is applied to
// cable entries only.
struct SpecialDetail {
    int frame;
    const char* path;
    bool cable;
    float rotation;
};

// Several frames may share a template: 152 to 155 place the same corner piece at 0, 180, 270 and
// 90 degrees.
constexpr std::array<SpecialDetail, 13> SpecialDetails{{
    {5, "Environment/CrystalSmall", false, 0},
    {6, "Environment/CrystalLarge", false, 0},
    {145, "Environment/CrystalLarge", false, 0},
    {66, "Environment/IceCrystalSmall", false, 0},
    {67, "Environment/IceCrystalLarge", false, 0},
    {150, "Environment/PowerCordStraight", true, 0},
    {151, "Environment/PowerCordStraight", true, 90},
    {152, "Environment/PowerCordCorner", true, 0},
    {153, "Environment/PowerCordCorner", true, 180},
    {154, "Environment/PowerCordCorner", true, 270},
    {155, "Environment/PowerCordCorner", true, 90},
    {156, "Environment/PowerCordBoth", true, 270},
    {177, "Environment/PurpleCrystalLarge", false, 0},
}};
constexpr SpecialDetail PinkCrystal{209, "Environment/PinkCrystalLarge", false, 0};

// Null means an ordinary detail, to be drawn as a tile. The result points at constants that live
// as long as the program, so it can be kept.
const SpecialDetail* FindSpecialDetail(int frame) {
    for (const SpecialDetail& d : SpecialDetails)
        if (d.frame == frame) return &d;
    return frame == PinkCrystal.frame ? &PinkCrystal : nullptr;
}

// The next free save index of an array, or -1 (with a log line) when the level holds more
// such objects than the array has room for.
template <int N>
int NextSaveIndex(int& counter, const SaveStateArray<N>& states, Log& log, std::string_view kind, int cell) {
    // A full array leaves the counter alone, so later objects of the kind get -1 as well. With
    // room for 4, the first four objects receive 0 to 3 and the fifth receives -1.
    if (counter < 0 || counter >= states.size()) {
        log.Info("Warning: no save index left for " + std::string(kind) + " at cell " + std::to_string(cell) +
                 " (room for " + std::to_string(states.size()) + ")");
        return -1;
    }
    return counter++;
}

SpriteRenderer* SpriteOf(Object& o) { return o.GetComponentInChildren<SpriteRenderer>(true); }

// Sets the flip rather than toggling it, so a second call changes nothing.
void Mirror(Object& o) {
    if (SpriteRenderer* r = SpriteOf(o)) r->FlipX = true;
}

}  // namespace

// Settles the level in steps: a saved index other than -1 overwrites the globals, a missing world
// is filled in from this scene, and an index still at -1 is resolved last. Afterwards LevelIndex
// and its global agree.
void PickerTileMap::Setup() {
    GameManager::Instance(GetEngine()).Grid = this;
    Log& log = GetLog();
    RestoreSavedRun();
    if (GlobalVariables::SavedLevelIndex != -1) {
        GlobalVariables::LevelIndex = GlobalVariables::SavedLevelIndex;
        GlobalVariables::WorldIndex = GlobalVariables::SavedWorldIndex;
        log.Info("Loading saved level " + std::to_string(LevelIndex));
    }
    // No world chosen yet (the scene was started directly): this scene's world, from its start.
    if (GlobalVariables::WorldIndex <= 0) {
        GlobalVariables::WorldIndex = WorldIndex;
        if (GlobalVariables::LevelIndex == -1) GlobalVariables::LevelIndex = 0;
    }
    LevelIndex = GlobalVariables::LevelIndex;
    // Here -1 stands for the world's last level: with 7 entries the index becomes 6. Empty Levels
    // leave it at -1, which LoadLayout rejects unless a level number is forced.
    if (LevelIndex == -1) LevelIndex = static_cast<int>(Levels.size()) - 1;
    GlobalVariables::LevelIndex = LevelIndex;

    const int world = GlobalVariables::WorldIndex;
    log.Info(std::to_string(world) + " - " + std::to_string(LevelIndex));
    SpriteSheets& sheets = SpriteSheets::Of(GetEngine());
    // A missing sheet gives an empty list; Draw then finds no frame in range and leaves that layer
    // blank.
    auto spritesOf = [&](const std::string& path) {
        SpriteSheetPtr sheet = sheets.Find(path);
        return sheet ? sheet->Sprites : std::vector<SpritePtr>{};
    };
    tiles = spritesOf("Tiles/world_" + std::to_string(world));
    details = spritesOf("details");
    backgrounds = spritesOf("backgrounds");
    objects = spritesOf("objects");
}

void PickerTileMap::LoadLayout() {
    GameManager::Instance(GetEngine()).Player.Reset();
    platform::App::Of(GetEngine()).SetCursorVisible(false);
    Log& log = GetLog();
    // A forced value is a level number itself and skips the Levels lookup with its range check.
    // Otherwise LevelIndex is a position in Levels: with {12, 15, 9}, index 1 loads level 15.
    if (GlobalVariables::ForceLevelNumber != -1) {
        LevelNumber = GlobalVariables::ForceLevelNumber;
        log.Info("Forcing level load of " + std::to_string(LevelNumber));
    } else if (LevelIndex >= 0 && LevelIndex < static_cast<int>(Levels.size())) {
        LevelNumber = Levels[static_cast<std::size_t>(LevelIndex)];
        log.Info("Adjusted index is " + std::to_string(LevelIndex));
    } else {
        LeaveLevelWithoutLayout("level index " + std::to_string(LevelIndex) + " is outside the world's " +
                                std::to_string(Levels.size()) + " levels");
        return;
    }
    log.Info("Level number is" + std::to_string(LevelNumber));

    // Optional extras, such as Environment/Dynamic15 for level 15. They are parented to this
    // object rather than to Objects, whose children are destroyed below.
    const std::string dynamic = "Environment/Dynamic" + std::to_string(LevelNumber);
    if (GetEngine().HasTemplate(dynamic)) GetEngine().Instantiate(dynamic, {0, 0, 0}, 0, &GetObject());

    const std::string layout = "Levels/level" + std::to_string(LevelNumber);
    txt = GetEngine().LoadTextAsset(layout);
    if (!txt) {
        LeaveLevelWithoutLayout("layout " + layout + " not found");
        return;
    }
    // Old tiles and objects are removed only once the new text is there; the early exits above
    // leave them in place.
    for (auto& map : {TileMap, DetailMap, BackgroundMap})
        if (map) map->ClearAllTiles();
    if (Object* parent = Objects.Get()) {
        // The loop runs over its own copy of the list, since destroying a child may change the
        // parent's.
        std::vector<Object*> children = parent->Children();
        for (Object* child : children) GetEngine().Destroy(*child);
    }
    Load();
}

void PickerTileMap::Load() {
    if (!txt) return;
    Log& log = GetLog();

    // The reset comes first so that it cannot wipe what the restore puts back. Both must precede
    // placement, because SetUpByKind reads the saved states to decide what starts hidden or
    // pulled.
    LevelVariables::Reset();
    RestoreSavedLevel();

    GlobalVariables::LastLevelNumber = LevelNumber;
    log.Info("Last number is " + std::to_string(LevelNumber));
    _placed = 0;

    LevelLayout::ReadResult read = LevelLayout::ReadInPlace(*txt);
    for (const std::string& problem : read.Problems) log.Info(problem);
    levelData = std::move(read.Level);

    const std::string worldTag = "World" + std::to_string(GlobalVariables::WorldIndex);
    LevelLayout::ForEachCell(levelData.Tiles, [&](int index, const PickerCell& cell) {
        // MayPlace stands last because each call uses up budget, so only tiles with a prefab of
        // this world are charged. If the budget is spent or the template is missing, the cell is
        // drawn as a plain tile instead.
        if (!cell.Prefab.empty() && cell.Prefab.find(worldTag) != std::string::npos && MayPlace()) {
            if (Object* placed = PlaceObject(index, cell.Prefab, cell)) {
                // Replaces the scale PlaceObject derived from the template with the bare direction
                // signs.
                placed->GetTransform().SetLocalScale(
                    {static_cast<float>(cell.DirX), static_cast<float>(cell.DirY), 0});
                return;
            }
            log.Info(cell.Prefab + " is NULL!");
        }
        Draw(cell.Name, "Tiles", tiles, index, cell.Frame, TilesZ, true);
    });
    LevelLayout::ForEachCell(levelData.Background, [&](int index, const PickerCell& cell) {
        // Null covers both an ordinary frame and a vine that could not be placed; either way the
        // frame is drawn as a tile. Details below work the same way.
        if (!specialBackground(cell.Frame, index))
            Draw(cell.Name, "Background", backgrounds, index, cell.Frame, BackgroundZ, false);
    });
    LevelLayout::ForEachCell(levelData.Details, [&](int index, const PickerCell& cell) {
        if (!specialDetail(cell.Frame, index)) Draw(cell.Name, "Details", details, index, cell.Frame, DetailsZ, false);
    });
    if (TileMap) TileMap->RefreshAllTiles();
    if (Object* box = GetEngine().FindWithTag("LevelBounds"))
        if (auto* limits = box->GetComponent<LevelLimits>()) limits->FitTo(LevelLayout::Bounds(levelData));

    LevelLayout::ForEachCell(levelData.Objects, [&](int index, const PickerCell& cell) {
        // An empty prefab path marks an empty cell here; Frame is not tested and matters only in
        // SetUpByKind.
        if (cell.Prefab.empty() || !MayPlace()) return;
        Object* placed = PlaceObject(index, cell.Prefab, cell);
        if (!placed) {
            log.Info("Warning: " + cell.Prefab + " not found!");
            return;
        }
        SetUpByKind(*placed, cell, index);
    });
}

// A level that cannot be built would strand the player in an empty scene: the run goes back
// to the first scene of the game instead.
void PickerTileMap::LeaveLevelWithoutLayout(const std::string& why) {
    const bool atFirst = GlobalVariables::WorldIndex == 1 && LevelIndex == 0 && GlobalVariables::ForceLevelNumber == -1;
    const char* first = GetEngine().HasScene("StartScreen") ? "StartScreen" : "World1";
    // Without a StartScreen the way back is World1, level 0. If that is the very level that
    // failed, loading it again would fail in the same way over and over, so the error is only
    // logged.
    if (atFirst && !GetEngine().HasScene("StartScreen")) {
        GetLog().Error("World " + std::to_string(GlobalVariables::WorldIndex) + ": " + why + "; nothing is built");
        return;
    }
    GetLog().Error("World " + std::to_string(GlobalVariables::WorldIndex) + ": " + why + "; back to " + first);
    // These statics outlive the scene load, so they must name the first level beforehand. A forced
    // number left in place would be tried again by the next LoadLayout.
    GlobalVariables::WorldIndex = 1;
    GlobalVariables::LevelIndex = 0;
    GlobalVariables::SavedWorldIndex = GlobalVariables::SavedLevelIndex = -1;  // else the save sends it back
    GlobalVariables::ForceLevelNumber = -1;
    GlobalVariables::IsBonus = false;
    GlobalVariables::direction = DirectionEnum::Forwards;
    GetEngine().LoadScene(first);
}

Vec2 PickerTileMap::positionFromIndex(int index) { return LevelLayout::PositionFromIndex(index); }

TileCell PickerTileMap::CellFromIndex(int index, float z) {
    // Cells are 2 units wide and centred on the layout position.
    Vec2 p = positionFromIndex(index);
    // Layout coordinates are odd, so subtracting 1 leaves an even number and the casts of x and y
    // drop no fraction. Index 35 is column 1, row 3: position (-29, 25), cell (-15, 12).
    return {static_cast<int>((p.x - 1) / 2), static_cast<int>((p.y - 1) / 2), static_cast<int>(z)};
}

// Picks the tilemap by exact comparison of z, so callers must pass the layer constants unchanged;
// a z that matches neither tiles nor background goes to the detail map. Frames outside the sheet,
// including the -1 of an empty cell, draw nothing.
void PickerTileMap::Draw(std::string_view, std::string_view, const std::vector<SpritePtr>& source, int index,
                         int frame, float z, bool) {
    if (frame < 0 || frame >= static_cast<int>(source.size())) return;
    Tilemap* map = z == TilesZ ? TileMap.Get() : z == BackgroundZ ? BackgroundMap.Get() : DetailMap.Get();
    if (!map) return;
    map->SetTile(CellFromIndex(index, z), source[static_cast<std::size_t>(frame)]);
}

// Frames 242 and 243 place the same vine, 243 mirrored. The frame is tested before MayPlace so
// that ordinary cells cost no budget.
Object* PickerTileMap::specialBackground(int frame, int index) {
    if (frame != 242 && frame != 243) return nullptr;
    if (!MayPlace()) return nullptr;
    Vec2 p = positionFromIndex(index);
    Object* vine = GetEngine().Instantiate("Environment/Vine", {p.x, p.y + 0.2f, 0}, 0, Objects.Get());
    if (!vine) {
        GetLog().Info("Warning: Environment/Vine not found!");
        return nullptr;
    }
    if (frame == 243) Mirror(*vine);
    return vine;
}

Object* PickerTileMap::specialDetail(int frame, int index) {
    const SpecialDetail* detail = FindSpecialDetail(frame);
    if (!detail) return nullptr;
    if (!MayPlace()) return nullptr;
    Vec2 p = positionFromIndex(index);
    Object* placed = GetEngine().Instantiate(detail->path, {p.x, p.y, 0}, 0, Objects.Get());
    if (!placed) {
        GetLog().Info("Warning: " + std::string(detail->path) + " not found!");
        return nullptr;
    }
    // Crystals stay as their template makes them. A cable piece is turned by the table's angle,
    // and its Cord is told the frame it came from.
    if (detail->cable) {
        if (Cord* cord = placed->GetComponent<Cord>()) cord->ReferenceFrame = frame;
        placed->GetTransform().SetLocalEulerZ(detail->rotation);
        placed->SetLayer(Layers::Foreground);
        placed->SetStatic(true);
        placed->SetName("special_detail_" + std::to_string(frame));
    }
    return placed;
}

// Counts attempts, so a template that turns out to be missing still costs one. With a limit of 3,
// calls one to three return true, the fourth logs the error and raises _placed to 4, and later
// calls return false silently, which keeps the message to one per load.
bool PickerTileMap::MayPlace() {
    if (_placed == MaxPlacedObjects)
        GetLog().Error("Layout places more than " + std::to_string(MaxPlacedObjects) +
                       " objects; the rest are left out");
    if (_placed > MaxPlacedObjects) return false;
    return ++_placed <= MaxPlacedObjects;
}

// Places the template at the cell's centre, then applies direction and offset. The cell's rotation
// turns only the offset here; the object itself is turned in SetUpByKind, which tile prefabs do
// not pass through.
Object* PickerTileMap::PlaceObject(int index, std::string_view prefab, const PickerCell& cell) {
    Vec2 p = positionFromIndex(index);
    Object* placed = GetEngine().Instantiate(prefab, {p.x, p.y, 7}, 0, nullptr);
    if (!placed) return nullptr;
    Vec3 offset{};
    if (PickerOffset* po = placed->GetComponent<PickerOffset>()) {
        // The offset is mirrored before it is turned: (1, 0.5) with DirX -1 becomes (-1, 0.5), and
        // that is what Rotate receives.
        offset = {po->Offset.x * static_cast<float>(cell.DirX), po->Offset.y * static_cast<float>(cell.DirY),
                  po->Offset.z};
        if (po->RotateOffset) offset = {mathf::Rotate(offset.xy(), static_cast<float>(cell.Rotation)), offset.z};
    }
    if (Objects) placed->SetParent(Objects.Get(), true);
    // Local scale is relative to the parent, so it is read after SetParent.
    Vec3 scale = placed->GetTransform().LocalScale();
    placed->GetTransform().SetLocalScale(
        {scale.x * static_cast<float>(cell.DirX), scale.y * static_cast<float>(cell.DirY), 1});
    placed->GetTransform().Translate(offset);
    return placed;
}

// Finishes an object according to the components it carries. The first matching branch wins, so
// the order of the tests matters for an object with several of them.
void PickerTileMap::SetUpByKind(Object& placed, const PickerCell& cell, int index) {
    Transform& t = placed.GetTransform();
    // Leaves before the scale and rotation steps below: these walkers keep the scale from
    // PlaceObject, and the cell's rotation is not applied to them.
    if (placed.GetComponent<AIOmniWalk>()) {
        if (t.LocalScale().x == -1) Mirror(placed);
        return;
    }
    t.SetLocalScale({static_cast<float>(cell.DirX), static_cast<float>(cell.DirY), 0});
    // Doors stand at 180 degrees whatever rotation the cell gives.
    t.SetLocalEulerZ(placed.GetComponent<Door>() ? 180.0f : static_cast<float>(cell.Rotation));

    Log& log = GetLog();
    if (Gem* gem = placed.GetComponent<Gem>()) {
        gem->IsStatic = true;
        gem->Init(cell.Frame);
        Coin* coin = placed.GetComponent<Coin>();
        // Only coins with a positive Special take a save index; other gems must not, or they would
        // shift the indices of the special ones.
        if (coin && coin->Special > 0) {
            coin->SaveIndex = NextSaveIndex(LevelVariables::specialGemCount, LevelVariables::specialGemState, log,
                                            "special gem", index);
            if (coin->SaveIndex >= 0) {
                if (LevelVariables::specialGemState[coin->SaveIndex]) placed.SetActive(false);
                log.Info("Special gem " + std::to_string(coin->SaveIndex));
            }
        }
    } else if (AISimpleWalk* walker = placed.GetComponent<AISimpleWalk>()) {
        // A walker's direction is carried by the sprite flip and FlipDir, so the mirrored scale
        // set above is undone.
        t.SetLocalScale({1, 1, 1});
        if (cell.DirX == -1) {
            Mirror(placed);
            walker->FlipDir();
        }
        // Chosen by object type: everything below 6, the default -1 included, and also 26 and 27.
        if (cell.Frame < 6 || cell.Frame == 26 || cell.Frame == 27) walker->HardDisable();
    } else if (placed.GetComponent<AIShootOnSight>() && !placed.GetComponent<BossWasp>()) {
        Mirror(placed);
    } else if (Plug* plug = placed.GetComponent<Plug>()) {
        plug->SaveIndex = NextSaveIndex(LevelVariables::switchCount, LevelVariables::switchState, log, "plug", index);
        // The index is checked first because -1, meaning no room, must not reach the array.
        if (plug->SaveIndex >= 0 && LevelVariables::switchState[plug->SaveIndex])
            plug->Pull(true);
    } else if (Part* part = placed.GetComponent<Part>()) {
        if (LevelVariables::partFound) {
            part->SetEnabled(false);
            placed.SetActive(false);
        }
    } else if (placed.GetComponent<DissolveBlock>() || placed.GetComponent<BossWall>()) {
        // Blocks and boss walls draw from one counter: a wall between two blocks in cell order
        // gets 1, the blocks 0 and 2.
        int saveIndex = NextSaveIndex(LevelVariables::blockCount, LevelVariables::blockState, log, "block", index);
        if (auto* block = placed.GetComponent<DissolveBlock>()) block->SaveIndex = saveIndex;
        else placed.GetComponent<BossWall>()->SaveIndex = saveIndex;
        if (saveIndex >= 0 && LevelVariables::blockState[saveIndex]) placed.SetActive(false);
    }
}

// Clears the same player reference that LoadLayout clears before building.
void PickerTileMap::Disconnect() { GameManager::Instance(GetEngine()).Player.Reset(); }

}  // namespace game
