#pragma once
// The query side of the broad phase: one tree of shapes per layer, so that a query walks only
// the layers its mask lets through (a character's ground rays never visit the other
// characters' boxes). Box2D's own tree stays in charge of contacts.
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// One fixture child as the query trees hold it.
struct QueryProxy {
    b2Fixture* fixture = nullptr;
    int32 childIndex = 0;
    int layer = 0;
    int32 id = b2_nullNode;
    const b2AABB& Aabb() const { return fixture->GetAABB(childIndex); }
};

class LayerTrees {
public:
    // Adds every child of a fixture under the layer; the proxies go into `into`.
    void Add(b2Fixture* fixture, int layer, std::vector<std::unique_ptr<QueryProxy>>& into);
    void Remove(QueryProxy& p);
    // After Box2D has moved the fixture.
    void Move(QueryProxy& p);
    void Relayer(QueryProxy& p, int layer);

    // fn(QueryProxy&) for every proxy whose fat box meets the box, on the mask's layers.
    template <class Fn>
    void Query(std::uint32_t mask, const b2AABB& box, Fn&& fn) const {
        struct Visit {
            const b2DynamicTree* tree;
            Fn* fn;
            bool QueryCallback(int32 id) {
                (*fn)(*static_cast<QueryProxy*>(tree->GetUserData(id)));
                return true;
            }
        };
        for (std::uint32_t bits = mask & _occupied; bits; bits &= bits - 1) {
            const b2DynamicTree& tree = _trees[std::countr_zero(bits)];
            Visit v{&tree, &fn};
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
            Fn* fn;
            float clip;
            bool stop = false;
            float RayCastCallback(const b2RayCastInput& in, int32 id) {
                float v = (*fn)(in, *static_cast<QueryProxy*>(tree->GetUserData(id)));
                if (v == 0) stop = true;
                if (v >= 0) clip = std::min(clip, v);
                return v;
            }
        };
        Visit v{nullptr, &fn, input.maxFraction};
        for (std::uint32_t bits = mask & _occupied; bits && !v.stop; bits &= bits - 1) {
            v.tree = &_trees[std::countr_zero(bits)];
            input.maxFraction = v.clip;
            v.tree->RayCast(&v, input);
        }
    }

private:
    b2DynamicTree _trees[32];
    int _counts[32] = {};
    std::uint32_t _occupied = 0;  // layers whose tree holds anything

    void Insert(QueryProxy& p);
    void Erase(QueryProxy& p);
};

}  // namespace platform
