#pragma once
// What the character controller reads of the character on its object. The player character
// implements it; an object without one reads as a character standing idle (not looking up,
// not jetpacking, no melee charge, no input, no jumps left).
namespace game {

struct BriskCharacterReadout {
    bool LookingUp = false;
    bool Jetpacking = false;
    bool MeleeEnergized = false;
    bool DoubleJumping = false;
    int NumberOfJumpsLeft = 0;
    float MoveX = 0;          // normalised horizontal speed, -1 to 1
    float IntendedMoveX = 0;  // horizontal input before wall blocking
    bool CanMove = true;      // the game lets the players move (ice slides only then)
};

class BriskControllerCharacter {
public:
    virtual ~BriskControllerCharacter() = default;
    virtual BriskCharacterReadout ReadForController() const = 0;
};

}  // namespace game
