// The physics world's queries: points, rays, shapes and casts against the query trees, which
// hold each layer apart so that a query walks only the layers of its mask.
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/inline_shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Long enough for any level, short enough that fractions keep their precision.
constexpr float MaxCastDistance = 100000.0f;
// A ray clipped to this still visits every shape around its origin.
constexpr float OriginClip = 1e-20f;

bool Contains(const b2AABB& box, b2Vec2 p) {
    return p.x >= box.lowerBound.x && p.x <= box.upperBound.x && p.y >= box.lowerBound.y && p.y <= box.upperBound.y;
}

thread_local std::vector<QueryProxy*> tlCandidates;

// A ray Box2D did not see hit the fixture may still start inside it: distance 0 then, facing
// back along the ray (Box2D reports nothing for such a ray).
[[gnu::noinline]] bool RayStartsInside(const QueryProxy& proxy, b2Vec2 origin, b2Vec2 dir, float& fraction,
                                       b2Vec2& normal) {
    const b2Fixture* f = proxy.fixture;
    if (!Contains(proxy.Aabb(), origin) || !f->GetShape()->TestPoint(f->GetBody()->GetTransform(), origin)) return false;
    fraction = 0;
    normal = -dir;
    return true;
}

// Where a ray meets one fixture: Box2D's hit, or the start inside it. Polygons, nearly every
// shape a ray meets, are met right here in the ray's loop.
[[gnu::always_inline]] inline bool RayMeetsFixture(const QueryProxy& proxy, const b2RayCastInput& input, b2Vec2 origin,
                                                   b2Vec2 dir, float& fraction, b2Vec2& normal) {
    const b2Fixture* f = proxy.fixture;
    const b2Shape* shape = f->GetShape();
    const b2Transform& xf = f->GetBody()->GetTransform();
    b2RayCastOutput out;
    if (shape->GetType() == b2Shape::e_polygon ? PolygonRayCast(*static_cast<const b2PolygonShape*>(shape), xf, input, out)
                                               : shape->RayCast(&out, input, xf, proxy.childIndex)) {
        fraction = out.fraction;
        normal = out.normal;
        return true;
    }
    return RayStartsInside(proxy, origin, dir, fraction, normal);
}

// The box a query shape (in world coordinates already) asks the trees about: Box2D's own box
// of the shape, worked out inline for the two kinds the overlap queries are made of. Only
// compared against other boxes, so it may differ from ComputeAABB's in the sign of a zero.
b2AABB QueryBox(const b2Shape& shape) {
    b2AABB box;
    const b2Vec2 r(shape.m_radius, shape.m_radius);
    if (shape.GetType() == b2Shape::e_circle) {
        const b2Vec2 p = static_cast<const b2CircleShape&>(shape).m_p;
        box.lowerBound = p - r;
        box.upperBound = p + r;
        return box;
    }
    if (shape.GetType() == b2Shape::e_polygon) {
        const auto& poly = static_cast<const b2PolygonShape&>(shape);
        b2Vec2 lower = poly.m_vertices[0], upper = lower;
        for (int32 i = 1; i < poly.m_count; ++i) {
            lower = b2Min(lower, poly.m_vertices[i]);
            upper = b2Max(upper, poly.m_vertices[i]);
        }
        box.lowerBound = lower - r;
        box.upperBound = upper + r;
        return box;
    }
    b2Transform identity;
    identity.SetIdentity();
    shape.ComputeAABB(&box, identity, 0);
    return box;
}

void SortHits(std::vector<RaycastHit2D>& hits) {
    if (hits.size() < 2) return;  // most overlap tests find nothing, or one thing
    // One hit per collider, its nearest; then by distance and creation order.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.collider != b.collider) return a.collider->CreationIndex() < b.collider->CreationIndex();
        return a.fraction < b.fraction;
    });
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.collider == b.collider; }),
               hits.end());
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->CreationIndex() < b.collider->CreationIndex();
    });
}

}  // namespace

// ------------------------------------------------------------------ queries

bool PhysicsWorldImpl::Accept(const b2Fixture* f, std::uint32_t mask) const {
    const Collider2D* c = ColliderOf(f);
    const Object& o = c->GetObject();
    return (mask >> o.Layer() & 1u) && c->Enabled() && o.ActiveInHierarchy();
}

