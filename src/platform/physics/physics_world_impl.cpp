#include "platform/physics/physics_world_impl.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <string>

namespace platform {

namespace {

bool SameRot(const b2Rot& a, const b2Rot& b) { return std::fabs(a.s - b.s) < 1e-6f && std::fabs(a.c - b.c) < 1e-6f; }

bool BoxesMeet(const b2AABB& a, const b2AABB& b) {
    constexpr float Slack = 1e-4f;
    return a.lowerBound.x <= b.upperBound.x + Slack && b.lowerBound.x <= a.upperBound.x + Slack &&
           a.lowerBound.y <= b.upperBound.y + Slack && b.lowerBound.y <= a.upperBound.y + Slack;
}

// True when the other shape's core surely meets the polygon's: one of its points (a circle's
// centre, a polygon's corner) lies inside the polygon's core by more than `hair`, or, for a
// circle, a corner of the polygon lies inside the circle's reach by more than that. The cores
// are then closer than the skins, which is all Box2D's overlap test asks.
bool SurelyMeets(const b2PolygonShape& poly, const b2Transform& xp, const b2Shape& other, const b2Transform& xo,
                 float hair) {
    b2Vec2 points[b2_maxPolygonVertices];
    int count = 0;
    if (other.GetType() == b2Shape::e_circle) {
        points[count++] = b2MulT(xp, b2Mul(xo, static_cast<const b2CircleShape&>(other).m_p));
        const float reach = poly.m_radius + other.m_radius - hair;
        if (reach > 0)
            for (int i = 0; i < poly.m_count; ++i)
                if (b2DistanceSquared(poly.m_vertices[i], points[0]) < reach * reach) return true;
    } else if (other.GetType() == b2Shape::e_polygon) {
        const auto& q = static_cast<const b2PolygonShape&>(other);
        for (int j = 0; j < q.m_count; ++j) points[count++] = b2MulT(xp, b2Mul(xo, q.m_vertices[j]));
    } else {
        return false;
    }
    for (int j = 0; j < count; ++j) {
        bool inside = true;
        for (int i = 0; i < poly.m_count && inside; ++i) inside = b2Dot(poly.m_normals[i], points[j] - poly.m_vertices[i]) < -hair;
        if (inside) return true;
    }
    return false;
}

// b2TestOverlap's answer, found without its distance search for two unturned boxes or
// circles unless the gap of their cores lies within a hair of the touching distance (their
// skins), where it decides.
bool ShapesOverlap(const QueryProxy& pa, const b2Transform& xa, const QueryProxy& pb, const b2Transform& xb) {
    const b2Shape& a = *pa.fixture->GetShape();
    const b2Shape& b = *pb.fixture->GetShape();
    b2AABB ca, cb;
    const bool boxA = pa.CoreBox(xa, ca), boxB = pb.CoreBox(xb, cb);
    // A shape whose whole box lies inside the other's core box overlaps it, however it is
    // turned (a shot or a spinning gem inside the level's bounds).
    if ((boxA && ca.Contains(pb.aabb)) || (boxB && cb.Contains(pa.aabb))) return true;
    if (boxA && boxB) {
        float dx = std::max(0.0f, std::max(ca.lowerBound.x - cb.upperBound.x, cb.lowerBound.x - ca.upperBound.x));
        float dy = std::max(0.0f, std::max(ca.lowerBound.y - cb.upperBound.y, cb.lowerBound.y - ca.upperBound.y));
        if (dx == 0 && dy == 0) return true;
        constexpr float Hair = 1e-4f;
        float gap2 = dx * dx + dy * dy, touch = a.m_radius + b.m_radius;
        if (touch > Hair && gap2 < (touch - Hair) * (touch - Hair)) return true;
        if (gap2 > (touch + Hair) * (touch + Hair)) return false;
    }
    // Turned shapes that meet mostly meet deeply (a shot inside a gem): a point well inside
    // the other answers that without the distance search. The margin is far beyond rounding.
    constexpr float Deep = 1e-3f;
    if (a.GetType() == b2Shape::e_polygon && SurelyMeets(static_cast<const b2PolygonShape&>(a), xa, b, xb, Deep))
        return true;
    if (b.GetType() == b2Shape::e_polygon && SurelyMeets(static_cast<const b2PolygonShape&>(b), xb, a, xa, Deep))
        return true;
    return b2TestOverlap(&a, pa.childIndex, &b, pb.childIndex, xa, xb);
}

// The same shape for every test a trigger's shape meets: its box, overlaps and rays (a
// polygon's centroid may differ in the sign of a zero, which none of them reads).
bool SameShape(const b2Shape& a, const b2Shape& b) {
    if (a.GetType() != b.GetType() || a.m_radius != b.m_radius) return false;
    if (a.GetType() == b2Shape::e_circle)
        return static_cast<const b2CircleShape&>(a).m_p == static_cast<const b2CircleShape&>(b).m_p;
    if (a.GetType() != b2Shape::e_polygon) return false;
    const auto& p = static_cast<const b2PolygonShape&>(a);
    const auto& q = static_cast<const b2PolygonShape&>(b);
    if (p.m_count != q.m_count || !(p.m_centroid == q.m_centroid)) return false;
    for (int i = 0; i < p.m_count; ++i)
        if (!(p.m_vertices[i] == q.m_vertices[i]) || !(p.m_normals[i] == q.m_normals[i])) return false;
    return true;
}

bool SamePoint(b2Vec2 a, b2Vec2 b) {
    float tol = 1e-6f * (1.0f + std::max(std::fabs(a.x), std::fabs(a.y)));
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

b2BodyType B2Type(BodyType t) {
    switch (t) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    }
    return b2_staticBody;
}

float SafeMass(const Rigidbody2D& rb) { return std::isfinite(rb.Mass) && rb.Mass > 1e-4f ? rb.Mass : 1e-4f; }

struct ObjectPose {
    b2Vec2 position;
    float angle;  // radians
};

ObjectPose PoseOf(const Object& o) {
    const Transform& t = o.GetTransform();
    Vec3 p = t.Position();
    return {{p.x, p.y}, t.EulerZ() * mathf::Deg2Rad};
}

}  // namespace

PhysicsWorldImpl::PhysicsWorldImpl(Engine& engine, PhysicsWorld& owner)
    : _engine(engine), _owner(owner), _world(b2Vec2(0.0f, -9.81f)) {
    for (auto& row : _matrix) row = 0xFFFFFFFFu;
    _world.SetContactFilter(this);
    _world.SetContactListener(this);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Components normally leave first; if not, make sure none keeps a pointer into Box2D.
    for (Collider2D* c : _live) {
        if (!c) continue;
        c->_state->live = false;
        c->_state->body = nullptr;
        c->_state->rb = nullptr;
        c->_state->fixtures.clear();
        c->_state->grid.reset();
        c->_state->queryProxies.clear();
    }
    for (Rigidbody2D* rb : _bodies) {
        if (!rb) continue;
        rb->_state->live = false;
        rb->_state->body = nullptr;
        rb->_state->colliders.clear();
    }
}

// ------------------------------------------------------------------ layers

void PhysicsWorldImpl::IgnoreLayers(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    bool before = LayersCollide(a, b);
    if (ignore) {
        _matrix[a] &= ~(1u << b);
        _matrix[b] &= ~(1u << a);
    } else {
        _matrix[a] |= 1u << b;
        _matrix[b] |= 1u << a;
    }
    if (before == LayersCollide(a, b)) return;
    _queryTrees.ForgetNeighbours();
    // Existing contacts are filtered again at the next step.
    for (b2Body* body = _world.GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool PhysicsWorldImpl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Triggers come from our own pass; Box2D only solves solid shapes.
    if (a->IsSensor() || b->IsSensor()) return false;
    const Collider2D* ca = ColliderOf(a);
    const Collider2D* cb = ColliderOf(b);
    if (ca == cb) return false;
    return LayersCollide(ca->GetObject().Layer(), cb->GetObject().Layer());
}

void PhysicsWorldImpl::BeginContact(b2Contact* contact) {
    b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocity();
    b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocity();
    _approaches.push_back({contact, va - vb});
}

// ------------------------------------------------------------------ colliders and bodies

Rigidbody2D* PhysicsWorldImpl::BodyFor(const Object& o) const {
    for (const Object* p = &o; p; p = p->Parent())
        if (const Node* n = NodeIn(*p); n && n->rb) return n->rb;
    return nullptr;
}

void PhysicsWorldImpl::DropNode(const Object& o) {
    const Node* n = NodeIn(o);
    if (!n || !n->colliders.empty() || n->rb) return;
    o._physicsNode = nullptr;
    _nodes.erase(&o);
}

void PhysicsWorldImpl::NoteMoves(std::size_t proxies) { _bufferedMoves += proxies; }

void PhysicsWorldImpl::FlushMovesBeforeDestroy() {
    constexpr std::size_t MaxBufferedMoves = 256;
    if (_bufferedMoves <= MaxBufferedMoves || _world.IsLocked()) return;
    const_cast<b2ContactManager&>(_world.GetContactManager()).FindNewContacts();
    _bufferedMoves = 0;
}

void PhysicsWorldImpl::DestroyFixtures(Collider2D& c) {
    ColliderState& st = *c._state;
    if (st.grid) _queryTrees.Remove(st.grid->entry);
    st.grid.reset();
    for (auto& p : st.queryProxies) _queryTrees.Remove(*p);
    st.queryProxies.clear();
    if (st.body && !st.heldApart) FlushMovesBeforeDestroy();
    if (st.body) {
        if (st.ownsBody) {
            _world.DestroyBody(st.body);
        } else {
            for (b2Fixture* f : st.fixtures) st.body->DestroyFixture(f);
        }
    }
    if (st.rb) std::erase(st.rb->_state->colliders, &c);
    st.fixtures.clear();
    st.fixtureOrder.clear();
    st.body = nullptr;
    st.ownsBody = false;
    st.heldApart = false;
    st.rb = nullptr;
}

void PhysicsWorldImpl::PlaceCollider(Collider2D& c) {
    ColliderState& st = *c._state;
    Rigidbody2D* oldRb = st.rb;
    DestroyFixtures(c);
    const Object& o = c.GetObject();
    Rigidbody2D* rb = BodyFor(o);
    Vec3 ls = o.GetTransform().LossyScale();
    st.scale = {ls.x, ls.y};
    if (rb && rb->_state->body) {
        st.rb = rb;
        b2Body* rbBody = rb->_state->body;
        if (HoldsApart(c, rb)) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = rbBody->GetPosition();
            def.angle = rbBody->GetAngle();
            def.enabled = false;
            st.body = _world.CreateBody(&def);
            st.ownsBody = true;
            st.heldApart = true;
        } else {
            st.body = rbBody;
            st.ownsBody = false;
        }
        rb->_state->colliders.push_back(&c);
        if (&rb->GetObject() == &o) {
            st.toBody.SetIdentity();
        } else {
            ObjectPose mine = PoseOf(o);
            ObjectPose body = PoseOf(rb->GetObject());
            b2Rot q(body.angle);
            st.toBody.Set(b2MulT(q, mine.position - body.position), mine.angle - body.angle);
        }
    } else {
        ObjectPose pose = PoseOf(o);
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = pose.position;
        def.angle = pose.angle;
        st.body = _world.CreateBody(&def);
        st.ownsBody = true;
        st.toBody.SetIdentity();
    }
    st.builtOffset = c.Offset;
    st.builtTrigger = c.IsTrigger;
    st.building = true;
    c.BuildShapes();
    st.building = false;
    if (c.AnswersByGrid() && !st.rb) GridCollider(c);
    if (st.rb) UpdateMass(*st.rb);
    if (oldRb && oldRb != st.rb && oldRb->_state->body) UpdateMass(*oldRb);
}

void PhysicsWorldImpl::AddShape(Collider2D& c, b2Shape& shape) {
    ColliderState& st = *c._state;
    if (!st.building || !st.body) return;
    if (st.comparing) {
        if (st.matched < st.fixtures.size() && SameShape(*st.fixtures[st.matched]->GetShape(), shape)) ++st.matched;
        else st.differs = true;
        return;
    }
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f;
    def.friction = 0.4f;
    def.isSensor = c.IsTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    st.fixtures.push_back(st.body->CreateFixture(&def));
    st.fixtureOrder.push_back(_nextFixtureOrder++);
    _queryTrees.Add(st.fixtures.back(), c.GetObject().Layer(), st.queryProxies);
    if (!st.heldApart) NoteMoves(static_cast<std::size_t>(shape.GetChildCount()));
}

void PhysicsWorldImpl::AddCollider(Collider2D& c) {
    ColliderState& st = *c._state;
    if (st.live) return;
    st.live = true;
    st.liveSlot = _live.size();
    st.liveOrder = _nextLiveOrder++;
    _live.push_back(&c);
    NodeOf(c.GetObject()).colliders.push_back(&c);
    _lastDirty = nullptr;
    PlaceCollider(c);
}

void PhysicsWorldImpl::RemoveCollider(Collider2D& c) {
    ColliderState& st = *c._state;
    if (!st.live) return;
    st.live = false;
    _live[st.liveSlot] = nullptr;
    ++_holes;
    if (Node* n = NodeIn(c.GetObject())) std::erase(n->colliders, &c);
    DropNode(c.GetObject());
    _lastDirty = nullptr;
    Rigidbody2D* rb = st.rb;
    DestroyFixtures(c);
    if (rb && rb->_state->body) UpdateMass(*rb);
    SendExits(c);
}

void PhysicsWorldImpl::RebuildCollider(Collider2D& c) {
    if (c._state->live) PlaceCollider(c);
}

void PhysicsWorldImpl::AddBody(Rigidbody2D& rb) {
    BodyState& st = *rb._state;
    if (st.live) return;
    st.live = true;
    ObjectPose pose = PoseOf(rb.GetObject());
    b2BodyDef def;
    def.type = B2Type(rb.Type);
    def.position = pose.position;
    def.angle = pose.angle;
    def.linearVelocity = B2(st.velocity);
    def.angularVelocity = st.angularVelocity * mathf::Deg2Rad;
    st.body = _world.CreateBody(&def);
    st.body->GetUserData().pointer = reinterpret_cast<uintptr_t>(&rb);
    st.bodySlot = _bodies.size();
    _bodies.push_back(&rb);
    NodeOf(rb.GetObject()).rb = &rb;
    _lastDirty = nullptr;
    // Colliders on this object and below now belong to this body.
    const Object& o = rb.GetObject();
    std::vector<Collider2D*> adopt;
    o.Visit(true, [&](const Object& x) {
        const Node* node = NodeIn(x);
        if (node && !node->colliders.empty() && BodyFor(x) == &rb)
            adopt.insert(adopt.end(), node->colliders.begin(), node->colliders.end());
        return true;
    });
    std::sort(adopt.begin(), adopt.end(),
              [](Collider2D* a, Collider2D* b) { return a->_state->liveOrder < b->_state->liveOrder; });
    for (Collider2D* c : adopt) PlaceCollider(*c);
    UpdateBodySettings(rb);
}

void PhysicsWorldImpl::RemoveBody(Rigidbody2D& rb) {
    BodyState& st = *rb._state;
    if (!st.live) return;
    st.live = false;
    st.velocity = V2(st.body->GetLinearVelocity());
    st.angularVelocity = st.body->GetAngularVelocity() * mathf::Rad2Deg;
    if (Node* n = NodeIn(rb.GetObject())) n->rb = nullptr;
    DropNode(rb.GetObject());
    _bodies[st.bodySlot] = nullptr;
    ++_holes;
    _lastDirty = nullptr;
    auto colliders = st.colliders;
    for (Collider2D* c : colliders) PlaceCollider(*c);
    st.colliders.clear();
    FlushMovesBeforeDestroy();
    _world.DestroyBody(st.body);
    st.body = nullptr;
}

// A trigger that becomes solid (or back) on a rigid body moves between Box2D and the body
// of its own; elsewhere the fixtures only change their sensor flag.
void PhysicsWorldImpl::TriggerChanged(Collider2D& c) {
    ColliderState& st = *c._state;
    st.builtTrigger = c.IsTrigger;
    if (st.live && HoldsApart(c, st.rb) != st.heldApart) {
        PlaceCollider(c);
        return;
    }
    for (b2Fixture* f : st.fixtures) {
        f->SetSensor(c.IsTrigger);
        f->Refilter();
    }
}

void PhysicsWorldImpl::UpdateBodySettings(Rigidbody2D& rb) {
    b2Body* body = rb._state->body;
    if (!body) return;
    if (body->GetType() != B2Type(rb.Type)) body->SetType(B2Type(rb.Type));
    if (rb.Refuse(std::isfinite(rb.GravityScale))) rb.GravityScale = body->GetGravityScale();  // a field written directly
    body->SetGravityScale(rb.GravityScale);
    body->SetFixedRotation(rb.Constraints.FreezeRotation);
    body->SetBullet(rb.Detection == CollisionDetection::Continuous);
    UpdateMass(rb);
}

void PhysicsWorldImpl::UpdateMass(Rigidbody2D& rb) {
    b2Body* body = rb._state->body;
    if (!body || body->GetType() != b2_dynamicBody) return;
    // The shapes' mass as Box2D's ResetMassData sums it over the body's own fixture list
    // (newest first), with the triggers held apart counted where they would stand in it.
    struct Part {
        std::uint64_t order;
        const b2Fixture* fixture;
    };
    static thread_local std::vector<Part> parts;
    parts.clear();
    for (const Collider2D* c : rb._state->colliders)
        for (std::size_t i = 0; i < c->_state->fixtures.size(); ++i)
            parts.push_back({c->_state->fixtureOrder[i], c->_state->fixtures[i]});
    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.order > b.order; });
    b2MassData md{};
    b2Vec2 center = b2Vec2_zero;
    float inertia = 0;
    for (const Part& p : parts) {
        if (p.fixture->GetDensity() == 0.0f) continue;
        b2MassData m;
        p.fixture->GetMassData(&m);
        md.mass += m.mass;
        center += m.mass * m.center;
        inertia += m.I;
    }
    if (md.mass > 0.0f) {
        float inverse = 1.0f / md.mass;
        center *= inverse;
    }
    if (inertia > 0.0f && !body->IsFixedRotation()) inertia -= md.mass * b2Dot(center, center);
    else inertia = 0.0f;
    md.center = center;
    md.I = inertia + md.mass * b2Dot(center, center);
    float mass = SafeMass(rb);
    if (md.mass > 0) {
        md.I *= mass / md.mass;
    } else {
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = mass;
    body->SetMassData(&md);
}

