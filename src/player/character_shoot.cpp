#include "player/character_shoot.h"

namespace game {

void CharacterShoot::ShootOnce() {}
void CharacterShoot::ShootStart() {}
void CharacterShoot::ShootStop() {}
void CharacterShoot::ChangeWeapon(const std::string&) {}
void CharacterShoot::SetHorizontalMove(float) {}
void CharacterShoot::SetVerticalMove(float) {}
void CharacterShoot::Flip() {}

}  // namespace game
