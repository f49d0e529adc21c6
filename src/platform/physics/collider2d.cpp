/*
 * Turns each collider's local geometry into Box2D shapes and answers questions about bounds,
 * touching and contained points. Setters store a value and ask for a rebuild; BuildShapes then
 * passes the stored geometry to the Add...Shape helpers. Those scale and offset it, carry it into
 * the body's frame through toBody, drop what is degenerate and hand the rest to the physics world.
 * They do nothing unless the shared ColliderState is marked as building, so calling them at other
 * times has no effect.
 */
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world_impl.h"

namespace platform {

namespace {

// Half of Box2D's slop, the distance under which its polygon code welds two points into one.
constexpr float MinExtent = 0.5f * b2_linearSlop;

bool Finite(b2Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Positive when o, a, b turn left, negative when they turn right, zero on a line.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); }

// Positive for counter-clockwise points: the square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives
// 1.
float SignedArea(const std::vector<b2Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) a += b2Cross(p[i], p[(i + 1) % p.size()]);
    return a / 2;
}

bool IsConvex(const std::vector<b2Vec2>& p) {
    // Counter-clockwise input: every turn goes left (collinear points are tolerated).
    for (std::size_t i = 0; i < p.size(); ++i)
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -1e-7f) return false;
    return true;
}

bool PointInTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    // Points on the border count as inside, so a corner that only touches a candidate ear still
    // blocks it.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon.
void Triangulate(std::vector<b2Vec2> p, std::vector<std::array<b2Vec2, 3>>& out) {
    // A backstop only: each round either removes a corner or returns.
    std::size_t guard = p.size() * p.size() + 8;
    while (p.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (std::size_t i = 0; i < p.size(); ++i) {
            b2Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            // A corner that bends inwards or lies straight cannot be an ear.
            if (Cross(a, b, c) <= 0) continue;
            bool ear = true;
            for (std::size_t j = 0; j < p.size() && ear; ++j) {
                b2Vec2 q = p[j];
                // Compared by value, so a repeated point that coincides with one of the ear's
                // corners does not block it.
                if (q == a || q == b || q == c) continue;
                if (PointInTriangle(q, a, b, c)) ear = false;
            }
            if (!ear) continue;
            // Cutting off b leaves one corner fewer, so a simple polygon of n corners ends as n -
            // 2 triangles: an L of six corners gives four.
            out.push_back({a, b, c});
            p.erase(p.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) return;  // not simple; keep what we have
    }
    if (p.size() == 3 && Cross(p[0], p[1], p[2]) > 0) out.push_back({p[0], p[1], p[2]});
}

// Box2D refuses polygons whose points weld together or that have no area.
bool Solid(const b2Vec2* p, int n) {
    // All pairs are compared, not just neighbours, since points far apart in the order can still
    // coincide.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (b2DistanceSquared(p[i], p[j]) < MinExtent * MinExtent) return false;
    float a = 0;
    for (int i = 0; i < n; ++i) a += b2Cross(p[i], p[(i + 1) % n]);
    return std::fabs(a) > 1e-6f;
}

}  // namespace

Collider2D::Collider2D() : _state(std::make_unique<ColliderState>()) {}
Collider2D::~Collider2D() = default;

void Collider2D::OnEnable() {
    _state->world = &PhysicsWorldImpl::Of(GetEngine());
    _state->world->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (auto* w = PhysicsWorldImpl::Find(GetEngine())) w->RemoveCollider(*this);
}

void Collider2D::OnDestroy() {
    if (auto* w = PhysicsWorldImpl::Find(GetEngine())) w->RemoveCollider(*this);
}

void Collider2D::Rebuild() {
    // A collider that is not live just keeps the new field value; BuildShapes reads the fields
    // whenever it runs.
    if (!_state->live) return;
    if (auto* w = PhysicsWorldImpl::Find(GetEngine())) w->RebuildCollider(*this);
}

void Collider2D::SetTrigger(bool trigger) {
    if (IsTrigger == trigger) return;
    IsTrigger = trigger;
    if (auto* w = PhysicsWorldImpl::Find(GetEngine())) {
        w->TriggerChanged(*this);
        return;
    }
    // With no world to tell, the built flag is brought in line here.
    _state->builtTrigger = trigger;
}

void Collider2D::SetOffset(Vec2 offset) {
    if (Offset == offset) return;
    Offset = offset;
    Rebuild();
}