// ------------------------------------------------------------------ transforms

void PhysicsWorldImpl::TransformChanged(Object& o) {
    if (_nodes.empty() || &o == _lastDirty) return;
    if (o.Children().empty() && !NodeIn(o)) return;
    _lastDirty = &o;
    _dirty.emplace_back(o);
}

void PhysicsWorldImpl::LayerChanged(Object& o) {
    const Node* n = NodeIn(o);
    if (!n) return;
    for (Collider2D* c : n->colliders) {
        for (b2Fixture* f : c->_state->fixtures) f->Refilter();
        for (auto& p : c->_state->queryProxies) _queryTrees.Relayer(*p, o.Layer());
        if (c->_state->grid) _queryTrees.Relayer(c->_state->grid->entry, o.Layer());
    }
}

void PhysicsWorldImpl::SyncMoved() {
    _dirtyScratch.clear();
    for (auto& r : _dirty)
        if (Object* o = r.Get()) _dirtyScratch.push_back(o);
    _dirty.clear();
    _lastDirty = nullptr;
    std::sort(_dirtyScratch.begin(), _dirtyScratch.end());
    _dirtyScratch.erase(std::unique(_dirtyScratch.begin(), _dirtyScratch.end()), _dirtyScratch.end());
    for (const Object* moved : _dirtyScratch) {
        moved->Visit(false, [&](const Object& x) {
            Node* n = NodeIn(x);
            if (!n) return true;
            if (n->rb) SyncBody(*n->rb);
            // A rebuild never adds or removes nodes, so the list stays put.
            auto& list = n->colliders;
            for (std::size_t i = 0; i < list.size(); ++i) SyncCollider(*list[i], n->rb);
            return true;
        });
    }
}

