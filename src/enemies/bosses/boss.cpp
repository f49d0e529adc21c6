/*
 * Carries the steps a boss fight is put together from, for a derived boss to call at its own
 * moments. CheckDefeated belongs at the start, CloseWalls and SuckUpGems at the opening of the
 * fight, and OpenWalls at the win, where it also pays the gems back. LevelVariables links the
 * steps: stolenGems carries the loot from theft to return, and bossDefeated makes a later
 * CheckDefeated put the boss away. Walls are found by a circle query on a layer, so none has to be
 * registered beforehand.
 */
#include "enemies/bosses/boss.h"

#include <string>

#include "enemies/bosses/boss_wall.h"
#include "enemies/control/health.h"
#include "game/chat/ai_say_things.h"
#include "game/game_manager.h"
#include "game/hud/gui_manager.h"
#include "game/level/i_player_respawn_listener.h"
#include "game/run/global_variables.h"
#include "game/run/level_variables.h"
#include "level_objects/pickups/coin.h"
#include "level_objects/pickups/gem.h"
#include "platform/physics/physics.h"
#include "player/camera_controller.h"
#include "player/character_behavior.h"

namespace game {

using namespace platform;

namespace {

CameraController* MainCameraController(Engine& engine) {
    Object* camera = engine.FindWithTag("MainCamera");
    return camera ? camera->GetComponent<CameraController>() : nullptr;
}

// The walls on a layer within radius of center, in the order the query reports them.
std::vector<BossWall*> WallsAround(Engine& engine, Vec2 center, float radius, int layer) {
    std::vector<BossWall*> walls;
    for (Collider2D* hit : PhysicsWorld::Of(engine).OverlapCircleAll(center, radius, Layers::Bit(layer)))
        if (auto* wall = hit->GetObject().GetComponent<BossWall>()) walls.push_back(wall);
    return walls;
}

}  // namespace

// A caller should stop its own set-up when this returns true, since the object is already inactive
// and its respawn listeners are being destroyed.
bool Boss::CheckDefeated() {
    if (LevelVariables::bossDefeated) {
        GetObject().SetActive(false);
        // A respawn at the door would switch a walking boss back on: it keeps no such part.
        for (IPlayerRespawnListener* listener : GetObject().GetComponents<IPlayerRespawnListener>())
            if (auto* part = dynamic_cast<Component*>(listener)) GetEngine().Destroy(*part);
        if (GlobalVariables::WorldIndex == 1 && GlobalVariables::LevelIndex == 6 && !GlobalVariables::CanMelee) {
            if (!GetEngine().Instantiate(MeleePartTemplate, GetTransform().Position()))
                GetLog().Info(std::string("Warning: ") + MeleePartTemplate + " not found!");
        }
    }
    return LevelVariables::bossDefeated;
}

void Boss::Say(int something, int duration) {
    // The sound does not depend on the speech part: a boss without AISayThings is still heard.
    if (SpeakSfx) SoundManager::Instance(GetEngine()).PlaySound(SpeakSfx, GetTransform().Position(), false, 1);
    if (auto* say = GetComponent<AISayThings>()) say->SaySomething(something, duration);
}

int Boss::GemsShownFor(int stolen) {
    // Cuts trailing digits until at most 109 is left, then counts the tens: 109 gives 10, 110
    // becomes 11 and gives 1, 1234 becomes 123, then 12, and gives 1. Below 10 nothing is shown.
    int v = stolen;
    while (v > 109) v /= 10;
    return v / 10;
}

void Boss::SuckUpGems() {
    Engine& engine = GetEngine();
    GameManager& manager = GameManager::Instance(engine);
    CharacterBehavior* one = manager.Player.Get();
    if (one) one->Drain();
    // Read before the points are taken away, because the same number is stored, subtracted and
    // used to choose how many gems to show.
    const int stolen = manager.Points();
    stolenGemCount = stolen;
    // ReturnGems pays back this value, not the member. It is overwritten rather than added to, so
    // a second theft before the return would forget the first.
    LevelVariables::stolenGems = stolen;
    manager.AddPoints(-stolen);
    // Without player one there is nowhere for the shown gems to fly from.
    if (!one) return;
    // Checked once here, so a missing template gives one warning instead of one for each gem. The
    // points have already moved by now; only the show is skipped.
    if (!engine.HasTemplate(GemTemplate)) {
        GetLog().Info(std::string("Warning: ") + GemTemplate + " not found!");
        return;
    }
    const int shown = GemsShownFor(stolen);
    for (int i = 0; i < shown; ++i) ThrowGem(one->GetObject(), GetObject().Parent());
}

// One stolen gem: out of player one, up and to a side, then home on the boss.
void Boss::ThrowGem(Object& from, Object* parent) {
    Engine& engine = GetEngine();
    Random& random = engine.GetRandom();
    const int dx = random.Range(-20, 19);
    const int type = random.Range(70, 74);
    // Dividing by 40 spreads the gems sideways around the player: a dx of -20 starts one 0.5 to
    // the left.
    Object* o = engine.Instantiate(GemTemplate, from.GetTransform().Position() + Vec3{static_cast<float>(dx) / 40.0f, 0, 0},
                                   GetTransform().EulerZ(), parent);
    if (!o) return;
    o->SetName("PopGem" + std::to_string(type));
    // The gem is only for show: it must not be picked up by the player it comes out of, nor follow
    // that player.
    if (auto* coin = o->GetComponent<Coin>()) coin->CollidesWithPlayer = false;
    if (auto* gem = o->GetComponent<Gem>()) {
        gem->TracksPlayer = false;
        gem->Init(type);
        gem->StartRoutine(gem->Collect(1, false));
    }
    const int a = random.Range(1, 4);
    const int b = random.Range(3, 4);
    if (auto* body = o->GetComponent<Rigidbody2D>()) {
        body->SetGravityScale(0.5f);
        body->SetConstraints({false, false, true});
        // The impulse goes right for an a of 1 or 2 and left otherwise; a b of 3 gives an upward
        // push of 6.
        body->AddImpulse({a <= 2 ? 3.0f : -3.0f, 2.0f * static_cast<float>(b)});
    }
}

void Boss::ReturnGems() { GameManager::Instance(GetEngine()).AddPoints(LevelVariables::stolenGems); }

void Boss::CloseWalls() {
    Engine& engine = GetEngine();
    if (GUIManager* hud = GUIManager::Instance(engine)) StartRoutine(hud->SlideBarsIn());
    GameManager::Instance(engine).FreezeCharacter();
    float order = 0;
    // Closing looks on the Foreground layer and opening on Platforms, so a wall is found only
    // while it is on the layer that fits its state.
    for (BossWall* wall : WallsAround(engine, GetTransform().Position().xy(), CloseDistance, Layers::Foreground)) {
        // Raised before use, so the first wall gets 0.25 and the second 0.5. Order is set before
        // Activate so that it is in place when the wall is switched.
        order += CloseStep;
        wall->Order = order;
        wall->Activate(true);
    }
}

bool Boss::OpenWallsAround(Engine& engine, Vec2 center, float radius) {
    float order = OpenDelay;
    for (BossWall* wall : WallsAround(engine, center, radius, Layers::Platforms)) {
        wall->Order = order;
        wall->Deactivate(true);
        order += OpenStep;
    }
    CameraController* camera = MainCameraController(engine);
    // The walls have already been told to open here; false reports only the missing camera.
    if (!camera) return false;
    camera->StartRoutine(camera->SpeedUp(2));
    camera->LockX = false;
    return true;
}

void Boss::OpenWalls() {
    if (!OpenWallsAround(GetEngine(), GetTransform().Position().xy(), OpenDistance))
        GetLog().Info("Boss " + GetObject().Name() + ": no main camera to set following again");
    // Recorded even when no camera was found, so the win and the gems do not depend on it.
    LevelVariables::bossDefeated = true;
    GetLog().Event("bossDefeated");
    ReturnGems();
}

void Boss::CheckDestroyDelay(float needed) {
    const Health* health = GetComponent<Health>();
    // An object without Health is passed over silently, and a delay exactly equal to the needed
    // time is accepted.
    if (!health || health->DestroyDelay >= needed) return;
    GetLog().Error("Boss " + GetObject().Name() + ": Health.DestroyDelay " + std::to_string(health->DestroyDelay) +
                   " s is shorter than its death routine (" + std::to_string(needed) + " s); the fight could not end");
}

}  // namespace game
