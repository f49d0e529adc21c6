#pragma once
// The application as the game sees it: quit, version text and the mouse cursor.
#include <string>

#include "platform/core/engine.h"

namespace platform {

class App : public EngineService {
public:
    static constexpr const char* Version = "1.0.0";

    explicit App(Engine& engine) : _engine(engine) {}
    static App& Of(Engine& engine) { return engine.Service<App>(); }

    void Quit() { _engine.RequestQuit(); }
    static std::string VersionText() { return Version; }
    bool CursorVisible() const { return _cursorVisible; }
    // Applied to the window's cursor in windowed runs; headless runs only keep the flag.
    void SetCursorVisible(bool visible);

private:
    Engine& _engine;
    bool _cursorVisible = true;
};

}  // namespace platform