bool PhysicsWorldImpl::SetBodyPose(b2Body& body, b2Vec2 position, float angle) {
    const b2Transform& xf = body.GetTransform();
    // The body's frame turns by its own angle (Box2D sets one from the other), so the same
    // angle is the same turn.
    if (SamePoint(xf.p, position) && (body.GetAngle() == angle || SameRot(xf.q, b2Rot(angle)))) return false;
    body.SetTransform(position, angle);
    NoteMoves(1);
    // A kinematic body moved by code may sleep: Box2D need not step it. Whatever it touches
    // wakes up, so dynamic bodies still answer the move.
    if (body.GetType() == b2_dynamicBody) body.SetAwake(true);
    for (b2ContactEdge* e = body.GetContactList(); e; e = e->next) e->other->SetAwake(true);
    return true;
}

void PhysicsWorldImpl::MoveQueryProxies(Collider2D& c) {
    ColliderState& st = *c._state;
    if (st.heldApart) {
        // Follows its rigid body; nothing to move when that has not moved.
        const b2Body& to = *st.rb->_state->body;
        const b2Transform& a = st.body->GetTransform();
        const b2Transform& b = to.GetTransform();
        if (a.p == b.p && a.q.s == b.q.s && a.q.c == b.q.c) return;
        st.body->SetTransform(b.p, to.GetAngle());
    }
    if (st.grid) {
        // A moved tile map lays its grid out again where it now is.
        for (auto& p : st.queryProxies) p->Refresh();
        _queryTrees.RemoveGrid(*st.grid, st.queryProxies);
        st.grid.reset();
        GridCollider(c);
        return;
    }
    for (auto& p : st.queryProxies) _queryTrees.Move(*p);
}

