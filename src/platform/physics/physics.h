#pragma once
// The public face of 2D physics: colliders, bodies and queries. Box2D stays behind this
// header. The physics world is an engine service: PhysicsWorld::Of(engine).
//
// Query rules the game relies on:
// - queries take a layer mask, see triggers, and skip disabled colliders and inactive objects;
// - a ray (or cast) whose origin lies inside a collider reports it at distance 0, point = origin;
// - a miss is the empty hit: no collider, point (0, 0), distance 0;
// - results with several hits come sorted by distance, then by creation order.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/engine.h"

namespace platform {

class Collider2D;
class Rigidbody2D;
class PhysicsWorldImpl;
struct ColliderState;
struct BodyState;

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // valid until the end of the frame
    Vec2 point{};
    Vec2 normal{};
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
    Object* GetObject() const;
    Transform* GetTransform() const;
};

struct ContactPoint2D {
    Vec2 point{};
    Vec2 normal{};
};

struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // ours
    Rigidbody2D* rigidbody = nullptr;     // the other body, if any
    Vec2 relativeVelocity{};  // the other's velocity minus ours; at enter, as it was before the impact
    std::vector<ContactPoint2D> contacts;  // normals point from the other collider towards ours
    Object* GetObject() const;
};

}  // namespace platform

namespace platform {

// Base of every collider. Shapes follow the object's transform at once: a query made right
// after a transform write sees the new place. Trigger and collision calls go to the enabled
// components of the collider's object (and of its body's object, when that is a parent).
// Disabling, deactivating or destroying a collider sends its exits inside that call.
class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    bool IsTrigger = false;
    Vec2 Offset{};

    void SetTrigger(bool trigger);
    void SetOffset(Vec2 offset);
    // World-space bounds of the shape as placed now.
    Rect Bounds() const;
    // The body this collider belongs to: on its object or nearest parent; may be none.
    Rigidbody2D* AttachedRigidbody() const;
    // Whether this collider and the other currently overlap (the trigger/contact pair set).
    bool IsTouching(const Collider2D& other) const;
    // Whether a world point lies inside the shape.
    bool OverlapPoint(Vec2 point) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    friend class PhysicsWorld;
    friend class PhysicsWorldImpl;
    virtual void BuildShapes() = 0;  // (re)creates the Box2D fixtures
    void Rebuild();

    // Shapes for BuildShapes, in the object's local space: the offset, the object's lossy
    // scale (a negative one mirrors) and its place on the body are applied here.
    void AddBoxShape(Vec2 center, Vec2 size, float angleDegrees = 0, float edgeRadius = 0);
    void AddCircleShape(Vec2 center, float radius);
    // Any simple polygon: convex ones of up to 8 points make one shape, others are split.
    void AddPolygonShape(const std::vector<Vec2>& points);
    void AddEdgeShape(Vec2 a, Vec2 b);
    // Whether public fields were written since the shapes were built (checked each step,
    // so a field written directly takes effect at the next step; the setters act at once).
    virtual bool FieldsChanged() const { return false; }
    // A static tile map: queries walk its grid of cells instead of a tree of its tiles.
    virtual bool AnswersByGrid() const { return false; }

private:
    std::unique_ptr<ColliderState> _state;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 Size{1, 1};
    float EdgeRadius = 0;
    void SetSize(Vec2 size);

protected:
    void BuildShapes() override;
    bool FieldsChanged() const override { return Size != _builtSize || EdgeRadius != _builtEdgeRadius; }

private:
    Vec2 _builtSize{1, 1};
    float _builtEdgeRadius = 0;
};

class CircleCollider2D : public Collider2D {
public:
    float Radius = 0.5f;
    void SetRadius(float radius);

protected:
    void BuildShapes() override;
    bool FieldsChanged() const override { return Radius != _builtRadius; }

private:
    float _builtRadius = 0.5f;
};

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> Points;  // convex, local space; at most 8
    void SetPoints(std::vector<Vec2> points);

protected:
    void BuildShapes() override;
    bool FieldsChanged() const override { return Points != _builtPoints; }

private:
    std::vector<Vec2> _builtPoints;
};

class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vec2> Points;  // an open chain, local space
    void SetPoints(std::vector<Vec2> points);

protected:
    void BuildShapes() override;
    bool FieldsChanged() const override { return Points != _builtPoints; }

private:
    std::vector<Vec2> _builtPoints;
};

