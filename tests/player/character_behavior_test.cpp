#include "player/character_behavior.h"

#include <gtest/gtest.h>

#include <cmath>

#include "enemies/control/health.h"
#include "enemies/control/optimize.h"
#include "game/run/global_variables.h"
#include "level_objects/power/plug.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "player/character_shoot.h"
#include "player/controller/brisk_controller.h"
#include "player/player_arena.h"

using namespace platform;
using game::CharacterBehavior;
using game::CharacterBehaviorParameters;
using player_tests::Pad;
using player_tests::PlayerArena;
using JumpBehavior = CharacterBehaviorParameters::JumpBehavior;
using Role = CharacterBehavior::PlayerRole;

namespace {

constexpr float Dt = 1.0f / 60.0f;
const float JumpSpeed = std::sqrt(2 * 3.025f * 15);   // the record defaults
const float HoverSpeed = std::sqrt(0.5f * 3.025f * 15);

// --- ceilings ------------------------------------------------------------------------------

// Dez casts eight rays up; the corner rules read the first four, left to right. Jumping
// straight up under the arena's ceiling (x 50 to 56) with its edge over different rays. A
// slip past a corner is a correction of the place: it never becomes a sideways speed.
TEST(CharacterBehaviorTest, EightUpwardRaysFollowTheFirstFourRaysCornerRules) {
    struct Case {
        const char* what;
        float x;            // rays at x - 0.85 + 0.207 i
        bool facingLeft;    // the side rays look away from the ceiling's face
        bool stops;         // the rise ends under the ceiling
        float firstShift;   // the x change of the first step that changes x (0: none)
    } cases[] = {
        {"only ray 7 under the left edge: a ceiling", 49.5f, true, true, 0},
        {"rays 3 to 7 under: a right corner, then 4 to 7: a ceiling", 50.33f, false, true, -0.25f},
        {"rays 0 and 1 under the right edge: a ceiling", 56.55f, false, true, 0},
        {"only ray 0 under the right edge: a left corner", 56.75f, false, false, 0.25f},
    };
    for (const Case& c : cases) {
        PlayerArena p = PlayerArena::Make({.at = {c.x, 1}});
        if (c.facingLeft) p.player->Flip();
        ASSERT_TRUE(p.Land()) << c.what;
        p.Hold({.jump = true}, 1);
        bool stopped = false;
        float shift = 0, fastest = 0;
        for (int i = 0; i < 60; ++i) {
            float before = p.Position().x;
            p.Hold({}, 1);
            stopped |= p.controller->State.IsCollidingAbove;
            if (shift == 0 && p.Position().x != before) shift = p.Position().x - before;
            fastest = std::max(fastest, std::fabs(p.controller->Speed().x));
        }
        EXPECT_EQ(stopped, c.stops) << c.what;
        EXPECT_NEAR(shift, c.firstShift, 1e-4f) << c.what;
        EXPECT_LT(fastest, 1e-4f) << c.what << ": a slip or push-off became a run";
    }
}

// --- running ------------------------------------------------------------------------------

TEST(CharacterBehaviorTest, RunsOnlyPastTheStickThresholdAndTurnsToTheMove) {
    struct Case {
        float h;
        float expectedDx;  // after 20 frames at RunSpeed 16
        bool facingRight;
    } cases[] = {
        {0.6f, 0, true},        // a push of 0.6 neither moves nor turns
        {-0.6f, 0, true},
        {0.66f, 0.66f * 16 * 19 * Dt, true},
        {1, 16 * 19 * Dt, true},
        {-1, -16 * 19 * Dt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        PlayerArena p = PlayerArena::Make();
        ASSERT_TRUE(p.Land());
        float x0 = p.Position().x;
        p.Hold({.h = c.h}, 20);
        EXPECT_NEAR(p.Position().x - x0, c.expectedDx, 0.05f);
        EXPECT_EQ(p.player->IsFacingRight(), c.facingRight);
        EXPECT_EQ(p.player->GetTransform().LocalScale().x > 0, c.facingRight);
        EXPECT_NEAR(p.Position().y, 1, 0.01f);
    }
}

// Running into a tall wall: the character stays on the floor at the face, the controller
// reports the wall on that side, and the move handed in toward it is stored as 0 (a move away
// from it is kept).
TEST(CharacterBehaviorTest, RunningIntoAWallStopsOnTheFloorAndStoresNoMoveTowardIt) {
    using L = game::ControllerArenaLayout;
    struct Case {
        float dir;
        bool run;
    } cases[] = {{-1, false}, {-1, true}, {1, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << c.dir << " run " << c.run);
        const float face = c.dir < 0 ? L::LeftWallFace : L::RightWallFace;
        PlayerArena p = PlayerArena::Make({.at = {face - c.dir * 1.5f, 1}});
        ASSERT_TRUE(p.Land());
        if (c.run) p.player->RunStart();
        float held = 0;
        for (int i = 0; i < 120; ++i) {
            p.Hold({.h = c.dir}, 1);
            ASSERT_NEAR(p.Position().y, 1, 1e-4f) << "frame " << i;
            if (i == 60) held = p.Position().x;
        }
        const auto& flags = p.controller->State;
        EXPECT_TRUE(flags.IsGrounded());
        EXPECT_EQ(flags.IsCollidingLeft, c.dir < 0);
        EXPECT_EQ(flags.IsCollidingRight, c.dir > 0);
        EXPECT_FLOAT_EQ(p.Position().x, held);
        const float gap = c.dir < 0 ? p.Position().x - 0.5f - face : face - (p.Position().x + 0.5f);
        EXPECT_GE(gap, 0.0f);
        EXPECT_LE(gap, 0.35f);
        EXPECT_EQ(p.player->HorizontalMove(), 0);
        EXPECT_EQ(p.player->IntendedMoveX(), c.dir);
        p.player->SetHorizontalMove(-c.dir);
        EXPECT_FLOAT_EQ(p.player->HorizontalMove(), -c.dir);
    }
}

// A wall beside the box is no ceiling: the outer upward ray starts inside it, which says
// nothing about what is above. A jump pressed into either wall rises as high as one in the
// open and keeps to the wall.
TEST(CharacterBehaviorTest, AJumpPressedIntoAWallRisesAsInTheOpen) {
    using L = game::ControllerArenaLayout;
    auto peak = [](PlayerArena& p, float dir, float* drift) {
        p.Hold({.h = dir}, 60);
        const float x0 = p.Position().x, y0 = p.Position().y;
        p.Hold({.h = dir, .jump = true}, 1);
        float top = y0;
        for (int i = 0; i < 90; ++i) {
            p.Hold({.h = dir}, 1);
            top = std::max(top, p.Position().y);
        }
        if (drift) *drift = std::fabs(p.Position().x - x0);
        return top - y0;
    };
    PlayerArena open = PlayerArena::Make();
    ASSERT_TRUE(open.Land());
    const float free = peak(open, 0, nullptr);
    ASSERT_GT(free, 2.0f);
    for (float dir : {-1.0f, 1.0f}) {
        SCOPED_TRACE(dir < 0 ? "left wall" : "right wall");
        const float face = dir < 0 ? L::LeftWallFace : L::RightWallFace;
        PlayerArena p = PlayerArena::Make({.at = {face - dir * 1.5f, 1}});
        ASSERT_TRUE(p.Land());
        float drift = 0;
        EXPECT_NEAR(peak(p, dir, &drift), free, 0.05f);
        EXPECT_LT(drift, 0.05f);
    }
}

// The move handed in is stored as 0 while looking up, and 1.5 times during the melee charge.
TEST(CharacterBehaviorTest, StoredMoveFollowsLookingUpAndTheCharge) {
    struct Case {
        bool lookingUp, melee;
        float value;
        float stored;
    } cases[] = {
        {true, false, 1, 0},
        {false, true, 0.8f, 1.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        PlayerArena p = PlayerArena::Make();
        ASSERT_TRUE(p.Land());
        p.player->BehaviorState.LookingUp = c.lookingUp;
        p.player->BehaviorState.MeleeEnergized = c.melee;
        p.player->SetHorizontalMove(c.value);
        EXPECT_FLOAT_EQ(p.player->HorizontalMove(), c.stored);
        EXPECT_EQ(p.player->IntendedMoveX(), c.value);
    }
}

TEST(CharacterBehaviorTest, RunStartAndStopSetTheSpeed) {
    struct Case {
        bool runEnabled, swimming, start;
        float speed;
        bool running;
    } cases[] = {
        {true, false, false, 8, false},  // RunStop: walking
        {true, false, true, 8, true},    // RunStart keeps the speed and runs
        {true, true, true, 7, false},    // in water: swimming speed
        {false, true, true, 8, false},   // not allowed to run: nothing
    };
    for (const auto& c : cases) {
        PlayerArena p = PlayerArena::Make();
        p.player->Permissions.RunEnabled = c.runEnabled;
        p.player->RunStop();
        if (c.swimming) p.player->EnterWater(0, Color::Blue());
        if (c.start) p.player->RunStart();
        EXPECT_EQ(p.player->BehaviorParameters().MovementSpeed, c.speed);
        EXPECT_EQ(p.player->BehaviorState.Running, c.running);
    }
}

// --- jumps --------------------------------------------------------------------------------

TEST(CharacterBehaviorTest, AGroundJumpReachesItsHeight) {
    PlayerArena p = PlayerArena::Make();
    ASSERT_TRUE(p.Land());
    p.Hold({.jump = true}, 1);
    EXPECT_NEAR(p.controller->Speed().y, JumpSpeed - 15 * Dt, 0.3f);
    float top = p.Position().y;
    for (int i = 0; i < 90; ++i) {
        p.Step();
        top = std::max(top, p.Position().y);
    }
    EXPECT_NEAR(top - 1, 3.025f, 0.2f);
    EXPECT_TRUE(p.controller->State.IsGrounded());
    EXPECT_EQ(p.player->BehaviorState.NumberOfJumpsLeft, 3);
}

// Frame by frame: the ground jump, the spinning double jump that holds the third back while
// it spins, the third, and a fourth press that is refused.
TEST(CharacterBehaviorTest, ThreeJumpsWithASpinningDoubleJump) {
    PlayerArena p = PlayerArena::Make();
    ASSERT_TRUE(p.Land());
    auto& state = p.player->BehaviorState;
    struct Row {
        int wait;     // frames run before the press
        bool press;
        int jumpsLeft;  // after the press's frame
        bool spinning;
        bool rising;
    } script[] = {
        {0, true, 2, false, true},    // from the ground
        {10, true, 0, true, true},    // the double jump: spins, the third held back
        {5, true, 0, true, true},     // pressed during the spin: refused
        {20, false, 1, false, true},  // the spin is over: the third jump is back
        {1, true, 0, false, true},    // the third jump
        {5, true, 0, false, true},    // no fourth
    };
    int row = 0;
    for (const auto& r : script) {
        SCOPED_TRACE(row++);
        p.Hold({}, r.wait);
        p.Hold({.jump = r.press}, 1);
        EXPECT_EQ(state.NumberOfJumpsLeft, r.jumpsLeft);
        EXPECT_EQ(p.player->SpinJumping(), r.spinning);
        EXPECT_EQ(p.controller->Speed().y > 0, r.rising);
        if (r.wait > 0) {
            EXPECT_FALSE(p.controller->State.IsGrounded());
        }
    }
    ASSERT_TRUE(p.Land());
    EXPECT_EQ(state.NumberOfJumpsLeft, 3);
}

TEST(CharacterBehaviorTest, TheLastJumpStopsTheRunForAStepAMiddleJumpKeepsIt) {
    PlayerArena p = PlayerArena::Make();
    ASSERT_TRUE(p.Land());
    p.Hold({.h = 1}, 10);
    p.Hold({.h = 1, .jump = true}, 1);  // ground jump
    p.Hold({.h = 1}, 3);
    // A press acts in the frame's input, after that frame's step: measure the next step.
    p.Hold({.h = 1, .jump = true}, 1);  // double jump (middle)
    float x = p.Position().x;
    p.Hold({.h = 1}, 1);
    float middleDx = p.Position().x - x;
    p.player->BehaviorState.NumberOfJumpsLeft = 1;
    p.Hold({.h = 1, .jump = true}, 1);  // the last jump
    x = p.Position().x;
    p.Hold({.h = 1}, 1);
    float lastDx = p.Position().x - x;
    EXPECT_GT(middleDx, 0.25f);  // a full step at RunSpeed
    EXPECT_LT(lastDx, 0.1f);
}

TEST(CharacterBehaviorTest, WalkingOffALedgeLeavesOneAirJump) {
    // The plateau of the steep slope ends at x = 36, 4 units up.
    PlayerArena p = PlayerArena::Make({.at = {34, 5}});
    ASSERT_TRUE(p.Land());
    EXPECT_EQ(p.player->BehaviorState.NumberOfJumpsLeft, 3);
    p.Hold({.h = 1}, 20);
    ASSERT_FALSE(p.controller->State.IsGrounded());
    EXPECT_EQ(p.player->BehaviorState.NumberOfJumpsLeft, 1);
}

// Drops the character, uses its one air jump, then presses jump `early` frames before the
// frame in which it lands; a press in time starts a jump on landing.
int FrameOfLanding(int early, bool* jumpedOnLanding) {
    PlayerArena p = PlayerArena::Make({.at = {4, 6}});
    p.Hold({}, 5);
    p.Hold({.jump = true}, 1);  // the one air jump left after falling
    // Dry run to find the landing frame.
    int landing = 0;
    {
        PlayerArena dry = PlayerArena::Make({.at = {4, 6}});
        dry.Hold({}, 5);
        dry.Hold({.jump = true}, 1);
        while (!dry.controller->State.IsGrounded() && landing < 300) {
            dry.Step();
            ++landing;
        }
    }
    int frames = 0;
    for (; frames < landing - early; ++frames) p.Step();
    p.Hold({.jump = true}, 1);
    ++frames;
    for (; frames < landing; ++frames) p.Step();
    // The landing step, and one more for the jump to lift off.
    p.Step(2);
    *jumpedOnLanding = p.controller->Speed().y > 0 && !p.controller->State.IsGrounded();
    return landing;
}

TEST(CharacterBehaviorTest, AJumpPressedJustBeforeLandingStartsOnLanding) {
    struct Case {
        int early;  // frames of 1/60 s
        bool jumps;
    } cases[] = {{1, true}, {2, true}, {4, false}, {6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.early);
        bool jumped = false;
        int landing = FrameOfLanding(c.early, &jumped);
        ASSERT_GT(landing, c.early);
        EXPECT_EQ(jumped, c.jumps);
    }
}

TEST(CharacterBehaviorTest, JumpRulesFollowTheRestriction) {
    struct Case {
        JumpBehavior rule;
        bool onGround;
        int jumpsLeft;
        bool jumps;
    } cases[] = {
        {JumpBehavior::CanJumpOnGround, true, 3, true},
        {JumpBehavior::CanJumpOnGround, false, 1, false},
        {JumpBehavior::CanJumpAnywhere, false, 1, true},
        {JumpBehavior::CanJumpAnywhere, false, 0, false},
        {JumpBehavior::CanJumpAnywhereAnyNumberOfTimes, false, 0, true},
        {JumpBehavior::CantJump, true, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.rule)) + (c.onGround ? " ground" : " air"));
        PlayerArena p = PlayerArena::Make({.at = {4, c.onGround ? 1.0f : 8.0f}});
        p.player->BehaviorParameters().JumpRestrictions = c.rule;
        p.Hold({}, c.onGround ? 2 : 10);
        ASSERT_EQ(p.controller->State.IsGrounded(), c.onGround);
        p.player->BehaviorState.NumberOfJumpsLeft = c.jumpsLeft;
        p.Hold({.jump = true}, 1);
        EXPECT_EQ(p.controller->Speed().y > 1, c.jumps);
    }
}

// --- looking up and down ------------------------------------------------------------------

TEST(CharacterBehaviorTest, LooksUpAndDownOnTheGround) {
    struct Case {
        float h, v;
        bool lookingUp;
        const char* camera;  // the camera call of the last frame
    } cases[] = {
        {0, 1, true, "up"},
        {0, 0.7f, false, "reset"},
        {0, -1, false, "down"},
        {0.5f, -1, false, "down"},  // a small sideways push still looks
        {0.8f, -1, false, "reset"},  // running resets the look
        {1, 1, true, "up"},          // holding up stops the run
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + "," + std::to_string(c.v));
        PlayerArena p = PlayerArena::Make();
        ASSERT_TRUE(p.Land());
        p.camera->Calls.clear();
        p.Hold({.h = c.h, .v = c.v}, 10);
        EXPECT_EQ(p.player->BehaviorState.LookingUp, c.lookingUp);
        if (c.camera) {
            ASSERT_FALSE(p.camera->Calls.empty());
            EXPECT_STREQ(p.camera->Calls.back(), c.camera);
        } else {
            EXPECT_TRUE(p.camera->Calls.empty());
        }
    }
}

