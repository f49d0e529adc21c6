/*
 * Thin public face of the 2D physics: each call goes on to the PhysicsWorldImpl behind _impl,
 * which holds the Box2D world and the query trees. Box and circle queries and RaycastAll refuse
 * non-finite positions here, because Box2D asserts on them, then hand over a shape or a cast and
 * unpack the hits. The queries that return a single hit share one scratch vector, so its content
 * lasts only until the next of them. The On... functions at the end are the engine's way in:
 * steps, frame ends, unloads and object changes.
 */
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/inline_shapes.h"

namespace platform {

// A miss is a hit with a null collider, so a caller may ask it for its object and gets null.
Object* RaycastHit2D::GetObject() const { return collider ? &collider->GetObject() : nullptr; }
Transform* RaycastHit2D::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }
Object* Collision2D::GetObject() const { return collider ? &collider->GetObject() : nullptr; }

PhysicsWorld::PhysicsWorld(Engine& engine) : _impl(std::make_unique<PhysicsWorldImpl>(engine, *this)) {}
// Defaulted here and not in a header, because destroying _impl needs PhysicsWorldImpl to be a
// complete type.
PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::Gravity() const {
    b2Vec2 g = _impl->World().GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    // A non-finite gravity is dropped and the old one stays; once in the solver, a NaN would
    // spread to every dynamic body it pulls.
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) return;
    _impl->World().SetGravity({gravity.x, gravity.y});
    // Sleeping bodies would not notice.
    for (b2Body* b = _impl->World().GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) { _impl->IgnoreLayers(layerA, layerB, ignore); }

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    // A layer out of range reads as not ignored, and must not reach the mask lookup.
    if (layerA < 0 || layerA >= Layers::Count || layerB < 0 || layerB >= Layers::Count) return false;
    return !_impl->LayersCollide(layerA, layerB);
}

namespace {
constexpr float LongestCast = 100000.0f;  // the queries clip longer casts to this

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Box2D asserts on casts it cannot take, so every cast is checked here first. Non-finite
// inputs make no cast at all; a cast too short to leave its origin in float is the
// zero-length cast (a point test); returns false for the first.
bool CheckCast(Vec2 origin, Vec2 direction, float& distance, float radius = 0, Vec2* unit = nullptr) {
    // Only NaN is refused for the distance: infinity is a valid "as far as possible" and is
    // clipped below.
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance) || !std::isfinite(radius)) return false;
    Vec2 dir = direction.Normalized();
    if (unit) *unit = dir;
    // No direction or no positive distance is already a point test, so the distance needs no
    // change.
    if (dir == Vec2{} || !(distance > 0)) return true;
    Vec2 r = dir * std::min(distance, LongestCast);
    // Adding and subtracting the origin shows what float keeps of the step. At x = 100000
    // neighbouring floats lie about 0.0078 apart, so a cast of 0.001 along x rounds back to the
    // origin and becomes a zero-length cast.
    Vec2 step = (origin + r) - origin;
    // Compares the squared length, so a step whose square underflows to zero counts as no step
    // too.
    if (!(step.x * step.x + step.y * step.y > 0)) distance = 0;
    return true;
}
}  // namespace

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) {
    // Checked there, with the ray itself.
    return _impl->Raycast(origin, direction, distance, layerMask);
}

void PhysicsWorld::RaycastFan(std::span<const Vec2> origins, Vec2 direction, float distance, std::uint32_t layerMask,
                              std::span<RaycastHit2D> out) {
    // The shorter span sets the count, so 5 origins with room for 3 results cast 3 rays. The 0 is
    // the step through the masks: every ray reads the same one.
    _impl->RaycastFan(origins.data(), std::min(origins.size(), out.size()), direction, distance, &layerMask, 0,
                      out.data());
}

