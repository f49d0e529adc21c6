/*
 * Turns layout JSON into rows of cells while the parser runs. LevelLayout::Read checks the size
 * and feeds the text to LayoutReader, whose value callbacks lead to Scalar, StartContainer or
 * EndContainer. A stack of contexts (Root, Layer, Row, Cells, Cell) tells what the next value
 * should be, and a depth counter passes over containers that do not fit. Misplaced values are
 * noted as problems and reading goes on, so a result can be partly filled; once parsing has begun,
 * only invalid JSON stops it. Finish has to run after the parse, to add the count of problems not
 * listed.
 */
#include "game/level_layout.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace game {
namespace {

using json = nlohmann::json;

// Streams the text through nlohmann's SAX parser into the records, so memory stays bounded by
// the records themselves (a DOM of a hostile 16 MiB file would be many times its size).
class LayoutReader {
public:
    explicit LayoutReader(LevelLayout::ReadResult& out) : _out(out) {}

    // --- the SAX interface --------------------------------------------------------------
    bool null() { return Scalar(Value::Null, 0, nullptr); }
    bool boolean(bool) { return Scalar(Value::Bool, 0, nullptr); }
    bool number_integer(std::int64_t v) { return Scalar(Value::Int, v, nullptr); }
    bool number_unsigned(std::uint64_t v) {
        // A plain cast could wrap: 18446744073709551615 would become -1 and pass as a valid DirX.
        // Clamped, it is still far above the int range, and Scalar refuses it.
        auto clamped = v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                           ? std::numeric_limits<std::int64_t>::max()
                           : static_cast<std::int64_t>(v);
        return Scalar(Value::Int, clamped, nullptr);
    }
    // Whole numbers written as 3.0 arrive here too. The value is not passed on, because Scalar
    // refuses floats where an integer belongs.
    bool number_float(double, const std::string&) { return Scalar(Value::Float, 0, nullptr); }
    bool string(std::string& s) { return Scalar(Value::String, 0, &s); }
    bool binary(json::binary_t&) { return Scalar(Value::Null, 0, nullptr); }
    bool start_object(std::size_t) { return StartContainer(true); }
    bool start_array(std::size_t) { return StartContainer(false); }
    bool end_object() { return EndContainer(); }
    bool end_array() { return EndContainer(); }
    bool key(std::string& k) {
        // Inside a skipped value the top of the stack is the enclosing context, not the object
        // this key belongs to, so the key is not recorded.
        if (_skipDepth == 0 && !_stack.empty()) _stack.back().key = k;
        return true;
    }
    // Returning false ends the parse. Rows and cells read up to that point stay in the result.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        Problem("the layout is not valid JSON (error at byte " + std::to_string(position) + ")");
        _failed = true;
        return false;
    }

    void Finish() {
        if (_dropped > 0)
            _out.Problems.push_back("... and " + std::to_string(_dropped) + " more layout problems");
    }

private:
    enum class Value { Null, Bool, Int, Float, String };
    enum class Kind { Root, Layer, Row, Cells, Cell };
    enum class Slot { Root, LayerArray, RowObject, CellsArray, CellObject, Field, Ignored };
    enum Field { Frame, DirX, DirY, Rotation, Prefab, FieldCount };
    // Must keep the order of Field: a name's position here becomes the field number and its bit in
    // Context::seen.
    static constexpr const char* FieldNames[FieldCount] = {"Frame", "DirX", "DirY", "Rotation", "Prefab"};

    // One entry for each open container that is being read. Below Layer, a child starts as a copy
    // of its parent, which is how the layer and row numbers reach a cell.
    struct Context {
        Kind kind;
        std::string key;
        int layer = -1;         // the layer being read (all kinds but Root)
        std::size_t row = 0;    // Row, Cells, Cell: the row's number within its layer
        std::size_t cell = 0;   // Cell: the cell's number within its row
        std::size_t count = 0;  // Layer, Cells: elements seen so far
        unsigned seen = 0;      // Root: layers seen; Row: Cells seen; Cell: fields seen
        // Points into the row's Cells vector. It holds while the cell is open, because that vector
        // grows only when the next cell begins, after this one has been popped.
        PickerCell* target = nullptr;  // Cell: where the fields go (none past the cap)
    };

