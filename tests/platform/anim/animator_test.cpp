/*
 * Exercises an animator through its public calls: parameters are declared on a controller, written
 * on the component, and read by transitions as frames pass. Several tests share one small enemy
 * controller whose state lengths and frame rates are chosen so that a given number of 1/60 s steps
 * lands on a known sprite or state. A controller has to be set before states or parameters are
 * read, and a parameter write shows in the state after the next advance. The largest test plays a
 * plain reference model beside the real animator and compares the two after each frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/random.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;
using T = AnimatorParameterType;

namespace {

// Gives the sprite nothing but a name, which is what the tests compare to tell which frame is
// showing.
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
    // No frame rate is given, so the three frames share the state's length: 0.75 / 3 = 0.25 s
    // each, with idle1 starting at 0.25 s and idle2 at 0.5 s.
    c->AddState("Idle", 0.75f).Frames({Frame("idle0"), Frame("idle1"), Frame("idle2")});
    // Here the rate is explicit: at 10 frames per second walk1 is due 0.1 s after the state is
    // entered, well before the 0.5 s length is over.
    c->AddState("Walk", 0.5f).Frames({Frame("walk0"), Frame("walk1")}, 10);
    c->AddState("Strike", 0.25f).Loop(false);
    c->AddTransition("Idle", "Walk").When("Speed", AnimatorCondition::Greater, 0.1f);
    c->AddTransition("Walk", "Idle").When("Speed", AnimatorCondition::Less, 0.1f);
    // Exit times are in normalized time, so 1 means the full 0.25 s of Strike. The transition has
    // no condition and leaves as soon as that point is reached.
    c->AddTransition("Strike", "Idle").ExitTime(1);
    c->AddAnyStateTransition("Strike").When("Attack", AnimatorCondition::If);
    // The second layer starts with weight 0 and has its own state, so tests can see that calls on
    // the base layer leave it alone.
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
    // Beside the plain matches, the rows cover a right name with a wrong type, a difference in
    // case, a mere prefix, an empty name and an undeclared one. Both types of "Hurt" must be
    // found, so a search may not stop at the first entry of that name.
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
    // A write has to match the declared type as well as the name. Were 1 converted to true
    // instead, the bool would read as set here.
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
    // The lambda holds its own shared pointer to the controller, so objects made from the template
    // later still find it alive.
    engine->RegisterTemplate("Enemies/Test", [controller](Object& root) {
        root.AddComponent<SpriteRenderer>();
        root.AddComponent<Animator>().SetController(controller);
    });
    Object* o = engine->Instantiate("Enemies/Test", {0, 0, 0});
    ASSERT_NE(o, nullptr);
    // No frame has run yet: the default state, its length and its first sprite must already be in
    // place when Instantiate returns.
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
    // One frame is enough to leave Idle, since Speed 1 is above the 0.1 threshold. The new state
    // begins at time zero, so the six steps that follow make up exactly the 0.1 s walk1 needs.
    Step(*engine);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Walk"));
    Step(*engine, 6);  // 0.1 s at 10 frames per second
    EXPECT_EQ(sprite.GetSprite()->Name, "walk1");

    a.SetTrigger("Attack");
    Step(*engine);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Strike"));
    Step(*engine);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Strike"));  // trigger used up
    // With Speed still at 1 the animator would go on from Idle to Walk once Strike ends. Setting
    // it to 0 lets the last check rest on the exit time alone, and an Attack trigger left set
    // would also show there as a jump back to Strike.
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
    // Layers 0 and 1 exist, so 2 and -1 fall just outside on either side. The writes must be
    // dropped, and reading a layer that does not exist gives 0.
    a.SetLayerWeight(2, 1.0f);
    a.SetLayerWeight(-1, 1.0f);
    EXPECT_EQ(a.GetLayerWeight(1), 0.5f);
    EXPECT_EQ(a.GetLayerWeight(2), 0.0f);

    a.Play("Walk");
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    a.Play("Idle", 5);  // no such layer
    a.Play("Nothing");
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    // The third argument is a normalized start time: 0.5 of Strike's 0.25 s puts it 0.125 s in.
    // Blink on layer 1 must not move when the base layer is told to play.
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
    // "Nobody" is not declared. IfNot would hold if a missing parameter read as false, so this
    // checks that a condition without its parameter fails instead.
    c->AddTransition("Idle", "Strike").When("Nobody", AnimatorCondition::IfNot);
    // The reference is kept to give this transition a second condition once the controller is in
    // use. It is last used before another transition is added.
    AnimatorTransition& back = c->AddTransition("Walk", "Idle").When("Speed", AnimatorCondition::Less, 0.1f);
    auto& a = engine->CreateObject("Enemy").AddComponent<Animator>();
    a.SetController(c);
    // All conditions of a transition must hold. Lives starts at 3, so from here on a low Speed
    // alone no longer leads out of Walk.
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

    // An any-state transition added after SetController has to be picked up too, not just a
    // condition on an existing one.
    c->AddAnyStateTransition("Strike").When("Hurt", AnimatorCondition::If);
    a.SetTrigger("Hurt");  // the second "Hurt": not the one conditions read
    Step(*engine);
    EXPECT_EQ(state(), "Idle");
    a.SetBool("Hurt", true);
    Step(*engine);
    EXPECT_EQ(state(), "Strike");
}

// The base layer as the animator must play it, worked out the plain way every time: any-state
// transitions first, then the current state's own, each in declaration order; a condition
// reads the first parameter of its name.
struct ReferenceLayer {
    // Must stay the first field, because the defaults of the ones below read from it during
    // initialisation.
    const AnimatorController& controller;
    // A copy, so the model's values are its own and change only through the test's mirrored
    // writes. Parameters declared after construction would be missing from it.
    std::vector<AnimatorParameter> parameters = controller.Parameters();
    int state = controller.Layers()[0].defaultState;
    float time = 0;

    // Conditions search with anyType and take the first entry of the name, ignoring type. The
    // mirrored writes ask for the exact type, which lets them reach the second "Hurt" if needed.
    AnimatorParameter* Named(const std::string& name, bool anyType, T type) {
        for (auto& p : parameters)
            if (p.name == name && (anyType || p.type == type)) return &p;
        return nullptr;
    }
    // True for a transition without conditions, which is what lets one with just an exit time
    // pass. A condition naming an undeclared parameter makes the whole transition fail, whatever
    // its mode.
    bool Holds(const AnimatorTransition& t) {
        for (auto& c : t.conditions) {
            AnimatorParameter* p = Named(c.parameter, true, T::Bool);
            if (!p) return false;
            float v = p->type == T::Float ? p->floatValue : p->type == T::Int ? float(p->intValue) : p->boolValue;
            bool ok = c.mode == AnimatorCondition::If      ? p->boolValue
                      : c.mode == AnimatorCondition::IfNot ? !p->boolValue
                      : c.mode == AnimatorCondition::Greater ? v > c.threshold
                      : c.mode == AnimatorCondition::Less    ? v < c.threshold
                      : c.mode == AnimatorCondition::Equals  ? v == c.threshold
                                                             : v != c.threshold;
            if (!ok) return false;
        }
        return true;
    }
    void Advance(float seconds, float speed) {
        const AnimatorLayer& layer = controller.Layers()[0];
        const AnimatorState& s = layer.states[static_cast<std::size_t>(state)];
        time += seconds * s.speed * speed;
        // Only states that do not loop are held at their end. A looping state's time keeps growing
        // past its length, so an exit time above 1 can be reached: 2.5 on a 0.4 s state means 1 s.
        if (!s.loop && time > s.length) time = s.length;
        // A state of length zero counts as finished at once and avoids the division.
        float normalized = s.length > 0 ? time / s.length : 1;
        for (int from : {-1, state})
            for (auto& t : layer.transitions) {
                // An any-state transition may not re-enter the state already playing. Without this
                // a bool that stays true would restart its target each frame. A state's own
                // transition to itself is allowed.
                if (t.from != from || (from == -1 && t.to == state)) continue;
                if (t.hasExitTime ? normalized < t.exitTime : t.conditions.empty()) continue;
                if (!Holds(t)) continue;
                // Triggers are cleared by name, not by which parameter the condition read. A
                // condition on "Hurt" reads the bool declared first, yet taking the transition
                // also clears the trigger of the same name.
                for (auto& c : t.conditions)
                    for (auto& p : parameters)
                        if (p.name == c.parameter && p.type == T::Trigger) p.boolValue = false;
                state = t.to;
                // Time beyond the exit point is not carried over, and returning here limits an
                // advance to one transition.
                time = 0;
                return;
            }
    }
};

// Searches are skipped while nothing they read has changed; a seeded run of parameter
// writes (most of them repeating the value), plays, speed changes and frames must still
// take every transition the plain search takes, on the same frame.
TEST(AnimatorStates, QuietFramesTakeWhatAFullSearchWouldTake) {
    auto engine = MakeEngine({.registerContent = false});
    auto c = std::make_shared<AnimatorController>("Quiet");
    c->AddParameter("Speed", T::Float).AddParameter("Lives", T::Int, 3).AddParameter("Hurt", T::Bool);
    c->AddParameter("Attack", T::Trigger).AddParameter("Hurt", T::Trigger);
    c->AddState("Idle", 0.5f);
    c->AddState("Walk", 0.4f);
    c->AddState("Strike", 0.25f).Loop(false);
    // At speed 2 the 0.3 s length passes in 0.15 s, so the exit time of 1.5 is reached after 0.225
    // s of frame time.
    c->AddState("Hurt", 0.3f).Speed(2);
    c->AddState("Stunned", 0);
    c->AddTransition("Idle", "Walk").When("Speed", AnimatorCondition::Greater, 0.5f);
    c->AddTransition("Walk", "Idle").When("Speed", AnimatorCondition::Less, 0.5f);
    // Restarts Walk from inside itself. The name stays the same, so it shows up in the normalized
    // time and not in the transition count.
    c->AddTransition("Walk", "Walk").ExitTime(2.5f).When("Lives", AnimatorCondition::NotEqual, 1);
    c->AddTransition("Strike", "Idle").ExitTime(0.9f);
    c->AddTransition("Hurt", "Stunned").ExitTime(1.5f).When("Hurt", AnimatorCondition::IfNot);
    c->AddTransition("Hurt", "Idle").ExitTime(3);
    c->AddTransition("Stunned", "Idle").When("Lives", AnimatorCondition::Equals, 2);
    c->AddTransition("Idle", "Strike");  // neither exit time nor condition: never fires
    c->AddAnyStateTransition("Strike").When("Attack", AnimatorCondition::If);
    c->AddAnyStateTransition("Hurt").When("Hurt", AnimatorCondition::If).When("Lives", AnimatorCondition::Less, 3);
    auto& a = engine->CreateObject("Enemy").AddComponent<Animator>();
    a.SetController(c);
    ReferenceLayer plain{*c};
    platform::Random random(7);
    const char* states[] = {"Idle", "Walk", "Strike", "Hurt", "Stunned"};
    int transitions = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        // Just 0 to 6 lead to a change. The higher numbers leave the animator alone, and such
        // quiet frames are where a wrongly skipped search would miss an exit time.
        int what = random.Range(0, 19);
        if (what == 0) {
            // 0.5 lies exactly on the threshold of both Speed transitions, and neither Greater nor
            // Less may hold there.
            float v = random.Range(0, 2) * 0.5f;
            a.SetFloat("Speed", v);
            plain.Named("Speed", false, T::Float)->floatValue = v;
        } else if (what == 1) {
            int v = random.Range(1, 3);
            a.SetInteger("Lives", v);
            plain.Named("Lives", false, T::Int)->intValue = v;
        } else if (what == 2) {
            bool v = random.Range(0, 1) == 1;
            a.SetBool("Hurt", v);
            plain.Named("Hurt", false, T::Bool)->boolValue = v;
        } else if (what == 3) {
            a.SetTrigger("Attack");
            plain.Named("Attack", false, T::Trigger)->boolValue = true;
        } else if (what == 4) {
            a.ResetTrigger("Attack");
            plain.Named("Attack", false, T::Trigger)->boolValue = false;
        } else if (what == 5 && random.Range(0, 4) == 0) {
            int s = random.Range(0, 4);
            a.Play(states[s]);
            plain.state = s;
            plain.time = 0;
        } else if (what == 6 && random.Range(0, 9) == 0) {
            // A negative speed runs time backwards, so an exit time that was already passed can
            // come to lie ahead again.
            a.Speed = random.Range(0, 3) == 0 ? -1.0f : 1.0f;
        }
        // Some frames last zero seconds: time stands still, but a parameter written just before
        // must still take effect.
        float seconds = random.Range(0, 9) == 0 ? 0.0f : 1.0f / 60.0f;
        // Read after any Play call, so jumps made by the test itself do not count as transitions.
        std::string before = a.GetCurrentAnimatorStateInfo().name;
        a.Advance(seconds);
        plain.Advance(seconds, a.Speed);
        auto info = a.GetCurrentAnimatorStateInfo();
        // Stops at the first difference, since the two would stay out of step from there on.
        ASSERT_EQ(info.name, states[plain.state]) << "frame " << frame;
        const float length = c->Layers()[0].states[static_cast<std::size_t>(plain.state)].length;
        ASSERT_FLOAT_EQ(info.normalizedTime, length > 0 ? plain.time / length : 1) << "frame " << frame;
        transitions += info.name != before;
    }
    EXPECT_GT(transitions, 100);  // the run went through the states, not round one
}

// The sprite goes to the object's first sprite renderer as it is now: one added after the
// animator, and the next one once the first is destroyed.
TEST(AnimatorStates, FramesFollowTheObjectsSpriteRenderers) {
    auto engine = MakeEngine({.registerContent = false});
    Object& o = engine->CreateObject("Enemy");
    auto& a = o.AddComponent<Animator>();
    a.SetController(Enemy());
    // This frame runs with no renderer on the object, so there is nowhere to put the sprite yet.
    Step(*engine);
    auto& first = o.AddComponent<SpriteRenderer>();
    Step(*engine);
    ASSERT_TRUE(first.GetSprite());
    EXPECT_EQ(first.GetSprite()->Name, "idle0");
    auto& second = o.AddComponent<SpriteRenderer>();
    // 18 frames have now passed, 0.3 s, which is within idle1. The second renderer must stay empty
    // while the first one exists.
    Step(*engine, 16);
    EXPECT_EQ(first.GetSprite()->Name, "idle1");
    EXPECT_FALSE(second.GetSprite());
    engine->Destroy(first);
    Step(*engine);  // gone at the end of this frame
    // 34 frames in all make 0.567 s, so the sprite that reaches the second renderer is idle2: the
    // animation went on through the switch and did not restart.
    Step(*engine, 15);
    ASSERT_TRUE(second.GetSprite());
    EXPECT_EQ(second.GetSprite()->Name, "idle2");
}

}  // namespace