Collider2D* PhysicsWorldImpl::OverlapPoint(Vec2 point, std::uint32_t mask) {
    Sync();
    b2Vec2 p = B2(point);
    Collider2D* best = nullptr;
    b2AABB box;
    box.lowerBound = p;
    box.upperBound = p;
    _queryTrees.Query(mask, box, [&](QueryProxy& proxy) {
        b2Fixture* f = proxy.fixture;
        if (!Accept(f, mask)) return;
        Collider2D* c = ColliderOf(f);
        if (best && best->CreationIndex() <= c->CreationIndex()) return;
        if (f->GetShape()->TestPoint(f->GetBody()->GetTransform(), p)) best = c;
    });
    return best;
}

namespace {

// A ray's first hit: the nearest, and of equally near ones the collider made first. Kept
// small so that a short ray's whole walk stays in registers.
struct FirstHit {
    const PhysicsWorldImpl* world;
    std::uint32_t mask;
    b2Vec2 origin, dir;
    float best;  // 2 and no collider: nothing met yet
    Collider2D* collider;
    b2Vec2 normal;

    float operator()(const b2RayCastInput& input, QueryProxy& proxy) {
        b2Fixture* f = proxy.fixture;
        if (!world->Accept(f, mask)) return -1;
        float frac;
        b2Vec2 n;
        if (!RayMeetsFixture(proxy, input, origin, dir, frac, n)) return -1;
        Collider2D* c = PhysicsWorldImpl::ColliderOf(f);
        if (frac < best || (frac == best && c->CreationIndex() < collider->CreationIndex())) {
            best = frac;
            collider = c;
            normal = n;
        }
        return std::max(best, OriginClip);
    }
};

// Rays too long for a patch walk the trees; that walk (and its stack) stays out of the
// short rays' way.
[[gnu::noinline]] void RayThroughTrees(const LayerTrees& trees, std::uint32_t mask, const b2RayCastInput& in,
                                       FirstHit& first) {
    trees.RayCast(mask, in, first);
}

RaycastHit2D HitOf(const FirstHit& first, Vec2 origin, Vec2 dir, float len) {
    RaycastHit2D hit;
    if (!first.collider) return hit;
    hit.collider = first.collider;
    hit.fraction = first.best;
    hit.distance = first.best * len;
    hit.point = first.best == 0 ? origin : origin + dir * hit.distance;
    hit.normal = V2(first.normal);
    return hit;
}

[[gnu::noinline]] RaycastHit2D PointHit(PhysicsWorldImpl& world, Vec2 origin, Vec2 dir, std::uint32_t mask) {
    RaycastHit2D hit;
    if (Collider2D* c = world.OverlapPoint(origin, mask)) {
        hit.collider = c;
        hit.point = origin;
        hit.normal = -dir;
    }
    return hit;
}

}  // namespace

// A ray that leaves its origin, after the checks: its first hit.
inline RaycastHit2D PhysicsWorldImpl::CastChecked(Vec2 origin, Vec2 dir, Vec2 end, float len, std::uint32_t mask) {
    FirstHit first{this, mask, B2(origin), B2(dir), 2, nullptr, {0, 0}};
    b2RayCastInput in;
    in.p1 = first.origin;
    in.p2 = B2(end);
    in.maxFraction = 1;
    if (!_queryTrees.SpotRayCast(mask, in, first)) RayThroughTrees(_queryTrees, mask, in, first);
    return HitOf(first, origin, dir, len);
}

// The public ray with its checks: non-finite input casts nothing, and a ray that goes nowhere
// (no direction, no length, or too short to leave its origin in float) is a point test.
RaycastHit2D PhysicsWorldImpl::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t mask) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(direction.x) ||
        !std::isfinite(direction.y) || std::isnan(distance))
        return {};
    // The controllers cast along the axes: a direction whose length is already 1 is its own
    // unit vector (Normalized divides by a square root of exactly 1), without the root.
    const Vec2 dir = direction.x * direction.x + direction.y * direction.y == 1 ? direction : direction.Normalized();
    Sync();
    if (dir == Vec2{} || !(distance > 0)) return PointHit(*this, origin, dir, mask);
    const float len = std::min(distance, MaxCastDistance);
    const Vec2 end = origin + dir * len;
    const Vec2 step = end - origin;
    if (!(step.x * step.x + step.y * step.y > 0)) return PointHit(*this, origin, dir, mask);
    return CastChecked(origin, dir, end, len, mask);
}

