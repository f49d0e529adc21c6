/*
 * Forwards a component's motion settings to a Box2D body that may or may not exist at the moment.
 * While there is no body, velocities are kept in the BodyState and read back from there; with one,
 * the getters ask Box2D. Vector and float inputs pass through Refuse before they are stored or
 * forwarded. Angles are degrees on this side and radians in Box2D.
 */
#include "platform/physics/physics_world_impl.h"

namespace platform {

namespace {
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

// A NaN or infinity would reach Box2D, which aborts on it: the body keeps its last value.
bool Rigidbody2D::Refuse(bool finite) {
    if (finite) return false;
    // The flag is not cleared here, so a script that sends NaN every step logs one line.
    if (!_state->refusalLogged) {
        _state->refusalLogged = true;
        GetLog().Error("Rigidbody2D of '" + GetObject().Name() + "' refused a non-finite value");
    }
    return true;
}

Rigidbody2D::Rigidbody2D() : _state(std::make_unique<BodyState>()) {}
Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::Awake() { PhysicsWorld::Of(GetEngine()); }

void Rigidbody2D::OnEnable() { PhysicsWorldImpl::Of(GetEngine()).AddBody(*this); }

void Rigidbody2D::OnDisable() {
    if (auto* w = PhysicsWorldImpl::Find(GetEngine())) w->RemoveBody(*this);
}

// A component that gets both OnDisable and OnDestroy asks for removal twice, so RemoveBody has to
// accept a body that is already gone.
void Rigidbody2D::OnDestroy() {
    if (auto* w = PhysicsWorldImpl::Find(GetEngine())) w->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(BodyType type) {
    Type = type;
    if (_state->body) PhysicsWorldImpl::Of(GetEngine()).UpdateBodySettings(*this);
}

Vec2 Rigidbody2D::Velocity() const {
    if (!_state->body) return _state->velocity;
    b2Vec2 v = _state->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (Refuse(Finite(velocity))) return;
    _state->velocity = velocity;
    if (!_state->body) return;
    _state->body->SetLinearVelocity({velocity.x, velocity.y});
    // Zero does not wake the body: one that sleeps is already at rest.
    if (velocity != Vec2{}) _state->body->SetAwake(true);
}

float Rigidbody2D::AngularVelocity() const {
    return _state->body ? _state->body->GetAngularVelocity() * mathf::Rad2Deg : _state->angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (Refuse(std::isfinite(degreesPerSecond))) return;
    _state->angularVelocity = degreesPerSecond;
    if (_state->body) _state->body->SetAngularVelocity(degreesPerSecond * mathf::Deg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (Refuse(std::isfinite(scale))) return;
    GravityScale = scale;
    if (!_state->body) return;
    _state->body->SetGravityScale(scale);
    // Box2D does not wake a body when its gravity scale changes; a sleeping one would hang in
    // place after going from 0 to 1.
    _state->body->SetAwake(true);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints constraints) {
    Constraints = constraints;
    if (_state->body) PhysicsWorldImpl::Of(GetEngine()).UpdateBodySettings(*this);
}

// Without a body the force is dropped, not kept for later as a velocity is.
void Rigidbody2D::AddForce(Vec2 force) {
    if (!Refuse(Finite(force)) && _state->body)
        _state->body->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    if (!Refuse(Finite(impulse)) && _state->body)
        _state->body->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

void Rigidbody2D::MovePosition(Vec2 position) {
    if (Refuse(Finite(position))) return;
    // The flag tells a target of (0, 0) from no target; a later call replaces the earlier target.
    _state->hasMove = true;
    _state->moveTarget = position;
}

}  // namespace platform