enum class BodyType { Dynamic, Kinematic, Static };
enum class CollisionDetection { Discrete, Continuous };

struct RigidbodyConstraints {
    bool FreezePositionX = false;
    bool FreezePositionY = false;
    bool FreezeRotation = false;
};

class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    BodyType Type = BodyType::Dynamic;
    float GravityScale = 1;
    float Mass = 1;
    CollisionDetection Detection = CollisionDetection::Discrete;
    RigidbodyConstraints Constraints;

    void SetBodyType(BodyType type);
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    void SetGravityScale(float scale);
    void SetConstraints(RigidbodyConstraints constraints);
    void AddForce(Vec2 force);
    void AddImpulse(Vec2 impulse);
    // Kinematic bodies: move to a position at the next step.
    void MovePosition(Vec2 position);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorldImpl;
    bool Refuse(bool finite);
    std::unique_ptr<BodyState> _state;
};

// The physics world of an engine: layers' collision matrix, bodies, queries, contacts.
class PhysicsWorld : public EngineService {
public:
    static PhysicsWorld& Of(Engine& engine) { return engine.Service<PhysicsWorld>(); }
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    // The collision matrix (all pairs collide at first). Applies to contacts and triggers.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const { return !GetIgnoreLayerCollision(layerA, layerB); }

    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask = Layers::All);
    // Rays of one direction and distance from several origins (a controller's fan): out[i] is
    // what Raycast from origins[i] answers, to the bit, for as many rays as both spans hold.
    // Cheaper than the rays one by one when they find nothing. The second form gives each
    // ray a mask of its own.
    void RaycastFan(std::span<const Vec2> origins, Vec2 direction, float distance, std::uint32_t layerMask,
                    std::span<RaycastHit2D> out);
    void RaycastFan(std::span<const Vec2> origins, Vec2 direction, float distance,
                    std::span<const std::uint32_t> layerMasks, std::span<RaycastHit2D> out);
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                         std::uint32_t layerMask = Layers::All);
    RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                            std::uint32_t layerMask = Layers::All);
    std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                            std::uint32_t layerMask = Layers::All);
    Collider2D* OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask = Layers::All);
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, std::uint32_t layerMask = Layers::All);
    Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle, std::uint32_t layerMask = Layers::All);
    std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                           std::uint32_t layerMask = Layers::All);
    Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = Layers::All);
    // False only when no shape on the mask's layers comes near the box: then no query inside
    // the box (a ray, a circle, a box) can meet anything there. A cheap test from the boxes
    // the queries themselves start from; true promises nothing. Not finite: true.
    bool MayMeet(Rect box, std::uint32_t layerMask);

    // Debug drawing of rays and shapes, for the renderer to show; no behaviour depends on it.
    struct DebugLine {
        Vec2 from, to;
        Color color;
    };
    // Inline: enemies draw a few hundred rays a step, and a call costs more than the line.
    void DrawRay(Vec2 origin, Vec2 vector, Color color) {
        if (_debugLines.size() < MaxDebugLines) _debugLines.push_back({origin, origin + vector, color});
    }
    const std::vector<DebugLine>& DebugLines() const { return _debugLines; }
    void ClearDebugLines() { _debugLines.clear(); }
    // Adds the outline of every placed shape to the debug lines (the renderer asks for it).
    void DrawShapes(Color color);

    int Order() const override { return 100; }
    void OnPhysicsStep() override;
    void OnFrameEnd() override;
    void OnSceneUnloaded() override;
    void OnTransformChanged(Object& object) override;
    void OnLayerChanged(Object& object) override;
    bool WantsObjectEvents() const override { return true; }

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class TilemapCollider2D;
    friend class PhysicsWorldImpl;
    static constexpr std::size_t MaxDebugLines = 1u << 16;
    std::unique_ptr<PhysicsWorldImpl> _impl;
    std::vector<DebugLine> _debugLines;
};

}  // namespace platform

namespace platform {

class TileShapeSource;

// One shape per occupied cell, from the tile's outline; rebuilt when the tile map's
// revision changes (after a refresh). Finds its TileShapeSource on the same object.
class TilemapCollider2D : public Collider2D {
public:
    void Refresh();
    void FixedUpdate() override;

protected:
    void BuildShapes() override;
    bool AnswersByGrid() const override { return true; }

private:
    unsigned _builtRevision = 0;
};

}  // namespace platform
