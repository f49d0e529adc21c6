#include "game/level/level_layout.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace game {
namespace {

enum class ScalarKind { Null, Bool, Int, Float, String };

// A strict JSON scanner (RFC 8259, UTF-8) that streams events into a handler instead of
// building a document: memory stays bounded by the records, and it reads a layout several
// times faster than a general parser (a level's build has 5 ms). It never throws; the first
// error stops it.
template <class Handler>
class JsonScanner {
public:
    static constexpr std::size_t MaxDepth = 1024;

    JsonScanner(std::string_view text, Handler& handler)
        : _p(text.data()), _begin(text.data()), _end(text.data() + text.size()), _h(handler) {}

    void Run() {
        std::vector<bool> stack;  // true: object
        SkipSpace();
        for (;;) {
            // A value.
            if (_p == _end) return Fail("unexpected end");
            char c = *_p;
            if (c == '{' || c == '[') {
                bool object = c == '{';
                if (stack.size() >= MaxDepth) return Fail("nested deeper than " + std::to_string(MaxDepth));
                ++_p;
                object ? _h.StartObject() : _h.StartArray();
                SkipSpace();
                if (_p < _end && *_p == (object ? '}' : ']')) {
                    ++_p;
                    _h.End();
                } else {
                    stack.push_back(object);
                    if (object && !Key()) return;
                    continue;
                }
            } else if (c == '"') {
                if (!String()) return;
                _h.Scalar(ScalarKind::String, 0, _string);
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                if (!Number()) return;
            } else if (Literal("true") || Literal("false")) {
                _h.Scalar(ScalarKind::Bool, 0, {});
            } else if (Literal("null")) {
                _h.Scalar(ScalarKind::Null, 0, {});
            } else {
                return Fail("unexpected character");
            }
            // After a value: the next element, the end of containers, or the end of the text.
            for (;;) {
                SkipSpace();
                if (stack.empty()) {
                    if (_p != _end) return Fail("text after the layout");
                    return;
                }
                if (_p == _end) return Fail("unexpected end");
                bool object = stack.back();
                if (*_p == ',') {
                    ++_p;
                    SkipSpace();
                    if (object && !Key()) return;
                    break;
                }
                if (*_p != (object ? '}' : ']')) return Fail("expected , or a closing bracket");
                ++_p;
                stack.pop_back();
                _h.End();
            }
        }
    }

private:
    const char* _p;
    const char* _begin;
    const char* _end;
    Handler& _h;
    std::string _buffer;       // a string's text when it has escapes or UTF-8
    std::string_view _string;  // the last string read: into the text, or _buffer

    void Fail(const std::string& what) { _h.Error(static_cast<std::size_t>(_p - _begin), what); }