void PhysicsWorldImpl::GridCollider(Collider2D& c) {
    ColliderState& st = *c._state;
    auto grid = std::make_unique<TileGrid>();
    if (!grid->Build(st.queryProxies)) return;
    _queryTrees.AddGrid(*grid, st.queryProxies, c.GetObject().Layer());
    st.grid = std::move(grid);
}

void PhysicsWorldImpl::SyncBody(Rigidbody2D& rb) {
    if (!rb._state->body) return;
    ObjectPose pose = PoseOf(rb.GetObject());
    if (SetBodyPose(*rb._state->body, pose.position, pose.angle))
        for (Collider2D* c : rb._state->colliders) MoveQueryProxies(*c);
}

void PhysicsWorldImpl::SyncCollider(Collider2D& c, Rigidbody2D* own) {
    ColliderState& st = *c._state;
    const Object& x = c.GetObject();
    Rigidbody2D* rb = own ? own : BodyFor(x);  // a body on the collider's own object is its body
    if (rb != st.rb) {
        PlaceCollider(c);
        return;
    }
    Vec3 ls = x.GetTransform().LossyScale();
    if (Vec2{ls.x, ls.y} != st.scale && !BuildsTheSame(c, {ls.x, ls.y})) {
        PlaceCollider(c);
        return;
    }
    if (!rb) {
        ObjectPose pose = PoseOf(x);
        if (SetBodyPose(*st.body, pose.position, pose.angle)) MoveQueryProxies(c);
        return;
    }
    if (&rb->GetObject() == &x) return;  // moves with its body
    ObjectPose mine = PoseOf(x);
    ObjectPose body = PoseOf(rb->GetObject());
    b2Rot q(body.angle);
    b2Vec2 rel = b2MulT(q, mine.position - body.position);
    if (!SamePoint(rel, st.toBody.p) || !SameRot(b2Rot(mine.angle - body.angle), st.toBody.q)) PlaceCollider(c);
}

// A walker turns round by mirroring its scale, and its trigger box, centred on its axis, comes
// out the same: then only the scale it was built at changes. Only triggers: their fixtures
// make no Box2D contacts, so keeping them is the same as building them again. A written field
// that the next step would rebuild for, or a tile map, always builds.
bool PhysicsWorldImpl::BuildsTheSame(Collider2D& c, Vec2 scale) {
    ColliderState& st = *c._state;
    if (!c.IsTrigger || !st.builtTrigger || st.grid || c.AnswersByGrid() || st.fixtures.empty() ||
        c.Offset != st.builtOffset || c.FieldsChanged())
        return false;
    const Vec2 was = st.scale;
    st.scale = scale;
    st.comparing = st.building = true;
    st.differs = false;
    st.matched = 0;
    c.BuildShapes();
    st.comparing = st.building = false;
    if (!st.differs && st.matched == st.fixtures.size()) return true;
    st.scale = was;
    return false;
}

// ------------------------------------------------------------------ contacts

PhysicsWorldImpl::Pair PhysicsWorldImpl::MakePair(Collider2D* x, Collider2D* y) {
    Pair p;
    if (x->CreationIndex() > y->CreationIndex()) std::swap(x, y);
    p.ka = x->CreationIndex();
    p.kb = y->CreationIndex();
    p.a = x;
    p.b = y;
    return p;
}

bool PhysicsWorldImpl::IsTouching(const Collider2D& a, const Collider2D& b) const {
    if (&a == &b) return false;
    Pair p = MakePair(const_cast<Collider2D*>(&a), const_cast<Collider2D*>(&b));
    return std::binary_search(_triggerPairs.begin(), _triggerPairs.end(), p) ||
           std::binary_search(_collisionPairs.begin(), _collisionPairs.end(), p);
}

void PhysicsWorldImpl::FindTriggerPairs(std::vector<Pair>& out) {
    FindTriggerPairs(out, false);
#ifndef NDEBUG
    // Debug builds check the neighbour lists against a search of the trees every step.
    FindTriggerPairs(_searchScratch, true);
    if (_searchScratch != out) _engine.GetLog().Error("trigger pairs: the neighbour lists missed or kept a pair");
#endif
}

