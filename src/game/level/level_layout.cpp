#include "game/level/level_layout.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#define SIMDJSON_EXCEPTIONS 0
#include <simdjson.h>

namespace game {
namespace {

namespace json = simdjson::ondemand;

// Walks the layout with simdjson's On Demand parser, checking each value against the place it
// stands in and listing what is wrong. Values the layout does not use are still walked to the
// end, so the text is held to strict JSON everywhere, not just where it is read. The first
// syntax error stops the walk; the records read before it stay. Each loop's field or value is
// used where the iterator left it, never copied out: the copy reloaded a just-written struct
// with one wide load, which cannot take its bytes from the pending narrow stores and stalled
// the reader on every field of every cell (about half its time on level 3).
class LayoutReader {
public:
    // Deeper than any layout needs; keeps a hostile file from exhausting the stack.
    static constexpr int MaxDepth = 1024;

    LayoutReader(LevelLayout::ReadResult& out, const simdjson::padded_string& text) : _out(out), _text(text) {}

    void Read() {
        json::parser parser;
        json::document doc;
        // A text that fails the first pass (bad UTF-8, an open string) has no place to point at.
        if (simdjson::error_code e = parser.iterate(_text).get(doc))
            return (void)Syntax(simdjson::error_message(e), nullptr);
        json::json_type type{};
        if (simdjson::error_code e = doc.type().get(type)) return (void)Fail(e, doc);
        if (type == json::json_type::object) {
            json::object root;
            if (simdjson::error_code e = doc.get_object().get(root)) return (void)Fail(e, doc);
            if (!ReadRoot(root, doc)) return;
        } else {
            Problem("the layout is not an object");
            if (type == json::json_type::array) {
                json::array a;
                if (simdjson::error_code e = doc.get_array().get(a)) return (void)Fail(e, doc);
                if (!WalkArray(a, 1, doc)) return;
            } else if (!WalkScalar(doc, type, doc)) {
                return;
            }
        }
        // Anything after the root value; simdjson itself checks only after a scalar root.
        const char* rest;
        if (!doc.current_location().get(rest)) Syntax("text after the layout", rest);
    }

    void Finish() {
        if (_dropped > 0)
            _out.Problems.push_back("... and " + std::to_string(_dropped) + " more layout problems");
    }

private:
    enum Field { Frame, DirX, DirY, Rotation, Prefab, FieldCount };
    static constexpr int NameKey = 5, LayerKey = 6;  // read only to check them
    static constexpr std::string_view FieldNames[FieldCount] = {"Frame", "DirX", "DirY", "Rotation", "Prefab"};
    // The keys each record is matched against; a cell's "Name" and "Layer" are known but unused.
    static constexpr std::string_view CellKeys[] = {"Frame", "DirX", "DirY", "Rotation", "Prefab", "Name", "Layer"};
    static constexpr std::string_view LayerKeys[] = {"Details", "Objects", "Tiles", "Background"};
    static constexpr std::string_view RowKeys[] = {"Cells"};

    LevelLayout::ReadResult& _out;
    const simdjson::padded_string& _text;
    std::size_t _dropped = 0;
    bool _cellsCapped[4] = {};
    bool _rowsCapped[4] = {};
    std::size_t _cellCount[4] = {};

    // Size limits and a syntax error are always told; other problems up to MaxProblems, then only counted.
    void Problem(std::string text, bool always = false) {
        if (always || _out.Problems.size() < LevelLayout::MaxProblems)
            _out.Problems.push_back(std::move(text));
        else
            ++_dropped;
    }

    bool Syntax(const std::string& what, const char* at) {
        std::string where;
        if (at >= _text.data() && at <= _text.data() + _text.size())
            where = " at byte " + std::to_string(at - _text.data());
        Problem("the layout is not valid JSON (" + what + where + ")", true);
        return false;
    }

    // Every walk returns false once the text has proved not to be JSON.
    bool Fail(simdjson::error_code e, json::document& doc) {
        const char* at = nullptr;
        if (doc.current_location().get(at)) at = nullptr;
        return Syntax(simdjson::error_message(e), at);
    }

    static std::string RowName(int layer, std::size_t row) {
        return std::string(LevelLayout::LayerNames[layer]) + " row " + std::to_string(row);
    }
    static std::string CellName(int layer, std::size_t row, std::size_t cell) {
        return RowName(layer, row) + " cell " + std::to_string(cell);
    }
    static std::string LayerName(int layer) { return std::string("layer ") + LevelLayout::LayerNames[layer]; }

