#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/backend/backend.h"
#include "platform/render/light_2d.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"
#include "platform/render/sorting_layers.h"
#include "platform/render/tilemap.h"
#include "render_test_scene.h"
#include "support/test_engine.h"

using namespace platform;
using namespace render_test;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

constexpr std::uint32_t Red = 0xFF0000FF, Green = 0x00FF00FF, Blue = 0x0000FFFF, White = 0xFFFFFFFF;

std::filesystem::path TempPng(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("dez_render_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

// A headless 160 × 90 picture through a camera at the origin: 10 pixels per unit.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = MakeEngine({.registerContent = false});
        BackendConfig config;
        config.width = 160;
        config.height = 90;
        auto backend = MakeHeadlessBackend(config);
        ASSERT_TRUE(backend->IsOpen()) << backend->Error();
        RenderSystem::Of(*engine).SetBackend(std::move(backend));
        RenderSystem::Of(*engine).ClearColor = Color::Black();
        AddMainCamera(*engine);
    }

    // The pixel of the saved PNG at the world point, as 0xRRGGBB.
    std::uint32_t PixelAtWorld(Vec2 world) {
        auto path = TempPng("shot.png");
        EXPECT_TRUE(RenderSystem::Of(*engine).SaveScreenshot(path.string()));
        SDL_Surface* loaded = IMG_Load(path.string().c_str());
        EXPECT_NE(loaded, nullptr);
        if (!loaded) return 0;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        Vec2 p = RenderSystem::Of(*engine).WorldToScreen(world);
        int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        std::uint32_t rgb = (std::uint32_t(row[0]) << 16) | (std::uint32_t(row[1]) << 8) | row[2];
        SDL_FreeSurface(s);
        return rgb;
    }

    std::unique_ptr<Engine> engine;
};

TEST_F(DrawingTest, SortsByLayerThenOrderThenZ) {
    // Same place, drawn back to front by the sort key whatever the creation order.
    AddSprite(*engine, SolidSprite(Red, 2), {-4, 0, 0}, "Default", 1);
    AddSprite(*engine, SolidSprite(Green, 2), {-4, 0, 0}, "Default", 0);
    AddSprite(*engine, SolidSprite(Blue, 2), {-4, 0, 0}, "Background", 9);
    // Same layer and order: the nearer (smaller z) wins.
    AddSprite(*engine, SolidSprite(Red, 2), {0, 0, 0});
    AddSprite(*engine, SolidSprite(Green, 2), {0, 0, 5});
    // A higher layer beats a higher order.
    AddSprite(*engine, SolidSprite(Blue, 2), {4, 0, 0}, "VisibleParticles", -5);
    AddSprite(*engine, SolidSprite(Green, 2), {4, 0, 0}, "Between", 50);
    Step(*engine);
    EXPECT_EQ(PixelAtWorld({-4, 0}), 0xFF0000u);
    EXPECT_EQ(PixelAtWorld({0, 0}), 0xFF0000u);
    EXPECT_EQ(PixelAtWorld({4, 0}), 0x0000FFu);
    EXPECT_EQ(PixelAtWorld({7, 3}), 0x000000u);  // background
}

TEST_F(DrawingTest, SilhouetteIsTheTintWithTheSpritesShape) {
    auto& r = AddSprite(*engine, SolidSprite(Red, 2), {0, 0, 0});
    ASSERT_TRUE(r.SetMaterial("Sprites/Silhouette"));
    r.SetColor({0, 1, 0, 1});
    r.SetMaterialColor({1, 1, 1, 1});
    EXPECT_FALSE(r.SetMaterial("Sprites/Unknown"));
    EXPECT_TRUE(r.IsSilhouette());
    Step(*engine);
    EXPECT_EQ(PixelAtWorld({0, 0}), 0x00FF00u);
    // Colour × material colour on an opaque white sprite.
    r.SetMaterial("Sprites/Default");
    r.SetSprite(SolidSprite(White, 2));
    r.SetColor({1, 0, 1, 1});
    r.SetMaterialColor({1, 1, 0, 1});
    Step(*engine);
    EXPECT_EQ(PixelAtWorld({0, 0}), 0xFF0000u);
}

TEST_F(DrawingTest, AmbientIntensityZeroDarkensTheWorldButNotTheScreenLayer) {
    AddSprite(*engine, SolidSprite(White, 2), {0, 0, 0});
    RenderSystem::Of(*engine).SetAmbientLight(Color::White(), 0);
    int cb = RenderSystem::Of(*engine).AddDrawCallback([](DrawList& list) {
        list.FillRect(DrawSpace::Screen, {}, {{0, 0, 20, 20}, {0, 0, 1, 1}});
    });
    Step(*engine);
    EXPECT_EQ(PixelAtWorld({0, 0}), 0x000000u);
    EXPECT_EQ(PixelAtWorld({-7.5f, 4}), 0x0000FFu);  // top-left screen corner
    RenderSystem::Of(*engine).RemoveDrawCallback(cb);
    RenderSystem::Of(*engine).SetAmbientLight(Color::White(), 1);
    Step(*engine);
    EXPECT_EQ(PixelAtWorld({0, 0}), 0xFFFFFFu);
}