    LevelLayout::ReadResult& _out;
    std::vector<Context> _stack;
    std::size_t _skipDepth = 0;  // >0 while inside a value that is being skipped
    std::size_t _dropped = 0;
    bool _failed = false;
    bool _cellsCapped[4] = {};
    bool _rowsCapped[4] = {};
    std::size_t _cellCount[4] = {};

    std::vector<PickerRow>& LayerRows(int layer) { return LevelLayout::LayerOf(_out.Level, layer); }

    // Size limits are always told; other problems up to MaxProblems, then only counted.
    void Problem(std::string text, bool always = false) {
        // If 5 problems come after the list is full, Finish turns the count into one closing line,
        // "... and 5 more layout problems".
        if (always || _out.Problems.size() < LevelLayout::MaxProblems)
            _out.Problems.push_back(std::move(text));
        else
            ++_dropped;
    }

    static std::string RowName(const Context& c) {
        return std::string(LevelLayout::LayerNames[c.layer]) + " row " + std::to_string(c.row);
    }
    static std::string CellName(const Context& c) { return RowName(c) + " cell " + std::to_string(c.cell); }

    // What the value that begins now is expected to be.
    Slot CurrentSlot(int& field) const {
        // Stays -1 unless the slot is LayerArray or Field; then it is the layer number or the
        // field number.
        field = -1;
        if (_stack.empty()) return Slot::Root;
        const Context& top = _stack.back();
        switch (top.kind) {
        case Kind::Root:
            for (int i = 0; i < 4; ++i)
                if (top.key == LevelLayout::LayerNames[i]) {
                    field = i;
                    return Slot::LayerArray;
                }
            return Slot::Ignored;
        case Kind::Layer: return Slot::RowObject;
        case Kind::Row: return top.key == "Cells" ? Slot::CellsArray : Slot::Ignored;
        case Kind::Cells: return Slot::CellObject;
        case Kind::Cell:
            for (int i = 0; i < FieldCount; ++i)
                if (top.key == FieldNames[i]) {
                    field = i;
                    return Slot::Field;
                }
            return Slot::Ignored;
        }
        return Slot::Ignored;
    }

    // Describes a misplaced value by where it stands; element is its number in its array.
    std::string Where(Slot slot, int field, std::size_t element) const {
        // Works on a copy of the parent's context, because a misplaced element has none of its
        // own; its number is filled in only for the message.
        Context c = _stack.empty() ? Context{Kind::Root, {}} : _stack.back();
        switch (slot) {
        case Slot::Root: return "the layout";
        case Slot::LayerArray: return std::string("layer ") + LevelLayout::LayerNames[field];
        case Slot::RowObject: c.row = element; return RowName(c);
        case Slot::CellsArray: return RowName(c) + " Cells";
        case Slot::CellObject: c.cell = element; return CellName(c);
        default: return "a value";
        }
    }

    // Layers and cell lists count their elements as they begin.
    std::size_t NextElement(Slot slot) {
        // Misplaced elements take a number too, so messages give positions in the text, counted
        // from 0. In a layer [5, {...}] the object is called row 1, though it is the first
        // PickerRow stored.
        return slot == Slot::RowObject || slot == Slot::CellObject ? _stack.back().count++ : 0;
    }

    // A key that is there with a wrong value is not also reported as missing.
    void MarkSeen(Slot slot, int field) {
        // The mark goes on the enclosing context: DirY is field 2, so its bit is 4. A layer that
        // first came as a number is marked as well, so a proper array for it later counts as the
        // second and is ignored.
        if (slot == Slot::LayerArray || slot == Slot::Field) _stack.back().seen |= 1u << field;
        if (slot == Slot::CellsArray) _stack.back().seen = 1;
    }

    static const char* Expected(Slot slot) {
        return slot == Slot::LayerArray || slot == Slot::CellsArray ? "is not an array" : "is not an object";
    }

    // A cell that did not come as an object still takes its index, so the cells after it
    // keep their places.
    PickerCell* AddCell(Context& cells) {
        int layer = cells.layer;
        if (_cellCount[layer] >= LevelLayout::MaxCellsPerLayer) {
            if (!_cellsCapped[layer])
                Problem(std::string("layer ") + LevelLayout::LayerNames[layer] + " has more than " +
                        std::to_string(LevelLayout::MaxCellsPerLayer) + " cells; the rest is ignored",
                        true);
            _cellsCapped[layer] = true;
            return nullptr;
        }
        // The count runs over all rows of the layer, not per row. The open row is the last one
        // stored, since StartContainer adds it before its cells arrive.
        ++_cellCount[layer];
        auto& rowCells = LayerRows(layer).back().Cells;
        rowCells.emplace_back();
        return &rowCells.back();
    }

