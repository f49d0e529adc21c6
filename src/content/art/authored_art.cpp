/*
 * Scans the art folder and registers a loader for each source found. The path below the folder,
 * without its extension, is the sheet's name and also leads the loader back to the file. Problems
 * go to the engine log.
 */
#include "content/art/authored_art.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/render/pixel_sheet_reader.h"

namespace game {

namespace {

constexpr const char* ArtFolder = "art";
constexpr const char* Extension = ".art";

}  // namespace

std::vector<std::string> AuthoredSheetPaths(const platform::Engine& engine) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    const fs::path root = fs::path(engine.AssetRoot()) / ArtFolder;
    std::error_code ec;
    // Opening and stepping report through ec, so a missing folder gives an empty list and a failed
    // step ends the scan with the paths found so far.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != Extension) continue;
        std::string rel = fs::relative(it->path(), root, ec).replace_extension().generic_string();
        if (ec || rel.starts_with("parts/")) continue;
        paths.push_back(rel);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

void RegisterAuthoredArt(platform::Engine& engine) {
    auto& sheets = platform::SpriteSheets::Of(engine);
    for (const std::string& path : AuthoredSheetPaths(engine)) {
        // The engine is captured by reference and must outlive the loader; path is copied, as the
        // list it comes from is gone by then.
        sheets.Register(path, [&engine, path]() {
            auto load = [&engine](std::string_view file) {
                return engine.LoadTextAsset(std::string(ArtFolder) + "/" + std::string(file));
            };
            std::optional<std::string> text = load(path + Extension);
            if (!text) {
                engine.GetLog().Error("Art source " + path + Extension + " cannot be read");
                // An empty sheet, so that the caller does not get a null pointer.
                return std::make_shared<platform::SpriteSheet>();
            }
            auto read = platform::PixelSheetReader::Read(path, *text, load);
            for (const std::string& problem : read.Problems) engine.GetLog().Error("Art " + problem);
            return read.Sheet;
        });
    }
}

}  // namespace game