TEST(CharacterBehaviorTest, LookingUpHoldsTheCharacterAndTheAirClearsIt) {
    PlayerArena p = PlayerArena::Make();
    ASSERT_TRUE(p.Land());
    p.Hold({.v = 1}, 5);
    float x = p.Position().x;
    p.Hold({.h = 0.5f, .v = 1}, 10);
    EXPECT_TRUE(p.player->BehaviorState.LookingUp);
    EXPECT_EQ(p.player->HorizontalMove(), 0);
    EXPECT_NEAR(p.Position().x, x, 0.01f);
    p.Hold({.v = 1, .jump = true}, 3);
    EXPECT_FALSE(p.player->BehaviorState.LookingUp);
}

// --- swimming -----------------------------------------------------------------------------

TEST(CharacterBehaviorTest, SwimsInWaterAndLeavesItWithAirJumps) {
    PlayerArena p = PlayerArena::Make({.at = {4, 8}});
    auto& state = p.player->BehaviorState;
    auto& parameters = p.player->BehaviorParameters();
    parameters.JumpRestrictions = JumpBehavior::CanJumpOnGround;
    p.Hold({}, 2);
    p.player->EnterWater(0, Color::Blue());
    EXPECT_TRUE(state.Swimming);
    EXPECT_EQ(parameters.JumpRestrictions, JumpBehavior::CanJumpAnywhereAnyNumberOfTimes);

    struct Row {
        Pad pad;
        int frames;
        float minDy, maxDy;  // over the row
    } script[] = {
        {{}, 30, -0.5f, 0},                      // the water slows the fall to a drift
        {{.v = 1}, 30, 1.0f, 3.0f},              // swimming up
        {{.jump = true}, 1, 0.01f, 0.2f},        // a stroke
        {{.v = -1}, 20, -3.0f, -0.3f},           // swimming down
    };
    int row = 0;
    for (const auto& r : script) {
        SCOPED_TRACE(row++);
        float y = p.Position().y;
        p.Hold(r.pad, r.frames);
        float dy = p.Position().y - y;
        EXPECT_GE(dy, r.minDy);
        EXPECT_LE(dy, r.maxDy);
        EXPECT_TRUE(state.Swimming);
    }

    state.NumberOfJumpsLeft = 0;
    p.player->ExitWater(4);
    EXPECT_FALSE(state.Swimming);
    EXPECT_EQ(parameters.JumpRestrictions, JumpBehavior::CanJumpAnywhere);  // not the template's
    EXPECT_EQ(state.NumberOfJumpsLeft, 3);
    EXPECT_FLOAT_EQ(p.controller->Speed().y, 4);
    EXPECT_TRUE(p.engine().GetLog().Contains("Player exiting water"));
    p.Hold({}, 10);
    p.Hold({.jump = true}, 1);  // an air jump after leaving the water
    EXPECT_GT(p.controller->Speed().y, 5);
}

