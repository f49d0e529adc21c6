#pragma once
// The query side of the broad phase: one tree of shapes per layer, so that a query walks only
// the layers its mask lets through (a character's ground rays never visit the other
// characters' boxes), and static tile maps answered by their grid of cells. A layer of a few
// shapes is read as a plain list instead: testing a handful of boxes costs less than setting
// up a tree walk, and an enemy's rays and trigger meet about ten such layers every step.
// Box2D's own tree stays in charge of solid contacts; triggers on bodies are found only here.
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_fixture.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace platform {

class TileGrid;

// One fixture child as the query trees hold it, or a whole tile grid's entry in its tree.
struct QueryProxy {
    b2Fixture* fixture = nullptr;  // none for a grid's entry
    int32 childIndex = 0;
    int layer = 0;
    int32 id = b2_nullNode;  // in its layer's tree; none while a grid holds it
    std::size_t slot = 0;    // in its layer's list, while in the tree
    TileGrid* grid = nullptr;  // a grid's entry: the grid
    unsigned walk = 0;         // the last grid walk that reported it
    // The trigger pass's candidates: the other proxies in the trees whose tree boxes meet this
    // one's, kept until either box is laid out again (see LayerTrees::UpdateNeighbours).
    struct Link {
        QueryProxy* other;
        std::size_t back;      // where the other's link to this one stands in its list
        std::size_t hint = 0;  // the trigger pass's: where the pair found through it stood last
        // The trigger pass's last exact answer through this link, from this side: which shape
        // met this one (the other, or a tile of the other's grid), or none, as tested in pass
        // `tested`. It holds while neither side has changed since (see QueryProxy::changed).
        std::uint32_t tested = 0;
        QueryProxy* met = nullptr;
    };
    std::vector<Link> neighbours;
    std::size_t renewed = SIZE_MAX;  // in LayerTrees' list of boxes laid out since the last update
    // The first trigger pass to see this proxy's box or place as they are now: set whenever its
    // box is laid out (made, moved, refreshed, put in again). A grid's entry stands for its
    // tiles, which are laid out again only with a new grid.
    std::uint32_t changed = 0;
    // The child's box where its body stands now. Kept here, not read from the fixture: a
    // trigger held out of Box2D's broad phase has no box there.
    b2AABB aabb{};
    const b2AABB& Aabb() const;
    void Refresh() { fixture->GetShape()->ComputeAABB(&aabb, fixture->GetBody()->GetTransform(), childIndex); }

    // The shape's core (the shape without its skin) in the world as a box, when it is one:
    // an unturned box, or a circle's centre. Read from the shape once, when the proxy is made.
    bool CoreBox(const b2Transform& xf, b2AABB& out) const {
        if (core == Core::Point) {
            out.lowerBound = out.upperBound = b2Mul(xf, localCore.lowerBound);
            return true;
        }
        if (core != Core::Box || xf.q.s != 0.0f || xf.q.c != 1.0f) return false;
        out.lowerBound = localCore.lowerBound + xf.p;
        out.upperBound = localCore.upperBound + xf.p;
        return true;
    }
    void FindCore();

private:
    enum class Core : unsigned char { None, Box, Point };
    Core core = Core::None;
    b2AABB localCore{};
};

// Static tiles by cell: a ray walks the cells it crosses, nearest first, and stops once it is
// past its nearest hit; a box reads the cells it covers. A tile sits in every cell its box
// meets, so nothing is missed at cell edges.
class TileGrid {
public:
    // Over the proxies' current boxes; false when they make no sensible grid.
    bool Build(const std::vector<std::unique_ptr<QueryProxy>>& tiles);

    QueryProxy entry;  // the grid's place in its layer's tree
    b2AABB bounds{};

    template <class Fn>
    void Query(const b2AABB& box, Fn& fn) {
        int x0, y0, x1, y1;
        if (!CellRange(box, 0, x0, y0, x1, y1)) return;
        ++_walk;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (int i = _start[Cell(x, y)], end = _start[Cell(x, y) + 1]; i < end; ++i)
                    if (Fresh(*_items[i])) fn(*_items[i]);
    }

    // Answers as a tree ray does: the clip reached (input.maxFraction when nothing clipped),
    // or 0 with stop set when a callback ended the query.
    template <class Fn>
    float RayCast(const b2RayCastInput& input, Fn& fn, bool& stop) {
        b2Vec2 p = input.p1, d = input.p2 - input.p1;
        float clip = input.maxFraction;
        float t0 = 0, t1 = clip;
        if (!ClipToBounds(p.x, d.x, bounds.lowerBound.x, bounds.upperBound.x, t0, t1) ||
            !ClipToBounds(p.y, d.y, bounds.lowerBound.y, bounds.upperBound.y, t0, t1))
            return clip;
        b2Vec2 q = p + t0 * d;
        int x = CellX(q.x), y = CellY(q.y);
        int stepX = d.x > 0 ? 1 : -1, stepY = d.y > 0 ? 1 : -1;
        float nextX = NextBoundary(p.x, d.x, _origin.x, x);
        float nextY = NextBoundary(p.y, d.y, _origin.y, y);
        float deltaX = d.x != 0 ? _cell / std::abs(d.x) : INFINITY;
        float deltaY = d.y != 0 ? _cell / std::abs(d.y) : INFINITY;
        ++_walk;
        for (;;) {
            for (int i = _start[Cell(x, y)], end = _start[Cell(x, y) + 1]; i < end; ++i) {
                QueryProxy& tile = *_items[i];
                if (!Fresh(tile)) continue;
                b2RayCastInput in = input;
                in.maxFraction = clip;
                float v = fn(in, tile);
                if (v == 0) {
                    stop = true;
                    return 0;
                }
                if (v > 0) clip = std::min(clip, v);
            }
            float next = std::min(nextX, nextY);
            if (next > clip || next > t1) return clip;
            if (nextX < nextY) {
                x += stepX;
                nextX += deltaX;
                if (x < 0 || x >= _width) return clip;
            } else {
                y += stepY;
                nextY += deltaY;
                if (y < 0 || y >= _height) return clip;
            }
        }
    }

private:
    b2Vec2 _origin{};
    float _cell = 1;
    int _width = 0, _height = 0;
    std::vector<int> _start;  // cell c holds _items[_start[c]] up to _items[_start[c + 1]]
    std::vector<QueryProxy*> _items;
    unsigned _walk = 0;

    int Cell(int x, int y) const { return y * _width + x; }
    int CellX(float x) const { return ClampedCell((x - _origin.x) / _cell, _width); }
    int CellY(float y) const { return ClampedCell((y - _origin.y) / _cell, _height); }
    // clamp(floor(t), 0, count - 1) without a call to floor, and defined for t far off or NaN:
    // inside the range truncating is flooring.
    static int ClampedCell(float t, int count) {
        if (!(t >= 0.0f)) return 0;
        if (t >= static_cast<float>(count)) return count - 1;
        return std::min(static_cast<int>(t), count - 1);
    }
    bool CellRange(const b2AABB& box, float margin, int& x0, int& y0, int& x1, int& y1) const;
    bool Fresh(QueryProxy& p) const {
        if (p.walk == _walk) return false;
        p.walk = _walk;
        return true;
    }
    // The ray's fraction where it enters the next cell along one axis.
    float NextBoundary(float p, float d, float origin, int cell) const {
        if (d > 0) return (origin + static_cast<float>(cell + 1) * _cell - p) / d;
        if (d < 0) return (origin + static_cast<float>(cell) * _cell - p) / d;
        return INFINITY;
    }
    static bool ClipToBounds(float p, float d, float lo, float hi, float& t0, float& t1) {
        if (d == 0) return p >= lo && p <= hi;
        float a = (lo - p) / d, b = (hi - p) / d;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        return t0 <= t1;
    }
};

inline const b2AABB& QueryProxy::Aabb() const { return grid ? grid->bounds : aabb; }

class LayerTrees {
public:
    // Adds every child of a fixture under the layer; the proxies go into `into`.
    void Add(b2Fixture* fixture, int layer, std::vector<std::unique_ptr<QueryProxy>>& into);
    void Remove(QueryProxy& p);
    // After the fixture's body has moved.
    void Move(QueryProxy& p);
    void Relayer(QueryProxy& p, int layer);
    // A grid stands in its layer's tree for the tiles it holds, which leave the tree.
    void AddGrid(TileGrid& grid, std::vector<std::unique_ptr<QueryProxy>>& tiles, int layer);
    void RemoveGrid(TileGrid& grid, std::vector<std::unique_ptr<QueryProxy>>& tiles);

    // fn(QueryProxy&) for every proxy whose box meets the box, on the mask's layers.
    template <class Fn>
    void Query(std::uint32_t mask, const b2AABB& box, Fn&& fn) const {
        struct Visit {
            const b2DynamicTree* tree;
            std::remove_reference_t<Fn>* fn;
            const b2AABB* box;
            bool QueryCallback(int32 id) {
                auto* p = static_cast<QueryProxy*>(tree->GetUserData(id));
                if (p->grid)
                    p->grid->Query(*box, *fn);
                else
                    (*fn)(*p);
                return true;
            }
        };
        for (std::uint32_t bits = mask & _occupied; bits; bits &= bits - 1) {
            const int layer = std::countr_zero(bits);
            if (_counts[layer] <= ScanLimit) {
                const std::vector<b2AABB>& boxes = _boxes[layer];
                for (std::size_t i = 0; i < boxes.size(); ++i) {
                    if (!BoxesMeet(boxes[i], box)) continue;
                    QueryProxy* p = _lists[layer][i];
                    if (p->grid)
                        p->grid->Query(box, fn);
                    else
                        fn(*p);
                }
                continue;
            }
            const b2DynamicTree& tree = _trees[layer];
            Visit v{&tree, &fn, &box};
            tree.Query(&v, box);
        }
    }

    // A ray through the mask's layers: fn(const b2RayCastInput&, QueryProxy&) answers as a
    // Box2D ray callback does (-1 ignore, 0 stop, else the new clip). The clip carries from
    // one layer's tree to the next.
    template <class Fn>
    void RayCast(std::uint32_t mask, b2RayCastInput input, Fn&& fn) const {
        struct Visit {
            const b2DynamicTree* tree;
            std::remove_reference_t<Fn>* fn;
            float clip;
            bool stop = false;
            float RayCastCallback(const b2RayCastInput& in, int32 id) {
                auto* p = static_cast<QueryProxy*>(tree->GetUserData(id));
                float v = p->grid ? p->grid->RayCast(in, *fn, stop) : (*fn)(in, *p);
                if (stop) return 0;
                if (v == 0) stop = true;
                if (v >= 0) clip = std::min(clip, v);
                return v;
            }
        };
        Visit v{nullptr, &fn, input.maxFraction};
        for (std::uint32_t bits = mask & _occupied; bits && !v.stop; bits &= bits - 1) {
            const int layer = std::countr_zero(bits);
            input.maxFraction = v.clip;
            if (_counts[layer] <= ScanLimit) {
                ScanRay(layer, input, fn, v.clip, v.stop);
                continue;
            }
            v.tree = &_trees[layer];
            v.tree->RayCast(&v, input);
        }
    }

    // Short rays and small boxes are answered from the shapes gathered once around where
    // they are asked: each patch of level (two SpotSize squares each way, keyed by the mask
    // too) keeps the list of proxies whose boxes meet it while no proxy of the mask's layers
    // has been added, removed or moved. Enemies cast several rays a step from the same few
    // units of ground, and their triggers meet the same tiles step after step, so one list
    // serves many questions between changes. The answers are those of RayCast and Query: a
    // list holds every shape that a ray or box inside its patch can meet, each is met with
    // the same test and clip, and neither a first hit nor a set of pairs depends on the
    // order. False (nothing done) when the question does not fit in one patch.
    template <class Fn>
    bool SpotRayCast(std::uint32_t mask, const b2RayCastInput& input, Fn&& fn) {
        return SpotRayCast(mask, Revision(mask), input, fn);
    }
    // A fan of rays finds little: nothing at all (an enemy's side and head rays) or one tile
    // each (its feet). So the shapes near the box all its rays sweep are picked once from the
    // patch that holds that box: none, and no ray of the fan meets anything; a few, and a ray
    // near at most one of them is answered from that one alone. Alone, the ray goes through
    // its own patch (it fits one, as the whole fan does) and is handed, out of its list, only
    // the shapes that come near its reach: these are among those picked, since that list's
    // shapes meet its patch's area and so lie in this patch's list too. So it would be handed
    // that one shape, with the whole of its reach. A ray near two or more goes through its own
    // patch, as alone, since which of two equally near parts of one collider gives the normal
    // depends on their order there.
    //
    // The box of a fan's ray: its ends and its reach (p1 + 1 * d may pass p2 by a rounding).
    static b2AABB FanRayBox(b2Vec2 p1, b2Vec2 p2) {
        const b2Vec2 t = p1 + 1.0f * (p2 - p1);
        return {b2Min(p1, b2Min(p2, t)), b2Max(p1, b2Max(p2, t))};
    }
private:
    struct Spot;

public:
    struct FanNear {
        static constexpr std::size_t Most = 8;
        std::uint32_t mask = 0;  // the fan's: every ray's mask is a part of it
        std::uint64_t revision = 0;
        const Spot* spot = nullptr;  // none: the rays go through their own patches
        std::size_t count = 0;
        std::size_t index[Most];  // the near shapes' places in the patch's list
    };
    // The shapes of the mask near the box of the fan's rays' boxes: false when no patch
    // holds the box or too many are near; true with none near: no ray of the fan meets
    // anything.
    bool FindFanNear(std::uint32_t mask, const b2AABB& box, FanNear& near) {
        near.mask = mask;
        near.revision = Revision(mask);
        near.count = 0;
        near.spot = nullptr;
        // Every ray then fits in its own patch, as far from the origin as the patches reach.
        if (!(std::fabs(box.upperBound.x) < SpotReach && std::fabs(box.upperBound.y) < SpotReach)) return false;
        near.spot = FindSpot(mask, box.lowerBound, box.upperBound, near.revision);
        if (!near.spot) return false;
        const NearBox reach = Reach(box.lowerBound, box.upperBound);
        const NearBox* boxes = near.spot->boxes.data();
        for (std::size_t i = 0, count = near.spot->boxes.size(); i < count; ++i) {
            if (!Meets(boxes[i], reach)) continue;
            if (near.count == FanNear::Most) {
                near.spot = nullptr;
                return false;
            }
            near.index[near.count++] = i;
        }
        return true;
    }
    // Ray i of the fan (inputs[i], mask masks[i * stride], its box within FindFanNear's)
    // answered through fns[i] as SpotRayCast answers it alone; answered[i] false where the
    // trees must (it fits in no patch).
    template <class Fn>
    void SpotRayFan(FanNear& near, const std::uint32_t* masks, std::size_t stride, const b2RayCastInput* inputs,
                    std::size_t n, Fn* fns, bool* answered) {
        for (std::size_t r = 0; r < n; ++r) {
            const std::uint32_t mask = masks[r * stride];
            const b2RayCastInput& input = inputs[r];
            std::size_t met = 0, which = 0;
            if (const Spot* spot = near.spot) {
                const NearBox reach = RayReach(input.p1, input.p2 - input.p1, input.maxFraction);
                const NearBox ends = Reach(b2Min(input.p1, input.p2), b2Max(input.p1, input.p2));
                for (std::size_t k = 0; k < near.count && met < 2; ++k) {
                    const std::size_t i = near.index[k];
                    if (!(mask >> spot->proxies[i]->layer & 1u) || !Meets(spot->boxes[i], reach)) continue;
                    // Near the reach but not the ends: only a rounding apart, and perhaps
                    // outside the ray's own patch. Its own patch decides.
                    met += Meets(spot->boxes[i], ends) ? 1 : 2;
                    which = i;
                }
                if (met < 2) {
                    if (met == 1) fns[r](input, *spot->proxies[which]);
                    answered[r] = true;
                    continue;
                }
            }
            answered[r] = SpotRayCast(mask, mask == near.mask ? near.revision : Revision(mask), input, fns[r]);
            // Its own patch may have taken the fan's place in the table.
            near.spot = nullptr;
        }
    }
    template <class Fn>
    bool SpotRayCast(std::uint32_t mask, std::uint64_t revision, const b2RayCastInput& input, Fn& fn) {
        const Spot* spot = FindSpot(mask, b2Min(input.p1, input.p2), b2Max(input.p1, input.p2), revision);
        if (!spot) return false;
        b2RayCastInput in = input;
        const b2Vec2 d = input.p2 - input.p1;
        float clip = input.maxFraction;
        NearBox reach = RayReach(input.p1, d, clip);
        const NearBox* boxes = spot->boxes.data();
        for (std::size_t i = 0, n = spot->boxes.size(); i < n; ++i) {
            if (!Meets(boxes[i], reach)) continue;
            in.maxFraction = clip;
            float v = fn(in, *spot->proxies[i]);
            if (v == 0) return true;
            if (v > 0 && v < clip) {
                clip = v;
                reach = RayReach(input.p1, d, clip);
            }
        }
        return true;
    }
    template <class Fn>
    bool SpotQuery(std::uint32_t mask, const b2AABB& box, Fn&& fn) {
        const Spot* spot = FindSpot(mask, box.lowerBound, box.upperBound, Revision(mask));
        if (!spot) return false;
        const NearBox reach = Reach(box.lowerBound, box.upperBound);
        const NearBox* boxes = spot->boxes.data();
        for (std::size_t i = 0, n = spot->boxes.size(); i < n; ++i)
            if (Meets(boxes[i], reach)) fn(*spot->proxies[i]);
        return true;
    }

    // Neighbours, as Box2D's broad phase keeps its pairs: two proxies are neighbours while their
    // tree boxes meet (within the overlap tests' tolerance) on layers the matrix lets meet. A
    // tree box holds its proxy's box at all times and changes only when the proxy is added,
    // relayered or moves out of it, so only those proxies need to look again; the rest keep
    // their lists. Whatever two boxes meet, their proxies are neighbours.
    void UpdateNeighbours(const std::uint32_t (&matrix)[32]);
    // The matrix changed: every proxy looks again at the next update.
    void ForgetNeighbours();
    // The trigger pass's number: UpdateNeighbours starts the next one.
    std::uint32_t Pass() const { return _pass; }

    // For the benchmarks' figures.
    int Count(int layer) const { return _counts[layer & 31]; }
    int Height(int layer) const { return _trees[layer & 31].GetHeight(); }

private:
    // Up to this many shapes a layer is scanned, not walked.
    static constexpr int ScanLimit = 16;

    b2DynamicTree _trees[32];
    std::vector<QueryProxy*> _lists[32];  // each tree's proxies, in no particular order
    std::vector<b2AABB> _boxes[32];       // and their boxes where they stand, side by side
    // Bumped by every change to a layer's proxies: what SpotRayCast's lists were made from.
    std::uint64_t _revisions[32] = {};
    std::uint32_t _everOccupied = 0;

    static constexpr float SpotSize = 2.0f;   // a patch spans two of these each way
    static constexpr float SpotReach = 1e6f;  // patches end here; farther rays take the trees
    static constexpr int SpotBits = 12;
    // BoxesMeet in one comparison of four lanes. A patch's shape is kept as (lower x, lower
    // y, -(upper x + slack), -(upper y + slack)) and a question's box as (upper x + slack,
    // upper y + slack, -lower x, -lower y): the shape meets the question when every lane of
    // the first is at most that of the second. Negating is exact and the slack is the same
    // float sum, so the answers are BoxesMeet's own.
    struct alignas(16) NearBox {
        float v[4];
    };
    static NearBox Shape(const b2AABB& box) {
        const b2Vec2 hi = Slacked(box.upperBound);
        return {{box.lowerBound.x, box.lowerBound.y, -hi.x, -hi.y}};
    }
    static NearBox Reach(b2Vec2 lower, b2Vec2 upper) {
        const b2Vec2 hi = Slacked(upper);
        return {{hi.x, hi.y, -lower.x, -lower.y}};
    }
    static NearBox RayReach(b2Vec2 p1, b2Vec2 d, float clip) {
        const b2Vec2 t = p1 + clip * d;
        return Reach(b2Min(p1, t), b2Max(p1, t));
    }
    static bool Meets(const NearBox& shape, const NearBox& reach) {
#if defined(__SSE2__)
        return _mm_movemask_ps(_mm_cmple_ps(_mm_load_ps(shape.v), _mm_load_ps(reach.v))) == 0xF;
#else
        return shape.v[0] <= reach.v[0] && shape.v[1] <= reach.v[1] && shape.v[2] <= reach.v[2] &&
               shape.v[3] <= reach.v[3];
#endif
    }
    struct Spot {
        bool used = false;
        std::uint64_t key = 0;
        std::uint32_t mask = 0;
        std::uint64_t revision = 0;
        std::vector<NearBox> boxes;  // side by side with their proxies
        std::vector<QueryProxy*> proxies;
    };
    std::vector<Spot> _spots = std::vector<Spot>(std::size_t{1} << SpotBits);
    int _counts[32] = {};
    std::uint32_t _occupied = 0;  // layers whose tree holds anything

    // Boxes that meet or lie closer than every exact test's own tolerance: a scan lets
    // through at least what those tests accept, as the trees' fattened boxes do.
    static constexpr float Slack = 1e-4f;
    static bool BoxesMeet(const b2AABB& a, const b2AABB& b) {
        return a.lowerBound.x <= b.upperBound.x + Slack && b.lowerBound.x <= a.upperBound.x + Slack &&
               a.lowerBound.y <= b.upperBound.y + Slack && b.lowerBound.y <= a.upperBound.y + Slack;
    }
    static b2Vec2 Slacked(b2Vec2 upper) { return {upper.x + Slack, upper.y + Slack}; }

    // A tree ray's answers from a list: each proxy whose box meets the ray's box up to the
    // clip so far is handed over, with that clip.
    template <class Fn>
    void ScanRay(int layer, const b2RayCastInput& input, Fn& fn, float& clip, bool& stop) const {
        b2RayCastInput in = input;
        const b2Vec2 d = input.p2 - input.p1;
        b2AABB reach = RayBox(input.p1, d, clip);
        const std::vector<b2AABB>& boxes = _boxes[layer];
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (!BoxesMeet(boxes[i], reach)) continue;
            QueryProxy* p = _lists[layer][i];
            in.maxFraction = clip;
            float v = p->grid ? p->grid->RayCast(in, fn, stop) : fn(in, *p);
            if (stop) return;
            if (v == 0) {
                stop = true;
                return;
            }
            if (v > 0 && v < clip) {
                clip = v;
                reach = RayBox(input.p1, d, clip);
            }
        }
    }
    static b2AABB RayBox(b2Vec2 p1, b2Vec2 d, float clip) {
        b2Vec2 t = p1 + clip * d;
        return {b2Min(p1, t), b2Max(p1, t)};
    }
    // What the mask's lists were made from. A layer that never held a proxy adds 0.
    std::uint64_t Revision(std::uint32_t mask) const {
        std::uint64_t revision = 0;
        for (std::uint32_t bits = mask & _everOccupied; bits; bits &= bits - 1)
            revision += _revisions[std::countr_zero(bits)];
        return revision;
    }
    // The patch whose area holds lo..hi, its list brought up to date; none when there is none.
    const Spot* FindSpot(std::uint32_t mask, b2Vec2 lo, b2Vec2 hi, std::uint64_t revision) {
        if (!(std::fabs(lo.x) < SpotReach && std::fabs(lo.y) < SpotReach)) return nullptr;
        const std::int32_t ix = FloorToInt(lo.x / SpotSize), iy = FloorToInt(lo.y / SpotSize);
        const float cx = static_cast<float>(ix), cy = static_cast<float>(iy);
        const b2AABB area{{cx * SpotSize, cy * SpotSize}, {cx * SpotSize + 2 * SpotSize, cy * SpotSize + 2 * SpotSize}};
        if (!(hi.x <= area.upperBound.x && hi.y <= area.upperBound.y)) return nullptr;
        const std::uint64_t key = (std::uint64_t{static_cast<std::uint32_t>(ix)} << 32) | static_cast<std::uint32_t>(iy);
        Spot& spot = _spots[(key * 0x9E3779B97F4A7C15ull ^ mask * 0xC2B2AE3D27D4EB4Full) >> (64 - SpotBits)];
        if (!(spot.used && spot.key == key && spot.mask == mask && spot.revision == revision))
            Gather(spot, key, mask, revision, area);
        return &spot;
    }
    // std::floor for the patches' range (well inside int), without the library's rounding
    // mode dance: truncate, then step down for negative fractions. The float of the result is
    // exactly the float floor gives.
    static std::int32_t FloorToInt(float t) {
        const auto i = static_cast<std::int32_t>(t);
        return static_cast<float>(i) > t ? i - 1 : i;
    }
    // Fills a patch's list afresh; out of the way of the lookups that find it current.
    void Gather(Spot& spot, std::uint64_t key, std::uint32_t mask, std::uint64_t revision, const b2AABB& area);

    void Insert(QueryProxy& p);
    void Erase(QueryProxy& p);

    bool _neighboursKnown = false;     // false until the first update, and after a matrix change
    std::uint32_t _pass = 1;
    void Changed(QueryProxy& p) const { p.changed = _pass + 1; }
    std::vector<QueryProxy*> _renewed;  // proxies whose tree boxes were laid out since the last update
    struct KeptHints {
        QueryProxy* other;
        std::size_t hint, twinHint;
    };
    std::vector<KeptHints> _kept;         // by renewed proxy, from _keptStart[its place]
    std::vector<std::size_t> _keptStart;
    void Renew(QueryProxy& p);
    void Unlink(QueryProxy& p);
};

}  // namespace platform
