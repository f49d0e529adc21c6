// Cost of the render phase: the sandbox scene headless, with and without drawing, and a
// tile map of a full 32 × 32 level layer drawn through the software renderer.
#include <benchmark/benchmark.h>

#include "content/content.h"
#include "platform/backend/backend.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_sheet.h"
#include "platform/render/tilemap.h"

using namespace platform;

namespace {

// Builds the sandbox scene and runs two frames before handing the engine over. The backend is the
// only difference between the two sandbox benchmarks, so the gap between their times is the cost
// of drawing.
std::unique_ptr<Engine> SandboxEngine(bool draw) {
    auto engine = std::make_unique<Engine>();
    engine->GetLog().SetEcho(false);
    game::RegisterContent(*engine);
    if (draw) RenderSystem::Of(*engine).SetBackend(MakeHeadlessBackend({}));
    engine->LoadScene("Sandbox");
    engine->RunFrames(2);
    return engine;
}

void BM_SandboxFrameVisibilityOnly(benchmark::State& state) {
    auto engine = SandboxEngine(false);
    for (auto _ : state) {
        // Only the render phase is called, so no game logic runs between iterations.
        RenderSystem::Of(*engine).OnRender();
    }
}
BENCHMARK(BM_SandboxFrameVisibilityOnly);

void BM_SandboxFrameDrawn(benchmark::State& state) {
    auto engine = SandboxEngine(true);
    for (auto _ : state) {
        RenderSystem::Of(*engine).OnRender();
    }
}
BENCHMARK(BM_SandboxFrameDrawn)->Unit(benchmark::kMicrosecond);

void BM_FullTileLayerDrawn(benchmark::State& state) {
    Engine engine;
    engine.GetLog().SetEcho(false);
    game::RegisterContent(engine);
    RenderSystem::Of(engine).SetBackend(MakeHeadlessBackend({}));
    Object& cam = engine.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().OrthographicSize = 10;
    auto& map = engine.CreateObject("TileMap").AddComponent<Tilemap>();
    auto sheet = SpriteSheets::Of(engine).Find("Tiles/world_1");
    // Fills column by column from the top left, centred on the origin: i = 0 goes to (-16, 15), i
    // = 33 to (-15, 14) and i = 1023 to (15, -16). The sprite index wraps at 256, so the sheet's
    // first 256 sprites are each used four times.
    for (int i = 0; i < 1024; ++i) map.SetTile({i / 32 - 16, 15 - i % 32, 8}, sheet->At(i % 256));
    engine.RunFrames(2);
    for (auto _ : state) {
        RenderSystem::Of(engine).OnRender();
    }
}
BENCHMARK(BM_FullTileLayerDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