// --- the melee charge ---------------------------------------------------------------------

TEST(CharacterBehaviorTest, MeleeChargeDrainsGemsByTheShareHeld) {
    struct Case {
        int points;
        bool canMove;
        int drainPerStep;
    } cases[] = {
        {180, true, 3},  // 30 % of 599... of the capacity below
        {120, true, 2},
        {60, true, 1},
        {20, true, 1},
        {180, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        PlayerArena p = PlayerArena::Make({.canMelee = true});
        ASSERT_TRUE(p.Land());
        p.player->BehaviorParameters().MaxGems = 600;
        p.manager->SetPoints(c.points);
        p.manager->CanMove = c.canMove;
        p.player->BehaviorState.MeleeEnergized = true;
        p.Step();
        EXPECT_EQ(p.manager->Points(), c.points - c.drainPerStep);
        p.Step();
        EXPECT_EQ(p.manager->Points(), c.points - 2 * c.drainPerStep);
    }
}

TEST(CharacterBehaviorTest, MeleeChargeEndsInTheStepTheGemsRunOut) {
    PlayerArena p = PlayerArena::Make({.canMelee = true});
    ASSERT_TRUE(p.Land());
    auto& state = p.player->BehaviorState;
    p.manager->SetPoints(2);
    Object& area = *p.player->MeleeColider;
    EXPECT_FALSE(area.ActiveSelf());
    state.MeleeEnergized = true;
    p.Step();
    EXPECT_TRUE(state.MeleeEnergized);
    EXPECT_TRUE(area.ActiveSelf());  // the hit area is on exactly while charging
    EXPECT_EQ(p.manager->Points(), 1);
    p.Step();
    EXPECT_EQ(p.manager->Points(), 0);
    EXPECT_FALSE(state.MeleeEnergized);
    EXPECT_FALSE(area.ActiveSelf());
    ASSERT_EQ(p.bar->Flickers.size(), 1u);
    EXPECT_EQ(p.bar->Flickers[0], Color::Yellow());
}

TEST(CharacterBehaviorTest, MeleeChargeKeepsItsHeightRefusesJumpsAndDashes) {
    PlayerArena p = PlayerArena::Make({.canMelee = true});
    ASSERT_TRUE(p.Land());
    auto& state = p.player->BehaviorState;
    p.manager->SetPoints(500);
    p.Hold({.jump = true}, 8);  // up in the air
    state.MeleeEnergized = true;
    p.Hold({}, 2);
    float y = p.Position().y;
    p.Hold({.h = 1}, 20);
    EXPECT_NEAR(p.Position().y, y, 0.05f);               // gravity is off
    EXPECT_NEAR(p.player->HorizontalMove(), 1.5f, 1e-6f);  // moves count 1.5 times
    p.Hold({.jump = true}, 1);
    EXPECT_LE(p.controller->Speed().y, 0.01f);             // no jump while charging
    p.Hold({.v = 1}, 1);
    EXPECT_NEAR(p.controller->Speed().y, 15, 0.01f);       // the upward dash
    p.Hold({.v = -1}, 1);
    EXPECT_LT(p.controller->Speed().y, -20);               // and the downward one
}

class RecordingHealth : public game::Health {
public:
    std::vector<std::pair<int, bool>> Hits;
    void TakeDamage(int damage, Object*, bool melee) override { Hits.emplace_back(damage, melee); }
};

TEST(CharacterBehaviorTest, MeleeChargeHurtsWhatItTouches) {
    PlayerArena p = PlayerArena::Make({.canMelee = true});
    ASSERT_TRUE(p.Land());
    Object& crate = p.engine().CreateObject("Crate");
    crate.SetLayer(Layers::Enemies);
    crate.GetTransform().SetPosition({8, 1, 0});
    crate.AddComponent<BoxCollider2D>().IsTrigger = true;
    auto& health = crate.AddComponent<RecordingHealth>();
    p.manager->SetPoints(500);
    p.player->BehaviorState.MeleeEnergized = true;
    p.Hold({.h = 1}, 20);
    // Once per collider of the player that enters (body and melee area).
    ASSERT_FALSE(health.Hits.empty());
    for (auto& hit : health.Hits) EXPECT_EQ(hit, (std::pair<int, bool>{20, true}));
    // Without the charge the same contact hurts nothing.
    health.Hits.clear();
    p.player->BehaviorState.MeleeEnergized = false;
    p.Hold({.h = -1}, 30);
    p.Hold({.h = 1}, 30);
    EXPECT_TRUE(health.Hits.empty());
}

// --- player two's hover -------------------------------------------------------------------

TEST(CharacterBehaviorTest, PlayerTwoHoversWhileGemsRemain) {
    struct Case {
        Role role;
        bool upgrade;
        int points;
        float liftOff;  // vertical speed given by the jump
        bool hovers;    // rises at a constant speed while held
    } cases[] = {
        {Role::PlayerTwo, true, 10, HoverSpeed, true},
        {Role::PlayerTwo, true, 0, JumpSpeed, false},
        {Role::PlayerTwo, false, 10, JumpSpeed, false},
        {Role::PlayerOne, true, 10, JumpSpeed, false},  // player one charges instead
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.role)) + " " + std::to_string(c.points));
        PlayerArena p = PlayerArena::Make({.at = {4, 5}, .role = c.role, .canMelee = c.upgrade});
        p.manager->SetPoints(c.points);
        p.Hold({}, 3);  // falling: one air jump left
        ASSERT_EQ(p.player->BehaviorState.NumberOfJumpsLeft, 1);
        p.Hold({.jump = true}, 1);
        EXPECT_NEAR(p.controller->Speed().y, c.liftOff, c.hovers ? 0.01f : 0.3f);
        p.Hold({}, 20);
        if (c.hovers) {
            EXPECT_NEAR(p.controller->Speed().y, HoverSpeed, 0.01f);
            EXPECT_EQ(p.manager->Points(), c.points);  // the hover costs nothing
        } else {
            EXPECT_LT(p.controller->Speed().y, c.liftOff - 4);
        }
        // Let go: gravity is back.
        p.Hold({.jumpUp = true}, 10);
        EXPECT_LT(p.controller->Speed().y, 3);
        // With the upgrade player two can always jump again in the air.
        if (c.upgrade && c.role == Role::PlayerTwo) {
            p.Hold({.jump = true}, 1);
            EXPECT_GT(p.controller->Speed().y, 4);
        }
    }
}