    // --- values the layout does not use ------------------------------------------------

    // simdjson refuses numbers it cannot hold (integers past 64 bits, doubles past their
    // range); they are JSON all the same, only not integers a layout could use.
    template <class Value>
    static bool NumberOutOfRange(Value& v) {
        // A value hands its token over as it is, a document as a result.
        simdjson::simdjson_result<std::string_view> token(v.raw_json_token());
        std::string_view t;
        if (std::move(token).get(t)) return false;
        while (!t.empty() && (t.back() == ' ' || t.back() == '\n' || t.back() == '\r' || t.back() == '\t'))
            t.remove_suffix(1);
        std::size_t i = 0;
        auto digits = [&] {
            std::size_t from = i;
            while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
            return i > from;
        };
        if (i < t.size() && t[i] == '-') ++i;
        if (i < t.size() && t[i] == '0')
            ++i;
        else if (!digits())
            return false;
        if (i < t.size() && t[i] == '.' && (++i, !digits())) return false;
        if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
            ++i;
            if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
            if (!digits()) return false;
        }
        return i == t.size();
    }

    // A scalar is read whole, so a broken number or string is caught wherever it stands.
    template <class Value>
    bool WalkScalar(Value& v, json::json_type type, json::document& doc) {
        simdjson::error_code e = simdjson::SUCCESS;
        switch (type) {
            case json::json_type::number: {
                json::number n;
                e = v.get_number().get(n);
                if (e == simdjson::NUMBER_ERROR && NumberOutOfRange(v)) e = simdjson::SUCCESS;
                break;
            }
            case json::json_type::string: {
                std::string_view s;
                e = v.get_string().get(s);
                break;
            }
            case json::json_type::boolean: {
                bool b;
                e = v.get_bool().get(b);
                break;
            }
            case json::json_type::null: {
                bool null = false;
                e = v.is_null().get(null);
                if (!e && !null) e = simdjson::N_ATOM_ERROR;
                break;
            }
            default:
                break;
        }
        return e ? Fail(e, doc) : true;
    }

    // depth: the containers open around the value, itself included when it is one.
    bool Walk(json::value& v, int depth, json::document& doc) {
        json::json_type type{};
        if (simdjson::error_code e = v.type().get(type)) return Fail(e, doc);
        if (type == json::json_type::array) {
            json::array a;
            if (simdjson::error_code e = v.get_array().get(a)) return Fail(e, doc);
            return WalkArray(a, depth, doc);
        }
        if (type == json::json_type::object) {
            json::object o;
            if (simdjson::error_code e = v.get_object().get(o)) return Fail(e, doc);
            return WalkObject(o, depth, doc);
        }
        return WalkScalar(v, type, doc);
    }

    bool TooDeep(int depth, json::document& doc) {
        if (depth <= MaxDepth) return false;
        const char* at = nullptr;
        if (doc.current_location().get(at)) at = nullptr;
        Syntax("nested deeper than " + std::to_string(MaxDepth), at);
        return true;
    }

    bool WalkArray(json::array& a, int depth, json::document& doc) {
        if (TooDeep(depth, doc)) return false;
        for (auto element : a) {
            if (simdjson::error_code e = element.error()) return Fail(e, doc);
            json::value& v = element.value_unsafe();
            if (!Walk(v, depth + 1, doc)) return false;
        }
        return true;
    }

    bool WalkObject(json::object& o, int depth, json::document& doc) {
        if (TooDeep(depth, doc)) return false;
        for (auto member : o) {
            std::string_view key;
            if (simdjson::error_code e = member.error()) return Fail(e, doc);
            json::field& f = member.value_unsafe();
            if (simdjson::error_code e = f.unescaped_key().get(key)) return Fail(e, doc);
            if (!Walk(f.value(), depth + 1, doc)) return false;
        }
        return true;
    }

    // --- the layout's own records ------------------------------------------------------

    // Whether a raw key (the text after its opening quote) is exactly this name. The text is
    // padded, so the few bytes compared never run past its end.
    template <std::size_t N>
    static bool RawIs(const char* key, const char (&name)[N]) {
        return std::memcmp(key, name, N - 1) == 0 && key[N - 1] == '"';
    }

