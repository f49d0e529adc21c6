/*
 * Converts between an object's own placement and the world by walking its chain of parents.
 * Setters refuse non-finite input, store the local value and call Changed, which tells the engine.
 * World position and angle are worked out on demand and kept with the revision they belong to, so
 * they are computed again only after it has moved; scale and point conversions are computed on
 * every call.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace platform {

namespace {
// A zero scale has no inverse; answering 0 keeps infinities and NaN out of InverseTransformPoint.
float SafeDivide(float v, float by) { return by != 0.0f ? v / by : 0.0f; }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// A NaN or infinity would reach Box2D, which aborts on it.
bool Transform::Refuse(bool finite) {
    if (finite) return false;
    if (!_refusalLogged) {
        _refusalLogged = true;
        _object->GetEngine().GetLog().Error("Transform of '" + _object->Name() +
                                            "' refused a non-finite value; it keeps its last one");
    }
    return true;
}

void Transform::Changed() { _object->GetEngine().NotifyTransformChanged(*_object); }

void Transform::SetLocalPosition(Vec3 p) {
    if (Refuse(Finite(p))) return;
    _localPosition = p;
    Changed();
}

Vec3 Transform::Position() const {
    const Transform* parent = Parent();
    if (!parent) return _localPosition;
    std::uint64_t revision = WorldRevision();
    if (revision != _positionRevision) {
        _position = parent->TransformPoint(_localPosition);
        _positionRevision = revision;
    }
    return _position;
}

void Transform::SetPosition(Vec3 p) {
    if (Refuse(Finite(p))) return;
    const Transform* parent = Parent();
    Vec3 local = parent ? parent->InverseTransformPoint(p) : p;
    // A finite point can still overflow on its way into parent space, for example when divided by
    // a tiny scale, so the result is tested before it is stored.
    if (Refuse(Finite(local))) return;
    _localPosition = local;
    Changed();
}

void Transform::SetLocalEulerZ(float degrees) {
    if (Refuse(std::isfinite(degrees))) return;
    _localRotation = mathf::NormalizeAngle(degrees);
    Changed();
}

float Transform::EulerZ() const {
    std::uint64_t revision = WorldRevision();
    if (revision == _rotationRevision) return _rotation;
    float sum = _localRotation;
    // Angles add up without regard to scale: a child at 350 degrees under a parent at 20 sums to
    // 370 and reads 10.
    for (const Transform* p = Parent(); p; p = p->Parent()) sum += p->_localRotation;
    _rotation = mathf::NormalizeAngle(sum);
    _rotationRevision = revision;
    return _rotation;
}

void Transform::SetEulerZ(float degrees) {
    const Transform* parent = Parent();
    SetLocalEulerZ(parent ? degrees - parent->EulerZ() : degrees);
}

void Transform::SetLocalScale(Vec3 s) {
    if (Refuse(Finite(s))) return;
    _localScale = s;
    Changed();
}

Vec3 Transform::LossyScale() const {
    Vec3 s = _localScale;
    for (const Transform* p = Parent(); p; p = p->Parent()) {
        s.x *= p->_localScale.x;
        s.y *= p->_localScale.y;
        s.z *= p->_localScale.z;
    }
    return s;
}

Vec2 Transform::Right() const { return mathf::Rotate({1, 0}, EulerZ()); }
Vec2 Transform::Up() const { return mathf::Rotate({0, 1}, EulerZ()); }

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, rotate, then translate: with position (10, 0), scale 2 and a turn of 90 degrees,
    // local (1, 0) becomes (2, 0), (0, 2) and finally (10, 2).
    Vec2 scaled{local.x * _localScale.x, local.y * _localScale.y};
    Vec2 rotated = mathf::Rotate(scaled, _localRotation);
    Vec3 inParent{_localPosition.x + rotated.x, _localPosition.y + rotated.y, _localPosition.z + local.z};
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

void Transform::TransformPoints(Vec2* points, std::size_t count) const {
    for (const Transform* t = this; t; t = t->Parent()) {
        float s = 0, c = 1;
        if (t->_localRotation != 0.0f) mathf::SinCosDegrees(t->_localRotation, s, c);
        for (std::size_t i = 0; i < count; ++i) {
            Vec2 scaled{points[i].x * t->_localScale.x, points[i].y * t->_localScale.y};
            Vec2 rotated{scaled.x * c - scaled.y * s, scaled.x * s + scaled.y * c};
            points[i] = {t->_localPosition.x + rotated.x, t->_localPosition.y + rotated.y};
        }
    }
}

Rect Transform::BoundsOf(const Rect& local) const {
    float x0 = local.x, x1 = local.xMax(), y0 = local.y, y1 = local.yMax();
    const Transform* t = this;
    for (; t && t->_localRotation == 0.0f; t = t->Parent()) {
        x0 = t->_localPosition.x + x0 * t->_localScale.x;
        x1 = t->_localPosition.x + x1 * t->_localScale.x;
        y0 = t->_localPosition.y + y0 * t->_localScale.y;
        y1 = t->_localPosition.y + y1 * t->_localScale.y;
    }
    // A negative scale swaps the edges, hence the minimum and absolute value: edges 1 and 3 scaled
    // by -2 become -2 and -6, giving x = -6 and width 4.
    if (!t) return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    // A turned transform from here on: the corners part ways.
    Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // The edges are now in the local space of t, the first turned transform, so the walk goes on
    // from t and not from this.
    t->TransformPoints(corners, 4);
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (Vec2 w : corners) {
        minX = std::min(minX, w.x);
        minY = std::min(minY, w.y);
        maxX = std::max(maxX, w.x);
        maxY = std::max(maxY, w.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* parent = Parent();
    Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    // Undoes TransformPoint in reverse order; the recursion has already undone the outer parents.
    Vec2 d{inParent.x - _localPosition.x, inParent.y - _localPosition.y};
    Vec2 unrotated = mathf::Rotate(d, -_localRotation);
    return {SafeDivide(unrotated.x, _localScale.x), SafeDivide(unrotated.y, _localScale.y),
            inParent.z - _localPosition.z};
}

}  // namespace platform