// --- plugs --------------------------------------------------------------------------------

class CountingPlug : public game::Plug {
public:
    int Pulls = 0;
    void Pull(bool) override { ++Pulls; }
};

TEST(CharacterBehaviorTest, PullsThePlugInReachOnlyOnTheGround) {
    struct Case {
        bool onGround;
        bool plugGone;
        int pulls;
    } cases[] = {{true, false, 1}, {false, false, 0}, {true, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.onGround) + std::to_string(c.plugGone));
        PlayerArena p = PlayerArena::Make({.at = {4, c.onGround ? 1.0f : 8.0f}});
        auto& plug = p.engine().CreateObject("Plug").AddComponent<CountingPlug>();
        p.Hold({}, 2);
        p.player->OnPlug(plug);
        EXPECT_TRUE(p.player->BehaviorState.CanPickup);
        Ref<Object> plugObject = &plug.GetObject();
        if (c.plugGone) {
            p.engine().Destroy(plug.GetObject());
            p.Step();
        }
        p.Hold({.h = 1, .pickup = true}, 1);
        EXPECT_EQ(plugObject ? plug.Pulls : 0, c.pulls);
        bool pulled = c.pulls == 1;
        EXPECT_EQ(p.player->BehaviorState.Pickup, pulled);
        EXPECT_EQ(p.manager->CanMove, !pulled);
        if (!pulled) continue;
        EXPECT_FALSE(p.player->BehaviorState.CanPickup);
        float x = p.Position().x;
        p.Hold({.h = 1}, 56);  // held for PickupDuration 0.96 s
        EXPECT_NEAR(p.Position().x, x, 0.01f);
        EXPECT_TRUE(p.player->BehaviorState.Pickup);
        p.Hold({.h = 1}, 2);
        EXPECT_FALSE(p.player->BehaviorState.Pickup);
        EXPECT_TRUE(p.manager->CanMove);
        p.player->OffPlug(plug);
        EXPECT_FALSE(p.player->BehaviorState.CanPickup);
    }
}