    // Plain values belong only in a cell's fields. Elsewhere they are reported or, under an
    // unknown key, passed over. It returns true in every case, so a bad value does not stop the
    // parse.
    bool Scalar(Value value, std::int64_t number, std::string* text) {
        if (_skipDepth > 0) return true;
        int field;
        Slot slot = CurrentSlot(field);
        if (slot == Slot::Ignored) return true;
        if (slot != Slot::Field) {
            std::size_t element = NextElement(slot);
            Problem(Where(slot, field, element) + " " + Expected(slot));
            if (slot == Slot::CellObject) AddCell(_stack.back());
            if (slot != Slot::Root) MarkSeen(slot, field);
            return true;
        }
        Context& cell = _stack.back();
        cell.seen |= 1u << field;
        if (!cell.target) return true;
        if (field == Prefab) {
            // A refused Prefab leaves the cell's value as it was. The length is counted in bytes,
            // so a non-ASCII character takes more than one.
            if (value != Value::String)
                Problem(CellName(cell) + ": \"Prefab\" is not a string");
            else if (text->size() > LevelLayout::MaxPrefabLength)
                Problem(CellName(cell) + ": \"Prefab\" is longer than " +
                        std::to_string(LevelLayout::MaxPrefabLength) + " characters");
            else
                cell.target->Prefab = std::move(*text);
            return true;
        }
        // The type has to be tested as well, because number is 0 for the other types. The range is
        // tested before the cast, so 2147483648 is refused rather than wrapped.
        if (value != Value::Int || number < std::numeric_limits<int>::min() ||
            number > std::numeric_limits<int>::max()) {
            Problem(CellName(cell) + ": \"" + FieldNames[field] + "\" is not an integer");
            return true;
        }
        int v = static_cast<int>(number);
        switch (field) {
        case Frame: cell.target->Frame = v; break;
        case Rotation: cell.target->Rotation = v; break;
        case DirX:
        case DirY:
            if (v != 1 && v != -1) {
                Problem(CellName(cell) + ": \"" + FieldNames[field] + "\" is not 1 or -1");
                break;
            }
            (field == DirX ? cell.target->DirX : cell.target->DirY) = v;
            break;
        }
        return true;
    }

