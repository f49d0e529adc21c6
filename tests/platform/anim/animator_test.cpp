#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;
using T = AnimatorParameterType;

namespace {

SpritePtr Frame(const char* name) {
    auto s = std::make_shared<Sprite>();
    s->Name = name;
    return s;
}

// "Hurt" is declared twice, as a bool and then as a trigger.
AnimatorControllerPtr Enemy() {
    auto c = std::make_shared<AnimatorController>("Enemy");
    c->AddParameter("Hurt", T::Bool)
        .AddParameter("Speed", T::Float)
        .AddParameter("Hurt", T::Trigger)
        .AddParameter("Lives", T::Int, 3)
        .AddParameter("Attack", T::Trigger);
    c->AddState("Idle", 0.75f).Frames({Frame("idle0"), Frame("idle1"), Frame("idle2")});
    c->AddState("Walk", 0.5f).Frames({Frame("walk0"), Frame("walk1")}, 10);
    c->AddState("Strike", 0.25f).Loop(false);
    c->AddTransition("Idle", "Walk").When("Speed", AnimatorCondition::Greater, 0.1f);
    c->AddTransition("Walk", "Idle").When("Speed", AnimatorCondition::Less, 0.1f);
    c->AddTransition("Strike", "Idle").ExitTime(1);
    c->AddAnyStateTransition("Strike").When("Attack", AnimatorCondition::If);
    int upper = c->AddLayer("Upper", 0);
    c->AddState("Blink", 0.1f, upper);
    return c;
}

struct ParameterCase {
    const char* name;
    T type;
    bool declared;
};

TEST(AnimatorParameters, HasParameterOfTypeMatchesNameAndTypeTogether) {
    auto engine = MakeEngine({.registerContent = false});
    auto& a = engine->CreateObject("Enemy").AddComponent<Animator>();
    a.SetController(Enemy());
    const ParameterCase cases[] = {
        {"Hurt", T::Bool, true},     {"Hurt", T::Trigger, true}, {"Hurt", T::Float, false},
        {"Speed", T::Float, true},   {"Speed", T::Int, false},   {"Lives", T::Int, true},
        {"lives", T::Int, false},    {"Live", T::Int, false},    {"", T::Bool, false},
        {"Missing", T::Bool, false},
    };
    for (auto& c : cases) EXPECT_EQ(a.HasParameterOfType(c.name, c.type), c.declared) << c.name;
    ASSERT_EQ(a.Parameters().size(), 5u);
    EXPECT_EQ(a.Parameters()[2].type, T::Trigger);  // declaration order kept
}

TEST(AnimatorParameters, WritesOfTheWrongTypeOrToUndeclaredNamesDoNothing) {
    auto engine = MakeEngine({.registerContent = false});
    auto& a = engine->CreateObject("Enemy").AddComponent<Animator>();
    a.SetController(Enemy());
    a.SetFloat("Hurt", 1);  // a bool name
    EXPECT_FALSE(a.GetBool("Hurt"));
    a.SetBool("Hurt", true);
    EXPECT_TRUE(a.GetBool("Hurt"));
    a.SetInteger("Speed", 5);
    EXPECT_EQ(a.GetFloat("Speed"), 0.0f);
    a.SetFloat("Nope", 2);
    EXPECT_EQ(a.GetFloat("Nope"), 0.0f);
    EXPECT_EQ(a.GetInteger("Lives"), 3);
    a.SetInteger("Lives", 1);
    EXPECT_EQ(a.GetInteger("Lives"), 1);
}

TEST(AnimatorStates, CurrentStateLengthIsValidRightAfterInstantiate) {
    auto engine = MakeEngine({.registerContent = false});
    auto controller = Enemy();
    engine->RegisterTemplate("Enemies/Test", [controller](Object& root) {
        root.AddComponent<SpriteRenderer>();
        root.AddComponent<Animator>().SetController(controller);
    });
    Object* o = engine->Instantiate("Enemies/Test", {0, 0, 0});
    ASSERT_NE(o, nullptr);
    auto info = o->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.name, "Idle");
    EXPECT_FLOAT_EQ(info.length, 0.75f);
    ASSERT_TRUE(o->GetComponent<SpriteRenderer>()->GetSprite());
    EXPECT_EQ(o->GetComponent<SpriteRenderer>()->GetSprite()->Name, "idle0");
}