// --- freezing the enemies nearby ----------------------------------------------------------

Object& StubEnemy(Engine& e, const char* name, Vec2 at, int health = 1) {
    Object& o = e.CreateObject(name);
    o.SetLayer(Layers::Enemies);
    o.GetTransform().SetPosition({at, 0});
    o.AddComponent<BoxCollider2D>().IsTrigger = true;
    o.AddComponent<CircleCollider2D>().IsTrigger = true;
    auto& h = o.AddComponent<game::Health>();
    h.InitialHealth = h.CurrentHealth = health;
    o.AddComponent<game::Optimize>();
    return o;
}

bool IsOn(const Object& enemy) {
    return !enemy.IsStatic() && enemy.GetComponent<CircleCollider2D>()->Enabled();
}

TEST(CharacterBehaviorTest, FreezeThawEnemiesSwitchesThoseWithinReach) {
    PlayerArena p = PlayerArena::Make();
    Engine& e = p.engine();
    Object* enemies[] = {&StubEnemy(e, "Near", {104, 1}), &StubEnemy(e, "Far", {300, 1}),
                         &StubEnemy(e, "Beyond", {-400, 1}), &StubEnemy(e, "Dead", {10, 1}, 0)};
    p.Step();
    for (Object* o : enemies) EXPECT_FALSE(IsOn(*o)) << o->Name();  // off until seen
    for (Object* o : enemies) o->GetComponent<game::Optimize>()->SetState(true);
    EXPECT_TRUE(IsOn(*enemies[0]));
    EXPECT_FALSE(IsOn(*enemies[3]));  // a dead enemy's parts never come on

    p.player->FreezeThawEnemies(true, true, 0.5f);
    p.Hold({}, 29);
    EXPECT_TRUE(IsOn(*enemies[0]));
    EXPECT_TRUE(p.manager->CanMove);
    p.Step();
    EXPECT_FALSE(p.manager->CanMove);
    EXPECT_FALSE(IsOn(*enemies[0]));
    EXPECT_FALSE(IsOn(*enemies[1]));
    EXPECT_TRUE(IsOn(*enemies[2]));  // 404 units away

    p.player->FreezeThawEnemies(false, false, 0.25f);
    p.Step(16);
    EXPECT_TRUE(IsOn(*enemies[0]));
    EXPECT_TRUE(IsOn(*enemies[1]));
    EXPECT_FALSE(IsOn(*enemies[3]));
    EXPECT_FALSE(p.manager->CanMove);  // not affecting itself, the player stays frozen
}

