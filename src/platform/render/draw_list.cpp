/*
 * Stores each command in the vector of its own kind and adds a small entry with its sort key and
 * index. Sorted orders only pointers to the entries, so the larger commands never move, and the
 * reader follows kind and index back to the command. Clear empties all the vectors together, since
 * the indices tie them to each other.
 */
#include "platform/render/draw_list.h"

#include <algorithm>

namespace platform {

void DrawList::Add(Kind kind, DrawSpace space, const DrawOrder& order, std::size_t index) {
    // The entry count before the push is the sequence number: 0 for the first command.
    _entries.push_back(
        {kind, space, order, static_cast<std::uint32_t>(_entries.size()), static_cast<std::uint32_t>(index)});
}

void DrawList::Quad(DrawSpace space, const DrawOrder& order, QuadCommand quad) {
    _quads.push_back(std::move(quad));
    Add(Kind::Quad, space, order, _quads.size() - 1);
}

void DrawList::Triangles(DrawSpace space, const DrawOrder& order, TrianglesCommand triangles) {
    _triangles.push_back(std::move(triangles));
    Add(Kind::Triangles, space, order, _triangles.size() - 1);
}

void DrawList::FillRect(DrawSpace space, const DrawOrder& order, RectCommand rect) {
    _rects.push_back(rect);
    Add(Kind::Rect, space, order, _rects.size() - 1);
}

void DrawList::Text(DrawSpace space, const DrawOrder& order, TextCommand text) {
    _texts.push_back(std::move(text));
    Add(Kind::Text, space, order, _texts.size() - 1);
}

// The pointers aim into _entries, so they are valid only until the next command is added or the
// list is cleared.
std::vector<const DrawList::Entry*> DrawList::Sorted() const {
    std::vector<const Entry*> out;
    out.reserve(_entries.size());
    for (auto& e : _entries) out.push_back(&e);
    std::sort(out.begin(), out.end(), [](const Entry* a, const Entry* b) {
        if (a->space != b->space) return a->space == DrawSpace::World;
        if (a->order.layer != b->order.layer) return a->order.layer < b->order.layer;
        if (a->order.order != b->order.order) return a->order.order < b->order.order;
        if (a->order.z != b->order.z) return a->order.z > b->order.z;
        // std::sort is not stable; this tie-break keeps equal keys in submission order.
        return a->sequence < b->sequence;
    });
    return out;
}

void DrawList::Clear() {
    _entries.clear();
    _quads.clear();
    _triangles.clear();
    _rects.clear();
    _texts.clear();
}

}  // namespace platform
