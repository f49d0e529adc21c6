// What the sandbox shows: a camera, three tile maps, sprites in several sorting layers, an
// animated sprite, a silhouette, particles, a light, a vertex-coloured mesh and text.
#include <memory>

#include "content/scenes/scenes.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light_2d.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/render/sorting_layers.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"
#include "platform/render/tilemap.h"

namespace game {

namespace {

using namespace platform;

// A caption on screen and a label in the world, drawn through the render system.
class SandboxCaption : public Component {
public:
    void OnEnable() override {
        // The callback captures this, so it must not outlive the component. It is registered on
        // enabling and removed on disabling, which also keeps repeated toggling from adding a
        // second copy.
        _callback = RenderSystem::Of(GetEngine()).AddDrawCallback([this](DrawList& list) {
            DrawOrder overlay{SortingLayers::Index("Overlay"), 0, 0};
            list.FillRect(DrawSpace::Screen, overlay, {{12, 12, 300, 40}, {0, 0, 0, 0.6f}});
            // Order 1 on the same layer puts the text above the dark box, which has order 0.
            list.Text(DrawSpace::Screen, {overlay.layer, 1, 0},
                      {.text = "Dez sandbox", .position = {22, 16}, .pixelSize = 24, .bold = true});
            list.Text(
                DrawSpace::World, {SortingLayers::Index("Foreground"), 0, 0},
                {.text = "tiles 0-9", .position = {-9, -1.2f}, .pixelSize = 0.8f, .color = {1, 1, 0.6f, 1}});
        });
    }
    void OnDisable() override { RenderSystem::Of(GetEngine()).RemoveDrawCallback(_callback); }

private:
    // The handle from AddDrawCallback, kept because RemoveDrawCallback needs it.
    int _callback = 0;
};

SpriteRenderer& AddSprite(Engine& engine, const char* name, SpritePtr sprite, Vec3 at, const char* layer,
                          int order = 0) {
    Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(at);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.SetSprite(std::move(sprite));
    r.SetSortingLayerName(layer);
    r.SetSortingOrder(order);
    return r;
}

// Vertex 0 is the hub that all three triangles share, and the other four run along the rim. Colors
// has one entry per vertex in the same order, so a new vertex needs a colour as well. The bounds
// are computed after the vertices are in place.
std::shared_ptr<Mesh> ColouredFan() {
    auto mesh = std::make_shared<Mesh>();
    mesh->Vertices = {{0, 0, 0}, {1.5f, 0, 0}, {0.75f, 1.5f, 0}, {-0.75f, 1.5f, 0}, {-1.5f, 0, 0}};
    mesh->Colors = {Color::White(), Color::Red(), Color::Yellow(), Color::Green(), Color::Blue()};
    mesh->Triangles = {0, 1, 2, 0, 2, 3, 0, 3, 4};
    mesh->RecalculateBounds();
    return mesh;
}

// Builds a controller with one state that shows characters 2 and 3, the first of which is also the
// walker's starting sprite.
AnimatorControllerPtr WalkCycle(const SpriteSheetPtr& characters) {
    auto c = std::make_shared<AnimatorController>("SandboxWalker");
    c->AddParameter("Speed", AnimatorParameterType::Float);
    c->AddState("Walk", 0.5f).Frames({characters->At(2), characters->At(3)});
    return c;
}

}  // namespace

void BuildSandboxScenery(Engine& engine) {
    auto& sheets = SpriteSheets::Of(engine);
    Object& camera = engine.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    // The camera stands back at z -10 while the sprites lie at z 0, so they are in front of it.
    camera.GetTransform().SetPosition({0, 0.5f, -10});
    camera.AddComponent<Camera>().OrthographicSize = 6;

    // Tiles are read straight from these sheets, so each must exist and be large enough: the loops
    // use indices up to 31 of the tiles and 95 of the backgrounds, and the detail map uses index
    // 42.
    auto tiles = sheets.Find("Tiles/world_1"), backgrounds = sheets.Find("backgrounds"),
         details = sheets.Find("details");
    Object& grid = engine.CreateObject("Grid");
    // The explicit reference return type matters: without it the lambda would return a copy, and
    // tiles set on that would not reach the scene.
    auto addMap = [&](const char* name, const char* layer) -> Tilemap& {
        Object& o = engine.CreateObject(name, &grid);
        auto& map = o.AddComponent<Tilemap>();
        map.SetSortingLayerName(layer);
        return map;
    };
    Tilemap& background = addMap("BackgroundMap", "Background");
    Tilemap& ground = addMap("TileMap", "Default");
    Tilemap& detail = addMap("DetailMap", "Default");
    for (int x = -8; x < 8; ++x) {
        // The 16 columns run from x -8 to 7. The surface repeats after ten tiles, so x -8 shows
        // tile 0, x 1 shows tile 9 and x 2 shows tile 0 again. The row below uses tiles 16 to 31
        // once each.
        ground.SetTile({x, -2, 8}, tiles->At((x + 8) % 10));
        ground.SetTile({x, -3, 8}, tiles->At(16 + (x + 8)));
        // Each step in y moves 16 tiles on in the sheet: x -8, y -1 gives 0 and x -8, y 0 gives
        // 16. The six rows end at 95, so the wrap at 256 is not reached with these ranges.
        for (int y = -1; y < 5; ++y)
            background.SetTile({x, y, 26}, backgrounds->At(((x + 8) + 16 * (y + 1)) % 256));
    }
    detail.SetTile({-3, -1, 7}, details->At(42));
    // This comes after the last ground tile is set, so the refresh covers the full map.
    ground.RefreshAllTiles();

    auto characters = sheets.Find("characters"), enemies = sheets.Find("enemies"),
         items = sheets.Find("items");
    AddSprite(engine, "Player", characters->At(0), {-4, -2, 0}, "Characters");
    SpriteRenderer& walker = AddSprite(engine, "Walker", characters->At(2), {-1, -2, 0}, "Characters");
    // The controller replaces the still sprite given above with the two-frame cycle.
    walker.GetObject().AddComponent<Animator>().SetController(WalkCycle(characters));
    walker.FlipX = true;
    AddSprite(engine, "Enemy", enemies->At(0), {2, -1, 0}, "Characters");
    SpriteRenderer& ghost = AddSprite(engine, "Silhouette", enemies->At(1), {4.5f, 1, 0}, "Characters");
    ghost.SetMaterial(SpriteRenderer::SilhouetteMaterial);
    ghost.SetColor({1, 1, 1, 0.9f});
    // The gems use items 0, 2 and 5 and stand at x -6, -4.5 and -3. Their sorting order rises with
    // i, so a later one lies over an earlier one where they overlap.
    for (int i = 0; i < 3; ++i)
        AddSprite(engine, "Gem", items->At(i == 2 ? 5 : 2 * i), {-6.0f + 1.5f * float(i), 3, 0}, "Between",
                  i);

    Object& sparks = engine.CreateObject("Sparks");
    sparks.GetTransform().SetPosition({6, 4, 0});
    auto& ps = sparks.AddComponent<ParticleSystem>();
    ps.Loop = true;
    ps.StartColor = {1, 0.8f, 0.2f, 1};
    // The end colour has zero alpha, so sparks fade out while they turn from yellow to red.
    ps.EndColor = {1, 0.2f, 0, 0};
    ps.Gravity = 4;
    ps.SetSortingLayerName("VisibleParticles");

    Object& lamp = engine.CreateObject("Lamp");
    // The lamp shares the enemy's position, so its light falls around that sprite.
    lamp.GetTransform().SetPosition({2, -1, 0});
    auto& light = lamp.AddComponent<Light2D>();
    light.LightColor = {1, 0.8f, 0.5f, 1};
    light.Intensity = 0.5f;
    light.Radius = 2.5f;

    Object& fan = engine.CreateObject("Fan");
    fan.GetTransform().SetPosition({7, 0.5f, 0});
    auto& mr = fan.AddComponent<MeshRenderer>();
    mr.SharedMesh = ColouredFan();
    mr.SetSortingLayerName("Between");

    engine.CreateObject("Caption").AddComponent<SandboxCaption>();
}

}  // namespace game
