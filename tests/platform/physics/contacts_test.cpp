/*
 * Checks which trigger and collision calls components receive, and how bodies move, by building
 * small scenes and stepping them. Most tests go through Scene, whose boxes each carry a Journal
 * writing to one shared list; Frame clears that list, steps the engine once and returns the calls
 * joined by spaces, so their order is compared along with their content. Some changes make calls
 * at once, between frames, and a test that wants those must read the list before the next Frame
 * clears it. The gap tests take their expected answers from Box2D's own overlap test.
 */
#include <gtest/gtest.h>
#include <box2d/box2d.h>

#include <map>
#include <string>

#include "platform/physics/physics.h"
#include "platform/physics/tile_shape_source.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// Writes every contact call it gets as "object:kind:other".
class Journal : public Component {
public:
    explicit Journal(std::vector<std::string>& lines) : _lines(lines) {}
    void OnTriggerEnter2D(Collider2D& other) override { Log("enter", other); }
    void OnTriggerStay2D(Collider2D& other) override { Log("stay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Log("exit", other); }
    // The collision's collider is the other side of the pair, so the line reads the same way round
    // as for triggers. With no collision stay handler here, a resting contact writes nothing after
    // its hit.
    void OnCollisionEnter2D(const Collision2D& c) override { Log("hit", *c.collider); }
    void OnCollisionExit2D(const Collision2D& c) override { Log("unhit", *c.collider); }

private:
    void Log(const char* kind, Collider2D& other) {
        _lines.push_back(GetObject().Name() + ":" + kind + ":" + other.GetObject().Name());
    }
    std::vector<std::string>& _lines;
};

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    // The separator is chosen before x is appended: the first entry finds s empty and gets none,
    // so {"a", "b"} gives "a b" and an empty list gives "".
    for (auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

// Member order matters: members are built top down and destroyed bottom up, so physics can be
// taken from a finished engine, and calls made while the engine goes down still find the list.
struct Scene {
    std::vector<std::string> lines;  // outlives the engine
    std::unique_ptr<Engine> engine = MakeEngine({.registerContent = false});
    PhysicsWorld& physics = PhysicsWorld::Of(*engine);

    // Adds a collider and a Journal but no body; a test adds the Rigidbody2D itself where it wants
    // one. The order of the Box calls counts, because calls within a frame follow the creation
    // order of the colliders.
    BoxCollider2D& Box(const char* name, Vec2 at, bool trigger, int layer = Layers::Default) {
        Object& o = engine->CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition({at, 0});
        auto& box = o.AddComponent<BoxCollider2D>();
        box.IsTrigger = trigger;
        o.AddComponent<Journal>(lines);
        return box;
    }
    // Steps one frame and returns the calls it made.
    std::string Frame() {
        // Drops whatever was written between frames, so the result holds this step's calls alone.
        lines.clear();
        Step(*engine);
        return Join(lines);
    }
};

// The door: a static trigger. The character: a kinematic body moved by its transform.
struct TriggerCase {
    const char* name;
    bool characterIsTrigger;
    bool doorHasBody;
    // Runs between two frames, while the character is inside the door and both have already had
    // enter and stay.
    std::function<void(Scene&, BoxCollider2D& character, BoxCollider2D& door)> change;
    // Holds two parts split by a bar: "door:exit:char char:exit:door|" means both exits came
    // inside the change itself, while a leading bar means the change made no call and the next
    // step did.
    const char* afterChange;     // the calls of the frame after the change
    const char* followingFrame;  // and of the frame after that
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }
class TriggerPairs : public ::testing::TestWithParam<TriggerCase> {};

// Takes one pair through enter and stay in the same way for each case, then applies the case's
// change and compares the calls made during it, in the next frame and in the one after.
TEST_P(TriggerPairs, EnterStayExit) {
    const auto& c = GetParam();
    Scene s;
    auto& door = s.Box("door", {0, 0}, true);
    if (c.doorHasBody) door.GetObject().AddComponent<Rigidbody2D>().SetBodyType(BodyType::Static);
    // Unit boxes 5 apart leave a gap of 4, so the first frame must be silent.
    auto& character = s.Box("char", {5, 0}, c.characterIsTrigger);
    character.GetObject().AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
    EXPECT_EQ(s.Frame(), "");
    // At 0.5 the two unit boxes overlap by half their width. The door is told first because it was
    // made first.
    character.GetTransform().SetPosition({0.5f, 0, 0});
    EXPECT_EQ(s.Frame(), "door:enter:char char:enter:door");
    EXPECT_TRUE(door.IsTouching(character));
    EXPECT_TRUE(character.IsTouching(door));
    EXPECT_EQ(s.Frame(), "door:stay:char char:stay:door") << "stay comes every step";
    // Empties the stay calls of the last frame, so that what is joined after the change was
    // written by the change alone.
    s.lines.clear();
    c.change(s, character, door);
    // Has to be read before Frame runs, since Frame starts by clearing the list.
    std::string during = Join(s.lines);
    s.lines.clear();
    std::string after = s.Frame();
    EXPECT_EQ(during + "|" + after, c.afterChange) << "calls made during the change | in the next frame";
    EXPECT_EQ(s.Frame(), c.followingFrame);
}

// The cases differ in when the exits come and who hears them. Disabling a collider tells both
// sides at once; deactivating the character tells only the door, as the character's own object is
// no longer active. Moves, layer changes and matrix changes wait for the next step. A destroyed
// door still gets that frame's stay before its exit, because Destroy does not act until later in
// the frame.
INSTANTIATE_TEST_SUITE_P(
    Table, TriggerPairs,
    ::testing::Values(
        TriggerCase{"KinematicLeavesStaticTrigger", false, false,
                    [](Scene&, BoxCollider2D& ch, BoxCollider2D&) { ch.GetTransform().SetPosition({5, 0, 0}); },
                    "|door:exit:char char:exit:door", ""},
        TriggerCase{"TriggerMeetsTrigger", true, true,
                    [](Scene&, BoxCollider2D& ch, BoxCollider2D&) { ch.GetTransform().SetPosition({5, 0, 0}); },
                    "|door:exit:char char:exit:door", ""},
        TriggerCase{"ColliderDisabledInside", false, false,
                    [](Scene&, BoxCollider2D& ch, BoxCollider2D&) { ch.SetEnabled(false); },
                    "door:exit:char char:exit:door|", ""},
        TriggerCase{"ReEnabledInsideEntersAtTheNextStep", false, false,
                    [](Scene& s, BoxCollider2D& ch, BoxCollider2D&) {
                        ch.SetEnabled(false);
                        // Throws away the exits that disabling made at once, leaving only what
                        // enabling does: nothing by itself, then a fresh enter at the next step.
                        s.lines.clear();
                        ch.SetEnabled(true);
                    },
                    "|door:enter:char char:enter:door", "door:stay:char char:stay:door"},
        TriggerCase{"ObjectDeactivatedInside", false, false,
                    [](Scene&, BoxCollider2D& ch, BoxCollider2D&) { ch.GetObject().SetActive(false); },
                    "door:exit:char|", ""},
        TriggerCase{"DoorDestroyedWhileInside", false, false,
                    [](Scene& s, BoxCollider2D&, BoxCollider2D& door) { s.engine->Destroy(door.GetObject()); },
                    "|door:stay:char char:stay:door door:exit:char char:exit:door", ""},
        TriggerCase{"LayerChangeEndsThePair", false, false,
                    [](Scene& s, BoxCollider2D& ch, BoxCollider2D&) {
                        // The character is still on Default here, so this rule does not touch the
                        // pair until the next line moves it to Player.
                        s.physics.IgnoreLayerCollision(Layers::Player, Layers::Default);
                        ch.GetObject().SetLayer(Layers::Player);
                    },
                    "|door:exit:char char:exit:door", ""},
        TriggerCase{"MatrixChangeEndsAndRestoresThePair", false, false,
                    [](Scene& s, BoxCollider2D&, BoxCollider2D&) {
                        // Both boxes are on Default, so ignoring the layer against itself ends
                        // their pair. The Frame below takes the exits, which are then cleared, and
                        // lifting the rule must bring a new enter, not a stay.
                        s.physics.IgnoreLayerCollision(Layers::Default, Layers::Default);
                        s.Frame();
                        s.lines.clear();
                        s.physics.IgnoreLayerCollision(Layers::Default, Layers::Default, false);
                    },
                    "|door:enter:char char:enter:door", "door:stay:char char:stay:door"}),
    [](const auto& info) { return std::string(info.param.name); });

// All four boxes overlap each other, which makes six pairs. The two triggers have no body between
// them and the two solids have no trigger, so four pairs are left, each heard from both sides:
// eight calls.
TEST(PhysicsContacts, PairsNeedABodyAndATrigger) {
    Scene s;
    s.Box("trigger_a", {0, 0}, true);
    s.Box("trigger_b", {0.5f, 0}, true);  // no body on either side
    auto& solid = s.Box("solid", {0, 0.5f}, false);
    solid.GetObject().AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
    auto& solid2 = s.Box("solid2", {0.5f, 0.5f}, false);
    solid2.GetObject().AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
    // Calls come in pair order: by the creation order of the first collider, then the second.
    EXPECT_EQ(s.Frame(), "trigger_a:enter:solid solid:enter:trigger_a trigger_a:enter:solid2 solid2:enter:trigger_a "
                         "trigger_b:enter:solid solid:enter:trigger_b trigger_b:enter:solid2 solid2:enter:trigger_b");
    EXPECT_FALSE(solid.IsTouching(solid2)) << "two kinematic solids make no contact";
}

TEST(PhysicsContacts, DestroyedColliderIsNeverReportedAgain) {
    Scene s;
    auto& door = s.Box("door", {0, 0}, true);
    auto& ch = s.Box("char", {0, 0}, false);
    ch.GetObject().AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
    // Lets the pair enter first, so that the destruction hits a pair in contact.
    s.Frame();
    // The Ref turns false once the object is gone. It is tested after the next frame because
    // Destroy does not remove the object at once.
    Ref<Object> gone(door.GetObject());
    s.engine->Destroy(door.GetObject());
    s.Frame();
    EXPECT_FALSE(gone);
    // The ray runs from x = -5 to 5 through the origin, where both boxes were placed; a second hit
    // would be the door's shape left behind in the world.
    auto hits = s.physics.RaycastAll({-5, 0}, {1, 0}, 10);
    ASSERT_EQ(hits.size(), 1u) << "only the character's box is left";
    EXPECT_EQ(hits[0].collider, &ch);
    EXPECT_EQ(s.physics.OverlapPoint({0, 0}), &ch);
    EXPECT_EQ(s.Frame(), "");
}

// A tiny tile map: a floor row of unit cells.
class FloorTiles : public Component, public TileShapeSource {
public:
    int Width = 10;
    unsigned Rev = 1;
    // Gives each cell as one square in the map's own units: cell 3 has corners (3, 0), (4, 0), (4,
    // 1) and (3, 1), counterclockwise. With the map placed at x = -5, ten cells cover -5 to 5 in
    // the world.
    void ForEachCollisionCell(
        const std::function<void(int, int, const std::vector<std::vector<Vec2>>&)>& visit) const override {
        for (int x = 0; x < Width; ++x) {
            float fx = static_cast<float>(x);
            visit(x, 0, {{{fx, 0}, {fx + 1, 0}, {fx + 1, 1}, {fx, 1}}});
        }
    }
    unsigned Revision() const override { return Rev; }
};

TEST(PhysicsBodies, DynamicBodyThrownUpLandsOnATileFloor) {
    Scene s;
    Object& map = s.engine->CreateObject("map");
    auto& tiles = map.AddComponent<FloorTiles>();
    map.AddComponent<TilemapCollider2D>();
    map.GetTransform().SetPosition({-5, -1, 0});  // floor top at y = 0

    Object& crate = s.engine->CreateObject("crate");
    crate.GetTransform().SetPosition({0, 2, 0});
    crate.AddComponent<BoxCollider2D>();  // 1 x 1
    crate.AddComponent<Journal>(s.lines);
    auto& rb = crate.AddComponent<Rigidbody2D>();
    rb.SetConstraints({.FreezeRotation = true});
    // The body has mass 1, so the impulse gives it 5 units a second and a rise of 25 / (2 * 9.81),
    // about 1.27. From y = 2 that peaks near 3.27, above the 3 checked below.
    rb.AddImpulse({0, 5});
    float highest = 0;
    bool landed = false;
    // Sixty steps make one second, so this covers three: the throw, the fall and time to come to
    // rest.
    for (int i = 0; i < 180; ++i) {
        s.lines.clear();
        Step(*s.engine);
        highest = std::max(highest, crate.GetTransform().Position().y);
        // The list is cleared on each pass, so a landing has to be remembered. The map carries no
        // Journal, so the landing frame holds the crate's line alone.
        landed = landed || Join(s.lines) == "crate:hit:map";
    }
    EXPECT_GT(highest, 3.0f) << "the impulse threw it up first";
    EXPECT_TRUE(landed);
    // The floor's top is at 0 and the crate is 1 high, so its centre rests at 0.5.
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb.Velocity().y, 0, 0.05f);
    // The ray comes down from y = 5 and must meet the crate before the floor under it.
    EXPECT_EQ(s.physics.Raycast({0, 5}, {0, -1}, 10, Layers::All).GetObject(), &crate);

    // The map changes: the floor shrinks away from under the crate, which falls.
    tiles.Width = 2;
    // Width is a plain field that tells nobody it changed, so the revision is raised with it to
    // announce the new cells. Two cells now cover x from -5 to -3, well clear of the crate at 0.
    tiles.Rev = 2;
    Step(*s.engine, 60);
    // One second of free fall is about 4.9 units, which takes the crate from 0.5 to roughly -4.4.
    EXPECT_LT(crate.GetTransform().Position().y, -3.0f);
}

TEST(PhysicsBodies, FrozenYKeepsHeightAndGravityIsASetting) {
    Scene s;
    Object& o = s.engine->CreateObject("ball");
    o.GetTransform().SetPosition({0, 3, 0});
    o.AddComponent<CircleCollider2D>();
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetConstraints({.FreezePositionY = true});
    rb.AddImpulse({2, 0});
    Step(*s.engine, 30);
    // Compared exactly: a frozen axis may not drift even by a rounding error.
    EXPECT_EQ(o.GetTransform().Position().y, 3.0f);
    // Mass 1 and an impulse of 2 give 2 units a second, and thirty steps are half a second.
    EXPECT_NEAR(o.GetTransform().Position().x, 1.0f, 0.05f);
    EXPECT_EQ(rb.Velocity().y, 0);

    EXPECT_EQ(s.physics.Gravity(), Vec2(0, -9.81f));
    // Empty constraints free the height again, and the sideways speed is cleared as well, so from
    // here gravity is the only thing that could move the ball.
    rb.SetConstraints({});
    rb.SetVelocity({0, 0});
    s.physics.SetGravity({0, 0});
    Step(*s.engine, 30);
    EXPECT_NEAR(o.GetTransform().Position().y, 3.0f, 1e-4) << "no gravity, no fall";
    s.physics.SetGravity({0, -10});
    rb.SetGravityScale(0.5f);
    Step(*s.engine, 60);
    // Gravity of 10 at scale 0.5 pulls with 5, and over one second that is 0.5 * 5 * 1 = 2.5.
    // Stepping it sixty times gives about 2.54, within the tolerance.
    EXPECT_NEAR(o.GetTransform().Position().y, 3.0f - 2.5f, 0.1f);
}

TEST(PhysicsBodies, KinematicBodyIsMovedByCodeNotByGravity) {
    Scene s;
    Object& o = s.engine->CreateObject("k");
    o.GetTransform().SetPosition({0, 3, 0});
    o.AddComponent<BoxCollider2D>();
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetBodyType(BodyType::Kinematic);
    // Ten steps of gravity would already have lowered a dynamic body by more than 0.1, so an
    // unchanged position shows that it does not act here.
    Step(*s.engine, 10);
    EXPECT_EQ(o.GetTransform().Position(), Vec3(0, 3, 0));
    // The whole move is made in the one step that follows, however far the target is.
    rb.MovePosition({4, 4});
    Step(*s.engine);
    EXPECT_EQ(o.GetTransform().Position(), Vec3(4, 4, 0));
}

}  // namespace

namespace {

TEST(PhysicsFields, FieldsWrittenDirectlyApplyAtTheNextStep) {
    Scene s;
    Object& o = s.engine->CreateObject("o");
    auto& box = o.AddComponent<BoxCollider2D>();
    auto& rb = o.AddComponent<Rigidbody2D>();
    // These writes go past the setters, so nothing is called at the time; the step below has to
    // notice the new values and bring the shape and the body in line.
    box.Size = {4, 4};
    box.IsTrigger = true;
    rb.Type = BodyType::Kinematic;
    Step(*s.engine);
    EXPECT_NEAR(box.Bounds().width, 4, 1e-4);
    EXPECT_EQ(o.GetTransform().Position(), Vec3(0, 0, 0)) << "kinematic: gravity does not move it";
    // The point (1.5, 1.5) is inside a 4 by 4 box around the origin but outside the default unit
    // box, so a hit proves that the new size reached the physics shape.
    EXPECT_EQ(s.physics.OverlapPoint({1.5f, 1.5f}), &box);
}

}  // namespace

namespace {

TEST(PhysicsContacts, RestingBodyLosesItsCollisionWhenTheFloorIsDisabled) {
    Scene s;
    auto& floor = s.Box("floor", {0, -1}, false);
    // The floor's top is now at -0.5. The crate's bottom starts at -0.15, so it falls 0.35 before
    // it lands.
    floor.SetSize({10, 1});
    Object& crate = s.engine->CreateObject("crate");
    crate.GetTransform().SetPosition({0, 0.1f, 0});
    crate.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
    crate.AddComponent<Journal>(s.lines);
    crate.AddComponent<Rigidbody2D>();
    std::string all;
    // The frames are strung together because the step in which the crate lands is not fixed.
    for (int i = 0; i < 30; ++i) all += s.Frame() + " ";
    EXPECT_NE(all.find("crate:hit:floor"), std::string::npos);
    EXPECT_NE(all.find("floor:hit:crate"), std::string::npos);
    EXPECT_TRUE(floor.IsTouching(*crate.GetComponent<BoxCollider2D>()));
    s.lines.clear();
    float restingY = crate.GetTransform().Position().y;
    floor.SetEnabled(false);
    EXPECT_EQ(Join(s.lines), "floor:unhit:crate crate:unhit:floor") << "exits come inside the disable";
    EXPECT_FALSE(floor.IsTouching(*crate.GetComponent<BoxCollider2D>()));
    // A quarter of a second of free fall is about 0.3 units, enough to pass the 0.2 checked below.
    Step(*s.engine, 15);
    EXPECT_LT(crate.GetTransform().Position().y, restingY - 0.2f) << "nothing holds it up now";
}


// Switches a collider of the pair off from inside its own enter call.
class SwitchOffOnEnter : public Component {
public:
    // May be empty or point to a collider that is gone, so both handlers test it before use.
    Ref<Collider2D> target;
    void OnTriggerEnter2D(Collider2D&) override {
        if (target) target->SetEnabled(false);
    }
    void OnCollisionEnter2D(const Collision2D&) override {
        if (target) target->SetEnabled(false);
    }
};

// Runs four combinations: a trigger or a solid pair, with the door switching off its own collider
// or the character's. The door must hear enter and exit, and the character neither, since a side
// that was never told of the enter must not be told of the exit.
TEST(ContactPairs, APairEndedInsideTheFirstEnterNeverReachesTheOtherSide) {
    // The door hears first (it was made first); its handler switches either collider off.
    for (bool ownCollider : {true, false}) {
        for (bool solid : {false, true}) {
            Scene s;
            auto& door = s.Box("door", {0, 0}, !solid);
            auto& ch = s.Box("char", {5, 0}, false);
            auto& rb = ch.GetObject().AddComponent<Rigidbody2D>();
            // Solid contact with the static door needs a dynamic body; for a trigger pair a
            // kinematic one is enough.
            rb.SetBodyType(solid ? BodyType::Dynamic : BodyType::Kinematic);
            rb.GravityScale = 0;
            // Added after the door's Journal, so the Journal has written the enter before this
            // handler ends the pair.
            door.GetObject().AddComponent<SwitchOffOnEnter>().target =
                Ref<Collider2D>(ownCollider ? static_cast<Collider2D&>(door) : ch);
            EXPECT_EQ(s.Frame(), "");
            if (solid) rb.SetVelocity({-300, 0});
            else ch.GetTransform().SetPosition({0.5f, 0, 0});
            std::string calls = s.Frame();
            // The thrown body may need more than one step to cross the gap, so a silent first
            // frame is followed by a second.
            if (calls.empty()) calls = s.Frame();
            const char* enter = solid ? "door:hit:char" : "door:enter:char";
            const char* exit = solid ? "door:unhit:char" : "door:exit:char";
            EXPECT_EQ(calls, std::string(enter) + " " + exit) << "own " << ownCollider << " solid " << solid;
            // Nothing may be left over for the character to hear one step late.
            EXPECT_EQ(s.Frame(), "") << "own " << ownCollider << " solid " << solid;
        }
    }
}
}  // namespace

namespace {

// Triggers on rigid bodies stand outside Box2D's pairing; these are the places where that
// could show: where the solver moves them, the body's mass, and a trigger turning solid.

// A trigger on a body the solver moves is met and found where the body now is.
class SolverMovedTrigger : public ::testing::TestWithParam<BodyType> {};

// Runs once with a kinematic and once with a dynamic body. At 6 units a second the mover covers
// 0.1 a step, and its unit box reaches the door's when the centres are 1 apart, near x = 5. That
// takes about fifty steps, within the limit of sixty.
TEST_P(SolverMovedTrigger, EntersAndIsFoundWhereItsBodyWent) {
    Scene s;
    s.physics.SetGravity({0, 0});
    s.Box("door", {6, 0}, true);
    auto& mover = s.Box("mover", {0, 0}, true);
    auto& rb = mover.GetObject().AddComponent<Rigidbody2D>();
    rb.SetBodyType(GetParam());
    rb.SetVelocity({6, 0});
    std::string seen;
    for (int i = 0; i < 60 && seen.empty(); ++i) seen = s.Frame();
    EXPECT_EQ(seen, "door:enter:mover mover:enter:door");
    Vec2 at = mover.GetTransform().Position().xy();
    EXPECT_GT(at.x, 4.5f);
    // The ray drops through the mover's present centre. The door begins at x = 5.5, so it stays
    // out of the way.
    EXPECT_EQ(s.physics.Raycast({at.x, 5}, {0, -1}, 10, Layers::All).collider, &mover);
    EXPECT_EQ(s.physics.OverlapPoint({0, 0}), nullptr) << "nothing left where it started";
}

INSTANTIATE_TEST_SUITE_P(Bodies, SolverMovedTrigger, ::testing::Values(BodyType::Kinematic, BodyType::Dynamic),
                         [](const auto& info) { return info.param == BodyType::Dynamic ? "Dynamic" : "Kinematic"; });

TEST(PhysicsBodies, ATriggerOffTheCentreStillWeighsInTheBodysMass) {
    // Spun half a turn about its centre of mass, which sits on the offset trigger, the body's
    // origin comes round to the far side of it.
    Scene s;
    s.physics.SetGravity({0, 0});
    Object& o = s.engine->CreateObject("spinner");
    auto& box = o.AddComponent<BoxCollider2D>();
    box.IsTrigger = true;
    // Puts the box, and with it the centre of mass, at (2, 0) while the body's origin stays at 0.
    box.Offset = {2, 0};
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetAngularVelocity(180);
    Step(*s.engine, 60);
    Vec3 p = o.GetTransform().Position();
    // Half a turn about (2, 0) carries the origin from 0 to 4. If the trigger had no part in the
    // mass centre, the body would spin on its origin and stay at 0.
    EXPECT_NEAR(p.x, 4, 0.05f);
    EXPECT_NEAR(p.y, 0, 0.05f);
    EXPECT_NEAR(o.GetTransform().EulerZ(), 180, 0.5f);
}

// A kinematic ledge under a falling crate: solid it holds the crate, a trigger lets it
// through, and solid again it holds the next one.
struct TurnCase {
    const char* name;
    // Each case turns the ledge in its own way, by the setter or by writing the field, and both
    // must have the same effect.
    std::function<void(BoxCollider2D&, bool)> setTrigger;
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
class TriggerTurns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TriggerTurns, ABodysColliderTurningTriggerLetsThingsThroughAndBack) {
    Scene s;
    auto& ledge = s.Box("ledge", {0, 0}, false);
    ledge.Size = {6, 1};
    ledge.GetObject().AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
    // The crates start 1 unit above the ledge's top at 0.5 and rest with their centre at 1. They
    // carry no Journal, so what the test reads of them is written by the ledge.
    auto drop = [&](const char* name) {
        Object& crate = s.engine->CreateObject(name);
        crate.GetTransform().SetPosition({0, 2, 0});
        crate.AddComponent<BoxCollider2D>();
        crate.AddComponent<Rigidbody2D>().SetConstraints({.FreezeRotation = true});
        return &crate;
    };
    Object* first = drop("first");
    Step(*s.engine, 60);
    EXPECT_NEAR(first->GetTransform().Position().y, 1.0f, 0.05f) << "rests on the solid ledge";

