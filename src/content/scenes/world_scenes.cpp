// The world scenes: the managers, the level builder with its three tile maps and the
// objects' parent, the main camera, the level box and the HUD root. Everything else in a
// world comes from the level layouts.
#include "content/scenes/world_scenes.h"

#include <cmath>

#include "content/scenes/hud_scene.h"
#include "content/sounds/sound_bank.h"
#include "game/audio/background_music.h"
#include "game/audio/sound_manager.h"
#include "content/scenes/play_input_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_manager.h"
#include "game/run/global_variables.h"
#include "game/hud/gui_manager.h"
#include "game/level/level_limits.h"
#include "game/level/level_manager.h"
#include "game/level/picker_tile_map.h"
#include "game/level/world_levels.h"
#include "level_objects/pickups/gem.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"
#include "platform/render/tilemap.h"
#include "player/camera_controller.h"
#include "level_objects/scenery/tiled_sprite_renderer.h"
#include "level_objects/traps/kill_player_on_touch.h"
#include "player/parallax_camera.h"
#include "player/parallax_element.h"

namespace game {

using namespace platform;

namespace {

// Until the level builder fits it to the layout: wide enough for the widest one (columns
// from x = -32); 32 rows from y = -32 to 32.
constexpr Rect LevelBox{-32, -32, 160, 64};

// A backdrop layer: one wide sprite tiled side by side, following a fraction of the
// camera's motion. The tiling spans what the camera can show of it anywhere in the level
// box: relative to the camera the layer drifts by (1 - speed) of the camera's travel.
struct BackdropLayer {
    const char* name;
    int frame;
    Vec2 speed;
    float y;  // centre of the sprites, relative to the camera where the scene starts
    float z;
    float scale = 1;
};
// The sky moves with the camera and is drawn twice its size, so it fills any view.
constexpr BackdropLayer BackdropLayers[] = {
    {"Backdrop Sky", 2, {1.0f, 1.0f}, 0, 44, 2},
    {"Backdrop Far", 0, {0.8f, 1.0f}, -1.5f, 40},
    {"Backdrop Near", 1, {0.6f, 0.95f}, -2.5f, 36},
};
constexpr float BackdropWidth = 16;  // world units per sprite

void AddBackdrop(Engine& engine, int world, const BackdropLayer& layer) {
    Object& root = engine.CreateObject(layer.name);
    root.GetTransform().SetPosition({0, layer.y, layer.z});
    auto& element = root.AddComponent<ParallaxElement>();
    element.HorizontalSpeed = layer.speed.x;
    element.VerticalSpeed = layer.speed.y;
    const float step = BackdropWidth * layer.scale;
    const float from = (1 - layer.speed.x) * LevelBox.x - BackdropWidth - step / 2;
    const float to = (1 - layer.speed.x) * LevelBox.xMax() + BackdropWidth + step;
    SpritePtr sprite = SpriteSheets::Of(engine).Sprite("Backdrops/world_" + std::to_string(world), layer.frame);
    Object& strip = engine.CreateObject("Tiles", &root);
    strip.GetTransform().SetLocalPosition({from, 0, 0});
    strip.GetTransform().SetLocalScale({layer.scale, layer.scale, 1});
    auto& tiled = strip.AddComponent<TiledSpriteRenderer>();
    float height = sprite ? sprite->WorldSize().y : BackdropWidth;
    tiled.m_size = {std::ceil((to - from) / step) * BackdropWidth, height};
    tiled.m_sprite = sprite;
    tiled.m_pivot = TiledSpriteRenderer::Alignment::LeftCenter;
    tiled.m_sortingLayer = "Background";
}

Tilemap& AddTilemap(Engine& engine, Object& parent, const char* name) {
    Object& o = engine.CreateObject(name, &parent);
    return o.AddComponent<Tilemap>();
}

}  // namespace

void BuildWorld(Engine& engine, int world) {
    // The lighting outlives scenes (leaving a level darkens it), so each world sets its own.
    RenderSystem::Of(engine).SetAmbientLight(Color::White(), 1);
    PhysicsWorld::Of(engine).IgnoreLayerCollision(Layers::Safe, Layers::Player);
    PhysicsWorld::Of(engine).IgnoreLayerCollision(Gem::ItemLayer, Gem::ItemLayer);
    // Enemies walk through one another; their contact triggers never meet.
    PhysicsWorld::Of(engine).IgnoreLayerCollision(Layers::Enemies, Layers::Enemies);
    // Cable tiles are only met by the power network's rays, never by a body.
    for (int layer = 0; layer < Layers::Count; ++layer)
        PhysicsWorld::Of(engine).IgnoreLayerCollision(Layers::Foreground, layer);

    Object& managers = engine.CreateObject("GameManagers");
    managers.AddComponent<GameManager>();
    managers.AddComponent<LevelManager>();
    managers.AddComponent<SoundManager>();
    SoundBank& sounds = SoundBank::Of(engine);
    auto& music = managers.AddComponent<BackgroundMusic>();
    music.MusicClip = sounds.Clip("music_background");
    music.FightClip = sounds.Clip("music_fight");
    music.AmbientClip = sounds.Clip("music_ambient");
    music.BossClip = sounds.Clip("music_boss");

    Object& gridObject = engine.CreateObject("Grid");
    auto& grid = gridObject.AddComponent<PickerTileMap>();
    grid.WorldIndex = world;
    grid.Levels = LevelsOfWorld(world);
    Tilemap& tiles = AddTilemap(engine, gridObject, "Tiles");
    tiles.GetObject().SetLayer(Layers::Platforms);
    tiles.GetObject().SetStatic(true);
    tiles.GetObject().AddComponent<TilemapCollider2D>();
    grid.TileMap = tiles;
    grid.BackgroundMap = AddTilemap(engine, gridObject, "Background");
    grid.DetailMap = AddTilemap(engine, gridObject, "Details");
    grid.Objects = engine.CreateObject("Objects", &gridObject);
    managers.GetComponent<LevelManager>()->grid = grid;

    Object& camera = engine.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0, 0, -10});
    camera.AddComponent<Camera>();
    camera.AddComponent<CameraController>();
    camera.AddComponent<ParallaxCamera>();
    for (const BackdropLayer& layer : BackdropLayers) AddBackdrop(engine, world, layer);

    Object& bounds = engine.CreateObject("LevelBounds");
    bounds.SetTag("LevelBounds");
    bounds.SetLayer(Layers::NameToLayer("Ignore Raycast"));
    bounds.GetTransform().SetPosition({LevelBox.Center(), 0});
    auto& box = bounds.AddComponent<BoxCollider2D>();
    box.IsTrigger = true;
    box.Size = {LevelBox.width, LevelBox.height};
    bounds.AddComponent<LevelLimits>();

    // The bottom row of the level box: whoever falls through a pit lands here and dies.
    Object& killZone = engine.CreateObject("KillZone");
    killZone.GetTransform().SetPosition({LevelBox.Center().x, LevelBox.y + 1, 0});
    auto& zone = killZone.AddComponent<BoxCollider2D>();
    zone.IsTrigger = true;
    zone.Size = {LevelBox.width, 2};
    killZone.AddComponent<KillPlayerOnTouch>();

    GUIManager& gui = BuildHud(engine);
    if (GoalMeter* meter = gui.Amulet.Get()) meter->IncrementSound = sounds.Clip("gem_count");
    if (ChatBox* chat = gui.ChatBar.Get()) {
        chat->SlideDownSound = sounds.Clip("chat_slide_down");
        chat->SlideUpSound = sounds.Clip("chat_slide_up");
        chat->Jargon1Sound = sounds.Clip("jargon1");
        chat->Jargon2Sound = sounds.Clip("jargon2");
    }

    AddPlayInput(engine);
}

bool StartInLevel(int world, int levelNumber) {
    if (world < 1 || world > 10) return false;
    const bool bonus = levelNumber >= 1000;
    const std::vector<int> levels = LevelsOfWorld(world);
    auto at = std::find(levels.begin(), levels.end(), bonus ? levelNumber - 1000 : levelNumber);
    if (at == levels.end()) return false;
    GlobalVariables::WorldIndex = world;
    GlobalVariables::LevelIndex = static_cast<int>(at - levels.begin());
    GlobalVariables::direction = DirectionEnum::Forwards;
    GlobalVariables::IsBonus = bonus;
    GlobalVariables::ForceLevelNumber = bonus ? levelNumber : -1;
    return true;
}

void RegisterWorldScenes(Engine& engine) {
    for (int world = 1; world <= 10; ++world)
        engine.RegisterScene("World" + std::to_string(world), [world](Engine& e) { BuildWorld(e, world); });
}

}  // namespace game