// Raycast for each origin. When every ray really leaves its origin, they are cast together
// (LayerTrees::FindFanNear and SpotRayFan); otherwise each is cast as Raycast casts it.
void PhysicsWorldImpl::RaycastFan(const Vec2* origins, std::size_t n, Vec2 direction, float distance,
                                  const std::uint32_t* masks, std::size_t maskStride, RaycastHit2D* out) {
    constexpr std::size_t Batch = 16;
    if (n == 0) return;
    bool plain = n <= Batch && std::isfinite(direction.x) && std::isfinite(direction.y) && distance > 0;
    const Vec2 dir = plain && direction.x * direction.x + direction.y * direction.y == 1 ? direction
                                                                                         : direction.Normalized();
    plain = plain && dir != Vec2{};
    const float len = std::min(distance, MaxCastDistance);
    std::uint32_t any = 0;
    b2AABB sweep;
    sweep.lowerBound = sweep.upperBound = B2(origins[0]);
    for (std::size_t i = 0; plain && i < n; ++i) {
        const Vec2 origin = origins[i];
        const Vec2 end = origin + dir * len;
        const Vec2 step = end - origin;
        // Not finite (the sums or the steps come out NaN), or not leaving its origin.
        plain = step.x * step.x + step.y * step.y > 0 && std::isfinite(end.x) && std::isfinite(end.y);
        const b2AABB box = LayerTrees::FanRayBox(B2(origin), B2(end));
        sweep.lowerBound = b2Min(sweep.lowerBound, box.lowerBound);
        sweep.upperBound = b2Max(sweep.upperBound, box.upperBound);
        any |= masks[i * maskStride];
    }
    if (!plain) {
        for (std::size_t i = 0; i < n; ++i) out[i] = Raycast(origins[i], direction, distance, masks[i * maskStride]);
        return;
    }
    Sync();
    LayerTrees::FanNear near;
    if (_queryTrees.FindFanNear(any, sweep, near) && near.count == 0) {
        for (std::size_t i = 0; i < n; ++i) out[i] = {};
        return;
    }
    FirstHit firsts[Batch];
    b2RayCastInput inputs[Batch];
    bool answered[Batch];
    for (std::size_t i = 0; i < n; ++i) {
        firsts[i] = FirstHit{this, masks[i * maskStride], B2(origins[i]), B2(dir), 2, nullptr, {0, 0}};
        inputs[i].p1 = firsts[i].origin;
        inputs[i].p2 = B2(origins[i] + dir * len);
        inputs[i].maxFraction = 1;
    }
    _queryTrees.SpotRayFan(near, masks, maskStride, inputs, n, firsts, answered);
    for (std::size_t i = 0; i < n; ++i) {
        if (!answered[i]) RayThroughTrees(_queryTrees, firsts[i].mask, inputs[i], firsts[i]);
        out[i] = HitOf(firsts[i], origins[i], dir, len);
    }
}

void PhysicsWorldImpl::RaycastAll(Vec2 origin, Vec2 direction, float distance, std::uint32_t mask,
                                  std::vector<RaycastHit2D>& out) {
    Sync();
    out.clear();
    Vec2 dir = direction.Normalized();
    float len = std::isfinite(distance) ? std::min(distance, MaxCastDistance) : (distance > 0 ? MaxCastDistance : 0);
    if (dir == Vec2{} || !(len > 0)) {
        b2CircleShape point;
        point.m_p = B2(origin);
        point.m_radius = 0;
        OverlapShape(point, origin, mask, false, out);
        for (auto& h : out) {
            h.point = origin;
            h.normal = -dir;
            h.distance = 0;
        }
        return;
    }
    b2Vec2 o = B2(origin), d = B2(dir);
    b2RayCastInput in;
    in.p1 = o;
    in.p2 = B2(origin + dir * len);
    in.maxFraction = 1;
    _queryTrees.RayCast(mask, in, [&](const b2RayCastInput& input, QueryProxy& proxy) -> float {
        b2Fixture* f = proxy.fixture;
        if (!Accept(f, mask)) return -1;
        float frac;
        b2Vec2 n;
        if (!RayMeetsFixture(proxy, input, o, d, frac, n)) return -1;
        RaycastHit2D h;
        h.fraction = frac;
        h.normal = V2(n);
        h.distance = frac * len;
        h.point = frac == 0 ? origin : V2(o + (len * frac) * d);
        h.collider = ColliderOf(f);
        out.push_back(h);
        return -1;
    });
    SortHits(out);
}

