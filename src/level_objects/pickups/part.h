#pragma once
// An upgrade part: the one permanent upgrade of a level. It bobs in its nook behind a hidden
// area cover; the first character with a controller to touch it gives player one more
// health, a larger gem capacity, a stronger gun or the melee charge, once per level.
#include <string>
#include <string_view>

#include "game/audio/sound_manager.h"
#include "level_objects/platforms/bob.h"
#include "platform/core/engine.h"

namespace platform {
class Collider2D;
}

namespace game {

class Part : public platform::Component {
public:
    enum class UpgradeMode { MaxHealth = 0, MaxGems = 1, MaxWeapon = 2, EnableMelee = 3 };
    static constexpr float BobHeight = 0.2f;

    UpgradeMode UpgradeType = UpgradeMode::MaxHealth;
    float FallSpeed = 0.75f;  // bobbing speed, units per second
    SoundClip Sound;
    std::string Effect;  // template spawned where it is taken

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;

    static std::string_view UpgradeName(UpgradeMode mode);
    // Where a world's hidden-area cover goes, for a part at (x, y); the origin for worlds
    // that have none.
    static platform::Vec3 CoverPosition(int world, platform::Vec2 part);
    bool down() const { return _bob.down; }

private:
    platform::Vec2 _orgPosition{};
    Bob _bob;

    void SpawnCover();
    void Upgrade();
};

}  // namespace game
