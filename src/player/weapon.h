#pragma once
// A weapon of the player's gun, made from a weapon template: which shots it fires, how many
// at once and how often, and where they leave the barrel.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace game {

class Weapon : public platform::Component {
public:
    std::vector<std::string> Projectile;  // shot templates, one per spread slot
    int ProjectileCount = 1;
    float FireRate = 0.3f;  // seconds between repeated shots
    platform::Ref<platform::Object> GunRotationCenter;  // turned to the firing angle
    platform::Ref<platform::Object> GunFlames, GunShells;
    platform::Ref<platform::Object> ProjectileFireLocation;  // its rotation is each shot's first
    platform::Ref<platform::Object> ProjectileFireSwimLocation, ProjectileFireUpLocation;  // not read
    int NumberOfJumps = 2;           // not read
    bool SuppressRunning = false;    // not read
    bool SuppressWallClling = false; // not read

    void Start() override;
    // Both switches do nothing: the gun has no flames or shells to show.
    virtual void SetGunFlamesEmission(bool on);
    virtual void SetGunShellsEmission(bool on);
};

}  // namespace game
