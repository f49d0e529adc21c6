#include "platform/physics/layer_trees.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

namespace platform {

namespace {
// A proxy that leaves its tree box goes in again with room ahead for this many more moves
// like its last one (up to MaxAhead units): walkers, shots and homing gems keep their heading
// for many steps, and each re-insertion rebuilds the tree around the leaf and looks for
// neighbours again. Neighbours and queries still test the shapes' own boxes.
constexpr float LeadSteps = 32;
constexpr float MaxAhead = 2;
// Beyond this a layout is not a tile map the grid should hold.
constexpr double MaxGridCells = 1 << 22;
}  // namespace

bool TileGrid::Build(const std::vector<std::unique_ptr<QueryProxy>>& tiles) {
    if (tiles.empty()) return false;
    bounds = tiles.front()->Aabb();
    std::vector<float> sides;
    sides.reserve(tiles.size());
    for (const auto& t : tiles) {
        const b2AABB& box = t->Aabb();
        bounds.Combine(box);
        b2Vec2 size = box.upperBound - box.lowerBound;
        sides.push_back(std::max(size.x, size.y));
    }
    // Tiles are a cell each: the typical tile's side is the cell.
    std::nth_element(sides.begin(), sides.begin() + static_cast<std::ptrdiff_t>(sides.size() / 2), sides.end());
    _cell = sides[sides.size() / 2];
    if (!(_cell > 1e-3f) || !std::isfinite(_cell)) return false;
    b2Vec2 size = bounds.upperBound - bounds.lowerBound;
    double width = std::max(1.0, std::ceil(double(size.x) / _cell));
    double height = std::max(1.0, std::ceil(double(size.y) / _cell));
    if (width * height > MaxGridCells) return false;
    _origin = bounds.lowerBound;
    _width = static_cast<int>(width);
    _height = static_cast<int>(height);

    // Two passes: count each cell's tiles, then place them.
    const float margin = _cell * 0.01f;
    _start.assign(static_cast<std::size_t>(_width * _height) + 1, 0);
    int x0, y0, x1, y1;
    for (const auto& t : tiles) {
        CellRange(t->Aabb(), margin, x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) ++_start[Cell(x, y) + 1];
    }
    for (std::size_t i = 1; i < _start.size(); ++i) _start[i] += _start[i - 1];
    _items.assign(static_cast<std::size_t>(_start.back()), nullptr);
    std::vector<int> fill(_start.begin(), _start.end() - 1);
    for (const auto& t : tiles) {
        CellRange(t->Aabb(), margin, x0, y0, x1, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) _items[fill[Cell(x, y)]++] = t.get();
        t->walk = 0;  // marks of an earlier grid of the same tiles mean nothing here
    }
    _walk = 0;
    entry.grid = this;
    entry.fixture = nullptr;
    return true;
}

bool TileGrid::CellRange(const b2AABB& box, float margin, int& x0, int& y0, int& x1, int& y1) const {
    if (box.upperBound.x + margin < bounds.lowerBound.x || box.lowerBound.x - margin > bounds.upperBound.x ||
        box.upperBound.y + margin < bounds.lowerBound.y || box.lowerBound.y - margin > bounds.upperBound.y)
        return false;
    x0 = CellX(box.lowerBound.x - margin);
    y0 = CellY(box.lowerBound.y - margin);
    x1 = CellX(box.upperBound.x + margin);
    y1 = CellY(box.upperBound.y + margin);
    return true;
}

void QueryProxy::FindCore() {
    core = Core::None;
    const b2Shape* shape = fixture->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        core = Core::Point;
        localCore.lowerBound = localCore.upperBound = static_cast<const b2CircleShape*>(shape)->m_p;
        return;
    }
    if (shape->GetType() != b2Shape::e_polygon) return;
    const auto& poly = *static_cast<const b2PolygonShape*>(shape);
    if (poly.m_count != 4) return;
    for (int i = 0; i < 4; ++i) {
        b2Vec2 n = poly.m_normals[i];
        if (!((n.x == 0 && (n.y == 1 || n.y == -1)) || (n.y == 0 && (n.x == 1 || n.x == -1)))) return;
    }
    localCore.lowerBound = localCore.upperBound = poly.m_vertices[0];
    for (int i = 1; i < 4; ++i) {
        localCore.lowerBound = b2Min(localCore.lowerBound, poly.m_vertices[i]);
        localCore.upperBound = b2Max(localCore.upperBound, poly.m_vertices[i]);
    }
    core = Core::Box;
}