TEST_F(DrawingTest, PointLightGlowsAdditively) {
    RenderSystem::Of(*engine).SetAmbientLight(Color::White(), 0);
    Object& lamp = engine->CreateObject("Lamp");
    lamp.GetTransform().SetPosition({2, 0, 0});
    auto& light = lamp.AddComponent<Light2D>();
    light.LightColor = Color::Red();
    light.Radius = 2;
    Step(*engine);
    std::uint32_t centre = PixelAtWorld({2, 0});
    EXPECT_GT(centre >> 16, 0xC0u);
    EXPECT_EQ(centre & 0xFFFFu, 0u);
    EXPECT_EQ(PixelAtWorld({-4, 0}), 0x000000u);
}

TEST_F(DrawingTest, FlipAndNegativeScaleMirrorAboutThePivot) {
    // Left half red, right half green.
    std::vector<std::uint32_t> px(8 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) px[std::size_t(y * 8 + x)] = x < 4 ? Red : Green;
    auto s = std::make_shared<Sprite>();
    s->SourceTexture = Texture::Create(8, 8, px);
    s->Rectangle = {0, 0, 8, 8};
    s->PixelsPerUnit = 4;
    auto& plain = AddSprite(*engine, s, {-4, 0, 0});
    auto& flipped = AddSprite(*engine, s, {0, 0, 0});
    flipped.FlipX = true;
    auto& scaled = AddSprite(*engine, s, {4, 0, 0});
    scaled.GetTransform().SetLocalScale({-1, 1, 1});
    Step(*engine);
    EXPECT_EQ(PixelAtWorld({-4.5f, 0}), 0xFF0000u);
    EXPECT_EQ(PixelAtWorld({-0.5f, 0}), 0x00FF00u);
    EXPECT_EQ(PixelAtWorld({3.5f, 0}), 0x00FF00u);
    (void)plain;
}

TEST_F(DrawingTest, MeshDrawsWithItsVertexColours) {
    auto mesh = std::make_shared<Mesh>();
    mesh->Vertices = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
    mesh->Colors = {Color::Red(), Color::Red(), Color::Blue(), Color::Blue()};
    mesh->Triangles = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateBounds();
    Object& o = engine->CreateObject("Mesh");
    o.GetTransform().SetPosition({3, 0, 0});
    o.AddComponent<MeshRenderer>().SharedMesh = mesh;
    Step(*engine);
    std::uint32_t bottom = PixelAtWorld({3, -1.8f}), top = PixelAtWorld({3, 1.8f});
    EXPECT_GT(bottom >> 16, 0xD0u);
    EXPECT_LT(bottom & 0xFFu, 0x30u);
    EXPECT_GT(top & 0xFFu, 0xD0u);
    EXPECT_LT(top >> 16, 0x30u);
    EXPECT_EQ(PixelAtWorld({-3, 0}), 0x000000u);  // nothing left of it
}

// A textured quad many times the picture's size (a backdrop drawn large) covers all of it.
TEST_F(DrawingTest, ATexturedMeshFarLargerThanThePictureFillsIt) {
    auto mesh = std::make_shared<Mesh>();
    mesh->Vertices = {{-60, -40, 0}, {-60, 40, 0}, {60, 40, 0}, {60, -40, 0}};
    // The bottom third of a sheet of three frames.
    mesh->UV = {{0, 0}, {0, 1.0f / 3}, {1, 1.0f / 3}, {1, 0}};
    mesh->Colors.assign(4, Color::White());
    mesh->Triangles = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateBounds();
    auto& renderer = engine->CreateObject("Huge").AddComponent<MeshRenderer>();
    renderer.SharedMesh = mesh;
    std::vector<std::uint32_t> sheet(256 * 672, Red);
    std::fill(sheet.begin() + 256 * 448, sheet.end(), Green);
    renderer.MainTexture = Texture::Create(256, 672, sheet);
    Step(*engine);
    for (Vec2 p : {Vec2{-7.9f, -4.4f}, Vec2{7.9f, -4.4f}, Vec2{-7.9f, 4.4f}, Vec2{7.9f, 4.4f}, Vec2{0, 0}})
        EXPECT_EQ(PixelAtWorld(p), 0x00FF00u) << p.x << ", " << p.y;
}

