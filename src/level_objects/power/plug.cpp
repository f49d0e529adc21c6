/*
 * Powers a cable network at level start and cuts it when the plug is pulled. Both jobs share one
 * recursive walk, ScanForCable, which lights or darkens tiles; the cutting walk also looks for
 * machines at each position before it follows the cable. Pull records the state and turns the box
 * off at once, then leaves the animation and the walk to delayed routines. The trigger handlers
 * separately show the prompt and tell the character which plug is in reach.
 */
#include "level_objects/power/plug.h"

#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/run/level_variables.h"
#include "level_objects/power/cord.h"
#include "level_objects/power/switchable.h"
#include "platform/anim/animator.h"
#include "platform/core/layers.h"
#include "platform/input/input_manager.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "player/character_behavior.h"
#include "player/controller/brisk_tools.h"

namespace game {

using namespace platform;

namespace {

// The walk's directions in their order, by index: down, right, up, left.
constexpr Vec2 CableDirections[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
// The machine search looks down, up, right, left.
constexpr Vec2 MachineDirections[4] = {{0, -1}, {0, 1}, {1, 0}, {-1, 0}};
const Color RayColor = Color::Yellow();

const char* PromptTemplate(Engine& engine) {
    DeviceKind kind = DeviceKind::Other;
    // Without an input service the kind stays Other, which gives the ButtonY prompt.
    if (auto* input = engine.FindService<InputManager>()) kind = input->ActiveDeviceKind();
    switch (kind) {
        case DeviceKind::FirstConsole: return "GUI/ButtonX";
        case DeviceKind::SecondConsole: return "GUI/ButtonTriangle";
        default: return "GUI/ButtonY";
    }
}

}  // namespace

void Plug::Awake() {
    _boxCollider = GetComponent<BoxCollider2D>();
    _animator = GetComponent<Animator>();
    if (_buttonA && UnplugOnAwake) _buttonA->SetActive(false);
}

void Plug::Start() { StartRoutine(SetPulse(0.1f)); }

// --- powering at level start --------------------------------------------------------------

Routine Plug::SetPulse(float duration) {
    co_await Wait(duration);
    ScanForCable(GetTransform().Position().xy(), 0, true, false);
    co_await Wait(duration);
    // The cable is powered before the plug pulls itself. Start passes 0.1, so power comes at about
    // 0.1 s, the pull at 0.2 s and the cutting walk, after Scan's 0.5 s, at 0.7 s.
    if (UnplugOnAwake) Pull(false);
}

// --- the cable walk -----------------------------------------------------------------------

void Plug::ScanForCable(Vec2 origin, int depth, bool enable, bool instant) {
    // The plug is depth 0, and depth 50 still scans. A call at 51 stops here, though the tile it
    // stands on has already been lit or darkened by its caller.
    if (depth > MaxScanDepth) {
        GetLog().Info("Max scan depth!");
        return;
    }
    // A machine that refuses further scanning ends this branch before its cable rays are cast.
    // Calls higher up the recursion still go on with their remaining tiles and directions.
    if (!enable && !ScanForSwitchable(origin, instant)) return;
    const std::uint32_t cables = Layers::GetMask("Foreground");
    for (int direction = 0; direction < 4; ++direction) {
        std::vector<RaycastHit2D> hits =
            BriskTools::BriskRaycastAll(GetEngine(), origin, CableDirections[direction], CableRay, cables, true, RayColor);
        // A hit's collider lives to the end of the frame; its object may be walked (and
        // switched off) by the recursion before the next hit is looked at, so hold Refs.
        std::vector<Ref<Cord>> tiles;
        for (const RaycastHit2D& hit : hits)
            if (Object* o = hit.GetObject())
                if (Cord* cord = o->GetComponent<Cord>()) tiles.emplace_back(cord);
        for (Ref<Cord>& ref : tiles) {
            Cord* tile = ref.Get();
            if (!tile) continue;
            Vec2 next = tile->GetTransform().Position().xy();
            // The two walks mark visited tiles differently. Cutting turns the tile's collider off
            // before recursing, so later rays miss it and the walk can't bounce back; powering
            // leaves the collider on and tests Energized instead.
            if (!enable) {
                if (instant) tile->InstantOff();
                else tile->Flicker();
                ScanForCable(next, depth + 1, false, instant);
            } else if (!tile->Energized) {
                tile->SetPulse(direction);
                ScanForCable(next, depth + 1, true, false);
            }
        }
    }
}

// Takes at most one machine per walk position, the first met in the order down, up, right, left.
// Finding none returns true, so a plain stretch of cable lets the walk continue.
bool Plug::ScanForSwitchable(Vec2 origin, bool instant) {
    Switchable* machine = nullptr;
    for (Vec2 direction : MachineDirections) {
        if (machine) break;
        for (const RaycastHit2D& hit :
             BriskTools::BriskRaycastAll(GetEngine(), origin, direction, MachineRay, DoorMask, true, RayColor)) {
            Object* o = hit.GetObject();
            if (!o) continue;
            // The assignment inside the test leaves machine null for a hit without a Switchable;
            // once it is set, the outer loop stops on its next turn.
            if ((machine = o->GetComponent<Switchable>())) break;
        }
    }
    if (!machine) return true;
    _door = machine;
    // Scan asks only whether this is zero, so it counts finds and not distinct machines.
    ++_machinesFound;
    if (instant) {
        machine->StartRoutine(machine->InstantOpen(0.1f));
    } else {
        machine->Flicker();
        machine->StartRoutine(machine->Open(1));
        // Ends the freeze begun by Pull, after ReleaseDelay. The instant branch has no counterpart
        // because an instant pull freezes nobody.
        if (CharacterBehavior* player = PlayerOne()) player->FreezeThawEnemies(false, true, ReleaseDelay);
    }
    return machine->KeepScanning;
}

// --- pulling ------------------------------------------------------------------------------

bool Plug::IsPulled() const {
    const BoxCollider2D* box = _boxCollider.Get();
    return box && !box->Enabled();
}

void Plug::Pull(bool instant) {
    // Cleared before the early return, so a derived class that reads it after calling Plug::Pull
    // sees false for a repeated pull.
    _pullTookEffect = false;
    if (IsPulled()) return;
    _pullTookEffect = true;
    GetLog().Info(std::string(instant ? "Plug restored pulled: " : "Plug pulled: ") + std::to_string(SaveIndex));
    if (!instant)
        if (CharacterBehavior* player = PlayerOne()) player->FreezeThawEnemies(true, true, 0.5f);
    LevelVariables::switchState.Set(SaveIndex, true, &GetLog());
    // This is what makes IsPulled true. It must happen here and not in the delayed routines, or a
    // second pull during the wait would start them again.
    if (BoxCollider2D* box = _boxCollider.Get()) box->SetEnabled(false);
    if (instant) {
        StartRoutine(Pulled(0.01f, true));
        StartRoutine(Scan(0.1f, true));
    } else {
        // An animated pull waits half a second before both the plug's animation and the walk; a
        // restored one uses 0.01 s and 0.1 s.
        StartRoutine(Pulled(0.5f, false));
        StartRoutine(Scan(0.5f, false));
    }
}

Routine Plug::Pulled(float duration, bool instant) {
    co_await Wait(duration);
    if (!instant && PullUpSoundEffect)
        SoundManager::Instance(GetEngine()).PlaySound(PullUpSoundEffect, GetTransform().Position(), false, 1);
    BriskTools::UpdateAnimatorBool(_animator.Get(), "Pulled", true);
}

Routine Plug::Scan(float duration, bool instant) {
    co_await Wait(duration);
    // Reset for each walk. ScanForCable finishes its whole recursion before returning, so the
    // count is final when it is tested below.
    _machinesFound = 0;
    ScanForCable(GetTransform().Position().xy(), 0, false, instant);
    // Only a machine found schedules the release; a cable that reaches none must not leave
    // the players frozen for good.
    if (!instant && _machinesFound == 0)
        if (CharacterBehavior* player = PlayerOne()) player->FreezeThawEnemies(false, true, ReleaseDelay);
}

// --- the prompt ---------------------------------------------------------------------------

void Plug::OnTriggerEnter2D(Collider2D& other) {
    auto* sprite = GetComponent<SpriteRenderer>();
    // OnTriggerExit2D has no such test, so a character who came in before the sprite was hidden is
    // still detached when the exit arrives.
    if ((sprite && !sprite->Enabled()) || UnplugOnAwake) return;
    CharacterBehavior* player = other.GetObject().GetComponent<CharacterBehavior>();
    if (!player) return;
    ShowPrompt();
    player->OnPlug(*this);
    ShowContextualButton(true);
}

void Plug::OnTriggerExit2D(Collider2D& other) {
    CharacterBehavior* player = other.GetObject().GetComponent<CharacterBehavior>();
    if (!player) return;
    HidePrompt();
    player->OffPlug(*this);
    ShowContextualButton(false);
}

void Plug::ShowPrompt() {
    // The prompt is made once and reused while it exists, so a later change of input device does
    // not change its picture.
    if (!_buttonA) {
        const char* path = PromptTemplate(GetEngine());
        BoxCollider2D* box = _boxCollider.Get();
        Vec3 p = GetTransform().Position();
        // Without a box, an empty rectangle at the plug's position stands in, and the prompt
        // appears DistanceFromTop above that point. With a box top at y 3 and the default distance
        // of 1, it appears at y 4.
        Rect bounds = box ? box->Bounds() : Rect{p.x, p.y, 0, 0};
        Vec3 at{bounds.Center().x, bounds.yMax() + DistanceFromTop, p.z};
        Object* prompt = GetEngine().Instantiate(path, at, 0, &GetObject());
        if (!prompt) {
            GetLog().Info(std::string("Warning: ") + path + " not found!");
            return;
        }
        _buttonA = prompt;
        // Starts fully transparent so that the first showing fades in like later ones.
        if (auto* sprite = prompt->GetComponentInChildren<SpriteRenderer>()) sprite->SetMaterialColor({1, 1, 1, 0});
    }
    // The old fade has to stop first, or fading in and fading out would both write the same
    // sprite's colour.
    StopRoutine(_fade);
    if (auto* sprite = _buttonA->GetComponentInChildren<SpriteRenderer>())
        _fade = StartRoutine(BriskTools::FadeSprite(sprite, 0.2f, Color::White()));
}

void Plug::HidePrompt() {
    if (!_buttonA) return;
    StopRoutine(_fade);
    if (auto* sprite = _buttonA->GetComponentInChildren<SpriteRenderer>())
        _fade = StartRoutine(BriskTools::FadeSprite(sprite, 1, Color{1, 1, 1, 0}));
}

void Plug::ShowContextualButton(bool shown) {
    if (GUIManager* hud = GUIManager::Instance(GetEngine()))
        if (Image* button = hud->ContextualButton.Get()) button->SetEnabled(shown);
}

// --- respawn ------------------------------------------------------------------------------

void Plug::onPlayerRespawnInThisCheckpoint(CheckPoint&, CharacterBehavior&) { GetObject().SetActive(true); }

// May return null when there is no manager or no player, so callers test the result before using
// it.
CharacterBehavior* Plug::PlayerOne() const {
    GameManager* manager = GameManager::Current(GetEngine());
    if (!manager) manager = GetEngine().FindObjectOfType<GameManager>();
    return manager ? manager->Player.Get() : nullptr;
}

}  // namespace game
