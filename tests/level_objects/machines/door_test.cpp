// The sliding door and the zapper on their own: the door's slide per frame along its up axis
// and where it stops, a close that reverses an opening, a close after an instant opening,
// its timers and cap, its world 2 looks; the zapper going dark.
#include <gtest/gtest.h>

#include "game/run/global_variables.h"
#include "level_objects/machines/door.h"
#include "level_objects/machines/zapper.h"
#include "platform/anim/animator.h"
#include "platform/physics/physics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_sheet.h"
#include "support/test_engine.h"

using namespace platform;
using namespace game;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Where every door here is placed; slides are measured as the distance from this point.
constexpr Vec2 Rest{4, 10};

class DoorTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalVariables::ResetToDefaults();
        engine = MakeEngine();
    }
    // The world index is global and outlives the engine, so it is reset again here; otherwise the
    // world 2 test would change the looks of doors in later tests.
    void TearDown() override { GlobalVariables::ResetToDefaults(); }

    // As the level builder places it: turned half a turn, its vertical scale from the layout.
    Door& MakeDoor(float scaleY = 1, float rotation = 180) {
        Object* o = engine->Instantiate("Obstacles/SlidingDoor", {Rest, 0}, rotation);
        // The scale is set before the first frame, because a negative one turns the opening
        // direction round and the door must have it when it starts.
        o->GetTransform().SetLocalScale({1, scaleY, 0});
        Door& door = *o->GetComponent<Door>();
        Step(*engine);  // its scene start
        return door;
    }
    Vec2 At(Door& door) { return door.GetTransform().Position().xy(); }

    std::unique_ptr<Engine> engine;
};

struct SlideCase {
    const char* name;
    float scaleY;
    float rotation;
    // A unit vector: the door's up axis after rotation and scale. Half a turn makes up (0, 1) into
    // (0, -1), and a vertical scale of -1 turns that back to (0, 1).
    Vec2 direction;  // of the opening
};

class DoorSlideTest : public DoorTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(DoorSlideTest, OpensAnEighthPerFrameAlongItsUpAxisAndStopsFourAndAHalfAway) {
    const SlideCase& c = GetParam();
    Door& door = MakeDoor(c.scaleY, c.rotation);
    door.StartRoutine(door.Open(0));
    Step(*engine);  // the routine wakes after the frame calls
    ASSERT_TRUE(door.opening);
    EXPECT_FALSE(door.OnSprite()->Enabled()) << "the dark look shows while it slides";
    Step(*engine);
    Vec2 first = At(door) - Rest;
    EXPECT_NEAR(first.x, c.direction.x * 0.125f, 1e-4f);
    EXPECT_NEAR(first.y, c.direction.y * 0.125f, 1e-4f);
    // One step of 0.125 is done, so these 34 make 35, or 4.375 units, and the door is still
    // moving. The next makes 36 × 0.125 = 4.5 and ends the slide.
    Step(*engine, 34);
    EXPECT_TRUE(door.opening);
    Step(*engine);
    EXPECT_FALSE(door.opening) << "36 steps";
    Vec2 end = At(door) - Rest;
    EXPECT_NEAR(end.x, c.direction.x * 4.5f, 1e-4f);
    EXPECT_NEAR(end.y, c.direction.y * 4.5f, 1e-4f);
    Step(*engine, 10);
    EXPECT_NEAR((At(door) - Rest).y, end.y, 1e-6f) << "stays open";
}

INSTANTIATE_TEST_SUITE_P(Doors, DoorSlideTest,
                         ::testing::Values(SlideCase{"TurnedSlidesDown", 1, 180, {0, -1}},
                                           SlideCase{"TurnedUpsideDownSlidesUp", -1, 180, {0, 1}},
                                           SlideCase{"UprightSlidesUp", 1, 0, {0, 1}},
                                           SlideCase{"SidewaysSlidesLeft", 1, 90, {-1, 0}}),
                         [](const ::testing::TestParamInfo<SlideCase>& info) { return info.param.name; });

TEST_F(DoorTest, ACloseWhileOpeningReversesAndStopsExactlyAtRest) {
    Door& door = MakeDoor();
    door.StartRoutine(door.Open(0));
    // The first frame only wakes the routine, so the door has made 10 steps and is 1.25 units out
    // when the close is asked for. The 40 frames below are more than enough for the way back.
    Step(*engine, 11);
    door.StartRoutine(door.Close(0));
    Step(*engine);
    EXPECT_FALSE(door.opening);
    EXPECT_TRUE(door.closing);
    EXPECT_TRUE(door.OnSprite()->Enabled());
    Step(*engine, 40);
    EXPECT_FALSE(door.closing);
    EXPECT_EQ(At(door).x, Rest.x);
    EXPECT_EQ(At(door).y, Rest.y);
}

TEST_F(DoorTest, ACloseAfterAnInstantOpeningStopsAtRestThoughNoWholeNumberOfStepsAway) {
    Door& door = MakeDoor();
    door.StartRoutine(door.InstantOpen(0));
    Step(*engine);
    // 3.6 is 28.8 steps of 0.125, so the closing door never lands on its rest by stepping alone.
    // It has to notice that it has passed the rest and be set to it, which the exact comparison at
    // the end demands.
    EXPECT_NEAR(At(door).y, Rest.y - 3.6f, 1e-4f);
    EXPECT_FALSE(door.opening);
    EXPECT_TRUE(door.OnSprite()->Enabled()) << "an instant opening leaves the on look";
    door.StartRoutine(door.Close(0));
    Step(*engine, 40);
    EXPECT_FALSE(door.closing) << "29 steps overshoot the rest by 0.025 and stop there";
    EXPECT_EQ(At(door).y, Rest.y);
}

