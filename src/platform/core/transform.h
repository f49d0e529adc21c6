#pragma once
// Position, z rotation and scale of an object relative to its parent. The rotation is one
// float angle in degrees, read back in [0, 360); quarter turns stay exact. World position
// composes translation, z rotation and x/y scale only, so a z scale of 0 is harmless.
// Non-finite positions, rotations and scales (and writes whose result would not be finite)
// are refused: the transform keeps its last finite value and logs one line per object.
#include "platform/core/math.h"

namespace platform {

class Object;

class Transform {
public:
    explicit Transform(Object& object) : _object(&object) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& GetObject() const { return *_object; }
    Transform* Parent() const;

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
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec2 TransformDirection(Vec2 local) const { return mathf::Rotate(local, EulerZ()); }

private:
    friend class Object;
    void Changed();
    bool Refuse(bool finite);
    Object* _object;
    Vec3 _localPosition{};
    float _localRotation = 0;
    Vec3 _localScale{1, 1, 1};
    bool _refusalLogged = false;
};

}  // namespace platform