void LayerTrees::Gather(Spot& spot, std::uint64_t key, std::uint32_t mask, std::uint64_t revision, const b2AABB& area) {
    spot.used = true;
    spot.key = key;
    spot.mask = mask;
    spot.revision = revision;
    spot.boxes.clear();
    spot.proxies.clear();
    Query(mask, area, [&](QueryProxy& p) {
        if (!BoxesMeet(p.Aabb(), area)) return;
        spot.boxes.push_back(Shape(p.Aabb()));
        spot.proxies.push_back(&p);
    });
}

void LayerTrees::Add(b2Fixture* fixture, int layer, std::vector<std::unique_ptr<QueryProxy>>& into) {
    for (int32 i = 0; i < fixture->GetShape()->GetChildCount(); ++i) {
        auto p = std::make_unique<QueryProxy>();
        p->fixture = fixture;
        p->childIndex = i;
        p->layer = layer & 31;
        p->Refresh();
        p->FindCore();
        Insert(*p);
        into.push_back(std::move(p));
    }
}

void LayerTrees::Remove(QueryProxy& p) { Erase(p); }

void LayerTrees::Move(QueryProxy& p) {
    ++_revisions[p.layer];
    b2Vec2 was = p.aabb.lowerBound;
    p.Refresh();
    Changed(p);
    if (p.id == b2_nullNode) return;
    _boxes[p.layer][p.slot] = p.aabb;
    // Inside its box in the tree: nothing to do. Else it goes in again with room ahead along
    // its last move, so a steady mover is not taken out and put back every step.
    b2DynamicTree& tree = _trees[p.layer];
    if (tree.GetFatAABB(p.id).Contains(p.aabb)) return;
    // A jump (a respawn, a teleport) is no guide to the next move. Room for a turn too: the
    // box grows by its last move all round.
    constexpr float MaxLead = 1.0f;
    b2Vec2 d = p.aabb.lowerBound - was;
    d.x = std::clamp(d.x, -MaxLead, MaxLead);
    d.y = std::clamp(d.y, -MaxLead, MaxLead);
    b2Vec2 room(std::fabs(d.x) + std::fabs(d.y), std::fabs(d.x) + std::fabs(d.y));
    b2AABB grown{p.aabb.lowerBound - room, p.aabb.upperBound + room};
    // Box2D stretches the box ahead by its multiplier times the displacement it is given.
    b2Vec2 lead(std::clamp(LeadSteps * d.x, -MaxAhead, MaxAhead), std::clamp(LeadSteps * d.y, -MaxAhead, MaxAhead));
    tree.MoveProxy(p.id, grown, (1.0f / b2_aabbMultiplier) * lead);
    Renew(p);
}

void LayerTrees::Relayer(QueryProxy& p, int layer) {
    if ((layer & 31) == p.layer) return;
    ++_revisions[p.layer];
    ++_revisions[layer & 31];
    bool inTree = p.id != b2_nullNode;
    Erase(p);
    p.layer = layer & 31;
    if (inTree) Insert(p);
}

void LayerTrees::AddGrid(TileGrid& grid, std::vector<std::unique_ptr<QueryProxy>>& tiles, int layer) {
    for (auto& t : tiles) Erase(*t);
    grid.entry.layer = layer & 31;
    Insert(grid.entry);
}

void LayerTrees::RemoveGrid(TileGrid& grid, std::vector<std::unique_ptr<QueryProxy>>& tiles) {
    Erase(grid.entry);
    for (auto& t : tiles)
        if (t->id == b2_nullNode) Insert(*t);
}

void LayerTrees::Insert(QueryProxy& p) {
    ++_revisions[p.layer];
    Changed(p);
    p.id = _trees[p.layer].CreateProxy(p.Aabb(), &p);
    p.slot = _lists[p.layer].size();
    _lists[p.layer].push_back(&p);
    _boxes[p.layer].push_back(p.Aabb());
    ++_counts[p.layer];
    _occupied |= 1u << p.layer;
    _everOccupied |= 1u << p.layer;
    Renew(p);
}

void LayerTrees::Erase(QueryProxy& p) {
    ++_revisions[p.layer];
    if (p.id == b2_nullNode) return;
    Unlink(p);
    if (p.renewed != SIZE_MAX) {
        QueryProxy* last = _renewed.back();
        _renewed[p.renewed] = last;
        last->renewed = p.renewed;
        _renewed.pop_back();
        p.renewed = SIZE_MAX;
    }
    _trees[p.layer].DestroyProxy(p.id);
    p.id = b2_nullNode;
    auto& list = _lists[p.layer];
    auto& boxes = _boxes[p.layer];
    list[p.slot] = list.back();
    list[p.slot]->slot = p.slot;
    list.pop_back();
    boxes[p.slot] = boxes.back();
    boxes.pop_back();
    if (--_counts[p.layer] == 0) _occupied &= ~(1u << p.layer);
}

