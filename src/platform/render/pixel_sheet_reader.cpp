/*
 * Turns the text of a sprite sheet into a SpriteSheet in two passes. Read first runs a line parser
 * that fills one shared Source and a list of problems, recursing into includes that write to the
 * same Source; Build then packs the stored frames into a single texture and makes their sprites.
 * Colours are looked up only in Build, so a color line works wherever it stands, while size must
 * come before the frames and copy sees just the frames read so far.
 */
#include "platform/render/pixel_sheet_reader.h"

#include <algorithm>
#include <charconv>

#include "platform/core/words.h"

namespace platform {

namespace {

// Also ends a source that includes itself: Read starts at depth 0, and an include met at depth 8
// is refused.
constexpr int MaxIncludeDepth = 8;
constexpr int MaxFrameSide = 256;  // characters
constexpr int MaxScale = 16;
constexpr int MaxFrames = 4096;
constexpr int SheetColumns = 16;

using Outlines = std::vector<std::vector<Vec2>>;

// The words of a key line; a '#' starts a comment.
std::vector<std::string_view> KeyWords(std::string_view line) {
    return Words(line.substr(0, line.find('#')));
}

// Trailing blanks vanish before grid rows are measured, so a clear cell at the right edge needs a
// visible character such as '.'.
std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The whole word must be a number: "12px" stops from_chars before the word's end and gives false,
// as does an empty word.
template <typename T>
bool Number(std::string_view word, T& out) {
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

// "x,y" in fractions of the cell.
bool Point(std::string_view word, Vec2& out) {
    auto comma = word.find(',');
    return comma != std::string_view::npos && Number(word.substr(0, comma), out.x) &&
           Number(word.substr(comma + 1), out.y);
}

// RRGGBB or RRGGBBAA.
bool Colour(std::string_view word, std::uint32_t& out) {
    if (word.size() != 6 && word.size() != 8) return false;
    std::uint32_t v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v, 16);
    if (ec != std::errc() || end != word.data() + word.size()) return false;
    // Six digits get full alpha below them: FF8000 is read as 0x00FF8000 and becomes 0xFF8000FF,
    // red in the top byte and alpha in the lowest.
    out = word.size() == 6 ? (v << 8) | 0xFF : v;
    return true;
}

bool SafePath(std::string_view path) {
    return !path.empty() && path.front() != '/' && path.find("..") == std::string_view::npos &&
           path.find('\\') == std::string_view::npos && path.find(':') == std::string_view::npos;
}

struct Parser {
    const PixelSheetReader::Include& include;
    PixelSheetReader::Source& source;
    std::vector<std::string>& problems;

    void Problem(std::string_view file, int line, const std::string& what) {
        problems.push_back(std::string(file) + ":" + std::to_string(line) + ": " + what);
    }

    void Parse(std::string_view file, std::string_view text, int depth) {
        std::vector<std::string_view> lines;
        // Running while at <= size also yields a last line that no newline ends; empty text gives
        // one empty line.
        for (std::size_t at = 0; at <= text.size();) {
            std::size_t end = text.find('\n', at);
            if (end == std::string_view::npos) end = text.size();
            lines.push_back(TrimRight(text.substr(at, end - at)));
            at = end + 1;
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            int lineNo = int(i) + 1;
            std::vector<std::string_view> w = KeyWords(lines[i]);
            if (w.empty()) continue;
            std::string_view key = w[0];
            // A key that matches but fails its checks drops through to the final else, which
            // reports the line. The empty bodies are the success cases, as Number has stored the
            // values.
            if (key == "size" && w.size() == 3 && Number(w[1], source.width) && Number(w[2], source.height) &&
                source.width > 0 && source.height > 0 && source.width <= MaxFrameSide &&
                source.height <= MaxFrameSide) {
            } else if (key == "scale" && w.size() == 2 && Number(w[1], source.scale) && source.scale > 0 &&
                       source.scale <= MaxScale) {
            } else if (key == "ppu" && w.size() == 2 && Number(w[1], source.pixelsPerUnit) &&
                       source.pixelsPerUnit > 0) {
            } else if (key == "pivot" && w.size() == 3 && Number(w[1], source.pivot.x) &&
                       Number(w[2], source.pivot.y)) {
            } else if (key == "count" && w.size() == 2 && Number(w[1], source.count) && source.count >= 0 &&
                       source.count <= MaxFrames) {
            } else if (key == "color" && w.size() >= 3 && w[1].size() == 1 && w[1][0] != '.') {
                // '.' never gets here, so it can't be given a colour and stays clear in Build. A
                // repeated character takes the later colour, which lets a source recolour what it
                // included.
                std::uint32_t rgba = 0;
                if (Colour(w[2], rgba))
                    source.palette[w[1][0]] = rgba;
                else
                    Problem(file, lineNo, "colour '" + std::string(w[2]) + "' is not RRGGBB or RRGGBBAA");
            } else if (key == "include" && w.size() == 2) {
                IncludeFile(file, lineNo, w[1], depth);
            } else if (key == "frame" && w.size() >= 2) {
                // ReadFrame returns the last line it used, and the loop's ++i then steps to the
                // line after the grid.
                i = ReadFrame(file, lines, i, w);
            } else if (key == "copy") {
                Copy(file, lineNo, w);
            } else {
                Problem(file, lineNo, "cannot read '" + std::string(lines[i]) + "'");
            }
        }
    }