    void SkipSpace() {
        while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
    }

    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word)
            return false;
        _p += word.size();
        return true;
    }

    // A key, the colon and the space before its value.
    bool Key() {
        if (_p == _end || *_p != '"') {
            Fail("expected a key");
            return false;
        }
        if (!String()) return false;
        SkipSpace();
        if (_p == _end || *_p != ':') {
            Fail("expected :");
            return false;
        }
        ++_p;
        SkipSpace();
        _h.Key(_string);
        return true;
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool Hex4(unsigned& out) {
        if (_end - _p < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            int h = Hex(_p[i]);
            if (h < 0) return false;
            out = out * 16 + static_cast<unsigned>(h);
        }
        _p += 4;
        return true;
    }

    void AppendUtf8(unsigned cp) {
        if (cp < 0x80) {
            _buffer += static_cast<char>(cp);
        } else if (cp < 0x800) {
            _buffer += static_cast<char>(0xC0 | (cp >> 6));
            _buffer += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            _buffer += static_cast<char>(0xE0 | (cp >> 12));
            _buffer += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            _buffer += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            _buffer += static_cast<char>(0xF0 | (cp >> 18));
            _buffer += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            _buffer += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            _buffer += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // One UTF-8 sequence starting at _p (a byte of 0x80 or above), copied into the buffer.
    bool Utf8() {
        auto b = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(_p[i]); };
        unsigned char lead = b(0);
        int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                     : lead >= 0xE0 && lead <= 0xEF ? 3
                     : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                    : 0;
        if (length == 0 || _end - _p < length) return false;
        for (int i = 1; i < length; ++i)
            if ((b(i) & 0xC0) != 0x80) return false;
        if (lead == 0xE0 && b(1) < 0xA0) return false;  // overlong
        if (lead == 0xED && b(1) > 0x9F) return false;  // surrogate
        if (lead == 0xF0 && b(1) < 0x90) return false;  // overlong
        if (lead == 0xF4 && b(1) > 0x8F) return false;  // above U+10FFFF
        _buffer.append(_p, static_cast<std::size_t>(length));
        _p += length;
        return true;
    }

    bool String() {
        ++_p;  // the opening quote
        // Plain ASCII without escapes, the usual case, is taken straight from the text.
        const char* plain = _p;
        while (_p < _end && *_p != '"' && *_p != '\\' && static_cast<unsigned char>(*_p) >= 0x20 &&
               static_cast<unsigned char>(*_p) < 0x80)
            ++_p;
        if (_p < _end && *_p == '"') {
            _string = std::string_view(plain, static_cast<std::size_t>(_p - plain));
            ++_p;
            return true;
        }
        _buffer.assign(plain, static_cast<std::size_t>(_p - plain));
        for (;;) {
            const char* run = _p;
            while (_p < _end && *_p != '"' && *_p != '\\' && static_cast<unsigned char>(*_p) >= 0x20 &&
                   static_cast<unsigned char>(*_p) < 0x80)
                ++_p;
            _buffer.append(run, static_cast<std::size_t>(_p - run));
            if (_p == _end) {
                Fail("unterminated string");
                return false;
            }
            unsigned char c = static_cast<unsigned char>(*_p);
            if (c == '"') {
                ++_p;
                _string = _buffer;
                return true;
            }
            if (c < 0x20) {
                Fail("control character in a string");
                return false;
            }
            if (c >= 0x80) {
                if (!Utf8()) {
                    Fail("invalid UTF-8");
                    return false;
                }
                continue;
            }
            // An escape.
            if (++_p == _end) {
                Fail("unterminated string");
                return false;
            }
            char e = *_p++;
            switch (e) {
                case '"':
                    _buffer += '"';
                    break;
                case '\\':
                    _buffer += '\\';
                    break;
                case '/':
                    _buffer += '/';
                    break;
                case 'b':
                    _buffer += '\b';
                    break;
                case 'f':
                    _buffer += '\f';
                    break;
                case 'n':
                    _buffer += '\n';
                    break;
                case 'r':
                    _buffer += '\r';
                    break;
                case 't':
                    _buffer += '\t';
                    break;
                case 'u': {
                    unsigned cp;
                    if (!Hex4(cp)) {
                        Fail("bad \\u escape");
                        return false;
                    }
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned low;
                        if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u' || (_p += 2, !Hex4(low)) ||
                            low < 0xDC00 || low > 0xDFFF) {
                            Fail("bad surrogate pair");
                            return false;
                        }
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        Fail("bad surrogate pair");
                        return false;
                    }
                    AppendUtf8(cp);
                    break;
                }
                default:
                    Fail("bad escape");
                    return false;
            }
        }
    }

    bool Number() {
        bool negative = *_p == '-';
        if (negative) ++_p;
        auto digit = [&] { return _p < _end && *_p >= '0' && *_p <= '9'; };
        if (!digit()) {
            Fail("bad number");
            return false;
        }
        // Integers are accumulated as negative values so that the minimum fits.
        std::int64_t value = 0;
        bool fits = true;
        if (*_p == '0') {
            ++_p;
        } else {
            while (digit()) {
                int d = *_p++ - '0';
                if (value < (std::numeric_limits<std::int64_t>::min() + d) / 10) fits = false;
                if (fits) value = value * 10 - d;
            }
        }
        bool integer = true;
        if (_p < _end && *_p == '.') {
            ++_p;
            if (!digit()) {
                Fail("bad number");
                return false;
            }
            while (digit()) ++_p;
            integer = false;
        }
        if (_p < _end && (*_p == 'e' || *_p == 'E')) {
            ++_p;
            if (_p < _end && (*_p == '+' || *_p == '-')) ++_p;
            if (!digit()) {
                Fail("bad number");
                return false;
            }
            while (digit()) ++_p;
            integer = false;
        }
        if (integer && fits && (negative || value != std::numeric_limits<std::int64_t>::min()))
            _h.Scalar(ScalarKind::Int, negative ? value : -value, {});
        else
            _h.Scalar(ScalarKind::Float, 0, {});
        return true;
    }
};