    // The cell keys of a layout as the converter writes them, matched without a decode: an
    // index into CellKeys, or -1 for anything else (which Match then decodes).
    static int CellKey(const char* key) {
        switch (key[0]) {
            case 'N':
                return RawIs(key, "Name") ? NameKey : -1;
            case 'F':
                return RawIs(key, "Frame") ? Frame : -1;
            case 'L':
                return RawIs(key, "Layer") ? LayerKey : -1;
            case 'D':
                return RawIs(key, "DirX") ? DirX : RawIs(key, "DirY") ? DirY : -1;
            case 'R':
                return RawIs(key, "Rotation") ? Rotation : -1;
            case 'P':
                return RawIs(key, "Prefab") ? Prefab : -1;
            default:
                return -1;
        }
    }

    // Which of the names the field's key is, or -1. A key is matched on its raw text first
    // (one with an escape never matches raw); only a key that matches none is decoded, which
    // also checks its escapes.
    template <std::size_t N>
    bool Match(json::field& f, const std::string_view (&names)[N], int& index, json::document& doc) {
        json::raw_json_string raw = f.key();
        for (std::size_t i = 0; i < N; ++i)
            if (raw.raw()[0] == names[i][0] && raw.unsafe_is_equal(names[i])) {
                index = static_cast<int>(i);
                return true;
            }
        std::string_view key;
        if (simdjson::error_code e = f.unescaped_key().get(key)) return Fail(e, doc);
        index = -1;
        for (std::size_t i = 0; i < N; ++i)
            if (key == names[i]) index = static_cast<int>(i);
        return true;
    }

    // The type of a value that is about to be read, or false on a syntax error.
    bool TypeOf(json::value& v, json::json_type& type, json::document& doc) {
        if (simdjson::error_code e = v.type().get(type)) return Fail(e, doc);
        return true;
    }

    bool ReadRoot(json::object& root, json::document& doc) {
        unsigned seen = 0;
        for (auto member : root) {
            int layer = -1;
            if (simdjson::error_code e = member.error()) return Fail(e, doc);
            json::field& f = member.value_unsafe();
            if (!Match(f, LayerKeys, layer, doc)) return false;
            json::value& v = f.value();
            if (layer < 0) {
                if (!Walk(v, 2, doc)) return false;
                continue;
            }
            json::json_type type{};
            if (!TypeOf(v, type, doc)) return false;
            // A layer that is there with a wrong value is not also reported as missing.
            bool twice = seen & (1u << layer);
            seen |= 1u << layer;
            if (type != json::json_type::array) {
                Problem(LayerName(layer) + " is not an array");
            } else if (twice) {
                Problem(LayerName(layer) + " appears twice; the second is ignored");
            } else {
                json::array rows;
                if (simdjson::error_code e = v.get_array().get(rows)) return Fail(e, doc);
                if (!ReadLayer(rows, layer, doc)) return false;
                continue;
            }
            if (!Walk(v, 2, doc)) return false;
        }
        for (int i = 0; i < 4; ++i)
            if (!(seen & (1u << i))) Problem(LayerName(i) + " is missing");
        return true;
    }

    bool ReadLayer(json::array& rows, int layer, json::document& doc) {
        std::vector<PickerRow>& out = LevelLayout::LayerOf(_out.Level, layer);
        std::size_t element = 0;
        for (auto item : rows) {
            std::size_t rowNumber = element++;
            json::json_type type{};
            if (simdjson::error_code e = item.error()) return Fail(e, doc);
            json::value& v = item.value_unsafe();
            if (!TypeOf(v, type, doc)) return false;
            if (type != json::json_type::object) {
                Problem(RowName(layer, rowNumber) + " is not an object");
            } else if (out.size() >= LevelLayout::MaxRowsPerLayer) {
                if (!_rowsCapped[layer])
                    Problem(LayerName(layer) + " has more than " + std::to_string(LevelLayout::MaxRowsPerLayer) +
                                " rows; the rest is ignored",
                            true);
                _rowsCapped[layer] = true;
            } else {
                json::object row;
                if (simdjson::error_code e = v.get_object().get(row)) return Fail(e, doc);
                out.emplace_back();
                if (!ReadRow(row, layer, rowNumber, doc)) return false;
                continue;
            }
            if (!Walk(v, 3, doc)) return false;
        }
        return true;
    }