namespace {
// A child's box as bounds want it: polygons and edges carry Box2D's contact skin, bounds are
// the shape itself.
b2AABB Unskinned(b2AABB b, const b2Shape& shape) {
    if (shape.GetType() != b2Shape::e_circle) {
        // Only the skin comes off, so a box's edge radius stays part of its bounds. A circle's
        // radius is its real size and is left alone.
        const b2Vec2 skin(b2_polygonRadius, b2_polygonRadius);
        b.lowerBound += skin;
        b.upperBound -= skin;
    }
    return b;
}
}  // namespace

Rect Collider2D::Bounds() const {
    const ColliderState& st = *_state;
    if (PhysicsWorldImpl* w = st.world ? st.world : PhysicsWorldImpl::Find(GetEngine())) w->Sync();
    b2AABB box;
    // The query proxies hold each child's box as its body stands, refreshed whenever the body
    // moves: the boxes the fixtures would give, without working them out again.
    if (!st.queryProxies.empty()) {
        // The first box is assigned rather than combined, because a fresh b2AABB holds no
        // meaningful values.
        box = Unskinned(st.queryProxies[0]->aabb, *st.queryProxies[0]->fixture->GetShape());
        for (std::size_t i = 1; i < st.queryProxies.size(); ++i)
            box.Combine(Unskinned(st.queryProxies[i]->aabb, *st.queryProxies[i]->fixture->GetShape()));
    } else {
        bool any = false;
        for (b2Fixture* f : st.fixtures)
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                b2AABB b;
                f->GetShape()->ComputeAABB(&b, f->GetBody()->GetTransform(), i);
                b = Unskinned(b, *f->GetShape());
                if (any) box.Combine(b);
                else box = b;
                any = true;
            }
        // With no shapes at all, the bounds are an empty rectangle at the object's position.
        if (!any) {
            Vec3 p = GetTransform().Position();
            return {p.x, p.y, 0, 0};
        }
    }
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    // A live collider knows its body. Otherwise the nearest enabled one counts, starting at its
    // own object and going up through the parents.
    if (_state->live) return _state->rb;
    for (const Object* o = &GetObject(); o; o = o->Parent())
        for (auto* rb : o->GetComponents<Rigidbody2D>())
            if (rb->Enabled()) return rb;
    return nullptr;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    auto* w = PhysicsWorldImpl::Find(GetEngine());
    return w && w->IsTouching(*this, other);
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    if (auto* w = PhysicsWorldImpl::Find(GetEngine())) w->Sync();
    // Box2D's edges contain no points, so an edge collider answers false here.
    for (b2Fixture* f : _state->fixtures)
        if (f->TestPoint({point.x, point.y})) return true;
    return false;
}

void Collider2D::AddBoxShape(Vec2 center, Vec2 size, float angleDegrees, float edgeRadius) {
    ColliderState& st = *_state;
    if (!st.building) return;
    Vec2 s = st.scale;
    // The offset is local and scales with the shape: offset (1, 0) at scale (2, 1) lands at (2, 0)
    // before toBody applies.
    b2Vec2 c = b2Mul(st.toBody, b2Vec2((center.x + Offset.x) * s.x, (center.y + Offset.y) * s.y));
    float hx = std::fabs(size.x * s.x) / 2, hy = std::fabs(size.y * s.y) / 2;
    // Written as !(x >= min) so that NaN fails as well.
    if (!Finite(c) || !(hx >= MinExtent) || !(hy >= MinExtent) || !std::isfinite(hx) || !std::isfinite(hy)) return;
    // Flipping one axis reverses the turn: 30 degrees at scale (-1, 1) becomes -30. Flipping both
    // leaves its sign alone.
    float mirror = s.x * s.y < 0 ? -1.0f : 1.0f;
    float angle = mirror * angleDegrees * mathf::Deg2Rad + st.toBody.q.GetAngle();
    b2PolygonShape box;
    box.SetAsBox(hx, hy, c, angle);
    // Rounding cannot differ per axis, so the larger scale wins: 0.1 at scale (2, 3) gives 0.3, on
    // top of the usual skin.
    float r = std::isfinite(edgeRadius) && edgeRadius > 0 ? edgeRadius * std::max(std::fabs(s.x), std::fabs(s.y)) : 0;
    box.m_radius = b2_polygonRadius + r;
    PhysicsWorldImpl::Of(GetEngine()).AddShape(*this, box);
}

