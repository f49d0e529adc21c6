/*
 * Parses readable level text into a PickerLevel and writes that as layout JSON. Parser walks the
 * lines once: a [Layer] line opens a layer and drops the previous keys, key lines map characters
 * to cells, and a grid line takes the block of rows after it. Keys must therefore stand before the
 * grid that uses them. Errors are collected with their line numbers while parsing goes on, so one
 * run can report several, and Convert returns no layout if there are any.
 */
#include "level_source.h"

#include <array>
#include <cctype>
#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/words.h"

namespace game {
namespace {

using platform::Words;

// Marks an empty cell in a grid, so AddKey refuses it as a key.
constexpr char EmptyKey = '.';

// The text is a view into the source, which must outlive the line.
struct Line {
    int number;
    std::string_view text;
};

// Accepts both \n and \r\n. A final line end adds no extra line: "a\nb\n" gives two lines,
// "a\n\nb" gives three.
std::vector<Line> SplitLines(std::string_view source) {
    std::vector<Line> lines;
    int number = 1;
    while (!source.empty()) {
        std::size_t end = source.find('\n');
        std::string_view text = source.substr(0, end);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        lines.push_back({number++, text});
        if (end == std::string_view::npos) break;
        source.remove_prefix(end + 1);
    }
    return lines;
}

// Run applies this outside grid blocks, so a grid row may start with '#' when that is a key.
bool IsBlankOrComment(std::string_view text) {
    auto words = Words(text);
    return words.empty() || words.front().front() == '#';
}

// The whole text must be the number: "12" and "-1" pass, while "12a", "+1", an empty text and
// values beyond int give nothing.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Template paths stay plain: letters, digits, '_' and '/' between non-empty segments.
bool IsPlainPath(std::string_view path) {
    // An empty path is refused, so a key without a prefab leaves the field out.
    if (path.empty() || path.size() > LevelLayout::MaxPrefabLength) return false;
    if (path.front() == '/' || path.back() == '/' || path.find("//") != std::string_view::npos) return false;
    for (char c : path)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '/')) return false;
    return true;
}

int LayerIndex(std::string_view name) {
    for (int i = 0; i < 4; ++i)
        if (name == LevelLayout::LayerNames[i]) return i;
    return -1;
}

class Parser {
public:
    LevelSource::ParseResult Run(std::string_view source) {
        auto lines = SplitLines(source);
        std::size_t i = 0;
        while (i < lines.size()) {
            const Line& line = lines[i++];
            if (IsBlankOrComment(line.text)) continue;
            auto words = Words(line.text);
            if (words[0].front() == '[') {
                StartLayer(line, words);
            } else if (words[0] == "key") {
                AddKey(line, words);
            } else if (words[0] == "grid" && words.size() == 1) {
                // ReadGrid returns the index to go on from, which is how the rows it consumed are
                // kept from being read as directives.
                i = ReadGrid(lines, i, line);
            } else {
                Error(line, "expected [Layer], key or grid");
            }
        }
        // A missing grid is normally noticed when the next layer opens; the last layer has no next
        // one, so it is checked here.
        if (_layer >= 0 && !_gridRead)
            Error(lines.empty() ? Line{1, {}} : lines.back(), "layer without grid");
        // Moves the result out, so a Parser is good for one run.
        return std::move(_result);
    }

private:
    LevelSource::ParseResult _result;
    int _layer = -1;
    bool _gridRead = false;
    std::array<bool, 4> _seen{};
    std::map<char, PickerCell> _keys;

    void Error(const Line& line, const std::string& text) {
        _result.Errors.push_back("line " + std::to_string(line.number) + ": " + text);
    }

    // A refused header returns before any state changes, so the lines below it still count towards
    // the layer that was open. For "[Ab]" the name is the 4 - 2 = 2 characters from 1.
    void StartLayer(const Line& line, const std::vector<std::string_view>& words) {
        std::string_view w = words[0];
        int layer =
            words.size() == 1 && w.size() > 2 && w.back() == ']' ? LayerIndex(w.substr(1, w.size() - 2)) : -1;
        if (layer < 0) return Error(line, "unknown layer " + std::string(line.text));
        if (_seen[layer]) return Error(line, "layer " + std::string(w) + " appears twice");
        if (_layer >= 0 && !_gridRead) Error(line, "the previous layer has no grid");
        _seen[layer] = true;
        _layer = layer;
        _gridRead = false;
        _keys.clear();
    }

