#pragma once
// A gem's body: its type (look, colour and points), its target, and its flight home. Placed
// gems sit still; thrown ones are frozen, freed and then home in on a player (or a boss).
// Also the static burst spawners that throw gems, shards, mini gems and health bubbles out
// of a source, the sparkles, and the ring burst of a dying player.
#include "platform/core/engine.h"

namespace platform {
class Animator;
class CircleCollider2D;
class Random;
class Rigidbody2D;
}  // namespace platform

namespace game {

class Gem : public platform::Component {
public:
    static constexpr const char* GemTemplate = "Items/Gem";
    static constexpr const char* MiniGemTemplate = "Items/MiniGem";
    static constexpr const char* MagicRingTemplate = "FX/MagicRing";
    static constexpr const char* SparkleTemplate = "FX/Sparkle";
    // The layer of gems and their kin; world scenes let it ignore itself, so a heap of gems
    // homing on one player does not make a trigger pair of every two gems.
    static constexpr int ItemLayer = 15;

    float CollectSpeed = 1;    // factor of the homing speed
    bool RandomColor = false;  // picks one of three colour types at creation
    bool TracksPlayer = true;  // false lets Init target an active object tagged "Boss"
    bool Tracks = true;        // false: drifts to the right instead of homing
    bool IsStatic = false;     // placed by the level builder: never moves, collider on from the start

    void Awake() override;
    void Update() override;
    virtual void Init(int type);
    virtual platform::Routine Collect(float time, bool twoPlayer);

    platform::Object* Target() const { return _target.Get(); }
    void SetTarget(platform::Object* target) { _target = target; }
    bool Collecting() const { return _collecting; }

    // The burst spawners: `count` objects out of `source`, homing on the players.
    static void popIntoGems(platform::Object& source, int count);
    static void popIntoShards(platform::Object& source, int count);
    static void popIntoIceShards(platform::Object& source, int count);
    static void popIntoPinkShards(platform::Object& source, int count);
    static void popIntoPurpleShards(platform::Object& source, int count);
    // Nothing without player one; the player's own mini gems pass through it at first.
    static void popIntoMiniGems(platform::Object& source, int count);
    static void popIntoHealth(platform::Object& source, int count);
    // After delay: the eight magic rings of a dying player around the source. Run it on a
    // component that outlives the delay.
    static platform::Routine popIntoMagic(platform::Ref<platform::Object> source, float delay);
    static void Sparkles(platform::Object& source);
    static platform::Color getColor(int gemType);

    // The animator type and the points of a type code; half: the player holds more than half
    // of the gem capacity.
    static int AnimatorTypeFor(int type);
    static int PointsFor(int type, bool isStatic, bool half);
    // The small throw of shards, sparkles and popped items: (±(1 or 2), 2 or 4).
    static platform::Vec2 SmallThrow(platform::Random& random);

private:
    platform::Ref<platform::Object> _target;
    bool _collecting = false;
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::CircleCollider2D> _collider;
    platform::Ref<platform::Rigidbody2D> _body;

    void SetColliderToStatic();
    void PickTarget();
};

}  // namespace game