TEST_F(DoorTest, TimersOpenAndCloseByThemselves) {
    Object* o = engine->Instantiate("Obstacles/SlidingDoor", {Rest, 0}, 180);
    Door& door = *o->GetComponent<Door>();
    // The timers are set before the door's first frame, which MakeDoor would already have run.
    door.AutoOpenTime = 0.5f;
    door.AutoCloseTime = 2;
    Step(*engine, 31);
    EXPECT_TRUE(door.opening);
    // Frame 121 in all, just past 2 s from the start: AutoCloseTime counts from there and not from
    // the opening, which would put the close at 2.5 s.
    Step(*engine, 90);
    EXPECT_TRUE(door.closing);
    Step(*engine, 40);
    EXPECT_FALSE(door.closing);
    EXPECT_EQ(At(door).y, Rest.y);
}

TEST_F(DoorTest, TheCapStaysWhereItWasWhileTheDoorSlides) {
    Door& door = MakeDoor();
    Vec3 cap = door.CapSprite()->GetTransform().Position();
    door.Flicker();
    door.StartRoutine(door.Open(0));
    Step(*engine, 40);
    EXPECT_EQ(door.CapSprite()->GetTransform().Position().y, cap.y);
    // The cap is no longer a child of the door by now; as a child it would have been carried along
    // with the slide.
    EXPECT_NE(door.CapSprite()->GetObject().Parent(), &door.GetObject());
}

TEST_F(DoorTest, FlickerHidesShowsAndHidesTheOnLook) {
    Door& door = MakeDoor();
    door.Flicker();
    std::vector<bool> shown;
    for (int i = 1; i <= 31; ++i) {
        Step(*engine);
        shown.push_back(door.OnSprite()->Enabled());
    }
    // Index i holds the look after frame i + 1, so these four samples are frames 19, 21, 26 and
    // 31, and the loop must run 31 frames for the last one to exist.
    EXPECT_TRUE(shown[18]);
    EXPECT_FALSE(shown[20]);
    EXPECT_TRUE(shown[25]);
    EXPECT_FALSE(shown[30]);
}

TEST_F(DoorTest, APausedGameHoldsTheSlide) {
    Door& door = MakeDoor();
    door.StartRoutine(door.Open(0));
    // One frame to wake the routine and one to move, so the door is in mid-slide when time stops;
    // a door at rest would prove nothing by standing still.
    Step(*engine, 2);
    Vec2 before = At(door);
    engine->GetTime().SetTimeScale(0);
    Step(*engine, 10);
    EXPECT_EQ(At(door).y, before.y);
    engine->GetTime().SetTimeScale(1);
    Step(*engine);
    EXPECT_LT(At(door).y, before.y);
}

TEST_F(DoorTest, AWorldTwoDoorTakesItsLooksFromTheDoorsSheetWhenItHasThem) {
    // Set before the door is made, since it picks its looks while it is being created and started.
    GlobalVariables::WorldIndex = 2;
    SpriteSheetPtr doors = SpriteSheets::Of(*engine).Find("doors");
    ASSERT_GT(doors->Count(), 4);
    Door& door = MakeDoor();
    EXPECT_EQ(door.OnSprite()->GetSprite(), doors->Sprites[1]);
    EXPECT_EQ(door.CapSprite()->GetSprite(), doors->Sprites[4]);

    auto shortSheet = std::make_shared<SpriteSheet>();
    shortSheet->Name = "doors";
    // Sprite 1 is present in the short sheet as well, and the same one as before. The last check
    // therefore shows that a sheet too short for the cap is refused as a whole, not used for the
    // sprites it does have.
    shortSheet->Sprites = {doors->Sprites[0], doors->Sprites[1]};
    SpriteSheets::Of(*engine).Register("doors", shortSheet);
    Door& other = MakeDoor();
    EXPECT_TRUE(engine->GetLog().Contains("Warning: sprite sheet doors has 2 sprites"));
    EXPECT_NE(other.OnSprite()->GetSprite(), nullptr) << "keeps its own look";
    EXPECT_NE(other.OnSprite()->GetSprite(), doors->Sprites[1]);
}

TEST_F(DoorTest, AZapperGoesDarkAndHarmlessWithOrWithoutAnimation) {
    for (bool instant : {false, true}) {
        SCOPED_TRACE(instant ? "instant" : "animated");
        Object* o = engine->Instantiate("Obstacles/Zapper", {0, 0, 0});
        Zapper& zapper = *o->GetComponent<Zapper>();
        Step(*engine);
        zapper.Flicker();
        zapper.StartRoutine(instant ? zapper.InstantOpen(0.1f) : zapper.Open(1));
        // One frame short of the wait: 0.1 s is 6 frames and 1 s is 60. The single step after it
        // must switch the collider off.
        Step(*engine, instant ? 5 : 59);
        EXPECT_TRUE(o->GetComponent<BoxCollider2D>()->Enabled()) << "not before its wait";
        Step(*engine);
        EXPECT_FALSE(o->GetComponent<BoxCollider2D>()->Enabled());
        EXPECT_TRUE(o->GetComponent<Animator>()->GetBool("Disable"));
    }
}

}  // namespace