// Candidates come from each proxy's neighbours, or, with `search`, from the query trees.
void PhysicsWorldImpl::FindTriggerPairs(std::vector<Pair>& out, bool search) {
    out.clear();
    // Most of a step's pairs held in the last one too: those are only marked in the last set
    // (which is sorted), and only the new ones need sorting before the two are merged.
    std::vector<Pair>& fresh = _freshPairs;
    fresh.clear();
    _heldPairs.assign(_triggerPairs.size(), 0);
    // The hint is where the pair stood in the last set when it was last found this way: it
    // stands there again unless pairs before it came or went, and then only a few places off,
    // so the search widens from there.
    auto record = [&](const Pair& p, std::size_t& hint) __attribute__((always_inline)) {
        const std::size_t n = _triggerPairs.size();
        if (hint >= n || !(_triggerPairs[hint] == p)) {
            const Pair* set = _triggerPairs.data();
            std::size_t lo = 0, hi = n;
            if (hint < n) {
                std::size_t step = 1;
                if (set[hint] < p) {
                    lo = hint + 1;
                    while (lo + step <= n && set[lo + step - 1] < p) {
                        lo += step;
                        step *= 2;
                    }
                    hi = std::min(n, lo + step);
                } else {
                    hi = hint;
                    while (hi >= step && p < set[hi - step]) {
                        hi -= step;
                        step *= 2;
                    }
                    lo = hi >= step ? hi - step : 0;
                }
            }
            const Pair* it = std::lower_bound(set + lo, set + hi, p);
            if (it == set + n || !(*it == p)) {
                fresh.push_back(p);
                return;
            }
            hint = static_cast<std::size_t>(it - set);
        }
        _heldPairs[hint] = 1;
    };
    std::size_t triggers = 0, withBody = 0;
    for (Collider2D* c : _live) {
        triggers += c->IsTrigger;
        withBody += c->_state->rb != nullptr;
    }
    if (triggers == 0 || withBody == 0) return;
    // Every pair has a trigger and a body side: drive the search from the smaller set. Each
    // search walks only the query trees of the layers that meet its own, so a heap of gems
    // on a layer that ignores itself never visits its own kind.
    bool byTrigger = triggers <= withBody;
    if (!search) _queryTrees.UpdateNeighbours(_matrix);
    for (Collider2D* c : _live) {
        if (byTrigger ? !c->IsTrigger : !c->_state->rb) continue;
        const int layer = c->GetObject().Layer();
        if (layer < 0 || layer >= 32) continue;
        Rigidbody2D* ra = c->_state->rb;
        // One pair per collider: once it is found, that collider's other shapes (the tiles
        // of a map) need no test.
        const Collider2D* found = nullptr;
        // The rules of a pair, short of the shapes meeting.
        auto admits = [&](const Collider2D* other) __attribute__((always_inline)) {
            if (other == c || other == found) return false;
            if (!c->IsTrigger && !other->IsTrigger) return false;
            Rigidbody2D* rb = other->_state->rb;
            if ((!ra && !rb) || ra == rb) return false;
            return LayersCollide(layer, other->GetObject().Layer());
        };
        for (const auto& mineProxy : c->_state->queryProxies) {
            const b2Transform& mine = mineProxy->fixture->GetBody()->GetTransform();
            // Boxes apart (by more than the overlap test's own tolerance): no overlap. A grid
            // hands over every tile of the cells a box covers, not only those it meets, and most
            // neighbours are only near. Checked first: it reads nothing else.
            auto overlaps = [&](const QueryProxy& p) {
                return BoxesMeet(mineProxy->aabb, p.Aabb()) &&
                       ShapesOverlap(*mineProxy, mine, p, p.fixture->GetBody()->GetTransform());
            };
            if (!search && mineProxy->id != b2_nullNode) {
                const std::uint32_t pass = _queryTrees.Pass();
                for (QueryProxy::Link& link : mineProxy->neighbours) {
                    QueryProxy& q = *link.other;
                    // Neither shape laid out anew since the link's last test (most tiles, a
                    // guard standing still, the level's bounds): that answer holds.
                    if (link.tested >= mineProxy->changed && link.tested >= q.changed) {
                        if (!link.met) continue;
                        Collider2D* other = ColliderOf(link.met->fixture);
                        if (admits(other)) {
                            record(MakePair(c, other), link.hint);
                            found = other;
                        }
                        continue;
                    }
                    if (!q.grid) {
                        if (!BoxesMeet(mineProxy->aabb, q.aabb)) {
                            link.tested = pass;
                            link.met = nullptr;
                            continue;
                        }
                        Collider2D* other = ColliderOf(q.fixture);
                        if (!admits(other)) continue;  // untested: the answer stays as it was
                        link.tested = pass;
                        link.met = ShapesOverlap(*mineProxy, mine, q, q.fixture->GetBody()->GetTransform()) ? &q : nullptr;
                        if (link.met) {
                            record(MakePair(c, other), link.hint);
                            found = other;
                        }
                        continue;
                    }
                    // A grid's tiles all belong to one collider: the first tile that meets
                    // makes the pair, and is the answer kept.
                    QueryProxy* met = nullptr;
                    bool untested = false;
                    auto tile = [&](QueryProxy& t) {
                        if (met || untested || !BoxesMeet(mineProxy->aabb, t.aabb)) return;
                        Collider2D* other = ColliderOf(t.fixture);
                        if (!admits(other)) {
                            untested = true;
                            return;
                        }
                        if (ShapesOverlap(*mineProxy, mine, t, t.fixture->GetBody()->GetTransform())) {
                            met = &t;
                            record(MakePair(c, other), link.hint);
                            found = other;
                        }
                    };
                    q.grid->Query(mineProxy->aabb, tile);
                    if (untested) continue;
                    link.tested = pass;
                    link.met = met;
                }
                continue;
            }
            std::size_t hint = SIZE_MAX;
            auto near = [&](const QueryProxy& p) {
                if (!BoxesMeet(mineProxy->aabb, p.Aabb())) return;
                Collider2D* other = ColliderOf(p.fixture);
                if (admits(other) && overlaps(p)) {
                    record(MakePair(c, other), hint);
                    found = other;
                }
            };
            if (!_queryTrees.SpotQuery(_matrix[layer], mineProxy->aabb, near))
                _queryTrees.Query(_matrix[layer], mineProxy->aabb, near);
        }
    }
    std::sort(fresh.begin(), fresh.end());
    fresh.erase(std::unique(fresh.begin(), fresh.end()), fresh.end());
    out.resize(static_cast<std::size_t>(std::count(_heldPairs.begin(), _heldPairs.end(), 1)) + fresh.size());
    Pair* to = out.data();
    auto n = fresh.begin();
    for (std::size_t i = 0; i < _triggerPairs.size(); ++i) {
        if (!_heldPairs[i]) continue;
        const Pair& held = _triggerPairs[i];
        for (; n != fresh.end() && *n < held; ++n) *to++ = *n;
        *to = held;
        to->toldA = to->toldB = false;  // as found: the event pass carries over who was told
        ++to;
    }
    std::copy(n, fresh.end(), to);
}

