#pragma once
// A small arena that shows every surface the character controller handles: floor, walls, a
// low ledge, a walkable and a too-steep slope, a one-way platform, a ceiling with a corner,
// conveyors both ways, a looping platform and an ice floor. Tests, benchmarks and the
// "ControllerArena" scene build the same one.
#include "platform/core/engine.h"
#include "player/controller/brisk_controller.h"
#include "player/controller/brisk_controller_character.h"

namespace game {

// Where the pieces stand (world units; the floor's top is y = 0).
struct ControllerArenaLayout {
    static constexpr float FloorTop = 0;
    static constexpr float FloorLeft = -4, FloorRight = 124;
    static constexpr float LeftWallFace = -2;     // right face of the left wall
    static constexpr float RightWallFace = 122;   // left face of the right wall
    static constexpr float LedgeLeft = 10, LedgeRight = 14, LedgeTop = 0.3f;
    static constexpr float SlopeFoot = 18, SlopeRise = 4;      // 45 degrees, plateau 22..24
    static constexpr float SlopePlateauRight = 24;
    static constexpr float SteepFoot = 30, SteepAngle = 85;    // too steep, plateau at 4
    static constexpr float SteepTop = 4, SteepPlateauRight = 36;
    static constexpr float OneWayLeft = 40, OneWayRight = 44, OneWayTop = 2.5f;
    static constexpr float CeilingLeft = 50, CeilingRight = 56, CeilingBottom = 3;
    static constexpr float ConveyorLeft = 60, ConveyorRight = 66, ConveyorTop = 1;  // carries right
    static constexpr float ReverseLeft = 70, ReverseRight = 76;                     // carries left
    static constexpr float ConveyorSpeed = 0.05f;                                   // units per step
    static constexpr float LoopPivotX = 86, LoopPivotY = 4, LoopRadius = 2, LoopSpeed = 1.5f;
    static constexpr float IceLeft = 96, IceRight = 116, IceTop = 1;
    static constexpr int PivotLayer = 21;
    // The character box.
    static constexpr float BoxWidth = 1, BoxHeight = 2;
};

// Drives a controller the way the player character does: each frame it sets the horizontal
// force from its input, and it answers the controller's questions about the character.
class ArenaPilot : public platform::Component, public BriskControllerCharacter {
public:
    BriskCharacterReadout Readout;
    float MoveSpeed = 8;

    void Awake() override;
    void Update() override;
    BriskCharacterReadout ReadForController() const override { return Readout; }

    // Input as a stick would give it: the move and the intended move.
    void SetInput(float x);
    // An upward force for the next step, as a jump sets it.
    void Jump(float speed);

private:
    platform::Ref<BriskController> _controller;
};

void BuildControllerArena(platform::Engine& engine);
// A kinematic character box with its controller and a pilot, its box centre at `position`.
BriskController& SpawnArenaBox(platform::Engine& engine, platform::Vec2 position, const char* name = "Box");

}  // namespace game
