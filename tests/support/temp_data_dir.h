#pragma once
// A fresh data folder for one test engine, removed when the engine goes.
#include <string>

#include "platform/core/engine.h"

namespace testing_support {

// A new empty folder under the system's temp folder.
std::string MakeTempFolder();

// An engine service that removes the engine's data folder when the engine is destroyed
// (services go last). MakeEngine adds it to every test engine.
class TempDataDir : public platform::EngineService {
public:
    explicit TempDataDir(platform::Engine& engine) : _path(engine.Config().dataDir) {}
    ~TempDataDir() override;

private:
    std::string _path;
};

}  // namespace testing_support