void Collider2D::AddCircleShape(Vec2 center, float radius) {
    ColliderState& st = *_state;
    if (!st.building) return;
    Vec2 s = st.scale;
    b2Vec2 c = b2Mul(st.toBody, b2Vec2((center.x + Offset.x) * s.x, (center.y + Offset.y) * s.y));
    // A circle stays a circle under uneven scale: radius 0.5 at scale (2, -3) becomes 1.5.
    float r = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
    if (!Finite(c) || !(r >= MinExtent) || !std::isfinite(r)) return;
    b2CircleShape circle;
    circle.m_p = c;
    circle.m_radius = r;
    PhysicsWorldImpl::Of(GetEngine()).AddShape(*this, circle);
}

void Collider2D::AddPolygonShape(const std::vector<Vec2>& points) {
    ColliderState& st = *_state;
    if (!st.building || points.size() < 3) return;
    Vec2 s = st.scale;
    std::vector<b2Vec2> p;
    p.reserve(points.size());
    for (Vec2 v : points) {
        b2Vec2 q = b2Mul(st.toBody, b2Vec2((v.x + Offset.x) * s.x, (v.y + Offset.y) * s.y));
        // One bad point drops the whole polygon, as leaving it out would change the outline.
        if (!Finite(q)) return;
        // Measured from the last point kept, so a run of tiny steps adds a point once it has gone
        // far enough.
        if (!p.empty() && b2DistanceSquared(p.back(), q) < MinExtent * MinExtent) continue;
        p.push_back(q);
    }
    while (p.size() > 1 && b2DistanceSquared(p.front(), p.back()) < MinExtent * MinExtent) p.pop_back();
    if (p.size() < 3) return;
    // Clockwise points or a mirroring scale give a negative area; the convexity test and the ear
    // clipping both need counter-clockwise order.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    auto& world = PhysicsWorldImpl::Of(GetEngine());
    // Concave outlines, and those with more corners than Box2D allows, go on to be split into
    // triangles.
    if (p.size() <= b2_maxPolygonVertices && IsConvex(p)) {
        if (!Solid(p.data(), static_cast<int>(p.size()))) return;
        b2PolygonShape poly;
        poly.Set(p.data(), static_cast<int32>(p.size()));
        world.AddShape(*this, poly);
        return;
    }
    std::vector<std::array<b2Vec2, 3>> triangles;
    Triangulate(std::move(p), triangles);
    for (auto& t : triangles) {
        // A sliver is skipped by itself; the other triangles still make shapes.
        if (!Solid(t.data(), 3)) continue;
        b2PolygonShape poly;
        poly.Set(t.data(), 3);
        world.AddShape(*this, poly);
    }
}

void Collider2D::AddEdgeShape(Vec2 a, Vec2 b) {
    ColliderState& st = *_state;
    if (!st.building) return;
    Vec2 s = st.scale;
    b2Vec2 p = b2Mul(st.toBody, b2Vec2((a.x + Offset.x) * s.x, (a.y + Offset.y) * s.y));
    b2Vec2 q = b2Mul(st.toBody, b2Vec2((b.x + Offset.x) * s.x, (b.y + Offset.y) * s.y));
    // The limit is the full slop, twice what polygon points need.
    if (!Finite(p) || !Finite(q) || b2DistanceSquared(p, q) < b2_linearSlop * b2_linearSlop) return;
    b2EdgeShape edge;
    edge.SetTwoSided(p, q);
    PhysicsWorldImpl::Of(GetEngine()).AddShape(*this, edge);
}

// ------------------------------------------------------------------ the shapes

void BoxCollider2D::SetSize(Vec2 size) {
    // An unchanged size returns early and spares the rebuild.
    if (Size == size) return;
    Size = size;
    Rebuild();
}

void BoxCollider2D::BuildShapes() {
    // Records the values these shapes are made from, as the other colliders do in their own
    // BuildShapes.
    _builtSize = Size;
    _builtEdgeRadius = EdgeRadius;
    AddBoxShape({0, 0}, Size, 0, EdgeRadius);
}

void CircleCollider2D::SetRadius(float radius) {
    if (Radius == radius) return;
    Radius = radius;
    Rebuild();
}

void CircleCollider2D::BuildShapes() {
    _builtRadius = Radius;
    AddCircleShape({0, 0}, Radius);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    // Points are not compared with the old ones, so each call on a live collider asks for a
    // rebuild.
    Points = std::move(points);
    Rebuild();
}

void PolygonCollider2D::BuildShapes() {
    _builtPoints = Points;
    AddPolygonShape(Points);
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    Points = std::move(points);
    Rebuild();
}

void EdgeCollider2D::BuildShapes() {
    _builtPoints = Points;
    // An open chain: four points give three edges, with none from last to first. Writing i + 1 <
    // size keeps an empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < Points.size(); ++i) AddEdgeShape(Points[i], Points[i + 1]);
}

}  // namespace platform
