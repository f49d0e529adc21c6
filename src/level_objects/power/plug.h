#pragma once
// A plug in its socket. At level start it powers the cable that touches it (the pulses run
// away from it); when the player pulls it, it freezes the players and the enemies nearby,
// walks its cable tile by tile, darkens every tile it reaches and switches off each machine
// beside the walk, with the camera panning to each. A pulled plug stays pulled for the level:
// its switchState entry is saved and a rebuilt level pulls it again at once.
//
// The network has no stored graph: the walk finds the next tile by short rays from tile
// centre to tile centre on the "Foreground" layer, depth first, all within one call.
#include "game/audio/sound_manager.h"
#include "game/level/i_player_respawn_listener.h"
#include "platform/core/engine.h"

namespace platform {
class Animator;
class BoxCollider2D;
}  // namespace platform

namespace game {

class Switchable;

class Plug : public platform::Component, public IPlayerRespawnListener {
public:
    static constexpr int MaxScanDepth = 50;
    static constexpr float CableRay = 1.25f;    // from a tile centre into the next cell's tile
    static constexpr float MachineRay = 2.0f;   // from a walk position to a machine beside it
    static constexpr float ReleaseDelay = 2.25f;  // after the walk, the players move again

    float DistanceFromTop = 1;  // the prompt's height above the top of the box collider
    SoundClip PullUpSoundEffect;
    std::uint32_t DoorMask = 0;  // layers on which machines are searched
    bool UnplugOnAwake = false;  // pulls itself after the level starts; never offers the prompt
    int SaveIndex = 0;           // into LevelVariables::switchState, from the level builder

    void Awake() override;
    void Start() override;
    virtual platform::Routine SetPulse(float duration);
    virtual platform::Routine Scan(float duration, bool instant);
    virtual void Pull(bool instant);
    virtual platform::Routine Pulled(float duration, bool instant);
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
    virtual void ShowPrompt();
    virtual void HidePrompt();
    void onPlayerRespawnInThisCheckpoint(CheckPoint& checkpoint, CharacterBehavior& player) override;

    // The cable walk from origin; powering (enable) or switching off.
    void ScanForCable(platform::Vec2 origin, int depth, bool enable, bool instant);
    // The machine search at one walk position; false ends that branch of the walk.
    bool ScanForSwitchable(platform::Vec2 origin, bool instant);

    // The box collider is off once the plug is pulled; a plug without one never reads pulled.
    bool IsPulled() const;
    platform::Object* Prompt() const { return _buttonA.Get(); }
    Switchable* LastMachine() const { return _door.Get(); }

protected:
    // Set by Pull when the pull took effect (a second pull of a pulled plug does nothing).
    bool _pullTookEffect = false;

private:
    platform::Ref<platform::Object> _buttonA;
    platform::Ref<platform::BoxCollider2D> _boxCollider;
    platform::Ref<platform::Animator> _animator;
    platform::RoutineHandle _fade;
    platform::Ref<Switchable> _door;
    int _machinesFound = 0;  // in the current switching-off walk

    CharacterBehavior* PlayerOne() const;
    void ShowContextualButton(bool shown);
};

}  // namespace game
