#pragma once
// Inside the physics world: the Box2D world, the layer matrix, which shapes sit where, and the
// pair sets of the contact pass. Only the physics sources include this (and the benchmark,
// which compares our queries with raw Box2D on the same world).
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/layer_trees.h"
#include "platform/physics/physics.h"

namespace platform {

inline b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 V2(b2Vec2 v) { return {v.x, v.y}; }

class PhysicsWorldImpl;

struct ColliderState {
    PhysicsWorldImpl* world = nullptr;  // once enabled; the engine keeps its services longer than any object
    b2Body* body = nullptr;
    bool ownsBody = false;
    // A trigger on a rigid body keeps its fixtures on a body of its own that Box2D never
    // steps or pairs (it is disabled there), placed where the rigid body stands: Box2D makes
    // no contacts with triggers, and our own pass finds their pairs in the query trees.
    bool heldApart = false;
    bool live = false;  // placed in the world: enabled, on an active object
    Rigidbody2D* rb = nullptr;
    std::vector<b2Fixture*> fixtures;
    std::vector<std::uint64_t> fixtureOrder;  // when each fixture was made, for the body's mass
    std::vector<std::unique_ptr<QueryProxy>> queryProxies;  // the fixtures' children in the query trees
    std::unique_ptr<TileGrid> grid;                          // holds them instead, for a static tile map
    // From the object's scaled local space to the body's frame, as built.
    b2Transform toBody;
    Vec2 scale{1, 1};
    Vec2 builtOffset{};
    bool builtTrigger = false;
    bool building = false;
    std::size_t liveSlot = 0;      // in PhysicsWorldImpl::_live
    std::uint64_t liveOrder = 0;   // when it was placed: adoption keeps this order
};

struct BodyState {
    b2Body* body = nullptr;
    bool live = false;
    std::vector<Collider2D*> colliders;
    // Kept while there is no Box2D body yet.
    Vec2 velocity{};
    float angularVelocity = 0;
    bool hasMove = false;
    Vec2 moveTarget{};
    b2Vec2 preStepPosition{};
    float preStepAngle = 0;
    b2Transform preStepTransform{};  // the body's frame before the solve, to see whether it moved
    bool refusalLogged = false;
    std::size_t bodySlot = 0;  // in PhysicsWorldImpl::_bodies
};

class PhysicsWorldImpl : public b2ContactFilter, public b2ContactListener {
public:
    PhysicsWorldImpl(Engine& engine, PhysicsWorld& owner);
    ~PhysicsWorldImpl() override;

    static PhysicsWorldImpl& Of(Engine& engine) { return *PhysicsWorld::Of(engine)._impl; }
    static PhysicsWorldImpl* Find(Engine& engine) {
        auto* w = engine.FindService<PhysicsWorld>();
        return w ? w->_impl.get() : nullptr;
    }
    static Collider2D* ColliderOf(const b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }

    b2World& World() { return _world; }
    const b2BroadPhase& BroadPhase() const { return _world.GetContactManager().m_broadPhase; }

    // --- layers
    bool LayersCollide(int a, int b) const {
        return a >= 0 && a < 32 && b >= 0 && b < 32 && (_matrix[a] >> b & 1u);
    }
    void IgnoreLayers(int a, int b, bool ignore);

    // --- colliders and bodies
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void RebuildCollider(Collider2D& c);
    void AddShape(Collider2D& c, b2Shape& shape);
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void UpdateMass(Rigidbody2D& rb);
    void UpdateBodySettings(Rigidbody2D& rb);
    void TriggerChanged(Collider2D& c);

    // --- transforms
    void TransformChanged(Object& o);
    void LayerChanged(Object& o);
    // Brings moved shapes to their objects' places; cheap when nothing moved.
    void Sync() {
        if (!_dirty.empty()) SyncMoved();
    }
    void ApplyFieldWrites();  // public fields written directly since the last step

    // --- queries (the public ones wrap these)
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t mask);
    // masks[i * maskStride] for ray i (stride 0: one mask for all).
    void RaycastFan(const Vec2* origins, std::size_t n, Vec2 direction, float distance, const std::uint32_t* masks,
                    std::size_t maskStride, RaycastHit2D* out);
    void RaycastAll(Vec2 origin, Vec2 direction, float distance, std::uint32_t mask, std::vector<RaycastHit2D>& out);
    void CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, std::uint32_t mask, bool firstOnly,
                       std::vector<RaycastHit2D>& out);
    void OverlapShape(const b2Shape& shape, Vec2 center, std::uint32_t mask, bool firstOnly,
                      std::vector<RaycastHit2D>& out);
    Collider2D* OverlapPoint(Vec2 point, std::uint32_t mask);
    bool Accept(const b2Fixture* f, std::uint32_t mask) const;
    RaycastHit2D CastChecked(Vec2 origin, Vec2 dir, Vec2 end, float len, std::uint32_t mask);
    const LayerTrees& QueryTrees() const { return _queryTrees; }

    // --- contacts
    void Step();
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    void SceneUnloaded();

    // b2ContactFilter / b2ContactListener
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;

    std::vector<RaycastHit2D> hitScratch;  // for the single-result queries: no allocation per call