    void IncludeFile(std::string_view file, int lineNo, std::string_view path, int depth) {
        if (!SafePath(path)) return Problem(file, lineNo, "include '" + std::string(path) + "' leaves the art folder");
        if (depth >= MaxIncludeDepth) return Problem(file, lineNo, "includes nest too deep at '" + std::string(path) + "'");
        std::optional<std::string> text = include ? include(path) : std::nullopt;
        if (!text) return Problem(file, lineNo, "include '" + std::string(path) + "' not found");
        // text lives until this call returns, long enough for the views Parse takes into it; names
        // and rows are copied into strings before they are stored.
        Parse(path, *text, depth + 1);
    }

    // frame INDEX [NAME] [pivot X Y] [outline SHAPE | outline x,y x,y x,y ...]..., then the rows.
    std::size_t ReadFrame(std::string_view file, const std::vector<std::string_view>& lines, std::size_t i,
                          const std::vector<std::string_view>& w) {
        int lineNo = int(i) + 1;
        PixelSheetReader::Frame frame;
        if (!Number(w[1], frame.index) || frame.index < 0 || frame.index >= MaxFrames) {
            Problem(file, lineNo, "frame index '" + std::string(w[1]) + "' is not 0 to " + std::to_string(MaxFrames - 1));
            return i;
        }
        if (source.width <= 0 || source.height <= 0) {
            Problem(file, lineNo, "frame before 'size'");
            return i;
        }
        bool ok = true;
        for (std::size_t k = 2; k < w.size() && ok; ++k) {
            if (w[k] == "pivot" && k + 2 < w.size()) {
                Vec2 p;
                ok = Number(w[k + 1], p.x) && Number(w[k + 2], p.y);
                frame.pivot = p;
                k += 2;
            } else if (w[k] == "outline" && k + 1 < w.size()) {
                // Creating the list marks the outline as given. "outline none" leaves it empty, so
                // Build makes no polygon, while a frame without the word gets the whole cell.
                if (!frame.outlines) frame.outlines.emplace();
                if (auto named = PixelSheetReader::NamedOutline(w[k + 1])) {
                    frame.outlines->insert(frame.outlines->end(), named->begin(), named->end());
                    ++k;
                    continue;
                }
                std::vector<Vec2> poly;
                Vec2 p;
                // Stops at the first word that is no point, so another "outline" or "pivot" can
                // follow.
                while (k + 1 < w.size() && Point(w[k + 1], p)) {
                    poly.push_back(p);
                    ++k;
                }
                ok = poly.size() >= 3;
                frame.outlines->push_back(std::move(poly));
            } else if (k == 2) {
                frame.name = std::string(w[k]);
            } else {
                ok = false;
            }
        }
        if (!ok) Problem(file, lineNo, "cannot read the frame line '" + std::string(lines[i]) + "'");
        // A frame line that failed still takes its rows, or they would be read as key lines. With
        // height 8 and i = 10 the rows are 11 to 18, fewer if the text ends.
        std::size_t last = std::min(lines.size() - 1, i + std::size_t(source.height));
        for (std::size_t r = i + 1; r <= last; ++r) frame.rows.emplace_back(lines[r]);
        bool fits = int(frame.rows.size()) == source.height;
        // Build indexes rows by height and width without looking at their lengths, so a grid of
        // another shape must not be stored.
        for (auto& row : frame.rows) fits = fits && int(row.size()) == source.width;
        if (!fits) {
            Problem(file, lineNo, "frame " + std::to_string(frame.index) + " needs " + std::to_string(source.height) +
                                      " rows of " + std::to_string(source.width) + " characters");
            return last;
        }
        if (ok) source.frames[frame.index] = std::move(frame);
        return last;
    }