    bool ReadRow(json::object& row, int layer, std::size_t rowNumber, json::document& doc) {
        bool seen = false;
        for (auto member : row) {
            int key = -1;
            if (simdjson::error_code e = member.error()) return Fail(e, doc);
            json::field& f = member.value_unsafe();
            if (!Match(f, RowKeys, key, doc)) return false;
            json::value& v = f.value();
            if (key < 0) {
                if (!Walk(v, 4, doc)) return false;
                continue;
            }
            json::json_type type{};
            if (!TypeOf(v, type, doc)) return false;
            bool twice = seen;
            seen = true;
            if (type != json::json_type::array) {
                Problem(RowName(layer, rowNumber) + " Cells is not an array");
            } else if (twice) {
                Problem(RowName(layer, rowNumber) + " has \"Cells\" twice; the second is ignored");
            } else {
                json::array cells;
                if (simdjson::error_code e = v.get_array().get(cells)) return Fail(e, doc);
                // Rows are usually one column each.
                LevelLayout::LayerOf(_out.Level, layer).back().Cells.reserve(LevelLayout::CellsPerColumn);
                if (!ReadCells(cells, layer, rowNumber, doc)) return false;
                continue;
            }
            if (!Walk(v, 4, doc)) return false;
        }
        if (!seen) Problem(RowName(layer, rowNumber) + " has no \"Cells\"");
        return true;
    }

    // A cell that did not come as an object still takes its index, so the cells after it
    // keep their places.
    PickerCell* AddCell(int layer) {
        if (_cellCount[layer] >= LevelLayout::MaxCellsPerLayer) {
            if (!_cellsCapped[layer])
                Problem(LayerName(layer) + " has more than " + std::to_string(LevelLayout::MaxCellsPerLayer) +
                            " cells; the rest is ignored",
                        true);
            _cellsCapped[layer] = true;
            return nullptr;
        }
        ++_cellCount[layer];
        auto& rowCells = LevelLayout::LayerOf(_out.Level, layer).back().Cells;
        rowCells.emplace_back();
        return &rowCells.back();
    }

    // The empty cell exactly as the converter writes it, with a one-digit "Layer". Most cells of
    // a level are these, and their text alone says what a full read would find (valid JSON, every
    // field there, the defaults of a cell), so the iterator just steps over them.
    static constexpr std::string_view EmptyCellHead = R"({"Name":"","Frame":-1,"Layer":)";
    static constexpr std::string_view EmptyCellTail = R"(,"DirX":1,"DirY":1,"Rotation":0,"Prefab":""})";

    bool IsPlainEmptyCell(json::value& v) const {
        const char* at = v.raw_json_token().data();
        const std::size_t left = static_cast<std::size_t>(_text.data() + _text.size() - at);
        if (left < EmptyCellHead.size() + 1 + EmptyCellTail.size()) return false;
        const char layer = at[EmptyCellHead.size()];
        return std::memcmp(at, EmptyCellHead.data(), EmptyCellHead.size()) == 0 && layer >= '0' && layer <= '9' &&
               std::memcmp(at + EmptyCellHead.size() + 1, EmptyCellTail.data(), EmptyCellTail.size()) == 0;
    }

    bool ReadCells(json::array& cells, int layer, std::size_t rowNumber, json::document& doc) {
        std::size_t element = 0;
        for (auto item : cells) {
            std::size_t cellNumber = element++;
            json::json_type type{};
            if (simdjson::error_code e = item.error()) return Fail(e, doc);
            json::value& v = item.value_unsafe();
            if (!TypeOf(v, type, doc)) return false;
            // Left unread, the cell is skipped when the loop moves on.
            if (type == json::json_type::object && IsPlainEmptyCell(v)) {
                AddCell(layer);
                continue;
            }
            if (type != json::json_type::object) {
                Problem(CellName(layer, rowNumber, cellNumber) + " is not an object");
                AddCell(layer);
            } else if (PickerCell* target = AddCell(layer)) {
                json::object cell;
                if (simdjson::error_code e = v.get_object().get(cell)) return Fail(e, doc);
                if (!ReadCell(cell, *target, layer, rowNumber, cellNumber, doc)) return false;
                continue;
            }
            if (!Walk(v, 5, doc)) return false;
        }
        return true;
    }

    template <class Report>
    static void Store(PickerCell& target, int field, int value, Report& problem) {
        switch (field) {
            case Frame:
                target.Frame = value;
                break;
            case Rotation:
                target.Rotation = value;
                break;
            default:
                if (value != 1 && value != -1)
                    problem("is not 1 or -1");
                else
                    (field == DirX ? target.DirX : target.DirY) = value;
                break;
        }
    }

