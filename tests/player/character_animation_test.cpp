// The players' animators follow what the character does: standing, running, jumping,
// looking up and the spin of the double jump each show their own pose and frames.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/scenes/controller_arena.h"
#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "player_arena.h"

using namespace platform;
using player_tests::Pad;
using player_tests::PlayerArena;

namespace {

struct Pose {
    std::string state;
    std::string sprite;  // the body's sprite name
};

Pose PoseOf(PlayerArena& p) {
    Object* body = p.player->GetObject().FindChild("Ava");
    if (!body) return {};
    auto* animator = body->GetComponent<Animator>();
    auto* renderer = body->GetComponent<SpriteRenderer>();
    return {animator ? animator->GetCurrentAnimatorStateInfo().name : "",
            renderer && renderer->GetSprite() ? renderer->GetSprite()->Name : ""};
}

TEST(CharacterAnimationTest, EachMoveShowsItsPose) {
    for (auto role : {game::CharacterBehavior::PlayerRole::PlayerOne, game::CharacterBehavior::PlayerRole::PlayerTwo}) {
        const std::string who = role == game::CharacterBehavior::PlayerRole::PlayerOne ? "dez_" : "rorez_";
        SCOPED_TRACE(who);
        PlayerArena p = PlayerArena::Make({.role = role});
        ASSERT_TRUE(p.Land());
        p.Hold({}, 10);
        EXPECT_EQ(PoseOf(p).state, "Idle");
        EXPECT_EQ(PoseOf(p).sprite.rfind(who + "idle_", 0), 0u) << PoseOf(p).sprite;

        p.Hold({.h = 1}, 20);
        EXPECT_EQ(PoseOf(p).state, "Run");
        std::set<std::string> runFrames;
        for (int i = 0; i < 24; ++i) {
            p.Hold({.h = 1}, 1);
            runFrames.insert(PoseOf(p).sprite);
        }
        int running = 0;
        for (auto& name : runFrames) running += name.rfind(who + "run_", 0) == 0;
        EXPECT_GE(running, 4) << "the run animates";

        p.Hold({}, 30);
        p.Hold({.jump = true}, 4);
        EXPECT_EQ(PoseOf(p).state, "Jump");
        EXPECT_EQ(PoseOf(p).sprite, who + "jump");
        ASSERT_TRUE(p.Land());
        p.Hold({}, 2);
        EXPECT_EQ(PoseOf(p).state, "Idle");

        p.Hold({.v = 1}, 10);
        EXPECT_EQ(PoseOf(p).state, "LookUp");
        p.Hold({}, 10);

        // The double jump spins while its spin lasts, then falls like any jump.
        p.Hold({.jump = true}, 10);
        p.Hold({.jump = true}, 1);
        std::set<std::string> spinFrames;
        int spinning = 0;
        while (p.player->SpinJumping() && spinning < 60) {
            p.Hold({}, 1);
            ++spinning;
            if (p.player->SpinJumping()) {
                EXPECT_EQ(PoseOf(p).state, "Spin") << "frame " << spinning;
                spinFrames.insert(PoseOf(p).sprite);
            }
        }
        EXPECT_GT(spinning, 5);
        EXPECT_GE(spinFrames.size(), 2u) << "the spin animates";
        for (auto& name : spinFrames) EXPECT_EQ(name.rfind(who + "spin_", 0), 0u) << name;
        bool spunAfter = false;
        while (!p.controller->State.IsGrounded() && spinning < 240) {
            p.Hold({}, 1);
            ++spinning;
            spunAfter |= PoseOf(p).state == "Spin";
        }
        EXPECT_FALSE(spunAfter) << "after the spin the pose is the fall's";
    }
}

// Running down a slope the player stays on it: the run pose and the three jumps hold all
// the way down (the arena's 45° slope, from its plateau to the floor).
TEST(CharacterAnimationTest, RunningDownASlopeKeepsTheRunPoseAndTheJumps) {
    using L = game::ControllerArenaLayout;
    PlayerArena p = PlayerArena::Make({.at = {L::SlopePlateauRight - 1.5f, L::SlopeRise + 1}});
    ASSERT_TRUE(p.Land());
    p.Hold({.h = -1}, 4);
    int frames = 0;
    while (p.Position().x > L::SlopeFoot - 1 && frames < 120) {
        p.Hold({.h = -1}, 1);
        ++frames;
        ASSERT_TRUE(p.controller->State.IsGrounded()) << "left the slope at x " << p.Position().x;
        ASSERT_EQ(p.player->BehaviorState.NumberOfJumpsLeft, 3) << "at x " << p.Position().x;
        ASSERT_EQ(PoseOf(p).state, "Run") << "at x " << p.Position().x;
    }
    EXPECT_NEAR(p.Position().y, 1, 1e-3f) << "on the floor at the slope's foot";
}

}  // namespace