// --- the animator -------------------------------------------------------------------------

TEST(CharacterBehaviorTest, AnimatorGetsTheDeclaredParametersAndDrivesTheSpin) {
    PlayerArena p = PlayerArena::Make();
    auto controller = std::make_shared<AnimatorController>("Ava");
    controller->AddParameter("Grounded", AnimatorParameterType::Bool)
        .AddParameter("Jumping", AnimatorParameterType::Bool)
        .AddParameter("vSpeed", AnimatorParameterType::Float)
        .AddParameter("Running", AnimatorParameterType::Float)  // a float "Running" is not the bool
        .AddParameter("SpinJumping", AnimatorParameterType::Bool);
    controller->AddState("Idle", 1);
    Animator* animator = p.player->animator();
    ASSERT_NE(animator, nullptr);
    animator->SetController(controller);
    ASSERT_TRUE(p.Land());
    p.Step();
    EXPECT_TRUE(animator->GetBool("Grounded"));
    EXPECT_EQ(animator->GetFloat("Running"), 0);
    p.Hold({.jump = true}, 2);
    EXPECT_FALSE(animator->GetBool("Grounded"));
    EXPECT_TRUE(animator->GetBool("Jumping"));
    EXPECT_GT(animator->GetFloat("vSpeed"), 0);

    // With a "SpinJumping" declared, the spin is the animation's: it holds the third jump
    // back while set and rising, and gives it back when it clears.
    animator->SetBool("SpinJumping", true);
    p.Step();
    EXPECT_TRUE(p.player->SpinJumping());
    EXPECT_EQ(p.player->BehaviorState.NumberOfJumpsLeft, 0);
    animator->SetBool("SpinJumping", false);
    p.Step();
    EXPECT_EQ(p.player->BehaviorState.NumberOfJumpsLeft, 1);
}