void PhysicsWorldImpl::ApplyFieldWrites() {
    for (std::size_t i = 0; i < _live.size(); ++i) {
        Collider2D& c = *_live[i];
        ColliderState& st = *c._state;
        if (c.Offset != st.builtOffset || c.FieldsChanged()) {
            PlaceCollider(c);
        } else if (c.IsTrigger != st.builtTrigger) {
            TriggerChanged(c);
        }
    }
    for (Rigidbody2D* rb : _bodies) {
        b2Body* b = rb->_state->body;
        bool dynamic = rb->Type == BodyType::Dynamic;
        if (b->GetType() != B2Type(rb->Type) || b->GetGravityScale() != rb->GravityScale ||
            b->IsFixedRotation() != rb->Constraints.FreezeRotation ||
            b->IsBullet() != (rb->Detection == CollisionDetection::Continuous) || (dynamic && b->GetMass() != SafeMass(*rb)))
            UpdateBodySettings(*rb);
    }
}

// One fixed step, in order: the scripts' writes reach Box2D, the world is solved, the solved
// places reach the objects, and then the contact events of the step are delivered.
void PhysicsWorldImpl::CloseHoles() {
    if (_holes == 0) return;
    _holes = 0;
    std::erase(_live, nullptr);
    for (std::size_t i = 0; i < _live.size(); ++i) _live[i]->_state->liveSlot = i;
    std::erase(_bodies, nullptr);
    for (std::size_t i = 0; i < _bodies.size(); ++i) _bodies[i]->_state->bodySlot = i;
}

void PhysicsWorldImpl::Step() {
    // Only contact calls, at the end of the step, remove from the lists below.
    CloseHoles();
    _stepping = true;
    ApplyFieldWrites();
    Sync();
    ApplyMovePositions();
    Sync();
    PrepareBodiesForSolve();
    _approaches.clear();
    _world.Step(_engine.GetTime().FixedDeltaTime(), 8, 3);
    _bufferedMoves = 0;
    WriteBackSolvedBodies();
    // Box2D has moved what it solved; the query trees follow. A body it left where it was
    // (asleep, at rest, a kinematic body without speed) keeps its shapes' boxes as they are.
    for (Rigidbody2D* rb : _bodies) {
        if (!rb || !rb->_state->body || rb->_state->body->GetType() == b2_staticBody) continue;
        const b2Transform& now = rb->_state->body->GetTransform();
        const b2Transform& was = rb->_state->preStepTransform;
        if (now.p.x == was.p.x && now.p.y == was.p.y && now.q.s == was.q.s && now.q.c == was.q.c) continue;
        for (Collider2D* c : rb->_state->colliders) MoveQueryProxies(*c);
    }
    Sync();
    _stepping = false;

    _events.clear();
    _eventPoints.clear();
    CollectCollisionEvents();
    CollectTriggerEvents();

    auto events = std::move(_events);
    _events.clear();
    Deliver(events);
    _events = std::move(events);
}

// MovePosition targets set since the last step.
void PhysicsWorldImpl::ApplyMovePositions() {
    for (Rigidbody2D* rb : _bodies) {
        BodyState& st = *rb->_state;
        if (!st.hasMove) continue;
        st.hasMove = false;
        Transform& t = rb->GetTransform();
        t.SetPosition({st.moveTarget, t.Position().z});
    }
}

// Remembers each moving body's pose before the solve and holds its frozen axes still.
void PhysicsWorldImpl::PrepareBodiesForSolve() {
    for (Rigidbody2D* rb : _bodies) {
        b2Body* body = rb->_state->body;
        if (body->GetType() == b2_staticBody) continue;
        rb->_state->preStepPosition = body->GetPosition();
        rb->_state->preStepAngle = body->GetAngle();
        rb->_state->preStepTransform = body->GetTransform();
        if (rb->Constraints.FreezePositionX || rb->Constraints.FreezePositionY) {
            b2Vec2 v = body->GetLinearVelocity();
            if (rb->Constraints.FreezePositionX) v.x = 0;
            if (rb->Constraints.FreezePositionY) v.y = 0;
            body->SetLinearVelocity(v);
        }
    }
}

// Solved bodies write their places back into their objects.
void PhysicsWorldImpl::WriteBackSolvedBodies() {
    // Writing transforms changes no body list, so the loop may index it directly.
    for (std::size_t bi = 0; bi < _bodies.size(); ++bi) {
        Rigidbody2D* rb = _bodies[bi];
        BodyState& st = *rb->_state;
        b2Body* body = st.body;
        if (!body || body->GetType() == b2_staticBody || !body->IsAwake()) continue;
        b2Vec2 p = body->GetPosition();
        b2Vec2 v = body->GetLinearVelocity();
        bool clamp = false;
        if (rb->Constraints.FreezePositionX) {
            p.x = st.preStepPosition.x;
            v.x = 0;
            clamp = true;
        }
        if (rb->Constraints.FreezePositionY) {
            p.y = st.preStepPosition.y;
            v.y = 0;
            clamp = true;
        }
        if (clamp) {
            body->SetTransform(p, body->GetAngle());
            body->SetLinearVelocity(v);
        }
        float angle = body->GetAngle();
        Transform& t = rb->GetTransform();
        if (p != st.preStepPosition) t.SetPosition({p.x, p.y, t.Position().z});
        if (angle != st.preStepAngle && !rb->Constraints.FreezeRotation) t.SetEulerZ(angle * mathf::Rad2Deg);
    }
}