private:
    struct Node {
        std::vector<Collider2D*> colliders;
        Rigidbody2D* rb = nullptr;
    };
    struct Pair {
        std::uint64_t ka = 0, kb = 0;  // creation indexes, ka < kb
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        // Which sides have been told the enter: an exit goes only to those, so a pair that
        // ends inside the first side's enter call never reaches the other side at all.
        bool toldA = false, toldB = false;
        bool operator<(const Pair& o) const { return ka != o.ka ? ka < o.ka : kb < o.kb; }
        bool operator==(const Pair& o) const { return ka == o.ka && kb == o.kb; }
    };
    enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
    struct Event {
        EventKind kind;
        Pair pair;
        std::size_t firstPoint = 0, pointCount = 0;  // into _eventPoints (world, normal from a to b)
        Vec2 relativeVelocity{};                     // of a relative to b
        // Where the pair stood in its set when the event was made: delivery looks there
        // first, and searches only when an earlier call has changed the set.
        std::size_t slot = SIZE_MAX;
    };

    static Pair MakePair(Collider2D* x, Collider2D* y);
    Rigidbody2D* BodyFor(const Object& o) const;
    void PlaceCollider(Collider2D& c);
    void DestroyFixtures(Collider2D& c);
    void SyncCollider(Collider2D& c, Rigidbody2D* own);  // own: the body on c's object, if any
    void SyncBody(Rigidbody2D& rb);
    bool SetBodyPose(b2Body& body, b2Vec2 position, float angle);  // false: it was there already
    void MoveQueryProxies(Collider2D& c);
    static bool HoldsApart(const Collider2D& c, const Rigidbody2D* rb) { return c.IsTrigger && rb; }
    void GridCollider(Collider2D& c);
    void Detach(Collider2D& c);
    // An object's node is found through the object itself, never by a look-up: moved
    // objects are asked for theirs a few hundred times a step. The map only owns them.
    Node& NodeOf(const Object& o) {
        Node& n = _nodes[&o];
        o._physicsNode = &n;  // nodes of an unordered map stay where they are
        return n;
    }
    static Node* NodeIn(const Object& o) { return static_cast<Node*>(o._physicsNode); }
    void DropNode(const Object& o);

    // --- the phases of a step
    void ApplyMovePositions();
    void PrepareBodiesForSolve();
    void WriteBackSolvedBodies();
    void CollectCollisionEvents();
    void CollectTriggerEvents();
    void FindTriggerPairs(std::vector<Pair>& out);
    void FindTriggerPairs(std::vector<Pair>& out, bool search);
    void SyncMoved();
    void FindCollisionPairs(std::vector<Pair>& out, std::vector<b2Contact*>& contacts);
    void Deliver(const std::vector<Event>& events);
    void DeliverOne(const Event& e, bool toA);
    static bool MayHear(const Collider2D& self, int n);
    // A stay call to self about other; false when no component could hear it (none was called).
    bool CallStay(Collider2D& self, Collider2D& other);
    // The event's pair in the trigger set, if an earlier call has not ended it.
    const Pair* HeldTriggerPair(const Event& e) const;
    void CallTrigger(EventKind kind, Collider2D& self, Collider2D& other);
    void CallCollision(EventKind kind, Collider2D& self, Collider2D& other, const Collision2D& c);
    void SendExits(Collider2D& c);

    Engine& _engine;
    PhysicsWorld& _owner;
    b2World _world;
    LayerTrees _queryTrees;
    std::uint32_t _matrix[32];
    std::unordered_map<const Object*, Node> _nodes;
    // Removal leaves a hole (null) that the next step closes, so removing is O(1) and
    // the order of the rest is kept.
    std::vector<Collider2D*> _live;       // placed colliders
    std::vector<Rigidbody2D*> _bodies;    // live bodies, creation order kept on insert
    std::size_t _holes = 0;
    std::uint64_t _nextLiveOrder = 1;
    std::uint64_t _nextFixtureOrder = 1;
    void CloseHoles();
    // Pairs of colliders removed while a scene unloads are dropped in one pass afterwards,
    // not one scan of the pair sets per collider.
    std::vector<std::uint64_t> _unloadedKeys;
    // Box2D unbuffers a destroyed proxy with a scan of every proxy moved or made since its
    // last step; between steps (a scene build or unload) that buffer is flushed before it
    // grows large, so building and unloading stay linear.
    std::size_t _bufferedMoves = 0;
    void NoteMoves(std::size_t proxies);
    void FlushMovesBeforeDestroy();
    std::vector<Ref<Object>> _dirty;
    const Object* _lastDirty = nullptr;
    std::vector<const Object*> _dirtyScratch;

    std::vector<Pair> _triggerPairs;    // sorted
    std::vector<Pair> _collisionPairs;  // sorted
    std::vector<Pair> _pairScratch;
    std::vector<Pair> _searchScratch;  // debug builds: the same pairs found by searching
    std::vector<Pair> _freshPairs;           // found in this step and not in the last
    std::vector<unsigned char> _heldPairs;   // by _triggerPairs' slots: found again in this step
    std::vector<Pair> _collisionScratch;
    std::vector<b2Contact*> _contactScratch;
    std::vector<Event> _events;
    std::vector<ContactPoint2D> _eventPoints;
    struct Approach {
        b2Contact* contact;
        b2Vec2 relativeVelocity;
    };
    std::vector<Approach> _approaches;  // contacts begun in this step, velocities before the solve
    bool _stepping = false;
};

}  // namespace platform
