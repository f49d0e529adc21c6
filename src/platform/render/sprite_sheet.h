#pragma once
// A sheet of sprites in index order (layout frame numbers index it), and the registry that
// finds sheets by path ("Tiles/world_1", "details", "HUD", ...). Sheets are registered as
// factories and made on first look-up, so an engine pays only for the art it uses.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/sprite.h"

namespace platform {

class SpriteSheet {
public:
    std::string Name;
    std::vector<SpritePtr> Sprites;

    int Count() const { return static_cast<int>(Sprites.size()); }
    // Empty outside 0..Count()-1.
    SpritePtr At(int index) const;
    SpritePtr Find(std::string_view spriteName) const;

    // Cuts a texture into cells of cellWidth × cellHeight, left to right, top to bottom,
    // `count` of them (0: all); each sprite's outline is its whole rectangle.
    static std::shared_ptr<SpriteSheet> FromGrid(std::string name, std::shared_ptr<const Texture> texture,
                                                 int cellWidth, int cellHeight, int count,
                                                 float pixelsPerUnit, Vec2 pivot = {0.5f, 0.5f});
};

using SpriteSheetPtr = std::shared_ptr<const SpriteSheet>;

class SpriteSheets : public EngineService {
public:
    using Factory = std::function<std::shared_ptr<SpriteSheet>()>;
    static SpriteSheets& Of(Engine& engine) { return engine.Service<SpriteSheets>(); }
    explicit SpriteSheets(Engine&) {}

    void Register(std::string path, Factory factory);
    void Register(std::string path, std::shared_ptr<SpriteSheet> sheet);
    bool Has(std::string_view path) const;
    // Empty for an unknown path (the caller logs its warning).
    SpriteSheetPtr Find(std::string_view path);
    // One sprite of a sheet; empty when either is missing.
    SpritePtr Sprite(std::string_view path, int index);
    std::vector<std::string> Paths() const;

private:
    std::map<std::string, Factory, std::less<>> _factories;
    std::map<std::string, SpriteSheetPtr, std::less<>> _sheets;
};

}  // namespace platform
