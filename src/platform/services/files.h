#pragma once
// The persistent data folder: saves, settings, analytics. Names come from the game in the
// form "/savedgame0.json": a leading slash, then a plain file name inside the folder.
// Anything that could leave the folder (other slashes, "..", backslashes, control
// characters) is refused. Every write is atomic: a temp file in the same folder is
// written, flushed, synced and renamed over the old one, so a failure leaves the old file;
// temp files a killed run left behind are removed when the folder is opened. Writes never
// follow a symlink at the file's name, and a failed write is an error line once per file
// (the run then ends with a failure status).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/file_io.h"

namespace platform {

class Files : public EngineService {
public:
    static constexpr std::size_t DefaultReadLimit = 16u << 20;

    // Where a write can be made to fail, for tests of what survives a crash.
    enum class Fault { None, BeforeRename };

    explicit Files(Engine& engine);
    static Files& Of(Engine& engine) { return engine.Service<Files>(); }

    // The data folder: the engine config's dataDir, else SDL's per-user folder for the game.
    // Created on first use. Empty when no folder could be found or made.
    const std::filesystem::path& DataFolder() const { return _folder; }

    // The file a game name stands for, or nothing for an unsafe name.
    std::optional<std::filesystem::path> Resolve(std::string_view name) const;
    static bool IsSafeName(std::string_view name);

    bool Exists(std::string_view name) const;
    // Whole text of a file; nothing when missing, unreadable, unsafe or above the limit.
    std::optional<std::string> ReadAllText(std::string_view name, std::string* error = nullptr,
                                           std::size_t limit = DefaultReadLimit) const;
    FileResult WriteAllText(std::string_view name, std::string_view text);
    // Appends one line (a newline is added); not atomic, for logs such as analytics.
    FileResult AppendLine(std::string_view name, std::string_view line);
    FileResult Delete(std::string_view name);
    // Game names ("/x.json") of the files whose names match a pattern where '*' stands for
    // any run of characters and '?' for one; sorted.
    std::vector<std::string> List(std::string_view pattern) const;

    void SetFaultForTests(Fault fault) { _fault = fault; }

private:
    void RemoveStaleTemps(Log& log);
    FileResult Reported(std::string_view name, FileResult result);

    Engine& _engine;
    std::filesystem::path _folder;
    Fault _fault = Fault::None;
};

}  // namespace platform
