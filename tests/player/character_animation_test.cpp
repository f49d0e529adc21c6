// The players' animators follow what the character does: standing, running, jumping and
// looking up each show their own pose and frames.
#include <gtest/gtest.h>

#include <set>
#include <string>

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
    }
}

}  // namespace
