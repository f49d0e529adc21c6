#include "support/test_engine.h"

#include "content/content.h"
#include "game/run/global_variables.h"
#include "support/temp_data_dir.h"

namespace testing_support {

std::unique_ptr<platform::Engine> MakeEngine(TestEngineOptions options) {
    platform::EngineConfig config;
    config.seed = options.seed;
    config.headless = true;
    // Never the player's own saves: each test engine gets a folder of its own.
    config.dataDir = MakeTempFolder();
    auto engine = std::make_unique<platform::Engine>(config);
    engine->Service<TempDataDir>();
    engine->GetLog().SetEcho(false);
    if (options.registerContent) game::RegisterContent(*engine);
    // As `dez --scene WorldN` does, a world loaded straight away plays in the first slot (a
    // run without a slot writes no save files); the main menu and level buttons set their own.
    game::GlobalVariables::SaveSlot = 0;
    return engine;
}

TraceRecorder::TraceRecorder(platform::Engine& engine) : _engine(engine) {
    _sink = engine.GetLog().AddSink([this](platform::LogLevel level, std::uint64_t frame, std::string_view msg) {
        _lines.push_back(std::to_string(frame) + " " + platform::Log::LevelName(level) + " " + std::string(msg));
    });
}

TraceRecorder::~TraceRecorder() { _engine.GetLog().RemoveSink(_sink); }

std::string TraceRecorder::Text() const {
    std::string out;
    for (auto& l : _lines) out += l + "\n";
    return out;
}

}  // namespace testing_support