void PhysicsWorld::RaycastFan(std::span<const Vec2> origins, Vec2 direction, float distance,
                              std::span<const std::uint32_t> layerMasks, std::span<RaycastHit2D> out) {
    // Here the step is 1, one mask per origin, so the mask span limits the count as well.
    _impl->RaycastFan(origins.data(), std::min({origins.size(), layerMasks.size(), out.size()}), direction, distance,
                      layerMasks.data(), 1, out.data());
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                   std::uint32_t layerMask) {
    std::vector<RaycastHit2D> out;
    // CheckCast takes the distance by reference and may have set it to 0, so the call must come
    // after it.
    if (CheckCast(origin, direction, distance)) _impl->RaycastAll(origin, direction, distance, layerMask, out);
    return out;
}

RaycastHit2D PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                      std::uint32_t layerMask) {
    if (!CheckCast(origin, direction, distance, radius)) return {};
    auto& out = _impl->hitScratch;
    _impl->CircleCastAll(origin, radius, direction, distance, layerMask, true, out);
    // Copied out by value, since the next query reuses the scratch.
    return out.empty() ? RaycastHit2D{} : out.front();
}

std::vector<RaycastHit2D> PhysicsWorld::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                      std::uint32_t layerMask) {
    std::vector<RaycastHit2D> out;
    if (CheckCast(origin, direction, distance, radius))
        _impl->CircleCastAll(origin, radius, direction, distance, layerMask, false, out);
    return out;
}

namespace {
std::vector<Collider2D*> Colliders(const std::vector<RaycastHit2D>& hits) {
    std::vector<Collider2D*> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.collider);
    return out;
}

b2CircleShape CircleAt(Vec2 center, float radius) {
    b2CircleShape c;
    c.m_p = {center.x, center.y};
    // A negative radius becomes 0, which leaves a point at the centre.
    c.m_radius = std::isfinite(radius) && radius > 0 ? radius : 0;
    return c;
}

b2PolygonShape BoxAt(Vec2 center, Vec2 size, float angle) {
    b2PolygonShape box;
    // A negative size counts by its magnitude, so -3 gives a half width of 1.5. The floor keeps a
    // zero size from making a polygon without area, which Box2D cannot take.
    float hx = std::isfinite(size.x) ? std::max(std::fabs(size.x) / 2, b2_linearSlop) : b2_linearSlop;
    float hy = std::isfinite(size.y) ? std::max(std::fabs(size.y) / 2, b2_linearSlop) : b2_linearSlop;
    const float radians = std::isfinite(angle) ? angle * mathf::Deg2Rad : 0;
    if (radians == 0)
        SetUnturnedBox(box, hx, hy, {center.x, center.y}, radians);
    else
        box.SetAsBox(hx, hy, {center.x, center.y}, radians);
    // Box2D gives polygons a thin skin by default; without this the query would reach slightly
    // past the size asked for.
    box.m_radius = 0;
    return box;
}
}  // namespace

Collider2D* PhysicsWorld::OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask) {
    if (!Finite(center) || !std::isfinite(radius)) return nullptr;
    auto& out = _impl->hitScratch;
    _impl->OverlapShape(CircleAt(center, radius), center, layerMask, true, out);
    return out.empty() ? nullptr : out.front().collider;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, std::uint32_t layerMask) {
    std::vector<RaycastHit2D> out;
    if (!Finite(center) || !std::isfinite(radius)) return {};
    _impl->OverlapShape(CircleAt(center, radius), center, layerMask, false, out);
    return Colliders(out);
}

// Compares bounding boxes only: false rules out a meeting, while true just means an exact test is
// worth making.
bool PhysicsWorld::MayMeet(Rect box, std::uint32_t layerMask) {
    // Beyond every exact test's own tolerance, so a shape those tests would accept is never
    // ruled out.
    constexpr float Margin = 0.01f;
    // Nothing can be ruled out for such a box, so the answer is the cautious one.
    if (!Finite(Vec2{box.x, box.y}) || !Finite(Vec2{box.width, box.height})) return true;
    // Moves made since the last sync are only queued; without this the trees would answer for old
    // places.
    _impl->Sync();
    // Sorting the edges allows a rect of negative size: x = 5 with xMax = 3 searches from 2.99 to
    // 5.01.
    const b2AABB aabb{{std::min(box.x, box.xMax()) - Margin, std::min(box.y, box.yMax()) - Margin},
                      {std::max(box.x, box.xMax()) + Margin, std::max(box.y, box.yMax()) + Margin}};
    bool any = false;
    _impl->QueryTrees().Query(layerMask, aabb, [&](QueryProxy&) { any = true; });
    return any;
}

