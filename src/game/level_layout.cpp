#include "game/level_layout.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

using nlohmann::json;

void ReadInt(const json& cell, const char* key, int& out, std::vector<std::string>& problems) {
    auto it = cell.find(key);
    if (it == cell.end()) return;
    if (it->is_number_integer()) out = it->get<int>();
    else problems.push_back(std::string("Layout: '") + key + "' is not an integer");
}

void ReadString(const json& cell, const char* key, std::string& out, std::vector<std::string>& problems) {
    auto it = cell.find(key);
    if (it == cell.end() || it->is_null()) return;
    if (it->is_string()) out = it->get<std::string>();
    else problems.push_back(std::string("Layout: '") + key + "' is not a string");
}

std::vector<PickerRow> ReadLayer(const json& root, const char* name, std::vector<std::string>& problems) {
    std::vector<PickerRow> rows;
    auto it = root.find(name);
    if (it == root.end()) return rows;
    if (!it->is_array()) {
        problems.push_back(std::string("Layout: layer '") + name + "' is not an array");
        return rows;
    }
    for (const json& r : *it) {
        PickerRow row;
        auto cells = r.is_object() ? r.find("Cells") : r.end();
        if (!r.is_object() || cells == r.end() || !cells->is_array()) {
            problems.push_back(std::string("Layout: a row of '") + name + "' has no cell array");
            rows.push_back(std::move(row));
            continue;
        }
        for (const json& c : *cells) {
            PickerCell cell;
            if (!c.is_object()) {
                problems.push_back(std::string("Layout: a cell of '") + name + "' is not an object");
                row.Cells.push_back(std::move(cell));
                continue;
            }
            ReadString(c, "Name", cell.Name, problems);
            ReadInt(c, "Frame", cell.Frame, problems);
            ReadInt(c, "Layer", cell.Layer, problems);
            ReadInt(c, "DirX", cell.DirX, problems);
            ReadInt(c, "DirY", cell.DirY, problems);
            ReadInt(c, "Rotation", cell.Rotation, problems);
            ReadString(c, "Prefab", cell.Prefab, problems);
            row.Cells.push_back(std::move(cell));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

LevelLayout::ReadResult LevelLayout::Read(std::string_view text) {
    ReadResult result;
    auto& problems = result.Problems;
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        problems.push_back("Layout: not a JSON object");
        return result;
    }
    PickerLevel& level = result.Level;
    level.Details = ReadLayer(root, "Details", problems);
    level.Objects = ReadLayer(root, "Objects", problems);
    level.Tiles = ReadLayer(root, "Tiles", problems);
    level.Background = ReadLayer(root, "Background", problems);
    return result;
}

platform::Vec2 LevelLayout::PositionFromIndex(int index) {
    int column = index / 32;
    int row = index % 32;
    return {static_cast<float>(2 * column - 31), static_cast<float>(31 - 2 * row)};
}

}  // namespace game
