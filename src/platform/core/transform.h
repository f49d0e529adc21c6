#pragma once
// Position, z rotation and scale of an object relative to its parent. The rotation is one
// float angle in degrees, read back in [0, 360); quarter turns stay exact. World position
// composes translation, z rotation and x/y scale only, so a z scale of 0 is harmless.
// Non-finite positions, rotations and scales (and writes whose result would not be finite)
// are refused: the transform keeps its last finite value and logs one line per object.
#include <cstdint>

#include "platform/core/math.h"

namespace platform {

class Object;

class Transform {
public:
    explicit Transform(Object& object) : _object(&object) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& GetObject() const { return *_object; }
    inline Transform* Parent() const;

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    // Keeps z.
    void SetPosition2D(Vec2 p) { SetPosition({p, Position().z}); }
    void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }

    float LocalEulerZ() const { return mathf::NormalizeAngle(_localRotation); }
    void SetLocalEulerZ(float degrees);
    float EulerZ() const;
    void SetEulerZ(float degrees);
    void Rotate(float degrees) { SetLocalEulerZ(_localRotation + degrees); }

    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);
    Vec3 LossyScale() const;

    // Unit vectors of the object's x and y axes in the world (scale ignored).
    Vec2 Right() const;
    Vec2 Up() const;

    Vec3 TransformPoint(Vec3 local) const;
    // TransformPoint's x and y for several points at once, with the same arithmetic, walking
    // the parents once (a renderer's four corners every frame).
    void TransformPoints(Vec2* points, std::size_t count) const;
    // The world bounds of a rectangle in local space. While no transform on the way up is
    // turned, x and y keep apart and two of each are carried instead of four corners; the
    // numbers are TransformPoints' own (a zero may lose its sign, which no bound sees).
    Rect BoundsOf(const Rect& local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec2 TransformDirection(Vec2 local) const { return mathf::Rotate(local, EulerZ()); }

    // A number that is the same as long as this transform's world placement is: it moves on
    // whenever its own values, a parent's or the chain of parents change. Anything worked
    // out from the placement may be kept while it reads the same.
    std::uint64_t WorldRevision() const { return _revision; }

private:
    friend class Object;
    friend class Engine;
    static constexpr std::uint64_t NoRevision = ~std::uint64_t{0};
    void Changed();
    // Gives this transform and every one below it a number never handed out before.
    inline void Renumber(std::uint64_t revision);
    void RenumberChildren(std::uint64_t revision);
    bool Refuse(bool finite);
    Object* _object;
    Vec3 _localPosition{};
    float _localRotation = 0;
    Vec3 _localScale{1, 1, 1};
    // A change here or above, or a new parent, takes a fresh number from the engine's
    // counter for this transform and all below it: a read needs no walk up the chain, and
    // what moves is mostly a leaf.
    std::uint64_t _revision = 0;
    // World position and rotation as last worked out, and the revision they belong to.
    mutable std::uint64_t _positionRevision = NoRevision;
    mutable std::uint64_t _rotationRevision = NoRevision;
    mutable Vec3 _position{};
    mutable float _rotation = 0;
    bool _refusalLogged = false;
};

}  // namespace platform

// Parent() and Renumber() are defined with Object, which every user of a transform gets.
#include "platform/core/object.h"