void LayerTrees::Renew(QueryProxy& p) {
    if (!_neighboursKnown || p.renewed != SIZE_MAX) return;
    p.renewed = _renewed.size();
    _renewed.push_back(&p);
}

// A proxy spanning the level (its bounds, a tile map) neighbours nearly everything, so a link
// leaves its list in constant time: the last link takes its place.
void LayerTrees::Unlink(QueryProxy& p) {
    for (const QueryProxy::Link& link : p.neighbours) {
        auto& list = link.other->neighbours;
        const QueryProxy::Link moved = list.back();
        list[link.back] = moved;
        moved.other->neighbours[moved.back].back = link.back;
        list.pop_back();
    }
    p.neighbours.clear();
}

void LayerTrees::ForgetNeighbours() {
    for (auto& list : _lists)
        for (QueryProxy* p : list) {
            p->neighbours.clear();
            p->renewed = SIZE_MAX;
        }
    _renewed.clear();
    _neighboursKnown = false;
}

void LayerTrees::UpdateNeighbours(const std::uint32_t (&matrix)[32]) {
    ++_pass;
    if (!_neighboursKnown) {
        _neighboursKnown = true;
        for (auto& list : _lists)
            for (QueryProxy* p : list) Renew(*p);
    }
    if (_renewed.empty()) return;
    // The trigger pass's hints of the links about to go, so a link made again keeps them.
    _kept.clear();
    _keptStart.clear();
    for (QueryProxy* p : _renewed) {
        _keptStart.push_back(_kept.size());
        for (const QueryProxy::Link& link : p->neighbours)
            _kept.push_back({link.other, link.hint, link.other->neighbours[link.back].hint});
    }
    _keptStart.push_back(_kept.size());
    for (QueryProxy* p : _renewed) Unlink(*p);
    struct Visit {
        const b2DynamicTree* tree;
        QueryProxy* p;
        const LayerTrees* trees;
        void Link(QueryProxy* q) {
            // Either side's look may find the other, or both: link once. Only a proxy renewed
            // and looked from before this one can have linked it already.
            if (q == p) return;
            if (q->renewed < p->renewed)
                for (const QueryProxy::Link& link : p->neighbours)
                    if (link.other == q) return;
            std::size_t hint = 0, twinHint = 0;
            for (std::size_t k = trees->_keptStart[p->renewed], end = trees->_keptStart[p->renewed + 1]; k < end; ++k)
                if (trees->_kept[k].other == q) {
                    hint = trees->_kept[k].hint;
                    twinHint = trees->_kept[k].twinHint;
                    break;
                }
            p->neighbours.push_back({q, q->neighbours.size(), hint});
            q->neighbours.push_back({p, p->neighbours.size() - 1, twinHint});
        }
        bool QueryCallback(int32 id) {
            Link(static_cast<QueryProxy*>(tree->GetUserData(id)));
            return true;
        }
    };
    constexpr float Slack = 2e-4f;  // beyond BoxesMeet's tolerance, with room for rounding
    // A small layer's tree boxes joined, once per update: most renewed proxies (a gem moving
    // on) meet nothing on most layers, and a box apart from the join meets none of them.
    b2AABB joined[32];
    std::uint32_t joinedKnown = 0;
    for (QueryProxy* p : _renewed) {
        b2AABB box = _trees[p->layer].GetFatAABB(p->id);
        box.lowerBound -= b2Vec2(Slack, Slack);
        box.upperBound += b2Vec2(Slack, Slack);
        for (std::uint32_t bits = matrix[p->layer] & _occupied; bits; bits &= bits - 1) {
            const int layer = std::countr_zero(bits);
            Visit v{&_trees[layer], p, this};
            // A layer of a few shapes is read as a list, with the tree's own boxes and test:
            // the same neighbours as a walk, found for less.
            if (_counts[layer] <= ScanLimit) {
                if (!(joinedKnown >> layer & 1u)) {
                    joinedKnown |= 1u << layer;
                    joined[layer] = v.tree->GetFatAABB(_lists[layer].front()->id);
                    for (QueryProxy* q : _lists[layer]) joined[layer].Combine(v.tree->GetFatAABB(q->id));
                }
                if (!b2TestOverlap(joined[layer], box)) continue;
                for (QueryProxy* q : _lists[layer])
                    if (b2TestOverlap(v.tree->GetFatAABB(q->id), box)) v.Link(q);
                continue;
            }
            v.tree->Query(&v, box);
        }
    }
    for (QueryProxy* p : _renewed) p->renewed = SIZE_MAX;
    _renewed.clear();
}

}  // namespace platform
