#include "player/camera_controller.h"

#include "game/game_manager.h"
#include "player/character_behavior.h"

namespace game {

using namespace platform;

void CameraController::FreezeAt(Vec3 position, bool instant) {
    FollowsPlayer = false;
    _freezePosition = position;
    if (instant) GetTransform().SetPosition({position.x, position.y, GetTransform().Position().z});
}

void CameraController::Setup() {
    GetLog().Info("Setting up camera");
    FollowsPlayer = true;
}

void CameraController::LateUpdate() {
    Vec3 goal = _freezePosition;
    if (FollowsPlayer) {
        CharacterBehavior* player = GameManager::Instance(GetEngine()).Player.Get();
        if (!player) return;
        goal = player->GetTransform().Position();
    }
    GetTransform().SetPosition({goal.x, goal.y, GetTransform().Position().z});
}

}  // namespace game