    bool StartContainer(bool isObject) {
        if (_skipDepth > 0) {
            ++_skipDepth;
            return true;
        }
        int field;
        Slot slot = CurrentSlot(field);
        std::size_t element = NextElement(slot);
        bool wantObject = slot == Slot::Root || slot == Slot::RowObject || slot == Slot::CellObject;
        bool wantArray = slot == Slot::LayerArray || slot == Slot::CellsArray;
        // Three cases are skipped as a whole: a container under an unknown key, one in a field
        // that needs a plain value, and an object where an array belongs or the reverse.
        if (slot == Slot::Ignored || slot == Slot::Field || (isObject ? !wantObject : !wantArray)) {
            if (slot == Slot::Field)
                Problem(CellName(_stack.back()) + ": \"" + FieldNames[field] + "\" is not " +
                        (field == Prefab ? "a string" : "an integer"));
            else if (slot != Slot::Ignored) {
                Problem(Where(slot, field, element) + " " + Expected(slot));
                if (slot == Slot::CellObject) AddCell(_stack.back());
            }
            if (slot != Slot::Root && slot != Slot::Ignored) MarkSeen(slot, field);
            // The closing bracket brings this back to 0. For an unknown key holding {"a": [1]} the
            // depth goes 1, 2, 1, 0, and normal reading resumes after it.
            _skipDepth = 1;
            return true;
        }
        switch (slot) {
        case Slot::Root: _stack.push_back({Kind::Root, {}}); break;
        case Slot::LayerArray: {
            Context& root = _stack.back();
            if (root.seen & (1u << field)) {
                Problem(std::string("layer ") + LevelLayout::LayerNames[field] +
                        " appears twice; the second is ignored");
                _skipDepth = 1;
                return true;
            }
            // Set before the push, because push_back can move the stack's memory and leave root
            // dangling.
            root.seen |= 1u << field;
            Context c{Kind::Layer, {}};
            c.layer = field;
            _stack.push_back(c);
            break;
        }
        case Slot::RowObject: {
            Context c = _stack.back();
            auto& rows = LayerRows(c.layer);
            if (rows.size() >= LevelLayout::MaxRowsPerLayer) {
                if (!_rowsCapped[c.layer])
                    Problem(std::string("layer ") + LevelLayout::LayerNames[c.layer] + " has more than " +
                            std::to_string(LevelLayout::MaxRowsPerLayer) + " rows; the rest is ignored",
                            true);
                // Keeps the message to one per layer; each further row is skipped whole.
                _rowsCapped[c.layer] = true;
                _skipDepth = 1;
                return true;
            }
            c.row = element;
            rows.emplace_back();
            c.kind = Kind::Row;
            c.key.clear();
            c.count = 0;
            c.seen = 0;
            _stack.push_back(c);
            break;
        }
        case Slot::CellsArray: {
            Context& row = _stack.back();
            if (row.seen) {
                Problem(RowName(row) + " has \"Cells\" twice; the second is ignored");
                _skipDepth = 1;
                return true;
            }
            row.seen = 1;
            Context c = row;
            c.kind = Kind::Cells;
            c.key.clear();
            c.count = 0;
            _stack.push_back(c);
            break;
        }
        case Slot::CellObject: {
            Context c = _stack.back();
            c.cell = element;
            c.target = AddCell(_stack.back());
            // Past the cell cap the object is skipped whole, so a Cell context on the stack has a
            // target.
            if (!c.target) {
                _skipDepth = 1;
                return true;
            }
            c.kind = Kind::Cell;
            c.key.clear();
            c.seen = 0;
            _stack.push_back(c);
            break;
        }
        default: break;
        }
        return true;
    }

    bool EndContainer() {
        // A skipped container never got a context, so nothing may be popped for it.
        if (_skipDepth > 0) {
            --_skipDepth;
            return true;
        }
        if (_stack.empty()) return true;
        Context c = std::move(_stack.back());
        _stack.pop_back();
        switch (c.kind) {
        // Missing layers are known only when the root closes, so text that breaks off early gets
        // the parse error without these messages.
        case Kind::Root:
            for (int i = 0; i < 4; ++i)
                if (!(c.seen & (1u << i)))
                    Problem(std::string("layer ") + LevelLayout::LayerNames[i] + " is missing");
            break;
        case Kind::Row:
            if (!c.seen) Problem(RowName(c) + " has no \"Cells\"");
            break;
        case Kind::Cell:
            // An empty cell object gives five problems, one per field, and still counts as a cell
            // with default values.
            if (c.target)
                for (int i = 0; i < FieldCount; ++i)
                    if (!(c.seen & (1u << i)))
                        Problem(CellName(c) + ": \"" + FieldNames[i] + "\" is missing");
            break;
        default: break;
        }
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
    LayoutReader reader(result);
    // The true makes text after the closing brace an error, and the false does the same for
    // comments. The returned flag is not needed, as parse_error already reports the failure.
    json::sax_parse(text.begin(), text.end(), &reader, json::input_format_t::json, true, false);
    reader.Finish();
    return result;
}

// Includes the default cells that AddCell stores for misplaced values.
std::size_t LevelLayout::CellCount(const std::vector<PickerRow>& layer) {
    std::size_t n = 0;
    for (const PickerRow& row : layer) n += row.Cells.size();
    return n;
}

// CurrentSlot finds the layer number by position in LayerNames, so the order here has to match
// that list. Any number other than 0, 1 or 2 gives Background.
std::vector<PickerRow>& LevelLayout::LayerOf(PickerLevel& level, int layer) {
    switch (layer) {
    case 0: return level.Details;
    case 1: return level.Objects;
    case 2: return level.Tiles;
    default: return level.Background;
    }
}

// The cast only lets both overloads share one switch: the other one picks a member without
// writing, and the result is const again here.
const std::vector<PickerRow>& LevelLayout::LayerOf(const PickerLevel& level, int layer) {
    return LayerOf(const_cast<PickerLevel&>(level), layer);
}

}  // namespace game
