#pragma once
// Shared helpers for tests: a quiet engine with the game's content, and a way to step it.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace testing_support {

struct TestEngineOptions {
    bool registerContent = true;
    std::uint64_t seed = 1;
};

// A headless engine that does not echo its log to stderr. The run's save slot is set to 0.
std::unique_ptr<platform::Engine> MakeEngine(TestEngineOptions options = {});

// Frames of exactly 1/60 s.
inline void Step(platform::Engine& engine, int frames = 1) { engine.RunFrames(frames, 1.0f / 60.0f); }

// Every line the engine logs, as "frame level message".
class TraceRecorder {
public:
    explicit TraceRecorder(platform::Engine& engine);
    ~TraceRecorder();
    const std::vector<std::string>& Lines() const { return _lines; }
    std::string Text() const;

private:
    platform::Engine& _engine;
    int _sink;
    std::vector<std::string> _lines;
};

}  // namespace testing_support