// Fills the records from the scanner's events, checking each value against the place it
// stands in, and lists what is wrong.
class LayoutReader {
public:
    explicit LayoutReader(LevelLayout::ReadResult& out) : _out(out) {}

    // --- scanner events ----------------------------------------------------------------
    void Scalar(ScalarKind kind, std::int64_t number, std::string_view text) {
        ScalarValue(kind, number, text);
    }
    void StartObject() { StartContainer(true); }
    void StartArray() { StartContainer(false); }
    void End() { EndContainer(); }
    void Key(std::string_view k) {
        if (_skipDepth > 0 || _stack.empty()) return;
        Context& top = _stack.back();
        top.key = -1;
        if (top.kind == Kind::Root) {
            for (int i = 0; i < 4; ++i)
                if (k == LevelLayout::LayerNames[i]) top.key = i;
        } else if (top.kind == Kind::Row) {
            if (k == "Cells") top.key = 0;
        } else if (top.kind == Kind::Cell) {
            for (int i = 0; i < FieldCount; ++i)
                if (k == FieldNames[i]) top.key = i;
        }
    }
    void Error(std::size_t position, const std::string& what) {
        Problem("the layout is not valid JSON (" + what + " at byte " + std::to_string(position) + ")", true);
    }

    void Finish() {
        if (_dropped > 0)
            _out.Problems.push_back("... and " + std::to_string(_dropped) + " more layout problems");
    }

private:
    using Value = ScalarKind;
    enum class Kind { Root, Layer, Row, Cells, Cell };
    enum class Slot { Root, LayerArray, RowObject, CellsArray, CellObject, Field, Ignored };
    enum Field { Frame, DirX, DirY, Rotation, Prefab, FieldCount };
    static constexpr const char* FieldNames[FieldCount] = {"Frame", "DirX", "DirY", "Rotation", "Prefab"};

    struct Context {
        Kind kind;
        int key = -1;                  // what the last key named: a layer, "Cells" (0) or a field
        int layer = -1;                // the layer being read (all kinds but Root)
        std::size_t row = 0;           // Row, Cells, Cell: the row's number within its layer
        std::size_t cell = 0;          // Cell: the cell's number within its row
        std::size_t count = 0;         // Layer, Cells: elements seen so far
        unsigned seen = 0;             // Root: layers seen; Row: Cells seen; Cell: fields seen
        PickerCell* target = nullptr;  // Cell: where the fields go (none past the cap)
    };

    LevelLayout::ReadResult& _out;
    std::vector<Context> _stack;
    std::size_t _skipDepth = 0;  // >0 while inside a value that is being skipped
    std::size_t _dropped = 0;
    bool _cellsCapped[4] = {};
    bool _rowsCapped[4] = {};
    std::size_t _cellCount[4] = {};

    std::vector<PickerRow>& LayerRows(int layer) { return LevelLayout::LayerOf(_out.Level, layer); }

    // Size limits and a syntax error are always told; other problems up to MaxProblems, then only counted.
    void Problem(std::string text, bool always = false) {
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
        field = -1;
        if (_stack.empty()) return Slot::Root;
        const Context& top = _stack.back();
        switch (top.kind) {
            case Kind::Root:
                field = top.key;
                return top.key >= 0 ? Slot::LayerArray : Slot::Ignored;
            case Kind::Layer:
                return Slot::RowObject;
            case Kind::Row:
                return top.key == 0 ? Slot::CellsArray : Slot::Ignored;
            case Kind::Cells:
                return Slot::CellObject;
            case Kind::Cell:
                field = top.key;
                return top.key >= 0 ? Slot::Field : Slot::Ignored;
        }
        return Slot::Ignored;
    }

    // Describes a misplaced value by where it stands; element is its number in its array.
    std::string Where(Slot slot, int field, std::size_t element) const {
        Context c = _stack.empty() ? Context{Kind::Root} : _stack.back();
        switch (slot) {
            case Slot::Root:
                return "the layout";
            case Slot::LayerArray:
                return std::string("layer ") + LevelLayout::LayerNames[field];
            case Slot::RowObject:
                c.row = element;
                return RowName(c);
            case Slot::CellsArray:
                return RowName(c) + " Cells";
            case Slot::CellObject:
                c.cell = element;
                return CellName(c);
            default:
                return "a value";
        }
    }