TEST(AnimatorStates, TransitionsFollowParametersAndTriggersAreConsumed) {
    auto engine = MakeEngine({.registerContent = false});
    Object& o = engine->CreateObject("Enemy");
    auto& sprite = o.AddComponent<SpriteRenderer>();
    auto& a = o.AddComponent<Animator>();
    a.SetController(Enemy());
    Step(*engine, 16);  // 0.2667 s of a 0.75 s, three-frame state
    EXPECT_EQ(sprite.GetSprite()->Name, "idle1");
    a.SetFloat("Speed", 1);
    Step(*engine);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Walk"));
    Step(*engine, 6);  // 0.1 s at 10 frames per second
    EXPECT_EQ(sprite.GetSprite()->Name, "walk1");

    a.SetTrigger("Attack");
    Step(*engine);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Strike"));
    Step(*engine);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Strike"));  // trigger used up
    a.SetFloat("Speed", 0);
    Step(*engine, 16);  // past its exit time
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Idle"));
}

TEST(AnimatorStates, PlayByNameAndLayerWeightsIgnoreWhatIsOutOfRange) {
    auto engine = MakeEngine({.registerContent = false});
    auto& a = engine->CreateObject("Enemy").AddComponent<Animator>();
    a.SetController(Enemy());
    EXPECT_EQ(a.LayerCount(), 2);
    EXPECT_EQ(a.GetLayerWeight(0), 1.0f);
    EXPECT_EQ(a.GetLayerWeight(1), 0.0f);
    a.SetLayerWeight(1, 0.5f);
    a.SetLayerWeight(2, 1.0f);
    a.SetLayerWeight(-1, 1.0f);
    EXPECT_EQ(a.GetLayerWeight(1), 0.5f);
    EXPECT_EQ(a.GetLayerWeight(2), 0.0f);

    a.Play("Walk");
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    a.Play("Idle", 5);  // no such layer
    a.Play("Nothing");
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    a.Play("Strike", 0, 0.5f);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("Blink"));
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(7).name, "");
}

// Conditions find their parameters once; a controller that gains conditions or transitions
// after it was set must still be read right, and a name read is always its first parameter.
TEST(AnimatorStates, ConditionsReadTheFirstParameterOfTheirNameAlsoWhenAddedLater) {
    auto engine = MakeEngine({.registerContent = false});
    auto c = std::make_shared<AnimatorController>("Later");
    c->AddParameter("Hurt", T::Bool).AddParameter("Speed", T::Float).AddParameter("Hurt", T::Trigger);
    c->AddParameter("Lives", T::Int, 3);
    c->AddState("Idle", 1);
    c->AddState("Walk", 1);
    c->AddState("Strike", 1);
    c->AddTransition("Idle", "Walk").When("Speed", AnimatorCondition::Greater, 0.1f);
    c->AddTransition("Idle", "Strike").When("Nobody", AnimatorCondition::IfNot);
    AnimatorTransition& back = c->AddTransition("Walk", "Idle").When("Speed", AnimatorCondition::Less, 0.1f);
    auto& a = engine->CreateObject("Enemy").AddComponent<Animator>();
    a.SetController(c);
    back.When("Lives", AnimatorCondition::Equals, 2);
    auto state = [&] { return a.GetCurrentAnimatorStateInfo().name; };

    a.SetFloat("Speed", 1);
    Step(*engine);
    EXPECT_EQ(state(), "Walk");
    a.SetFloat("Speed", 0);
    Step(*engine);
    EXPECT_EQ(state(), "Walk");  // the later condition holds it: three lives
    a.SetInteger("Lives", 2);
    Step(*engine);
    EXPECT_EQ(state(), "Idle");  // and "Nobody" never fires

    c->AddAnyStateTransition("Strike").When("Hurt", AnimatorCondition::If);
    a.SetTrigger("Hurt");  // the second "Hurt": not the one conditions read
    Step(*engine);
    EXPECT_EQ(state(), "Idle");
    a.SetBool("Hurt", true);
    Step(*engine);
    EXPECT_EQ(state(), "Strike");
}

}  // namespace