// --- timed poses -------------------------------------------------------------------------

TEST(CharacterBehaviorTest, PowerupPoseFreezesForItsLength) {
    PlayerArena p = PlayerArena::Make();
    ASSERT_TRUE(p.Land());
    p.player->Powerup();
    EXPECT_FALSE(p.manager->CanMove);
    p.Hold({.h = 1}, 34);  // 0.583 s
    EXPECT_FALSE(p.manager->CanMove);
    EXPECT_NEAR(p.Position().x, 4, 0.01f);
    p.Step(2);
    EXPECT_TRUE(p.manager->CanMove);
}

TEST(CharacterBehaviorTest, DrainPoseAndHiccupAreTimedFlags) {
    PlayerArena p = PlayerArena::Make();
    auto controller = std::make_shared<AnimatorController>("Ava");
    controller->AddParameter("Draining", AnimatorParameterType::Bool);
    controller->AddState("Idle", 1);
    p.player->animator()->SetController(controller);

    p.player->Drain();
    EXPECT_TRUE(p.player->animator()->GetBool("Draining"));
    p.Step(15);  // 0.25 s
    EXPECT_FALSE(p.player->animator()->GetBool("Draining"));

    p.player->Hiccup(0.5f);
    p.Step(20);
    p.player->Hiccup(5);  // already hiccupping: no new timer
    EXPECT_TRUE(p.player->Hiccupping());
    p.Step(11);
    EXPECT_FALSE(p.player->Hiccupping());
}

