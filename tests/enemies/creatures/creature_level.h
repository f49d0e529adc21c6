#pragma once
// The creatures' test ground, a real World 1 scene built from the level below: a ground five
// cells thick with a ledge over it on the left, and a pool three cells deep and eighteen wide
// on the right. Creatures are made from their templates where a test puts them, switched on
// for good (the activation switch is left out of these tests), and player one is moved by hand.
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace game {
class CharacterBehavior;
}

namespace creature_level {

// Where things are, in world units.
constexpr float GroundTop = -22;                         // the land either side of the pool
constexpr float LedgeLeft = -12, LedgeRight = 0, LedgeTop = -18;
constexpr float PoolLeft = 36, PoolRight = 72, PoolFloor = -28;
constexpr float WaterTop = -23;                          // the top unit of the volume is surface
constexpr float StandY = GroundTop + 1.1f;              // player one's centre standing on the ground

class CreatureLevel {
public:
    CreatureLevel();
    ~CreatureLevel();

    platform::Engine& engine() { return *_engine; }
    game::CharacterBehavior* PlayerOne();
    // Player one moved there, its fall stopped.
    void PlacePlayer(platform::Vec2 at);
    // Player one as good as gone from the level: far off on the left.
    void SendPlayerAway() { PlacePlayer({-28, StandY}); }
    platform::Object& Spawn(const char* templatePath, platform::Vec2 at);
    template <class T>
    T& SpawnAs(const char* templatePath, platform::Vec2 at) {
        return *Spawn(templatePath, at).GetComponent<T>();
    }
    void Step(int frames = 1);
    void Run(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }

private:
    std::unique_ptr<platform::Engine> _engine;
};

}  // namespace creature_level