    bool ReadCell(json::object& cell, PickerCell& target, int layer, std::size_t rowNumber, std::size_t cellNumber,
                  json::document& doc) {
        unsigned seen = 0;
        for (auto member : cell) {
            int field = -1;
            if (simdjson::error_code e = member.error()) return Fail(e, doc);
            json::field& f = member.value_unsafe();
            field = CellKey(f.key().raw());
            if (field < 0 && !Match(f, CellKeys, field, doc)) return false;
            json::value& v = f.value();
            auto problem = [&](const std::string& what) {
                Problem(CellName(layer, rowNumber, cellNumber) + ": \"" + std::string(FieldNames[field]) + "\" " + what);
            };
            // The common case first: an integer where one belongs, a string for the name. A
            // read that fails leaves the value where it was, so anything else takes the full
            // way below, which names the fault.
            if (field == NameKey) {
                std::string_view name;
                if (v.get_string().get(name) == simdjson::SUCCESS) continue;
            } else if (field >= 0 && field != Prefab) {
                std::int64_t quick = 0;
                if (v.get_int64().get(quick) == simdjson::SUCCESS) {
                    if (field >= FieldCount) continue;
                    seen |= 1u << field;
                    if (quick < std::numeric_limits<int>::min() || quick > std::numeric_limits<int>::max())
                        problem("is not an integer");
                    else
                        Store(target, field, static_cast<int>(quick), problem);
                    continue;
                }
            }
            if (field < 0 || field >= FieldCount) {
                if (!Walk(v, 6, doc)) return false;
                continue;
            }
            seen |= 1u << field;
            json::json_type type{};
            if (!TypeOf(v, type, doc)) return false;
            if (field == Prefab) {
                if (type != json::json_type::string) {
                    problem("is not a string");
                    if (!Walk(v, 6, doc)) return false;
                    continue;
                }
                std::string_view text;
                if (simdjson::error_code e = v.get_string().get(text)) return Fail(e, doc);
                if (text.size() > LevelLayout::MaxPrefabLength)
                    problem("is longer than " + std::to_string(LevelLayout::MaxPrefabLength) + " characters");
                else
                    target.Prefab = std::string(text);
                continue;
            }
            std::int64_t number = 0;
            bool integer = false;
            if (type == json::json_type::number) {
                json::number n;
                simdjson::error_code e = v.get_number().get(n);
                if (e == simdjson::NUMBER_ERROR && NumberOutOfRange(v)) {
                    // not an integer
                } else if (e) {
                    return Fail(e, doc);
                } else if (n.is_int64()) {
                    number = n.get_int64();
                    integer = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
                }
            } else if (!Walk(v, 6, doc)) {
                return false;
            }
            if (!integer) {
                problem("is not an integer");
                continue;
            }
            Store(target, field, static_cast<int>(number), problem);
        }
        for (int i = 0; i < FieldCount; ++i)
            if (!(seen & (1u << i)))
                Problem(CellName(layer, rowNumber, cellNumber) + ": \"" + std::string(FieldNames[i]) + "\" is missing");
        return true;
    }
};

}  // namespace

LevelLayout::ReadResult LevelLayout::Read(std::string_view text) {
    ReadResult result;
    if (text.size() > MaxTextBytes) {
        result.Problems.push_back("the layout is larger than " + std::to_string(MaxTextBytes) +
                                  " bytes; nothing is read");
        return result;
    }
    // The parser reads a little past the end of the text: it needs its own padded copy.
    simdjson::padded_string padded(text);
    LayoutReader reader(result, padded);
    reader.Read();
    reader.Finish();
    return result;
}

std::size_t LevelLayout::CellCount(const std::vector<PickerRow>& layer) {
    std::size_t n = 0;
    for (const PickerRow& row : layer) n += row.Cells.size();
    return n;
}

platform::Rect LevelLayout::Bounds(const PickerLevel& level) {
    std::size_t cells = 0;
    for (int layer = 0; layer < 4; ++layer) cells = std::max(cells, CellCount(LayerOf(level, layer)));
    const std::size_t columns = (cells + CellsPerColumn - 1) / CellsPerColumn;
    // Cell centres sit on odd coordinates from -31, so the edges are at -32 and beyond.
    return {-32, -32, 2.0f * static_cast<float>(columns), 2.0f * CellsPerColumn};
}

std::vector<PickerRow>& LevelLayout::LayerOf(PickerLevel& level, int layer) {
    switch (layer) {
        case 0:
            return level.Details;
        case 1:
            return level.Objects;
        case 2:
            return level.Tiles;
        default:
            return level.Background;
    }
}

const std::vector<PickerRow>& LevelLayout::LayerOf(const PickerLevel& level, int layer) {
    return LayerOf(const_cast<PickerLevel&>(level), layer);
}

}  // namespace game