void PhysicsWorldImpl::OverlapShape(const b2Shape& shape, Vec2 center, std::uint32_t mask, bool firstOnly,
                                    std::vector<RaycastHit2D>& out) {
    Sync();
    out.clear();
    b2Transform identity;
    identity.SetIdentity();
    const b2AABB box = QueryBox(shape);
    auto& candidates = tlCandidates;
    candidates.clear();
    _queryTrees.Query(mask, box, [&](QueryProxy& proxy) {
        if (Accept(proxy.fixture, mask)) candidates.push_back(&proxy);
    });
    b2CircleShape point;
    point.m_p = B2(center);
    point.m_radius = 0;
    for (QueryProxy* proxy : candidates) {
        b2Fixture* f = proxy->fixture;
        const b2Transform& xf = f->GetBody()->GetTransform();
        if (!b2TestOverlap(&shape, 0, f->GetShape(), proxy->childIndex, identity, xf)) continue;
        b2DistanceInput di;
        di.proxyA.Set(&point, 0);
        di.proxyB.Set(f->GetShape(), proxy->childIndex);
        di.transformA = identity;
        di.transformB = xf;
        di.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput d;
        b2Distance(&d, &cache, &di);
        RaycastHit2D h;
        h.collider = ColliderOf(f);
        bool inside = d.distance <= 10.0f * b2_epsilon;
        h.point = inside ? center : V2(d.pointB);
        h.normal = inside ? Vec2{} : (center - h.point).Normalized();
        h.distance = inside ? 0 : d.distance;
        out.push_back(h);
    }
    SortHits(out);
    if (firstOnly && out.size() > 1) out.resize(1);
}

void PhysicsWorldImpl::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, std::uint32_t mask,
                                     bool firstOnly, std::vector<RaycastHit2D>& out) {
    Sync();
    out.clear();
    float r = std::isfinite(radius) && radius > 0 ? radius : 0;
    Vec2 dir = direction.Normalized();
    float len = std::isfinite(distance) ? std::min(distance, MaxCastDistance) : (distance > 0 ? MaxCastDistance : 0);
    b2CircleShape circle;
    circle.m_p = B2(origin);
    circle.m_radius = r;
    if (dir == Vec2{} || !(len > 0)) {
        // A cast that goes nowhere is an overlap test.
        OverlapShape(circle, origin, mask, firstOnly, out);
        for (auto& h : out) h.distance = 0;
        return;
    }
    Vec2 end = origin + dir * len;
    b2AABB box;
    box.lowerBound = {std::min(origin.x, end.x) - r, std::min(origin.y, end.y) - r};
    box.upperBound = {std::max(origin.x, end.x) + r, std::max(origin.y, end.y) + r};
    auto& candidates = tlCandidates;
    candidates.clear();
    _queryTrees.Query(mask, box, [&](QueryProxy& proxy) {
        if (Accept(proxy.fixture, mask)) candidates.push_back(&proxy);
    });
    b2Transform identity;
    identity.SetIdentity();
    for (QueryProxy* proxy : candidates) {
        b2Fixture* f = proxy->fixture;
        const b2Shape* shape = f->GetShape();
        const b2Transform& xf = f->GetBody()->GetTransform();
        RaycastHit2D h;
        h.collider = ColliderOf(f);
        // Overlapping at the start: a hit at distance 0, at the origin.
        b2DistanceInput di;
        di.proxyA.Set(&circle, 0);
        di.proxyB.Set(shape, proxy->childIndex);
        di.transformA = identity;
        di.transformB = xf;
        di.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput d;
        b2Distance(&d, &cache, &di);
        float skin = shape->GetType() == b2Shape::e_circle ? shape->m_radius : 0.0f;
        if (d.distance <= r + skin) {
            h.point = origin;
            h.normal = -dir;
            out.push_back(h);
            continue;
        }
        b2ShapeCastInput sc;
        sc.proxyA.Set(shape, proxy->childIndex);
        sc.proxyB.Set(&circle, 0);
        sc.transformA = xf;
        sc.transformB = identity;
        sc.translationB = B2(dir * len);
        b2ShapeCastOutput so;
        if (!b2ShapeCast(&so, &sc)) continue;
        h.fraction = so.lambda;
        h.distance = so.lambda * len;
        h.point = V2(so.point);
        h.normal = V2(so.normal);
        out.push_back(h);
    }
    SortHits(out);
    if (firstOnly && out.size() > 1) out.resize(1);
}

}  // namespace platform