    // The cell is stored after its last field has been accepted. A key line with an error
    // therefore defines nothing, and grid rows that use its character report a missing key as
    // well.
    void AddKey(const Line& line, const std::vector<std::string_view>& words) {
        if (_layer < 0) return Error(line, "key outside a layer");
        if (words.size() < 2 || words[1].size() != 1) return Error(line, "key needs one character");
        char key = words[1][0];
        if (key == EmptyKey || !std::isprint(static_cast<unsigned char>(key)))
            return Error(line, "'" + std::string(words[1]) + "' cannot be a key");
        if (_keys.count(key)) return Error(line, "key '" + std::string(1, key) + "' defined twice");
        PickerCell cell;
        cell.Layer = _layer;
        for (std::size_t w = 2; w < words.size(); ++w) {
            std::string_view word = words[w];
            if (word.front() == '#') break;  // the rest is a comment
            // Splits at the first '=', so a value may contain more of them: name=a=b sets the name
            // to "a=b".
            std::size_t eq = word.find('=');
            if (eq == std::string_view::npos)
                return Error(line, "expected field=value, got " + std::string(word));
            std::string_view field = word.substr(0, eq), value = word.substr(eq + 1);
            if (field == "prefab") {
                if (!IsPlainPath(value)) return Error(line, "bad prefab path " + std::string(value));
                cell.Prefab = std::string(value);
            } else if (field == "name") {
                cell.Name = std::string(value);
            } else if (field == "frame" || field == "rot" || field == "dirx" || field == "diry") {
                auto number = ParseInt(value);
                if (!number) return Error(line, std::string(field) + " is not an integer");
                if ((field == "dirx" || field == "diry") && *number != 1 && *number != -1)
                    return Error(line, std::string(field) + " must be 1 or -1");
                (field == "frame"  ? cell.Frame
                 : field == "rot"  ? cell.Rotation
                 : field == "dirx" ? cell.DirX
                                   : cell.DirY) = *number;
            } else {
                return Error(line, "unknown field " + std::string(field));
            }
        }
        _keys[key] = cell;
    }

    // Checks the whole block before it adds a column, so a grid with an error contributes nothing
    // to the level.
    std::size_t ReadGrid(const std::vector<Line>& lines, std::size_t next, const Line& gridLine) {
        if (_layer < 0) {
            Error(gridLine, "grid outside a layer");
            return next;
        }
        if (_gridRead) {
            Error(gridLine, "second grid in one layer");
            return next;
        }
        // Set before the rows are checked, so a faulty grid is not also reported as missing.
        _gridRead = true;
        constexpr std::size_t rows = LevelLayout::CellsPerColumn;
        // next is at most lines.size(), so the unsigned subtraction cannot wrap. With too few
        // lines left, the rest of the source is skipped.
        if (lines.size() - next < rows) {
            Error(gridLine, "a grid needs " + std::to_string(rows) + " lines");
            return lines.size();
        }
        // The first row sets the width for the others; trailing spaces count towards it.
        std::size_t width = lines[next].text.size();
        if (width * rows > LevelLayout::MaxCellsPerLayer) Error(lines[next], "grid too wide");
        bool ok = width > 0 && width * rows <= LevelLayout::MaxCellsPerLayer;
        for (std::size_t r = 0; r < rows; ++r) {
            const Line& row = lines[next + r];
            if (row.text.size() != width) {
                Error(row, "grid line is " + std::to_string(row.text.size()) + " wide, the first is " +
                               std::to_string(width));
                ok = false;
            }
            for (char c : row.text)
                if (c != EmptyKey && !_keys.count(c)) {
                    Error(row, "no key for '" + std::string(1, c) + "'");
                    ok = false;
                }
        }
        // Steps past the rows even on failure, so they don't raise a second round of errors as
        // directives.
        if (!ok) return next + rows;
        // The file is column-major: each column of the grid, top to bottom, is one row of cells.
        auto& layer = LevelLayout::LayerOf(_result.Level, _layer);
        PickerCell empty;
        empty.Layer = _layer;
        // Grid column 3 becomes the layer's row 3, with the cell from the top line first in its
        // Cells.
        for (std::size_t c = 0; c < width; ++c) {
            PickerRow column;
            for (std::size_t r = 0; r < rows; ++r) {
                char key = lines[next + r].text[c];
                // The lookup cannot throw, because the check above turned down grids with an
                // undefined character.
                column.Cells.push_back(key == EmptyKey ? empty : _keys.at(key));
            }
            layer.push_back(std::move(column));
        }
        return next + rows;
    }
};

// The JSON dump adds the quotes and escapes. Invalid UTF-8 is replaced, where the default handler
// would throw.
std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

LevelSource::ParseResult LevelSource::Parse(std::string_view source) {
    return Parser().Run(source);
}

// Layers and fields come out in a fixed order, so equal levels give equal text. A layer without
// cells is still written, as an empty array.
std::string LevelSource::WriteLayout(const PickerLevel& level) {
    std::string out = "{";
    for (int l = 0; l < 4; ++l) {
        out += l ? ",\n\"" : "\n\"";
        out += LevelLayout::LayerNames[l];
        out += "\":[";
        const auto& rows = LevelLayout::LayerOf(level, l);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            out += r ? ",\n{\"Cells\":[" : "\n{\"Cells\":[";
            const auto& cells = rows[r].Cells;
            for (std::size_t c = 0; c < cells.size(); ++c) {
                const PickerCell& cell = cells[c];
                if (c) out += ',';
                out += "{\"Name\":" + Quoted(cell.Name) + ",\"Frame\":" + std::to_string(cell.Frame) +
                       ",\"Layer\":" + std::to_string(cell.Layer) + ",\"DirX\":" + std::to_string(cell.DirX) +
                       ",\"DirY\":" + std::to_string(cell.DirY) +
                       ",\"Rotation\":" + std::to_string(cell.Rotation) +
                       ",\"Prefab\":" + Quoted(cell.Prefab) + "}";
            }
            out += "]}";
        }
        if (!rows.empty()) out += "\n";
        out += "]";
    }
    out += "\n}\n";
    return out;
}

// Replaces whatever the caller's list held; an empty list afterwards means success.
std::string LevelSource::Convert(std::string_view source, std::vector<std::string>& errors) {
    ParseResult parsed = Parse(source);
    errors = std::move(parsed.Errors);
    if (!errors.empty()) return {};
    return WriteLayout(parsed.Level);
}

}  // namespace game
