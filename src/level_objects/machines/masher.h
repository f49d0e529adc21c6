#pragma once
// A crusher with one or two jaws: when its sensor finds a player it lights up, closes its
// jaws, slams with a camera shake, holds, opens again and rests before the next slam. The
// jaws hurt only while they close (and, if set, while they open). The power network stops a
// switchable masher: it stops sensing, retracts and stays open, and the camera shows it.
#include <vector>

#include "game/audio/sound_manager.h"
#include "level_objects/power/switchable.h"
#include "platform/render/sprite.h"

namespace platform {
class SpriteRenderer;
}

namespace game {

class AIReact;
class GiveDamageToPlayer;

class Masher : public Switchable {
public:
    // Status lights, by index into the sheet "small_details".
    static constexpr int ClosingLight = 84, BootingLight = 85, RestLight = 86;

    float MashSpeed = 1;        // closing, units per second
    float OpenSpeed = 1;        // opening, units per second
    float MoveDistance = 1.75f;  // from rest to closed, per jaw
    bool AlwaysDamages = false;
    bool DamagesWhileOpening = false;
    float DamageDelay = 0.5f;  // from the start of a closing to the jaw's damage
    int DamageToGive = 5;
    SoundClip MashSound, OpenSound, SlamSound;
    std::string CollisionEffect;  // spawned at the slam
    bool IsSwitchable = false;
    bool switchedOn = true;
    platform::Ref<platform::Object> top, bottom;
    platform::Ref<GiveDamageToPlayer> topDamage, bottomDamage;
    platform::Ref<platform::SpriteRenderer> TopLight, BottomLight;
    bool booting = false, closing = false, holding = false, opening = false;
    bool topDamageEnabled = false, bottomDamageEnabled = false;
    platform::Vec3 orgTopPos{}, orgBotPos{}, maxTopPos{}, maxBotPos{};
    std::vector<platform::SpritePtr> details;

    void Start() override;
    void Update() override;
    platform::Routine Open(float duration) override;
    platform::Routine Close(float duration) override;
    void Flicker() override {}
    platform::Routine InstantOpen(float duration) override;

    void CheckOpen();
    void Slam();
    platform::Routine Collapse(float duration);
    platform::Routine EnableDamage(platform::Ref<GiveDamageToPlayer> jaw, float duration);
    platform::Routine Expand(float duration);
    platform::Routine Hold(float duration);

    bool Vertical() const;

private:
    platform::Ref<AIReact> _react;

    void ShowLights(int index);
    void SwitchOff();
    // One step of a jaw towards `to` along `direction`; true once it is there.
    bool MoveJaw(platform::Object& jaw, platform::Vec3 to, platform::Vec2 direction, float speed);
    void Disarm(platform::Ref<GiveDamageToPlayer>& jaw, bool& enabled);
    void SetJawsStatic(bool isStatic);
    void Play(const SoundClip& clip);
};

}  // namespace game