    GetParam().setTrigger(ledge, true);
    std::string frames;
    for (int i = 0; i < 60; ++i) frames += s.Frame() + " ";
    EXPECT_NE(frames.find("ledge:enter:first"), std::string::npos);
    // From 1, a second of free fall leads to about -3.9, while a crate still held would have
    // stayed near 1.
    EXPECT_LT(first->GetTransform().Position().y, -3.0f) << "fell through the trigger";

    GetParam().setTrigger(ledge, false);
    // The first crate is far below by now, so the second falls to the ledge from the same place
    // with nothing in its way.
    Object* second = drop("second");
    Step(*s.engine, 60);
    EXPECT_NEAR(second->GetTransform().Position().y, 1.0f, 0.05f) << "solid again";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerTurns,
    ::testing::Values(TurnCase{"SetTrigger", [](BoxCollider2D& c, bool t) { c.SetTrigger(t); }},
                      TurnCase{"FieldWrite", [](BoxCollider2D& c, bool t) { c.IsTrigger = t; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Two unturned boxes meet where Box2D's own overlap test says they meet, also at gaps a hair
// either side of their skins, where the quick answer for boxes must hand over to Box2D.
struct Gap {
    const char* name;
    Vec2 offset;  // of the mover's centre from the door's, beyond touching edge to edge
};
void PrintTo(const Gap& g, std::ostream* os) { *os << g.name; }
class BoxGaps : public ::testing::TestWithParam<Gap> {};

TEST_P(BoxGaps, MeetWhereBox2DSaysTheyMeet) {
    const Gap& g = GetParam();
    Scene s;
    auto& door = s.Box("door", {0, 0}, true);
    // Centres 1 apart touch edge to edge. With no y offset the mover sits at y = 0.25, so the
    // boxes face each other along a side; with one, only their corners come near.
    Vec2 at{1 + g.offset.x, g.offset.y == 0 ? 0.25f : 1 + g.offset.y};
    auto& mover = s.Box("mover", at, false);
    mover.GetObject().AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
    Step(*s.engine);

    // The same two boxes built directly in Box2D, with half sizes of 0.5. Their overlap test gives
    // the expected answer, so the table holds positions and no results.
    b2PolygonShape a, b;
    a.SetAsBox(0.5f, 0.5f);
    b.SetAsBox(0.5f, 0.5f);
    b2Transform xa, xb;
    xa.Set({0, 0}, 0);
    xb.Set({at.x, at.y}, 0);
    EXPECT_EQ(door.IsTouching(mover), b2TestOverlap(&a, 0, &b, 0, xa, xb));
}

// Each box has a skin of 0.01, so they meet up to a gap of 0.02. Corner on, the diagonal counts:
// 0.0141 on both axes is a gap of 0.01994, within reach, and 0.0143 is 0.02022, beyond it.
INSTANTIATE_TEST_SUITE_P(
    Table, BoxGaps,
    ::testing::Values(Gap{"Overlapping", {-0.3f, 0}}, Gap{"EdgeToEdge", {0, 0}}, Gap{"WithinTheSkins", {0.012f, 0}},
                      Gap{"JustInsideTheSkins", {0.01995f, 0}}, Gap{"OnTheSkins", {0.02f, 0}},
                      Gap{"JustOutsideTheSkins", {0.02005f, 0}}, Gap{"Apart", {0.05f, 0}},
                      Gap{"CornersWithin", {0.0141f, 0.0141f}}, Gap{"CornersBeyond", {0.0143f, 0.0143f}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A circle meets a box or another circle where Box2D's overlap test says it does, also a hair
// either side of the touching distance (the radius, plus the box's skin).
struct CircleGap {
    const char* name;
    bool toCircle;  // the door is a circle of radius 0.5, else a unit box
    Vec2 offset;    // of the mover's centre, beyond touching (for a box: edge on, or corner on)
};
void PrintTo(const CircleGap& g, std::ostream* os) { *os << g.name; }
class CircleGaps : public ::testing::TestWithParam<CircleGap> {};

TEST_P(CircleGaps, MeetWhereBox2DSaysTheyMeet) {
    const CircleGap& g = GetParam();
    Scene s;
    Object& doorObject = s.engine->CreateObject("door");
    Collider2D* door;
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2CircleShape round;
    round.m_radius = 0.5f;
    if (g.toCircle) {
        auto& c = doorObject.AddComponent<CircleCollider2D>();
        c.Radius = 0.5f;
        door = &c;
    } else {
        door = &doorObject.AddComponent<BoxCollider2D>();
    }
    door->IsTrigger = true;
    // Two circles touch at 0.5 + 0.5 = 1. Against the box its skin is added, which gives 1.01;
    // circles have none.
    const float touch = g.toCircle ? 1.0f : 1.0f + b2_polygonRadius;
    // Edge on, the mover is raised by 0.25 against a box but kept level with a circle, where any
    // height would lengthen the distance between the centres. Corner on, the offset counts from
    // the box's corner at (0.5, 0.5).
    Vec2 at = g.offset.y == 0 ? Vec2{touch + g.offset.x, 0.25f * !g.toCircle}
                              : Vec2{0.5f + g.offset.x, 0.5f + g.offset.y};
    Object& moverObject = s.engine->CreateObject("mover");
    moverObject.GetTransform().SetPosition({at, 0});
    auto& mover = moverObject.AddComponent<CircleCollider2D>();
    mover.Radius = 0.5f;
    moverObject.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
    Step(*s.engine);

    b2CircleShape moving;
    moving.m_radius = 0.5f;
    b2Transform xa, xb;
    xa.Set({0, 0}, 0);
    xb.Set({at.x, at.y}, 0);
    const b2Shape& doorShape = g.toCircle ? static_cast<const b2Shape&>(round) : box;
    EXPECT_EQ(door->IsTouching(mover), b2TestOverlap(&doorShape, 0, &moving, 0, xa, xb));
}

// Corner offsets: the circle's centre sits diagonally off the box's corner (0.5, 0.5), at
// 0.51 from it when touching; 0.3606 on each axis is 0.50997 away, 0.3607 is 0.51011.
INSTANTIATE_TEST_SUITE_P(
    Table, CircleGaps,
    ::testing::Values(CircleGap{"BoxOverlapping", false, {-0.3f, 0}}, CircleGap{"BoxWithinTheSkin", false, {-0.004f, 0}},
                      CircleGap{"BoxJustInside", false, {-0.00005f, 0}}, CircleGap{"BoxOnTheSkin", false, {0, 0}},
                      CircleGap{"BoxJustOutside", false, {0.00005f, 0}}, CircleGap{"BoxApart", false, {0.05f, 0}},
                      CircleGap{"CornerWithin", false, {0.3606f, 0.3606f}},
                      CircleGap{"CornerBeyond", false, {0.3607f, 0.3607f}},
                      CircleGap{"CircleOverlapping", true, {-0.2f, 0}}, CircleGap{"CircleJustInside", true, {-0.00005f, 0}},
                      CircleGap{"CircleJustOutside", true, {0.00005f, 0}}, CircleGap{"CircleApart", true, {0.05f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The engine stops calling contact handlers a class leaves to the base; one inherited from a
// parent class is the class's own and keeps coming, every step.
TEST(ContactCalls, InheritedHandlersKeepHearingEveryStep) {
    struct Counts : Component {
        int stays = 0;
        void OnTriggerStay2D(Collider2D&) override { ++stays; }
    };
    // Declares no handler of its own, so it hears only if the one it gets from Counts is
    // recognised.
    struct Inherits : Counts {};
    struct Deaf : Component {};
    Scene s;
    s.Box("door", {0, 0}, true);
    auto& mover = s.Box("mover", {0.5f, 0}, false);
    Object& m = mover.GetObject();
    m.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
    m.AddComponent<Deaf>();
    auto& own = m.AddComponent<Counts>();
    auto& inherited = m.AddComponent<Inherits>();
    Step(*s.engine, 5);
    EXPECT_EQ(own.stays, 4) << "enter in the first step, then a stay in each";
    EXPECT_EQ(inherited.stays, 4);
    EXPECT_EQ(s.Frame(), "door:stay:mover mover:stay:door") << "the journals too";
}

// Listeners are looked up once per object and call; one attached later, or sitting past the
// first 32 components, must still hear.
TEST(ContactCalls, ListenersAttachedLaterOrFarDownTheListHear) {
    struct Counts : Component {
        int stays = 0;
        void OnTriggerStay2D(Collider2D&) override { ++stays; }
    };
    struct Deaf : Component {};
    Scene s;
    s.Box("door", {0, 0}, true);
    auto& mover = s.Box("mover", {0.5f, 0}, false);
    Object& m = mover.GetObject();
    m.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
    auto& first = m.AddComponent<Counts>();
    Step(*s.engine, 3);
    auto& later = m.AddComponent<Counts>();
    // These push the last listener beyond the first 32 components of the object.
    for (int i = 0; i < 34; ++i) m.AddComponent<Deaf>();
    auto& far = m.AddComponent<Counts>();
    Step(*s.engine, 3);
    // The first listener gets two stays in the first three steps, after the enter, and three more
    // later: five. The other two joined a pair already in contact, so each of their three steps is
    // a stay.
    EXPECT_EQ(first.stays, 5);
    EXPECT_EQ(later.stays, 3);
    EXPECT_EQ(far.stays, 3);
    far.SetEnabled(false);
    Step(*s.engine);
    far.SetEnabled(true);
    Step(*s.engine);
    // Three stays so far, none in the step while it was off, and one after: four. The pair itself
    // never ended, so switching the listener back on brings a stay, not an enter.
    EXPECT_EQ(far.stays, 4) << "off for one step";
}

// Bodies sweeping along a row of triggers: each pair enters once, stays every step it
// overlaps, and exits once, however many pairs a step holds and in whatever order the
// bodies and triggers were made.
struct Row {
    const char* name;
    int triggers;
};
void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }
class TriggerRows : public ::testing::TestWithParam<Row> {};

TEST_P(TriggerRows, EachPairEntersStaysAndExitsOnce) {
    struct Tally : Component {
        std::map<std::string, std::string>* seen = nullptr;
        void OnTriggerEnter2D(Collider2D& o) override { Mark(o, 'E'); }
        void OnTriggerStay2D(Collider2D& o) override { Mark(o, 's'); }
        void OnTriggerExit2D(Collider2D& o) override { Mark(o, 'X'); }
        // Builds one string for each body and trigger, such as "EsssX" under "body0/trigger3". The
        // first mark creates the entry, so a pair that never met has none.
        void Mark(Collider2D& o, char c) { (*seen)[GetObject().Name() + "/" + o.GetObject().Name()] += c; }
    };
    // Declared before the engine, so it is destroyed after it and the components' pointers to it
    // hold until they are gone.
    std::map<std::string, std::string> seen;
    auto engine = MakeEngine({.registerContent = false});
    std::vector<Object*> bodies;
    auto body = [&](int i) {
        Object& o = engine->CreateObject("body" + std::to_string(i));
        // Bodies start left of the first trigger, at -4, -5, -6 and -7, with heights of 0, 0.3,
        // 0.6 and 0. The triggers reach 1 up and down, so each body passes through the whole row.
        o.GetTransform().SetPosition({-4.0f - static_cast<float>(i), 0.3f * static_cast<float>(i % 3), 0});
        o.AddComponent<BoxCollider2D>().SetSize({0.8f, 0.8f});
        o.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
        o.AddComponent<Tally>().seen = &seen;
        bodies.push_back(&o);
    };
    // Bodies made before, between and after the triggers.
    body(0);
    for (int t = 0; t < GetParam().triggers; ++t) {
        Object& o = engine->CreateObject("trigger" + std::to_string(t));
        o.GetTransform().SetPosition({3.0f * static_cast<float>(t), 0, 0});
        auto& box = o.AddComponent<BoxCollider2D>();
        box.SetSize({1.5f, 2});
        box.IsTrigger = true;
        // Makes the second body in the middle of the row: with four triggers, straight after the
        // third.
        if (t == GetParam().triggers / 2) body(1);
    }
    body(2);
    body(3);
    // For four triggers this is 16, past the last one at 9. The loop watches body 0, the slowest;
    // body i starts i units behind but gains 0.02 * i a step, so after fifty steps the others have
    // drawn level and will be through as well.
    const float end = 3.0f * static_cast<float>(GetParam().triggers) + 4;
    for (int step = 0; step < 2000 && bodies.front()->GetTransform().Position().x < end; ++step) {
        for (std::size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->GetTransform().Translate({0.05f + 0.02f * static_cast<float>(i), 0, 0});
        Step(*engine);
    }
    // Only the bodies keep a tally, so there is one entry for each body and trigger: 4 * 4 = 16,
    // or 4 * 12 = 48.
    ASSERT_EQ(seen.size(), bodies.size() * static_cast<std::size_t>(GetParam().triggers));
    for (const auto& [pair, calls] : seen) {
        // Enter, at least one stay and exit; a shorter string would also make the checks below
        // meaningless.
        ASSERT_GE(calls.size(), 3u) << pair;
        EXPECT_EQ(calls.front(), 'E') << pair << " " << calls;
        EXPECT_EQ(calls.back(), 'X') << pair << " " << calls;
        // Looking from index 1, the first letter that is not a stay must be the last one: in
        // "EsssX" that is index 4 of 5. A second enter or an early exit would be found sooner.
        EXPECT_EQ(calls.find_first_not_of('s', 1), calls.size() - 1) << pair << " " << calls;
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerRows,
                         ::testing::Values(Row{"FourTriggers", 4}, Row{"TwelveTriggers", 12}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