    // copy FIRST-LAST at N [rename OLD NEW] [map AB CD ...]: the frames again from N on, with
    // OLD in their names replaced and each character A drawn as B.
    void Copy(std::string_view file, int lineNo, const std::vector<std::string_view>& w) {
        int first = 0, last = 0, at = 0;
        bool ok = w.size() >= 4 && w[2] == "at" && Number(w[3], at) && at >= 0;
        if (ok) {
            auto dash = w[1].find('-');
            // A single number is a range of one: the comma expression sets last and yields true.
            ok = dash == std::string_view::npos ? Number(w[1], first) && (last = first, true)
                                                : Number(w[1].substr(0, dash), first) &&
                                                      Number(w[1].substr(dash + 1), last);
            ok = ok && first >= 0 && last >= first && at + (last - first) < MaxFrames;
        }
        std::string from, to;
        std::map<char, char> swap;
        for (std::size_t k = 4; ok && k < w.size(); ++k) {
            if (w[k] == "rename" && k + 2 < w.size()) {
                from = std::string(w[k + 1]);
                to = std::string(w[k + 2]);
                k += 2;
            } else if (w[k] == "map") {
                while (ok && k + 1 < w.size() && w[k + 1].size() == 2) {
                    swap[w[k + 1][0]] = w[k + 1][1];
                    ++k;
                }
            } else {
                ok = false;
            }
        }
        if (!ok) return Problem(file, lineNo, "cannot read the copy line");
        // Copies are collected first because the ranges may overlap: "copy 0-3 at 2" must put the
        // old frame 2 at 4, not the copy of frame 0 just written over it.
        std::vector<PixelSheetReader::Frame> made;
        for (int i = first; i <= last; ++i) {
            auto it = source.frames.find(i);
            if (it == source.frames.end()) continue;
            PixelSheetReader::Frame f = it->second;
            f.index = at + (i - first);
            if (!from.empty())
                if (auto p = f.name.find(from); p != std::string::npos) f.name.replace(p, from.size(), to);
            // Each character is looked up once, so "map AB BA" swaps A and B instead of turning
            // both into one.
            for (auto& row : f.rows)
                for (char& c : row)
                    if (auto s = swap.find(c); s != swap.end()) c = s->second;
            made.push_back(std::move(f));
        }
        for (auto& f : made) source.frames[f.index] = std::move(f);
    }
};

// Counter-clockwise, as colliders want them.
std::vector<Vec2> CounterClockwise(std::vector<Vec2> poly) {
    // Twice the signed area by the shoelace sum, positive for counter-clockwise with y up. (0,0)
    // (1,0) (1,1) gives 0 + 1 + 0 = 1 and is kept; the reverse order gives -1 and is turned round.
    float area = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(poly.begin(), poly.end());
    return poly;
}

}  // namespace

std::optional<Outlines> PixelSheetReader::NamedOutline(std::string_view shape) {
    // "none" is a known shape with no polygons, which differs from the nullopt returned for an
    // unknown name.
    static const std::map<std::string_view, Outlines> shapes = {
        {"none", {}},
        {"full", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},
        {"half", {{{0, 0}, {1, 0}, {1, 0.5f}, {0, 0.5f}}}},
        // One-way platforms stand on their top quarter.
        {"top", {{{0, 0.75f}, {1, 0.75f}, {1, 1}, {0, 1}}}},
        {"slope-right", {{{0, 0}, {1, 0}, {1, 1}}}},
        {"slope-left", {{{0, 0}, {1, 0}, {0, 1}}}},
        // The gentle slopes climb one cell over two: a low and a high half.
        {"gentle-right-low", {{{0, 0}, {1, 0}, {1, 0.5f}}}},
        {"gentle-right-high", {{{0, 0}, {1, 0}, {1, 1}, {0, 0.5f}}}},
        {"gentle-left-high", {{{0, 0}, {1, 0}, {1, 0.5f}, {0, 1}}}},
        {"gentle-left-low", {{{0, 0}, {1, 0}, {0, 0.5f}}}},
    };
    auto it = shapes.find(shape);
    if (it == shapes.end()) return std::nullopt;
    return it->second;
}

PixelSheetReader::ReadResult PixelSheetReader::Read(std::string name, std::string_view text, const Include& include) {
    ReadResult result;
    // The parser writes straight into result, so Build must wait for Parse. Parse also borrows
    // name for its messages, so name is moved only afterwards.
    Parser parser{include, result.Parsed, result.Problems};
    parser.Parse(name, text, 0);
    result.Sheet = Build(std::move(name), result.Parsed);
    return result;
}

std::shared_ptr<SpriteSheet> PixelSheetReader::Build(std::string name, const Source& source) {
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->Name = name;
    if (source.frames.empty() || source.width <= 0 || source.height <= 0) return sheet;
    // The map is sorted, so rbegin holds the highest index: frames 0, 3 and 7 give a count of 8.
    // An explicit count below that leaves out the frames from it on.
    int count = source.count > 0 ? source.count : source.frames.rbegin()->first + 1;
    const int cw = source.width * source.scale, ch = source.height * source.scale;
    // Only the frames that exist take room in the texture.
    int placed = 0;
    for (auto& [index, frame] : source.frames)
        if (index < count) ++placed;
    // With 20 frames this gives 16 columns and (20 + 15) / 16 = 2 rows. The floor of 1 avoids
    // dividing by zero when count excludes every frame.
    const int cols = std::min(SheetColumns, std::max(1, placed));
    const int rows = (placed + cols - 1) / cols;
    std::vector<std::uint32_t> pixels(std::size_t(cols * cw) * std::size_t(rows * ch), 0);
    const int texWidth = cols * cw;
    sheet->Sprites.resize(std::size_t(count));
    std::vector<std::pair<int, Rect>> rects;
    int slot = 0;
    for (auto& [index, frame] : source.frames) {
        if (index >= count) continue;
        // Position follows the slot, not the index: with 16 columns slot 17 lands in column 1 of
        // row 1.
        int ox = (slot % cols) * cw, oy = (slot / cols) * ch;
        ++slot;
        for (int y = 0; y < source.height; ++y)
            for (int x = 0; x < source.width; ++x) {
                auto it = source.palette.find(frame.rows[std::size_t(y)][std::size_t(x)]);
                if (it == source.palette.end()) continue;  // '.' and unknown characters stay clear
                for (int sy = 0; sy < source.scale; ++sy)
                    for (int sx = 0; sx < source.scale; ++sx)
                        pixels[std::size_t(oy + y * source.scale + sy) * std::size_t(texWidth) +
                               std::size_t(ox + x * source.scale + sx)] = it->second;
            }
        rects.emplace_back(index, Rect{float(ox), float(oy), float(cw), float(ch)});
    }
    // Create takes the pixel buffer by move, so it waits until the grids are painted; the
    // rectangles were kept for this second loop.
    auto texture = Texture::Create(texWidth, rows * ch, std::move(pixels));
    for (auto& [index, rect] : rects) {
        const Frame& frame = source.frames.at(index);
        auto s = std::make_shared<Sprite>();
        s->Name = frame.name.empty() ? name + "_" + std::to_string(index) : frame.name;
        s->Index = index;
        s->SourceTexture = texture;
        s->Rectangle = rect;
        s->Pivot = frame.pivot.value_or(source.pivot);
        s->PixelsPerUnit = source.pixelsPerUnit;
        Vec2 size = s->WorldSize();
        // Held by value because NamedOutline returns a temporary that would be gone before the
        // loop.
        const Outlines cellOutlines = frame.outlines ? *frame.outlines : *NamedOutline("full");
        for (const auto& poly : cellOutlines) {
            std::vector<Vec2> local;
            // From cell fractions to offsets from the pivot: with a centred pivot and a 2 by 2
            // world size, corner (1, 0) becomes (1, -1).
            for (Vec2 p : poly) local.push_back({(p.x - s->Pivot.x) * size.x, (p.y - s->Pivot.y) * size.y});
            s->Outlines.push_back(CounterClockwise(std::move(local)));
        }
        // Indices with no frame stay as resize left them, so a user of Sprites must expect gaps.
        sheet->Sprites[std::size_t(index)] = std::move(s);
    }
    return sheet;
}

}  // namespace platform
