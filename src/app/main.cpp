// dez: the game. Parses the flags, starts the engine with the game's content and runs
// the main loop on a window or headless.
#include <CLI/CLI.hpp>
#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "content/content.h"
#include "content/scenes/world_scenes.h"
#include "game/run/global_variables.h"
#include "platform/audio/audio_system.h"
#include "platform/backend/backend.h"
#include "platform/core/engine.h"
#include "platform/input/input_manager.h"
#include "platform/render/render_system.h"
#include "platform/services/file_io.h"

namespace {

// The command-line parser writes straight into these fields, so an initial value here is what Run
// sees when its flag is not given. An empty trace, screenshot, replay or record path leaves that
// feature off.
struct AppOptions {
    bool headless = false;
    int frames = 0;
    std::string scene = "StartScreen";
    int level = 0;  // 0: the level the run is at
    std::uint64_t seed = 1;
    std::string trace;
    std::string dataDir;
    std::string screenshot;
    int screenshotAt = 0;  // 0: the last frame
    bool fullscreen = false;
    bool touch = false;
    std::string replay;
    std::string record;
    bool debugDraw = false;
};

// SDL falls back to drivers without a screen when there is no display; those don't count.
bool HasDisplay() {
    // Starts SDL video just to learn which driver it picks, then shuts it down again, so this has
    // to run before the real window is opened.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    // The name is copied before SDL_Quit, because the string belongs to SDL; a null name becomes
    // an empty one and counts as no display.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_Quit();
    return driver != "offscreen" && driver != "dummy" && driver != "evdev" && !driver.empty();
}

// Returns the exit code of the process: 2 when the run cannot start (no display, a trace file that
// will not open, an unknown scene or level, a bad replay), 1 when it ran but some output could not
// be written, 0 otherwise.
int Run(const AppOptions& options) {
    platform::EngineConfig config;
    config.seed = options.seed;
    config.headless = options.headless;
    config.dataDir = options.dataDir;
    config.fullscreen = options.fullscreen;
    config.touch = options.touch;

    if (!options.headless && !HasDisplay()) {
        std::fprintf(stderr, "dez: no display found; run with --headless to play without a window\n");
        return 2;
    }

    platform::Engine engine(config);
    platform::FileWriter trace;
    const std::string traceTarget = "the trace file " + options.trace;
    // 0 means no trace to the tests further down, so they count on AddSink giving ids other than
    // 0.
    int traceSink = 0;
    if (!options.trace.empty()) {
        if (auto opened = trace.Open(options.trace); !opened) {
            std::fprintf(stderr, "dez: cannot write the trace file %s: %s\n", options.trace.c_str(),
                         opened.error.c_str());
            return 2;
        }
        auto& log = engine.GetLog();
        traceSink = log.AddSink([&](platform::LogLevel level, std::uint64_t frame, std::string_view msg) {
            // After the first failed write the sink does nothing, so a full disk is reported once
            // and not again for each later message.
            if (trace.Failed()) return;
            trace.Write(std::to_string(frame) + ' ' + platform::Log::LevelName(level) + ' ' + std::string(msg) + '\n');
            if (trace.Failed()) log.WriteFailed(traceTarget, trace.Error());
        });
    }
    // The scene name is looked up among the registered scenes, so the content has to be in place
    // first.
    game::RegisterContent(engine);
    if (!engine.HasScene(options.scene)) {
        std::fprintf(stderr, "dez: unknown scene '%s'\n", options.scene.c_str());
        return 2;
    }
    platform::BackendConfig window;
    window.fullscreen = options.fullscreen;
    auto backend = options.headless ? platform::MakeHeadlessBackend(window) : platform::MakeSdlBackend(window);
    if (!backend->IsOpen()) {
        std::fprintf(stderr, "dez: cannot open the display: %s\n", backend->Error().c_str());
        return 2;
    }
    // Taken before the move, which leaves backend empty; the render system holds the object from
    // then on, while the loop still asks it for frame times.
    platform::Backend& frames = *backend;
    auto& render = platform::RenderSystem::Of(engine);
    render.SetBackend(std::move(backend));
    render.DebugDraw = options.debugDraw;
    auto& input = engine.Service<platform::InputManager>();
    frames.AddEventHandler([&input](const SDL_Event& event) { input.HandleEvent(event); });
    if (!options.replay.empty() && !input.LoadReplayFile(options.replay)) return 2;
    if (!options.record.empty() && !input.StartRecording(options.record)) return 2;
    if (options.level != 0) {
        // "World3" without its first 5 characters leaves "3", so the world is 3; a scene of
        // another kind gives world 0.
        int world = options.scene.starts_with("World") ? std::atoi(options.scene.c_str() + 5) : 0;
        if (!game::StartInLevel(world, options.level)) {
            std::fprintf(stderr, "dez: %s has no level %d\n", options.scene.c_str(), options.level);
            return 2;
        }
    }
    // A world started directly plays in the first slot, as if it had been picked in the menu.
    if (options.scene.starts_with("World")) game::GlobalVariables::SaveSlot = 0;
    engine.LoadScene(options.scene);
    bool shotTaken = false;
    // Counts from 1, so --frames 3 runs i = 1, 2 and 3. Zero or a negative number sets no limit,
    // and a quit request ends the loop either way.
    for (int i = 1; (options.frames <= 0 || i <= options.frames) && !engine.QuitRequested(); ++i) {
        // The default of 0 never matches, since i starts at 1; that case is left to the save after
        // the loop.
        if (!options.screenshot.empty() && i == options.screenshotAt) {
            render.RequestScreenshot(options.screenshot);
            shotTaken = true;
        }
        engine.Frame(frames.FrameTime());
    }
    // Also reached when the run ended early: with --frames 100 --screenshot-at 200 the last
    // picture is saved.
    if (!options.screenshot.empty() && !shotTaken) render.SaveScreenshot(options.screenshot);
    // The memory budget is checked on traced runs; the figure varies from machine to machine,
    // so it stays out of untraced output.
    if (traceSink) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        char line[64];
        // Linux gives ru_maxrss in kilobytes, so 204800 prints as 200.0 MB.
        std::snprintf(line, sizeof line, "Peak resident size: %.1f MB", static_cast<double>(usage.ru_maxrss) / 1024.0);
        engine.GetLog().Info(line);
        // What a headless run heard: not silent, and nothing a real device would clip.
        auto& audio = platform::AudioSystem::Of(engine);
        if (audio.GetOutput() == platform::AudioSystem::Output::Loopback) {
            char heard[160];
            std::snprintf(heard, sizeof heard, "Audio: %.1f s rendered, loudest sample %.3f of full scale, %llu samples above it",
                          static_cast<double>(audio.RenderedFrames()) / platform::AudioSystem::LoopbackRate,
                          static_cast<double>(audio.LoudestPeak()),
                          static_cast<unsigned long long>(audio.SamplesAboveFullScale()));
            engine.GetLog().Info(heard);
        }
    }
    // Everything written is checked down to the close: a run whose output did not reach the
    // disk fails, whatever else went well.
    input.StopRecording();
    if (traceSink) {
        // The sink goes before the file is closed, so no later message, such as the failure report
        // on the next line, is written to a closed file.
        engine.GetLog().RemoveSink(traceSink);
        if (!trace.Close()) engine.GetLog().WriteFailed(traceTarget, trace.Error());
    }
    // Read last, after the recording and the trace are closed, so that a failure in closing them
    // counts too.
    return engine.GetLog().WriteFailures() > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    CLI::App app{"Dez: a side-scrolling action platformer"};
    app.add_flag("--headless", options.headless, "Run without a window, at exactly 60 frames per second");
    app.add_option("--frames", options.frames, "Stop after this many frames (0: run until quit)");
    app.add_option("--scene", options.scene, "The scene to start in (default: the title screen)");
    app.add_option("--level", options.level, "With --scene WorldN: start in this level (its layout number; bonus levels 1000 above)");
    app.add_option("--seed", options.seed, "Seed of the random numbers");
    app.add_option("--trace", options.trace, "Write the log and events to this file, one line each");
    app.add_option("--data-dir", options.dataDir, "Folder for saves and settings");
    app.add_option("--screenshot", options.screenshot, "Save the picture of a frame to this PNG file");
    app.add_option("--screenshot-at", options.screenshotAt, "The frame to save (default: the last one)");
    auto* full = app.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
    bool windowed = false;
    app.add_flag("--windowed", windowed, "Run in a window (the default)")->excludes(full);
    app.add_flag("--touch", options.touch, "Play with the touch controls, as on a phone (no keyboard)");
    app.add_option("--replay", options.replay, "Feed the input from this file (frame player action value)");
    app.add_option("--record", options.record, "Write this session's input to this file, in the replay format");
    app.add_flag("--debug-draw", options.debugDraw,
                 "Draw frame numbers, collider outlines and the controller's rays over the picture");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help; exit prints the fitting text and returns 0 for help and
        // another code for an error.
        return app.exit(e);
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dez: %s\n", e.what());
        return 1;
    }
}
