/*
 * Checks ray cast helpers, timed moves and fades, and guarded animator setters, each test in
 * engines of its own. Ray casts are compared with the same queries put straight to the physics
 * world, so the expected answers come from there and not from fixed numbers. Moves and fades are
 * routines: a bare component hosts them, the engine is stepped until they end or a frame limit is
 * hit, and the frames and the final value are then checked. A step lasts 1/60 s, so half a second
 * is about 30 frames.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "player/controller/brisk_tools.h"
#include "support/test_engine.h"

using namespace platform;
using game::BriskTools;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Has no behaviour of its own. It exists because a routine needs a component to run on.
class Host : public Component {};

// One unit wide and four high, so a wall centred at x = 5 shows its near face to the rays at 4.5.
Object& Wall(Engine& engine, Vec2 centre) {
    Object& o = engine.CreateObject("Wall");
    o.SetLayer(Layers::Platforms);
    o.GetTransform().SetPosition({centre, 0});
    o.AddComponent<BoxCollider2D>().SetSize({1, 4});
    return o;
}

TEST(BriskToolsTest, RayCastsDrawTheirRayAndReturnWhatPhysicsGives) {
    auto engine = MakeEngine();
    Wall(*engine, {5, 0});
    Wall(*engine, {8, 0});
    auto& physics = PhysicsWorld::Of(*engine);
    // Emptied first, because the test counts the lines that the helper calls add.
    physics.ClearDebugLines();
    const std::uint32_t mask = Layers::Bit(Layers::Platforms);

    RaycastHit2D hit = BriskTools::BriskRayCast(*engine, {0, 0}, {1, 0}, 10, mask, false, Color::Red());
    RaycastHit2D direct = physics.Raycast({0, 0}, {1, 0}, 10, mask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, direct.collider);
    EXPECT_FLOAT_EQ(hit.distance, direct.distance);
    // Still one line after two casts: the helper draws, while the direct physics query does not.
    ASSERT_EQ(physics.DebugLines().size(), 1u);
    EXPECT_EQ(physics.DebugLines()[0].from, (Vec2{0, 0}));
    // The line covers the full length of 10 although the wall is met at 4.5.
    EXPECT_EQ(physics.DebugLines()[0].to, (Vec2{10, 0}));
    EXPECT_EQ(physics.DebugLines()[0].color, Color::Red());

    // The boolean is true here and false in the cast above, and a line is drawn either way.
    auto all = BriskTools::BriskRaycastAll(*engine, {0, 0}, {1, 0}, 10, mask, true, Color::Green());
    auto directAll = physics.RaycastAll({0, 0}, {1, 0}, 10, mask);
    ASSERT_EQ(all.size(), 2u);
    ASSERT_EQ(directAll.size(), 2u);
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].collider, directAll[i].collider);
    EXPECT_EQ(physics.DebugLines().size(), 2u);

    RaycastHit2D miss = BriskTools::BriskRayCast(*engine, {0, 0}, {0, 1}, 3, mask);
    EXPECT_FALSE(miss);
    // A miss leaves the point at the origin, which is a valid place in the world. Callers must
    // test the hit itself before using its point.
    EXPECT_EQ(miss.point, (Vec2{0, 0}));
    EXPECT_TRUE(BriskTools::BriskRaycastAll(*engine, {0, 0}, {0, 1}, 3, mask).empty());
}

// A few player-layer shapes of every kind, with edges on the half-unit grid the rays below
// start from, so that rays graze them, start inside them and stop just short of them.
// Returns the first, a plain box.
Object& PlayerShapes(Engine& engine) {
    // Places an object on the player layer, turned by an optional angle in degrees. Each caller
    // adds the collider it wants.
    auto at = [&](Vec2 p, float angle = 0) -> Object& {
        Object& o = engine.CreateObject("Shape");
        o.SetLayer(Layers::Player);
        o.GetTransform().SetPosition({p, 0});
        o.GetTransform().SetLocalEulerZ(angle);
        return o;
    };
    Object& box = at({0, 0});
    box.AddComponent<BoxCollider2D>().SetSize({1, 2});
    at({6, 1}).AddComponent<CircleCollider2D>().SetRadius(0.5f);
    at({-5, 3}, 30).AddComponent<PolygonCollider2D>().SetPoints({{-1, -0.5f}, {1, -0.5f}, {0, 1}});
    at({3, -4}).AddComponent<EdgeCollider2D>().SetPoints({{-1, 0}, {1, 0}, {1.5f, 1}});
    auto& rounded = at({-3, -3}).AddComponent<BoxCollider2D>();
    // Rounding carries the outline beyond the plain size, so a reach test that looked only at the
    // size would miss its rim.
    rounded.EdgeRadius = 0.3f;
    rounded.SetSize({1, 1});
    auto& trigger = at({4, 4}).AddComponent<BoxCollider2D>();
    trigger.IsTrigger = true;
    // This shape gets its bounds through a parent with uneven scale, 2 by 1.5, and not from its
    // own size alone.
    Object& parent = engine.CreateObject("Parent");
    parent.GetTransform().SetPosition({-6, -6, 0});
    parent.GetTransform().SetLocalScale({2, 1.5f, 1});
    Object& child = at({-6, -6});
    child.SetParent(&parent);
    child.AddComponent<BoxCollider2D>().SetSize({1, 1});
    // A disabled collider is included so that the sparse and the full cast are also compared where
    // a shape is present but switched off.
    at({8, -8}).AddComponent<BoxCollider2D>().SetEnabled(false);
    Wall(engine, {2, 2});  // not on the mask
    return box;
}

// The sparse cast may skip the cast, never change its answer; and where the reach test says
// no, the circle and box searches around the same spot find nothing either.
TEST(BriskToolsTest, SparseRayCastsAnswerAsFullCastsAndTheReachTestNeverMissesAShape) {
    auto engine = MakeEngine();
    Object& box = PlayerShapes(*engine);
    Step(*engine);
    // Moved after the last step: the reach test must see it where it is now.
    box.GetTransform().SetPosition({7.5f, 7.5f, 0});
    auto& physics = PhysicsWorld::Of(*engine);
    const std::uint32_t mask = Layers::Bit(Layers::Player);
    // The moved box is 2 high and centred at y = 7.5, so its lower edge is at 6.5. A ray from y =
    // 5 with length 2 reaches 7 and must hit it, while a reach test using the old place at the
    // origin would skip the cast.
    EXPECT_EQ(BriskTools::BriskRayCastIfNear(*engine, {7.5f, 5}, {0, 1}, 2, mask).GetObject(), &box);
    // Includes directions that are not of unit length and one of zero, where the two casts must
    // still agree.
    const Vec2 directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-2, 1}, {0.3f, -1}, {0, 0}};
    int skipped = 0, cast = 0;
    // Half units are exact in floating point, so the loop does reach 9. That makes 37 by 37
    // origins, each with four lengths and eight directions.
    for (float y = -9; y <= 9; y += 0.5f)
        for (float x = -9; x <= 9; x += 0.5f)
            for (float length : {0.0f, 0.5f, 1.5f, 3.0f}) {
                const Vec2 origin{x, y};
                // A square around the origin reaching the ray's length to each side. The counts
                // below use it to learn how often a cast could be skipped.
                const bool near =
                    physics.MayMeet({origin.x - length, origin.y - length, 2 * length, 2 * length}, mask);
                (near ? cast : skipped)++;
                for (Vec2 d : directions) {
                    RaycastHit2D sparse = BriskTools::BriskRayCastIfNear(*engine, origin, d, length, mask);
                    RaycastHit2D full = physics.Raycast(origin, d, length, mask);
                    ASSERT_EQ(sparse.collider, full.collider) << origin.x << ", " << origin.y << " along "
                                                              << d.x << ", " << d.y << " for " << length;
                    EXPECT_EQ(sparse.point, full.point);
                    EXPECT_EQ(sparse.normal, full.normal);
                    EXPECT_EQ(sparse.distance, full.distance);
                }
                // Only a "no" is a promise. A "yes" may turn out to have nothing in reach, so
                // nothing more is checked for it.
                if (near) continue;
                EXPECT_TRUE(physics.CircleCastAll(origin, length, {}, 0, mask).empty()) << origin.x << ", " << origin.y;
                // The box search covers the very square that was asked about, and the circle above
                // fits inside it, so neither may find a shape after a "no".
                EXPECT_EQ(physics.OverlapBox(origin, {2 * length, 2 * length}, 0, mask), nullptr)
                    << origin.x << ", " << origin.y;
            }
    // Both outcomes must have occurred. If each spot had been cast, or each skipped, the
    // comparison would not have tested the choice.
    EXPECT_GT(skipped, 0);
    EXPECT_GT(cast, 0);
    physics.ClearDebugLines();
    // No shape lies near this corner, so the cast is skipped, yet its line must still run the full
    // 2 units.
    BriskTools::BriskRayCastIfNear(*engine, {-9, 9}, {1, 0}, 2, mask, false, Color::Red());
    ASSERT_EQ(physics.DebugLines().size(), 1u) << "a skipped ray is drawn all the same";
    EXPECT_EQ(physics.DebugLines()[0].to, (Vec2{-7, 9}));
}

TEST(BriskToolsTest, DebugLogTimeWritesGameTimeThenMessage) {
    auto engine = MakeEngine();
    // Thirty steps bring game time to 0.5 s, the number expected in front of the message.
    Step(*engine, 30);
    BriskTools::DebugLogTime(*engine, "hello");
    EXPECT_TRUE(engine->GetLog().Contains("0.5 hello"));
}

// One run of MoveFromTo: its duration, the distance at which it may stop, the most frames it may
// take and how close it must end.
struct MoveFromToCase {
    float time, approximation;
    int maxFrames;
    float within;  // distance to b at the end
};

TEST(BriskToolsTest, MoveFromToEndsAtTheTargetForEveryStopDistance) {
    // A positive stop distance allows the move to end that far away, while zero or a negative one
    // demands exact arrival. A duration of zero or less must finish within one frame, at the
    // target even when a stop distance is given.
    for (MoveFromToCase c : {MoveFromToCase{0.5f, 0.05f, 40, 0.05f}, MoveFromToCase{0.5f, 0, 40, 0},
                             MoveFromToCase{0.5f, -1, 40, 0}, MoveFromToCase{0, 0.05f, 1, 0},
                             MoveFromToCase{-1, 0, 1, 0}}) {
        auto engine = MakeEngine();
        Object& o = engine->CreateObject("Block");
        Host& host = o.AddComponent<Host>();
        RoutineHandle h = host.StartRoutine(BriskTools::MoveFromTo(&o, {0, 0, 0}, {2, 1, 0}, c.time, c.approximation));
        int frames = 0;
        // The bound of 200 frames turns a routine that never ends into a failed check instead of a
        // hang.
        while (host.IsRoutineRunning(h) && frames < 200) {
            Step(*engine);
            ++frames;
        }
        EXPECT_FALSE(host.IsRoutineRunning(h)) << c.time << " " << c.approximation;
        EXPECT_LE(frames, c.maxFrames) << c.time << " " << c.approximation;
        EXPECT_LE(Vec3::Distance(o.GetTransform().Position(), {2, 1, 0}), c.within + 1e-5f)
            << c.time << " " << c.approximation;
    }
}

TEST(BriskToolsTest, MoveEasesTowardTheTargetWithoutSettingIt) {
    auto engine = MakeEngine();
    Object& o = engine->CreateObject("Block");
    Host& host = o.AddComponent<Host>();
    RoutineHandle h = host.StartRoutine(BriskTools::Move(&o, 0.5f, {3, 0, 0}));
    int frames = 0;
    while (host.IsRoutineRunning(h) && frames < 100) {
        Step(*engine);
        ++frames;
    }
    EXPECT_NEAR(frames, 30, 1);
    float x = o.GetTransform().LocalPosition().x;
    // Close to 3 but below it: the move ends with its last eased step and does not set the target
    // afterwards. Callers that need the exact place must set it themselves.
    EXPECT_GT(x, 2.99f);
    EXPECT_LT(x, 3.0f);

    // No duration: the target at once, and no 0/0.
    Object& p = engine->CreateObject("Other");
    Host& other = p.AddComponent<Host>();
    other.StartRoutine(BriskTools::Move(&p, 0, {1, 2, 3}));
    // Checked with no step in between, as the routine does its work while it is being started.
    EXPECT_EQ(p.GetTransform().LocalPosition(), (Vec3{1, 2, 3}));
}

TEST(BriskToolsTest, MovesEndWhenTheirTargetIsDestroyed) {
    auto engine = MakeEngine();
    Object& host = engine->CreateObject("Host");
    Host& h = host.AddComponent<Host>();
    Object& o = engine->CreateObject("Block");
    // The routines run on one object and move another. When the block is destroyed the host is
    // still alive, so the moves must notice the loss of their target by themselves.
    RoutineHandle a = h.StartRoutine(BriskTools::MoveFromTo(&o, {0, 0, 0}, {9, 0, 0}, 1, 0.05f));
    RoutineHandle b = h.StartRoutine(BriskTools::Move(&o, 1, {9, 0, 0}));
    // Three steps of a one-second move, so both routines are still under way when the block goes.
    Step(*engine, 3);
    engine->Destroy(o);
    Step(*engine, 3);
    EXPECT_FALSE(h.IsRoutineRunning(a));
    EXPECT_FALSE(h.IsRoutineRunning(b));
}

}  // namespace

#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/controller/extension_methods.h"

namespace {

using T = AnimatorParameterType;

TEST(BriskToolsTest, AnimatorSettersOnlyTouchParametersDeclaredWithTheirType) {
    auto engine = MakeEngine();
    auto controller = std::make_shared<AnimatorController>("Probe");
    controller->AddParameter("Speed", T::Float)
        .AddParameter("Grounded", T::Bool)
        .AddParameter("Weapon", T::Int)
        .AddParameter("Hurt", T::Trigger)
        .AddParameter("Lives", T::Int)
        .AddParameter("Lives", T::Int);
    controller->AddState("Idle", 1);
    Animator& animator = engine->CreateObject("Animated").AddComponent<Animator>();
    animator.SetController(controller);

    BriskTools::UpdateAnimatorBool(&animator, "Grounded", true);
    BriskTools::UpdateAnimatorFloat(&animator, "Speed", 2.5f);
    BriskTools::UpdateAnimatorInteger(&animator, "Weapon", 3);
    // This name is declared twice with the same type, and the setter must still work.
    BriskTools::UpdateAnimatorInteger(&animator, "Lives", 7);
    EXPECT_TRUE(animator.GetBool("Grounded"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator.GetInteger("Weapon"), 3);
    EXPECT_EQ(animator.GetInteger("Lives"), 7);

    // Wrong type or undeclared: nothing changes.
    BriskTools::UpdateAnimatorBool(&animator, "Speed", true);
    BriskTools::UpdateAnimatorFloat(&animator, "Weapon", 9);
    BriskTools::UpdateAnimatorInteger(&animator, "Speed", 9);
    // A trigger is not accepted as a boolean, although both are switched on and off.
    BriskTools::UpdateAnimatorBool(&animator, "Hurt", true);
    BriskTools::UpdateAnimatorFloat(&animator, "Missing", 1);
    // A null animator has to be accepted without a crash, so callers need no check of their own.
    BriskTools::UpdateAnimatorBool(nullptr, "Grounded", false);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator.GetInteger("Weapon"), 3);

    EXPECT_TRUE(game::ExtensionMethods::HasParameterOfType(animator, "Hurt", T::Trigger));
    EXPECT_FALSE(game::ExtensionMethods::HasParameterOfType(animator, "Hurt", T::Bool));
    // Names are compared with their case: "speed" does not match the declared "Speed".
    EXPECT_FALSE(game::ExtensionMethods::HasParameterOfType(animator, "speed", T::Float));
}

// Runs a routine on a host to its end; the frames it took.
int RunToEnd(Engine& engine, Host& host, Routine routine, int limit = 200) {
    // A routine that finishes while being started gives 0 frames, and one that never finishes
    // gives the limit, which a caller's frame check can then catch.
    RoutineHandle h = host.StartRoutine(std::move(routine));
    int frames = 0;
    while (host.IsRoutineRunning(h) && frames < limit) {
        Step(engine);
        ++frames;
    }
    return frames;
}

TEST(BriskToolsTest, ImageAndTextFadesStopShortOfTheTargetAlphaAndTheSpriteFadeReachesIt) {
    auto engine = MakeEngine();
    Object& ui = engine->CreateObject("Ui");
    ui.AddComponent<RectTransform>();
    Image& image = ui.AddComponent<Image>();
    Object& label = engine->CreateObject("Label");
    label.AddComponent<RectTransform>();
    Text& text = label.AddComponent<Text>();
    Object& sprite = engine->CreateObject("Sprite");
    SpriteRenderer& renderer = sprite.AddComponent<SpriteRenderer>();
    Host& host = engine->CreateObject("Host").AddComponent<Host>();
    const Color target{0.2f, 0.4f, 0.6f, 0};

    image.color = Color::White();
    int frames = RunToEnd(*engine, host, BriskTools::FadeImage(&image, 0.5f, target));
    EXPECT_NEAR(frames, 30, 1);
    // Red is exactly the target's while alpha falls just short of it, so the colour is not eased
    // along with the alpha.
    EXPECT_FLOAT_EQ(image.color.r, 0.2f);
    EXPECT_GT(image.color.a, 0);      // the last step below t = 1
    EXPECT_LT(image.color.a, 0.01f);

    text.color = Color::White();
    RunToEnd(*engine, host, BriskTools::FadeText(&text, 0.5f, target));
    EXPECT_GT(text.color.a, 0);
    EXPECT_LT(text.color.a, 0.01f);

    frames = RunToEnd(*engine, host, BriskTools::FadeSprite(&renderer, 0.5f, target));
    EXPECT_NEAR(frames, 30, 1);
    // Exact equality, unlike the image and the text: the sprite fade ends on the target, and it
    // works on the material's colour.
    EXPECT_EQ(renderer.GetMaterialColor(), target);

    // No duration: the colour at once, no 0/0.
    for (float d : {0.0f, -1.0f}) {
        // Back to white before each start, since the earlier fades left the target colour and the
        // check would pass without any work done.
        image.color = Color::White();
        host.StartRoutine(BriskTools::FadeImage(&image, d, target));
        EXPECT_EQ(image.color, target);
        renderer.SetMaterialColor(Color::White());
        host.StartRoutine(BriskTools::FadeSprite(&renderer, d, target));
        EXPECT_EQ(renderer.GetMaterialColor(), target);
    }
}

TEST(BriskToolsTest, RectMovesEaseTheAnchoredPosition) {
    auto engine = MakeEngine();
    Object& ui = engine->CreateObject("Ui");
    RectTransform& rect = ui.AddComponent<RectTransform>();
    Image& image = ui.AddComponent<Image>();
    Host& host = engine->CreateObject("Host").AddComponent<Host>();
    int frames = RunToEnd(*engine, host, BriskTools::MoveRect(&rect, 0.5f, {100, 50}));
    EXPECT_NEAR(frames, 30, 1);
    // The easing stops one step early, so the position may be up to half a unit short. The next
    // line makes sure it has not been set to the target.
    EXPECT_NEAR(rect.AnchoredPosition.x, 100, 0.5f);  // the last step below t = 1
    EXPECT_LT(rect.AnchoredPosition.x, 100);
    // Given the image, the move acts on the RectTransform of the same object. With no duration it
    // lands at once, and the z of 3 is dropped because an anchored position has two axes.
    RunToEnd(*engine, host, BriskTools::MoveImage(&image, 0, {-5, 7, 3}));
    EXPECT_EQ(rect.AnchoredPosition, (Vec2{-5, 7}));
}

}  // namespace