// Solid contacts of dynamic bodies, from Box2D.
void PhysicsWorldImpl::CollectCollisionEvents() {
    struct Touch {
        Pair pair;
        b2Contact* contact;
        bool operator<(const Touch& o) const { return pair < o.pair; }
    };
    static thread_local std::vector<Touch> touches;
    touches.clear();
    for (b2Contact* c = _world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) continue;
        Collider2D* ca = ColliderOf(fa);
        Collider2D* cb = ColliderOf(fb);
        if (ca == cb) continue;
        touches.push_back({MakePair(ca, cb), c});
    }
    std::stable_sort(touches.begin(), touches.end());
    std::vector<Pair>& collisions = _collisionScratch;
    collisions.clear();
    for (std::size_t i = 0; i < touches.size();) {
        std::size_t j = i;
        Event e{EventKind::CollisionEnter, touches[i].pair};
        e.firstPoint = _eventPoints.size();
        bool foundApproach = false;
        for (; j < touches.size() && touches[j].pair == touches[i].pair; ++j) {
            b2Contact* c = touches[j].contact;
            bool flipped = ColliderOf(c->GetFixtureA()) != e.pair.a;
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            b2Vec2 n = flipped ? -wm.normal : wm.normal;
            for (int32 k = 0; k < c->GetManifold()->pointCount; ++k) _eventPoints.push_back({V2(wm.points[k]), V2(n)});
            if (!foundApproach) {
                for (auto& a : _approaches)
                    if (a.contact == c) {
                        e.relativeVelocity = V2(flipped ? -a.relativeVelocity : a.relativeVelocity);
                        foundApproach = true;
                        break;
                    }
            }
        }
        if (!foundApproach) {
            b2Vec2 va = touches[i].contact->GetFixtureA()->GetBody()->GetLinearVelocity();
            b2Vec2 vb = touches[i].contact->GetFixtureB()->GetBody()->GetLinearVelocity();
            bool flipped = ColliderOf(touches[i].contact->GetFixtureA()) != e.pair.a;
            e.relativeVelocity = V2(flipped ? vb - va : va - vb);
        }
        e.pointCount = _eventPoints.size() - e.firstPoint;
        auto old = std::lower_bound(_collisionPairs.begin(), _collisionPairs.end(), e.pair);
        if (old != _collisionPairs.end() && *old == e.pair) {
            e.kind = EventKind::CollisionStay;
            e.pair.toldA = old->toldA;
            e.pair.toldB = old->toldB;
        }
        e.slot = collisions.size();
        collisions.push_back(e.pair);
        _events.push_back(e);
        i = j;
    }
    for (const Pair& p : _collisionPairs)
        if (!std::binary_search(collisions.begin(), collisions.end(), p))
            _events.push_back(Event{EventKind::CollisionExit, p});
    std::swap(_collisionPairs, collisions);
}

// Triggers, from our own pass: Box2D makes no contacts between bodies it does not solve.
void PhysicsWorldImpl::CollectTriggerEvents() {
    FindTriggerPairs(_pairScratch);
    // At most one event per old and new pair: room for them all first, so each is written in
    // place.
    _events.reserve(_events.size() + _triggerPairs.size() + _pairScratch.size());
    auto o = _triggerPairs.begin();
    auto n = _pairScratch.begin();
    while (o != _triggerPairs.end() || n != _pairScratch.end()) {
        if (n == _pairScratch.end() || (o != _triggerPairs.end() && *o < *n)) {
            _events.push_back(Event{EventKind::TriggerExit, *o++});
        } else if (o == _triggerPairs.end() || *n < *o) {
            Event& e = _events.emplace_back(Event{EventKind::TriggerEnter, *n});
            e.slot = static_cast<std::size_t>(n++ - _pairScratch.begin());
        } else {
            n->toldA = o->toldA;
            n->toldB = o->toldB;
            Event& e = _events.emplace_back(Event{EventKind::TriggerStay, *n});
            e.slot = static_cast<std::size_t>(n++ - _pairScratch.begin());
            ++o;
        }
    }
    std::swap(_triggerPairs, _pairScratch);
}

inline const PhysicsWorldImpl::Pair* PhysicsWorldImpl::HeldTriggerPair(const Event& e) const {
    const std::vector<Pair>& set = _triggerPairs;
    if (e.slot < set.size() && set[e.slot] == e.pair) return &set[e.slot];
    auto it = std::lower_bound(set.begin(), set.end(), e.pair);
    return it != set.end() && *it == e.pair ? &*it : nullptr;
}

void PhysicsWorldImpl::Deliver(const std::vector<Event>& events) {
    for (const Event& e : events) {
        if (e.kind != EventKind::TriggerStay) {
            DeliverOne(e, true);
            DeliverOne(e, false);
            continue;
        }
        // Most events are stays: DeliverOne's steps for both sides, with the pair looked up
        // again for the second side only when a call to the first may have changed the set.
        const Pair* held = HeldTriggerPair(e);
        if (!held) continue;
        if (held->toldA && CallStay(*e.pair.a, *e.pair.b)) {
            held = HeldTriggerPair(e);
            if (!held) continue;
        }
        if (held->toldB) CallStay(*e.pair.b, *e.pair.a);
    }
}

// Whether a component on the collider's object, or on its body's object, may hear contact call
// n. The bits are read at delivery, so a component attached by an earlier call of the step
// counts. Most contacts reach no one (the tile map's side, a dead guard's), and cost this only.
bool PhysicsWorldImpl::MayHear(const Collider2D& self, int n) {
    const Object& own = self.GetObject();
    if (own.ContactHearers(n)) return true;
    const Rigidbody2D* rb = self._state->rb;
    return rb && &rb->GetObject() != &own && rb->GetObject().ContactHearers(n);
}

void PhysicsWorldImpl::DeliverOne(const Event& e, bool toA) {
    const bool trigger = e.kind <= EventKind::TriggerExit;
    if (e.kind == EventKind::TriggerExit || e.kind == EventKind::CollisionExit) {
        if (!(toA ? e.pair.toldA : e.pair.toldB)) return;
    } else {
        // An earlier call may have ended the pair (a disabled or moved collider).
        auto& set = trigger ? _triggerPairs : _collisionPairs;
        auto it = e.slot < set.size() && set[e.slot] == e.pair ? set.begin() + static_cast<std::ptrdiff_t>(e.slot)
                                                               : std::lower_bound(set.begin(), set.end(), e.pair);
        if (it == set.end() || !(*it == e.pair)) return;
        bool& told = toA ? it->toldA : it->toldB;
        if (e.kind == EventKind::TriggerEnter || e.kind == EventKind::CollisionEnter) told = true;
        else if (!told) return;
    }
    Collider2D& self = toA ? *e.pair.a : *e.pair.b;
    if (!MayHear(self, static_cast<int>(e.kind))) return;
    Collider2D& other = toA ? *e.pair.b : *e.pair.a;
    if (trigger) {
        CallTrigger(e.kind, self, other);
        return;
    }
    Collision2D col;
    col.collider = &other;
    col.otherCollider = &self;
    col.rigidbody = other._state->rb;
    col.relativeVelocity = toA ? -e.relativeVelocity : e.relativeVelocity;
    col.contacts.reserve(e.pointCount);
    for (std::size_t i = 0; i < e.pointCount; ++i) {
        ContactPoint2D p = _eventPoints[e.firstPoint + i];
        // Normals point from the other collider towards ours.
        if (toA) p.normal = -p.normal;
        col.contacts.push_back(p);
    }
    CallCollision(e.kind, self, other, col);
}