// --- set-up -------------------------------------------------------------------------------

TEST(CharacterBehaviorTest, GunTakesItsOwnWeaponLevelWithoutAManagerPlayer) {
    PlayerArena p = PlayerArena::Make({.maxWeapon = 2, .knownToManager = false});
    EXPECT_FALSE(p.manager->Player);
    ASSERT_NE(p.player->shoot(), nullptr);
    EXPECT_EQ(p.player->shoot()->WeaponIndex, 2);
    EXPECT_EQ(p.player->shoot()->MaxWeaponIndex, 2);
    EXPECT_EQ(p.player->BehaviorParameters().MaxHealth, game::GlobalVariables::MaxHealth);
    EXPECT_EQ(p.player->BehaviorParameters().MovementSpeed, p.player->BehaviorParameters().RunSpeed);
}

TEST(CharacterBehaviorTest, PlayerOneStartsTheHintChatOfItsLevel) {
    using Mode = game::ChatBox::SpeakMode;
    struct Case {
        int world, level;
        bool backwards;
        Role role;
        std::vector<Mode> chats;
    } cases[] = {
        {1, 0, false, Role::PlayerOne, {Mode::Intro}},
        {2, 1, false, Role::PlayerOne, {Mode::TeachMelee}},
        {1, 0, true, Role::PlayerOne, {}},
        {2, 0, false, Role::PlayerOne, {}},
        {1, 0, false, Role::PlayerTwo, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.world) + "-" + std::to_string(c.level));
        PlayerArena p = PlayerArena::Make({.role = c.role, .world = c.world, .level = c.level, .backwards = c.backwards});
        EXPECT_EQ(p.chat->Started, c.chats);
    }
}

TEST(CharacterBehaviorTest, PlayerTemplatesCarryWhatTheCharacterNeeds) {
    PlayerArena p = PlayerArena::Make();
    struct Case {
        const char* path;
        const char* tag;
        Role role;
    } cases[] = {{"PlayableCharacters/Dez", "Player", Role::PlayerOne},
                 {"PlayableCharacters/Rorez", "PlayerTwo", Role::PlayerTwo}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Object* o = p.engine().Instantiate(c.path, {0, 4, 0});
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Tag(), c.tag);
        EXPECT_EQ(o->Layer(), Layers::Player);
        ASSERT_NE(o->GetComponent<Rigidbody2D>(), nullptr);
        EXPECT_EQ(o->GetComponent<Rigidbody2D>()->Type, BodyType::Kinematic);
        EXPECT_NE(o->GetComponent<BoxCollider2D>(), nullptr);
        EXPECT_NE(o->GetComponent<game::BriskController>(), nullptr);
        ASSERT_NE(o->GetComponent<CharacterBehavior>(), nullptr);
        EXPECT_EQ(o->GetComponent<CharacterBehavior>()->PlayerNum, c.role);
    }
}

}  // namespace