    // Layers and cell lists count their elements as they begin.
    std::size_t NextElement(Slot slot) {
        return slot == Slot::RowObject || slot == Slot::CellObject ? _stack.back().count++ : 0;
    }

    // A key that is there with a wrong value is not also reported as missing.
    void MarkSeen(Slot slot, int field) {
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
        ++_cellCount[layer];
        auto& rowCells = LayerRows(layer).back().Cells;
        rowCells.emplace_back();
        return &rowCells.back();
    }

    bool ScalarValue(Value value, std::int64_t number, std::string_view text) {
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
            if (value != Value::String)
                Problem(CellName(cell) + ": \"Prefab\" is not a string");
            else if (text.size() > LevelLayout::MaxPrefabLength)
                Problem(CellName(cell) + ": \"Prefab\" is longer than " +
                        std::to_string(LevelLayout::MaxPrefabLength) + " characters");
            else
                cell.target->Prefab = std::string(text);
            return true;
        }
        if (value != Value::Int || number < std::numeric_limits<int>::min() ||
            number > std::numeric_limits<int>::max()) {
            Problem(CellName(cell) + ": \"" + FieldNames[field] + "\" is not an integer");
            return true;
        }
        int v = static_cast<int>(number);
        switch (field) {
            case Frame:
                cell.target->Frame = v;
                break;
            case Rotation:
                cell.target->Rotation = v;
                break;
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
        if (slot == Slot::Ignored || slot == Slot::Field || (isObject ? !wantObject : !wantArray)) {
            if (slot == Slot::Field)
                Problem(CellName(_stack.back()) + ": \"" + FieldNames[field] + "\" is not " +
                        (field == Prefab ? "a string" : "an integer"));
            else if (slot != Slot::Ignored) {
                Problem(Where(slot, field, element) + " " + Expected(slot));
                if (slot == Slot::CellObject) AddCell(_stack.back());
            }
            if (slot != Slot::Root && slot != Slot::Ignored) MarkSeen(slot, field);
            _skipDepth = 1;
            return true;
        }
        switch (slot) {
            case Slot::Root:
                _stack.push_back({Kind::Root});
                break;
            case Slot::LayerArray: {
                Context& root = _stack.back();
                if (root.seen & (1u << field)) {
                    Problem(std::string("layer ") + LevelLayout::LayerNames[field] +
                            " appears twice; the second is ignored");
                    _skipDepth = 1;
                    return true;
                }
                root.seen |= 1u << field;
                Context c{Kind::Layer};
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
                                    std::to_string(LevelLayout::MaxRowsPerLayer) +
                                    " rows; the rest is ignored",
                                true);
                    _rowsCapped[c.layer] = true;
                    _skipDepth = 1;
                    return true;
                }
                c.row = element;
                rows.emplace_back();
                c.kind = Kind::Row;
                c.key = -1;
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
                c.key = -1;
                c.count = 0;
                _stack.push_back(c);
                break;
            }
            case Slot::CellObject: {
                Context c = _stack.back();
                c.cell = element;
                c.target = AddCell(_stack.back());
                if (!c.target) {
                    _skipDepth = 1;
                    return true;
                }
                c.kind = Kind::Cell;
                c.key = -1;
                c.seen = 0;
                _stack.push_back(c);
                break;
            }
            default:
                break;
        }
        return true;
    }

    bool EndContainer() {
        if (_skipDepth > 0) {
            --_skipDepth;
            return true;
        }
        if (_stack.empty()) return true;
        Context c = std::move(_stack.back());
        _stack.pop_back();
        switch (c.kind) {
            case Kind::Root:
                for (int i = 0; i < 4; ++i)
                    if (!(c.seen & (1u << i)))
                        Problem(std::string("layer ") + LevelLayout::LayerNames[i] + " is missing");
                break;
            case Kind::Row:
                if (!c.seen) Problem(RowName(c) + " has no \"Cells\"");
                break;
            case Kind::Cell:
                if (c.target)
                    for (int i = 0; i < FieldCount; ++i)
                        if (!(c.seen & (1u << i)))
                            Problem(CellName(c) + ": \"" + FieldNames[i] + "\" is missing");
                break;
            default:
                break;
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
    JsonScanner<LayoutReader>(text, reader).Run();
    reader.Finish();
    return result;
}

std::size_t LevelLayout::CellCount(const std::vector<PickerRow>& layer) {
    std::size_t n = 0;
    for (const PickerRow& row : layer) n += row.Cells.size();
    return n;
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