namespace {
// Indexed by EventKind, which is also the order of Component's contact calls.
constexpr const char* CallNames[] = {"OnTriggerEnter2D",   "OnTriggerStay2D",   "OnTriggerExit2D",
                                     "OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"};

// Contact call n (numbered as EventKind numbers them) about the other collider or the collision.
void Call(Component& c, int n, Collider2D* other, const Collision2D* col) {
    switch (n) {
    case 0: c.OnTriggerEnter2D(*other); return;
    case 1: c.OnTriggerStay2D(*other); return;
    case 2: c.OnTriggerExit2D(*other); return;
    case 3: c.OnCollisionEnter2D(*col); return;
    case 4: c.OnCollisionStay2D(*col); return;
    default: c.OnCollisionExit2D(*col); return;
    }
}

[[gnu::noinline, gnu::cold]] void LogFailedCall(Engine& engine, const Object& target, int n, const char* why) {
    engine.GetLog().Error(std::string(CallNames[n]) + " of '" + target.Name() + "' failed" + (why ? ": " : "") +
                          (why ? why : ""));
}

// Contact call n, made by `call`, to the components of the target that may hear it, in attach
// order. A handler that throws is logged and the rest still hear.
template <class Fn>
inline void CallComponents(Engine& engine, Object& target, int n, Fn&& call) {
    const auto& comps = target.Components();
    auto one = [&](std::size_t i) __attribute__((always_inline)) {
        Component& comp = *comps[i];
        if (comp.HearsContactCall(n)) {
            if (comp.IsActiveAndEnabled()) {
                try {
                    call(comp);
                } catch (const std::exception& ex) {
                    LogFailedCall(engine, target, n, ex.what());
                } catch (...) {
                    LogFailedCall(engine, target, n, nullptr);
                }
            }
            // Its class left the call to the base, which has now run: no need to ask again.
            if (comp.HearsContactCall(n)) return;
        }
        target.NoteDeafToContactCall(n, i);
    };
    // Components attached by a call wait for the next step.
    const std::size_t count = comps.size();
    if (count > 32) {
        for (std::size_t i = 0; i < count && i < comps.size(); ++i) one(i);
        return;
    }
    for (std::uint32_t bits = target.ContactHearers(n); bits; bits &= bits - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(bits));
        if (i >= count || i >= comps.size()) break;
        one(i);
    }
}

// The collider's own object, then its body's object, which hears about its child colliders too.
template <class Fn>
inline void CallReceivers(Engine& engine, Collider2D& self, Rigidbody2D* rb, int n, Fn&& call) {
    Object& own = self.GetObject();
    CallComponents(engine, own, n, call);
    if (rb && &rb->GetObject() != &own) CallComponents(engine, rb->GetObject(), n, call);
}
}  // namespace

bool PhysicsWorldImpl::CallStay(Collider2D& self, Collider2D& other) {
    constexpr int Stay = static_cast<int>(EventKind::TriggerStay);
    Object& own = self.GetObject();
    const Rigidbody2D* rb = self._state->rb;
    Object* body = rb && &rb->GetObject() != &own ? &rb->GetObject() : nullptr;
    if (!own.ContactHearers(Stay) && !(body && body->ContactHearers(Stay))) return false;  // as MayHear
    auto call = [&](Component& c) { c.OnTriggerStay2D(other); };
    CallComponents(_engine, own, Stay, call);
    if (body) CallComponents(_engine, *body, Stay, call);
    return true;
}

void PhysicsWorldImpl::CallTrigger(EventKind kind, Collider2D& self, Collider2D& other) {
    static_assert(static_cast<int>(EventKind::TriggerEnter) == 0 && static_cast<int>(EventKind::TriggerStay) == 1 &&
                  static_cast<int>(EventKind::TriggerExit) == 2 && static_cast<int>(EventKind::CollisionEnter) == 3 &&
                  static_cast<int>(EventKind::CollisionStay) == 4 && static_cast<int>(EventKind::CollisionExit) == 5);
    if (kind > EventKind::TriggerExit) return;
    const int n = static_cast<int>(kind);
    CallReceivers(_engine, self, self._state->rb, n, [&](Component& c) { Call(c, n, &other, nullptr); });
}

void PhysicsWorldImpl::CallCollision(EventKind kind, Collider2D& self, Collider2D&, const Collision2D& col) {
    if (kind < EventKind::CollisionEnter) return;
    const int n = static_cast<int>(kind);
    CallReceivers(_engine, self, self._state->rb, n, [&](Component& c) { Call(c, n, nullptr, &col); });
}

void PhysicsWorldImpl::SendExits(Collider2D& c) {
    if (_engine.IsUnloading()) {
        // No exits go out during an unload; SceneUnloaded drops the pairs.
        _unloadedKeys.push_back(c.CreationIndex());
        return;
    }
    std::vector<Pair> triggers, collisions;
    auto take = [&](std::vector<Pair>& set, std::vector<Pair>& into) {
        for (auto it = set.begin(); it != set.end();) {
            if (it->a == &c || it->b == &c) {
                into.push_back(*it);
                it = set.erase(it);
            } else {
                ++it;
            }
        }
    };
    take(_triggerPairs, triggers);
    take(_collisionPairs, collisions);
    for (const Pair& p : triggers) {
        Event e{EventKind::TriggerExit, p};
        DeliverOne(e, true);
        DeliverOne(e, false);
    }
    for (const Pair& p : collisions) {
        Event e{EventKind::CollisionExit, p};
        DeliverOne(e, true);
        DeliverOne(e, false);
    }
}

void PhysicsWorldImpl::SceneUnloaded() {
    // Colliders removed in the unload may be freed: match them by creation index only.
    std::sort(_unloadedKeys.begin(), _unloadedKeys.end());
    auto gone = [&](const Pair& p) {
        return std::binary_search(_unloadedKeys.begin(), _unloadedKeys.end(), p.ka) ||
               std::binary_search(_unloadedKeys.begin(), _unloadedKeys.end(), p.kb);
    };
    std::erase_if(_triggerPairs, gone);
    std::erase_if(_collisionPairs, gone);
    _unloadedKeys.clear();
    CloseHoles();
    auto stale = [](const Pair& p) { return !p.a->_state->live || !p.b->_state->live; };
    std::erase_if(_triggerPairs, stale);
    std::erase_if(_collisionPairs, stale);
    _owner._debugLines.clear();
}

}  // namespace platform
