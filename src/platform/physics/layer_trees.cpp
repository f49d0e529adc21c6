#include "platform/physics/layer_trees.h"

namespace platform {

void LayerTrees::Add(b2Fixture* fixture, int layer, std::vector<std::unique_ptr<QueryProxy>>& into) {
    for (int32 i = 0; i < fixture->GetShape()->GetChildCount(); ++i) {
        auto p = std::make_unique<QueryProxy>();
        p->fixture = fixture;
        p->childIndex = i;
        p->layer = layer & 31;
        Insert(*p);
        into.push_back(std::move(p));
    }
}

void LayerTrees::Remove(QueryProxy& p) { Erase(p); }

void LayerTrees::Move(QueryProxy& p) {
    if (p.id != b2_nullNode) _trees[p.layer].MoveProxy(p.id, p.Aabb(), b2Vec2_zero);
}

void LayerTrees::Relayer(QueryProxy& p, int layer) {
    if ((layer & 31) == p.layer) return;
    Erase(p);
    p.layer = layer & 31;
    Insert(p);
}

void LayerTrees::Insert(QueryProxy& p) {
    p.id = _trees[p.layer].CreateProxy(p.Aabb(), &p);
    ++_counts[p.layer];
    _occupied |= 1u << p.layer;
}

void LayerTrees::Erase(QueryProxy& p) {
    if (p.id == b2_nullNode) return;
    _trees[p.layer].DestroyProxy(p.id);
    p.id = b2_nullNode;
    if (--_counts[p.layer] == 0) _occupied &= ~(1u << p.layer);
}

}  // namespace platform