Collider2D* PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angle, std::uint32_t layerMask) {
    // The angle is not checked, because BoxAt takes a non-finite one as 0.
    if (!Finite(center) || !Finite(size)) return nullptr;
    auto& out = _impl->hitScratch;
    _impl->OverlapShape(BoxAt(center, size, angle), center, layerMask, true, out);
    return out.empty() ? nullptr : out.front().collider;
}

std::vector<Collider2D*> PhysicsWorld::OverlapBoxAll(Vec2 center, Vec2 size, float angle, std::uint32_t layerMask) {
    std::vector<RaycastHit2D> out;
    if (!Finite(center) || !Finite(size)) return {};
    _impl->OverlapShape(BoxAt(center, size, angle), center, layerMask, false, out);
    return Colliders(out);
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
    if (!Finite(point)) return nullptr;
    return _impl->OverlapPoint(point, layerMask);
}

void PhysicsWorld::DrawShapes(Color color) {
    _impl->Sync();
    auto& lines = _debugLines;
    auto add = [&](b2Vec2 a, b2Vec2 b) {
        // Lines past the cap are dropped silently; the list empties at the frame's end.
        if (lines.size() < MaxDebugLines) lines.push_back({{a.x, a.y}, {b.x, b.y}, color});
    };
    for (b2Body* body = _impl->World().GetBodyList(); body; body = body->GetNext()) {
        const b2Transform& xf = body->GetTransform();
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            const b2Shape* s = f->GetShape();
            if (s->GetType() == b2Shape::e_polygon) {
                auto* p = static_cast<const b2PolygonShape*>(s);
                // The modulo closes the outline: with 4 vertices, the last edge joins vertex 3 to
                // vertex 0.
                for (int32 i = 0; i < p->m_count; ++i)
                    add(b2Mul(xf, p->m_vertices[i]), b2Mul(xf, p->m_vertices[(i + 1) % p->m_count]));
            } else if (s->GetType() == b2Shape::e_circle) {
                auto* c = static_cast<const b2CircleShape*>(s);
                b2Vec2 center = b2Mul(xf, c->m_p);
                constexpr int Segments = 16;
                for (int i = 0; i < Segments; ++i) {
                    float a0 = 2 * mathf::Pi * static_cast<float>(i) / Segments;
                    float a1 = 2 * mathf::Pi * static_cast<float>(i + 1) / Segments;
                    add(center + c->m_radius * b2Vec2(std::cos(a0), std::sin(a0)),
                        center + c->m_radius * b2Vec2(std::cos(a1), std::sin(a1)));
                }
            } else if (s->GetType() == b2Shape::e_edge) {
                auto* e = static_cast<const b2EdgeShape*>(s);
                // Other shape types, such as chains, draw nothing.
                add(b2Mul(xf, e->m_vertex1), b2Mul(xf, e->m_vertex2));
            }
        }
    }
}

void PhysicsWorld::OnPhysicsStep() { _impl->Step(); }

// Rays drawn during a frame's steps stay until the renderer has shown them.
void PhysicsWorld::OnFrameEnd() { _debugLines.clear(); }

// Must follow the removal of the scene's colliders: they send no exits during an unload but leave
// their creation indices, by which their pairs are dropped here.
void PhysicsWorld::OnSceneUnloaded() { _impl->SceneUnloaded(); }

// Only queues the object; its colliders move at the next sync, so repeated writes to one transform
// cost little.
void PhysicsWorld::OnTransformChanged(Object& object) { _impl->TransformChanged(object); }

// Unlike a move, this takes effect at once: the fixtures are refiltered and the query proxies
// change layer.
void PhysicsWorld::OnLayerChanged(Object& object) { _impl->LayerChanged(object); }

}  // namespace platform
