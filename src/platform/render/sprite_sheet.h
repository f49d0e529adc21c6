#pragma once
// Placeholder until the render module lands: sheets of sprites by path, in index order.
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
    SpritePtr At(int index) const { return index >= 0 && index < Count() ? Sprites[static_cast<std::size_t>(index)] : nullptr; }
};
using SpriteSheetPtr = std::shared_ptr<const SpriteSheet>;

class SpriteSheets : public EngineService {
public:
    explicit SpriteSheets(Engine&) {}
    static SpriteSheets& Of(Engine& engine) { return engine.Service<SpriteSheets>(); }
    void Register(std::string path, std::shared_ptr<SpriteSheet> sheet) { _sheets[std::move(path)] = std::move(sheet); }
    // Empty for an unknown sheet.
    SpriteSheetPtr Find(std::string_view path) const {
        auto it = _sheets.find(std::string(path));
        return it == _sheets.end() ? nullptr : it->second;
    }

    SpritePtr Sprite(std::string_view path, int index) const {
        SpriteSheetPtr sheet = Find(path);
        return sheet ? sheet->At(index) : nullptr;
    }

private:
    std::map<std::string, SpriteSheetPtr> _sheets;
};

}  // namespace platform
