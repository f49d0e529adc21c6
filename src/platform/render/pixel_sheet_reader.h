#pragma once
// Reads a sprite sheet from its text source: a palette of one-character colours and a
// character grid per frame (the format is described in assets/art/README.md). Sources may
// include others, so ten worlds share one set of tile shapes and differ in their colours.
//
//   auto read = PixelSheetReader::Read("Tiles/world_1", text, [&](std::string_view path) {
//       return engine.LoadTextAsset("art/" + std::string(path));
//   });
//   for (auto& problem : read.Problems) log.Info(problem);
//
// Bad lines are reported and skipped; the sheet keeps every frame that could be read.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/sprite_sheet.h"

namespace platform {

class PixelSheetReader {
public:
    // Text of an included source by its path as written, or nothing when it is missing.
    using Include = std::function<std::optional<std::string>(std::string_view path)>;

    struct Frame {
        int index = 0;
        std::string name;
        std::vector<std::string> rows;
        std::optional<Vec2> pivot;
        // Polygons in fractions of the cell from its bottom-left; none read: the whole cell.
        std::optional<std::vector<std::vector<Vec2>>> outlines;
    };
    // What a source says, before it becomes pixels.
    struct Source {
        int width = 0, height = 0;  // characters per frame
        int scale = 1;              // texture pixels per character
        float pixelsPerUnit = 16;
        Vec2 pivot{0.5f, 0.5f};
        int count = 0;  // 0: the last frame's index + 1
        std::map<char, std::uint32_t> palette;
        std::map<int, Frame> frames;
    };
    struct ReadResult {
        std::shared_ptr<SpriteSheet> Sheet;  // never null; empty when nothing could be read
        Source Parsed;
        std::vector<std::string> Problems;
    };

    static ReadResult Read(std::string name, std::string_view text, const Include& include = {});
    // The outline of a named cell shape ("full", "half", "top", "slope-right", ...), in
    // fractions of the cell; nothing for an unknown name.
    static std::optional<std::vector<std::vector<Vec2>>> NamedOutline(std::string_view shape);
    // Pixels of a parsed source as a sheet.
    static std::shared_ptr<SpriteSheet> Build(std::string name, const Source& source);
};

}  // namespace platform
