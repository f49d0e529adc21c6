/*
 * Cuts textures into numbered sprites and keeps a registry of sheets by path. A registered path
 * sits in one of two maps, either as a pending factory or as a finished sheet. Find moves it from
 * the first to the second on demand, and sprite look-ups by path go through Find.
 */
#include "platform/render/sprite_sheet.h"

#include <algorithm>

namespace platform {

SpritePtr SpriteSheet::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return Sprites[static_cast<std::size_t>(index)];
}

SpritePtr SpriteSheet::Find(std::string_view spriteName) const {
    for (auto& s : Sprites)
        if (s && s->Name == spriteName) return s;
    return nullptr;
}

std::shared_ptr<SpriteSheet> SpriteSheet::FromGrid(std::string name, std::shared_ptr<const Texture> texture,
                                                   int cellWidth, int cellHeight, int count,
                                                   float pixelsPerUnit, Vec2 pivot) {
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->Name = name;
    if (!texture || cellWidth <= 0 || cellHeight <= 0) return sheet;
    // Integer division drops partial cells: a 100 × 64 texture in 32 × 32 cells gives 3 columns
    // and 2 rows, and the last 4 pixel columns go unused. A cell larger than the texture gives a
    // total of 0, so the loop and its modulo by cols never run.
    int cols = texture->Width() / cellWidth, rows = texture->Height() / cellHeight;
    int total = cols * rows;
    if (count <= 0 || count > total) count = total;
    for (int i = 0; i < count; ++i) {
        auto s = std::make_shared<platform::Sprite>();
        s->Name = name + "_" + std::to_string(i);
        s->SourceTexture = texture;
        // With 3 columns, i = 4 lands in column 1, row 1.
        s->Rectangle = {float((i % cols) * cellWidth), float((i / cols) * cellHeight), float(cellWidth),
                        float(cellHeight)};
        s->Index = i;
        s->Pivot = pivot;
        s->PixelsPerUnit = pixelsPerUnit;
        s->Outlines.push_back(s->BoxOutline());
        sheet->Sprites.push_back(std::move(s));
    }
    return sheet;
}

void SpriteSheets::Register(std::string path, Factory factory) {
    // Find checks finished sheets first, so an old one left here would hide the new factory.
    _sheets.erase(path);
    _factories[std::move(path)] = std::move(factory);
}

void SpriteSheets::Register(std::string path, std::shared_ptr<SpriteSheet> sheet) {
    _factories.erase(path);
    _sheets[std::move(path)] = std::move(sheet);
}

bool SpriteSheets::Has(std::string_view path) const {
    return _sheets.find(path) != _sheets.end() || _factories.find(path) != _factories.end();
}

SpriteSheetPtr SpriteSheets::Find(std::string_view path) {
    if (auto it = _sheets.find(path); it != _sheets.end()) return it->second;
    auto f = _factories.find(path);
    if (f == _factories.end()) return nullptr;
    std::shared_ptr<SpriteSheet> made = f->second ? f->second() : nullptr;
    // The key is copied because erasing the entry destroys the string it refers to.
    std::string key = f->first;
    _factories.erase(f);
    // A null result is stored too, so the factory is not run again and Has still reports the path.
    _sheets[key] = made;
    return made;
}

SpritePtr SpriteSheets::Sprite(std::string_view path, int index) {
    auto sheet = Find(path);
    return sheet ? sheet->At(index) : nullptr;
}

std::vector<std::string> SpriteSheets::Paths() const {
    std::vector<std::string> out;
    for (auto& [k, v] : _sheets) out.push_back(k);
    for (auto& [k, v] : _factories) out.push_back(k);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace platform