TEST(SandboxPicture, SameHeadlessRunGivesByteIdenticalPngs) {
    auto run = [](const std::string& name) {
        auto engine = MakeEngine();
        RenderSystem::Of(*engine).SetBackend(MakeHeadlessBackend({}));
        engine->LoadScene("Sandbox");
        Step(*engine, 30);
        auto path = TempPng(name);
        EXPECT_TRUE(RenderSystem::Of(*engine).SaveScreenshot(path.string()));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string a = run("a.png"), b = run("b.png");
    ASSERT_GT(a.size(), 1000u);
    EXPECT_EQ(a, b);
}

TEST(SandboxPicture, ScreenshotWithoutABackendFailsWithALogLine) {
    auto engine = MakeEngine({.registerContent = false});
    EXPECT_FALSE(RenderSystem::Of(*engine).SaveScreenshot(TempPng("none.png").string()));
    EXPECT_TRUE(engine->GetLog().Contains("without a backend"));
}

// Each camera place and zoom the seam tests look through: the picture taken there, as RGBA
// bytes, handed to `check` with the view's name for failure messages.
void ForEachSeamView(Engine& engine, const std::function<void(const SDL_Surface&, const std::string&)>& check) {
    struct View {
        Vec2 at;
        float size;  // orthographic half height
    } views[] = {{{0, 0}, 4.5f}, {{0.13f, -0.37f}, 4.5f}, {{1.01f, 0.49f}, 4.37f}, {{-2.71f, 1.33f}, 5.9f},
                 {{0.333f, 0.777f}, 3.3f}, {{-0.05f, 0.21f}, 2.63f}};
    Camera* camera = engine.FindWithTag("MainCamera")->GetComponent<Camera>();
    for (const View& v : views) {
        camera->GetTransform().SetPosition({v.at, -10});
        camera->OrthographicSize = v.size;
        Step(engine);
        auto path = TempPng("seams.png");
        ASSERT_TRUE(RenderSystem::Of(engine).SaveScreenshot(path.string()));
        SDL_Surface* loaded = IMG_Load(path.string().c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        std::ostringstream name;
        name << "camera at " << v.at.x << ", " << v.at.y << " size " << v.size;
        check(*shot, name.str());
        SDL_FreeSurface(shot);
    }
}

// The pixels of a picture for which `pick(r, g, b)` holds; `first` names the first of them.
int PixelsWhere(const SDL_Surface& shot, const std::function<bool(int, int, int)>& pick, std::string& first) {
    int n = 0;
    for (int y = 0; y < shot.h; ++y)
        for (int x = 0; x < shot.w; ++x) {
            const auto* px = static_cast<const std::uint8_t*>(shot.pixels) + y * shot.pitch + x * 4;
            if (!pick(px[0], px[1], px[2])) continue;
            if (n++ == 0) first = "first at " + std::to_string(x) + ", " + std::to_string(y);
        }
    return n;
}

// Tiles side by side leave no hairline of the background between them, wherever the camera
// stands and however many pixels a unit takes: each tile covers whole pixels, and the right
// edge of one is the left edge of the next.
TEST_F(DrawingTest, TilesMeetWithoutSeamsAtAnyCameraPlaceAndZoom) {
    auto& map = engine->CreateObject("Tiles").AddComponent<Tilemap>();
    auto tile = SolidSprite(Red, 2);
    for (int x = -8; x < 8; ++x)
        for (int y = -5; y < 5; ++y) map.SetTile({x, y, 0}, tile);
    ForEachSeamView(*engine, [](const SDL_Surface& shot, const std::string& view) {
        std::string first;
        const int gaps = PixelsWhere(shot, [](int r, int g, int b) { return r != 0xFF || g != 0 || b != 0; }, first);
        EXPECT_EQ(gaps, 0) << view << ": uncovered pixels, " << first;
    });
}

// Volumes drawn as the game draws water, sand and poison: a row of surface sprites on a fill
// stretched over several cells, each volume beside the next. Half-transparent over black, a
// pixel left uncovered shows dark and one covered twice shows brighter, so each pixel must be
// drawn exactly once.
TEST_F(DrawingTest, SpritesSideBySideMeetWithoutSeamsAtAnyCameraPlaceAndZoom) {
    auto cell = SolidSprite(White, 2);
    constexpr int VolumeCells = 4;
    for (float band = -10; band < 10; band += 4)
        for (float left = -16; left < 16; left += 2 * VolumeCells) {
            SpriteRenderer& fill = AddSprite(*engine, cell, {left + VolumeCells, band + 1, 0});
            fill.GetTransform().SetLocalScale({VolumeCells, 1, 1});
            fill.SetColor({1, 0, 0, 0.5f});
            for (int i = 0; i < VolumeCells; ++i)
                AddSprite(*engine, cell, {left + 1 + 2.0f * i, band + 3, 0}).SetColor({1, 0, 0, 0.5f});
        }
    ForEachSeamView(*engine, [](const SDL_Surface& shot, const std::string& view) {
        std::string first;
        EXPECT_EQ(PixelsWhere(shot, [](int r, int, int) { return r <= 0x70; }, first), 0)
            << view << ": uncovered pixels, " << first;
        EXPECT_EQ(PixelsWhere(shot, [](int r, int, int) { return r >= 0x90; }, first), 0)
            << view << ": pixels drawn twice, " << first;
    });
}

}  // namespace
