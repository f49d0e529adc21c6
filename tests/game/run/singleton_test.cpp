/*
 * Checks how two singleton bases fill, keep and empty their slot. With the humble one a newer
 * component displaces an older one and a scene load clears the slot; with the persistent one the
 * first component stays through loads and later ones destroy themselves. Instance creates a holder
 * when the slot is empty, while Current only reports, so checks for emptiness go through Current.
 * Where a component destroys another or itself, the tests step a frame before expecting the object
 * to be gone.
 */
#include <gtest/gtest.h>

#include "game/run/persistent_humble_singleton.h"
#include "game/run/persistent_singleton.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

class Manager : public game::PersistentHumbleSingleton<Manager> {};
class Keeper : public game::PersistentSingleton<Keeper> {};

void TwoManagersScene(Engine& e) {
    e.CreateObject("A").AddComponent<Manager>();
    e.CreateObject("B").AddComponent<Manager>();
}

TEST(PersistentHumbleSingletonTest, NewestInstanceWinsAndDestroysTheOlder) {
    auto engine = MakeEngine();
    engine->LoadScene("Sandbox");
    Step(*engine, 3);
    Object& first = engine->CreateObject("First");
    Manager& a = first.AddComponent<Manager>();
    EXPECT_EQ(&Manager::Instance(*engine), &a);
    // The clock has to move on between the two: the newer one wins by its larger
    // InitializationTime, and two made in the same frame both stay alive, as the next test shows.
    Step(*engine, 2);
    Manager& b = engine->CreateObject("Second").AddComponent<Manager>();
    EXPECT_GT(b.InitializationTime, a.InitializationTime);
    EXPECT_EQ(&Manager::Instance(*engine), &b);
    EXPECT_EQ(engine->GetLog().Count("DESTROYYYYY!!!!!"), 1);
    Step(*engine);
    EXPECT_EQ(engine->Find("First"), nullptr);
    EXPECT_NE(engine->Find("Second"), nullptr);
}

TEST(PersistentHumbleSingletonTest, InstancesMadeInTheSameFrameBothSurvive) {
    auto engine = MakeEngine();
    engine->RegisterScene("TwoManagers", TwoManagersScene);
    engine->LoadScene("TwoManagers");
    // Two frames give a pending destruction time to take effect, so finding both objects means
    // neither was condemned.
    Step(*engine, 2);
    EXPECT_NE(engine->Find("A"), nullptr);
    EXPECT_NE(engine->Find("B"), nullptr);
    EXPECT_FALSE(engine->GetLog().Contains("DESTROYYYYY!!!!!"));
    EXPECT_EQ(&Manager::Instance(*engine), engine->Find("B")->GetComponent<Manager>());
}

TEST(PersistentHumbleSingletonTest, EmptySlotCreatesOneHolderAndLoadsEmptyIt) {
    auto engine = MakeEngine();
    engine->LoadScene("Sandbox");
    std::size_t before = engine->ObjectCount();
    Manager& made = Manager::Instance(*engine);
    EXPECT_EQ(&Manager::Instance(*engine), &made);
    EXPECT_EQ(engine->ObjectCount(), before + 1);
    EXPECT_EQ(made.GetObject().Name(), Manager::HolderName);

    engine->RegisterScene("TwoManagers", TwoManagersScene);
    engine->LoadScene("TwoManagers");
    EXPECT_EQ(Manager::Current(*engine), engine->Find("B")->GetComponent<Manager>());
    engine->LoadScene("SandboxNext");
    // Current is needed here: Instance would fill the empty slot with a new holder and hide that
    // the load had cleared it.
    EXPECT_EQ(Manager::Current(*engine), nullptr);
    EXPECT_EQ(engine->Find(Manager::HolderName), nullptr);
    Manager& again = Manager::Instance(*engine);
    EXPECT_EQ(again.GetObject().Name(), Manager::HolderName);
}

TEST(PersistentHumbleSingletonTest, SlotNeverAnswersForAnotherEngine) {
    auto one = MakeEngine();
    Manager& first = Manager::Instance(*one);
    auto two = MakeEngine();
    EXPECT_EQ(Manager::Current(*two), nullptr);
    Manager& second = Manager::Instance(*two);
    EXPECT_NE(&first, &second);
    EXPECT_EQ(&second.GetEngine(), two.get());
    two.reset();
    // The second engine is freed first, so the third may be allocated at the same address;
    // matching a remembered engine pointer alone could then hand out the dead Manager.
    auto three = MakeEngine();
    EXPECT_EQ(Manager::Current(*three), nullptr);
}

TEST(PersistentSingletonTest, FirstSurvivesLoadsAndLaterOnesDestroyThemselves) {
    auto engine = MakeEngine();
    engine->LoadScene("Sandbox");
    Keeper& first = engine->CreateObject("FirstKeeper").AddComponent<Keeper>();
    engine->RegisterScene("WithKeeper", [](Engine& e) { e.CreateObject("LateKeeper").AddComponent<Keeper>(); });
    engine->LoadScene("WithKeeper");
    Step(*engine);
    EXPECT_EQ(engine->Find("LateKeeper"), nullptr);
    ASSERT_NE(engine->Find("FirstKeeper"), nullptr);
    EXPECT_EQ(&Keeper::Instance(*engine), &first);
}

TEST(PersistentSingletonTest, EmptySlotCreatesAPlainObjectThatSurvives) {
    auto engine = MakeEngine();
    engine->LoadScene("Sandbox");
    Keeper& made = Keeper::Instance(*engine);
    EXPECT_EQ(&Keeper::Instance(*engine), &made);
    engine->LoadScene("SandboxNext");
    Step(*engine);
    // Unlike the holder made for Manager, this object outlives the load, so the slot still gives
    // the same address.
    EXPECT_EQ(Keeper::Current(*engine), &made);
}

}  // namespace
