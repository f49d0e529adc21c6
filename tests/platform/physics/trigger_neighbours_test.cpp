#include <gtest/gtest.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <string>

#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "platform/physics/tile_shape_source.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

// A floor of unit tiles from (0, 0) to (Width, 1), answered by the map's grid.
class Floor : public Component, public TileShapeSource {
public:
    int Width = 6;
    void ForEachCollisionCell(
        const std::function<void(int, int, const std::vector<std::vector<Vec2>>&)>& visit) const override {
        for (int x = 0; x < Width; ++x) {
            float fx = static_cast<float>(x);
            visit(x, 0, {{{fx, 0}, {fx + 1, 0}, {fx + 1, 1}, {fx, 1}}});
        }
    }
    unsigned Revision() const override { return 1; }
};

// Colliders' bounds leave out the shapes' skins: bounds that overlap or touch (at an edge or a
// corner) hold shapes that overlap in Box2D's eyes.
bool Meet(const Rect& p, const Rect& q) {
    return std::min(p.xMax(), q.xMax()) - std::max(p.x, q.x) > -0.001f &&
           std::min(p.yMax(), q.yMax()) - std::max(p.y, q.y) > -0.001f;
}

// The trigger pass keeps each shape's neighbours from step to step and looks again only around
// shapes whose tree boxes were laid out anew. A crowd that creeps, jumps, turns, resizes,
// switches off and on, changes layer and trigger flag, dies and is made again, under layer
// matrix changes, must touch exactly what it overlaps after every step. Everything stands on a
// 0.05 grid with sizes in tenths, so two boxes overlap, touch or stand 0.05 apart, well clear
// of the shapes' skins (0.01 each), and the expected answer is a plain rectangle test.
TEST(TriggerNeighbours, ACrowdTouchesExactlyWhatItOverlapsAfterEveryChange) {
    constexpr int Near = 1, Far = 2, Walls = 3;  // the matrix switches Far against Walls
    auto engine = MakeEngine({.registerContent = false});
    PhysicsWorld& physics = PhysicsWorld::Of(*engine);
    Random random(7);
    auto grid = [&](int lo, int hi) { return static_cast<float>(random.Range(lo, hi)) * 0.05f; };

    struct Member {
        Ref<Object> object;
        Ref<BoxCollider2D> box;
        bool floor = false;
    };
    std::vector<Member> crowd;
    auto box = [&](const std::string& name, Vec2 at, Vec2 size, bool trigger, int layer, bool body) {
        Object& o = engine->CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition({at, 0});
        auto& b = o.AddComponent<BoxCollider2D>();
        b.SetSize(size);
        b.IsTrigger = trigger;
        if (body) o.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
        crowd.push_back({Ref<Object>(o), Ref<BoxCollider2D>(b)});
    };
    // The level: bounds around everything, a few doors on either layer, the floor.
    box("bounds", {0, 0}, {14, 14}, true, Walls, false);
    for (int i = 0; i < 5; ++i)
        box("door" + std::to_string(i), {grid(-50, 50), grid(-50, 50)}, {1.2f, 0.6f + 0.2f * float(i)}, i % 2 == 0,
            i < 3 ? Walls : Near, false);
    Object& floorObject = engine->CreateObject("floor");
    floorObject.SetLayer(Walls);
    floorObject.GetTransform().SetPosition({-3, -2, 0});
    floorObject.AddComponent<Floor>();
    auto& floor = floorObject.AddComponent<TilemapCollider2D>();
    // Movers: characters (triggers on kinematic bodies) and solid kinematic blocks.
    int made = 0;
    auto mover = [&] {
        const int n = made++;
        box("mover" + std::to_string(n), {grid(-50, 50), grid(-50, 50)}, {0.4f + 0.2f * float(n % 4), 0.6f},
            n % 3 != 2, n % 2 ? Near : Far, true);
    };
    for (int i = 0; i < 10; ++i) mover();
    // A few bodies the solver moves, for the debug builds' own check (they stand off the grid).
    for (int i = 0; i < 3; ++i) {
        Object& o = engine->CreateObject("crate" + std::to_string(i));
        o.SetLayer(Near);
        o.GetTransform().SetPosition({-2.5f + float(i), 3, 0});
        o.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
        o.AddComponent<Rigidbody2D>();
    }

    auto expected = [&](const Member& a, const Member& b) {
        const BoxCollider2D& x = *a.box;
        const BoxCollider2D& y = *b.box;
        if (!x.IsActiveAndEnabled() || !y.IsActiveAndEnabled()) return false;
        if (!x.IsTrigger && !y.IsTrigger) return false;
        Rigidbody2D* rx = x.AttachedRigidbody();
        Rigidbody2D* ry = y.AttachedRigidbody();
        if ((!rx && !ry) || rx == ry) return false;
        if (physics.GetIgnoreLayerCollision(x.GetObject().Layer(), y.GetObject().Layer())) return false;
        return Meet(x.Bounds(), y.Bounds());
    };
    auto touchesFloor = [&](const Member& a) {
        const BoxCollider2D& x = *a.box;
        if (!x.IsActiveAndEnabled() || !x.IsTrigger || !x.AttachedRigidbody()) return false;
        if (physics.GetIgnoreLayerCollision(x.GetObject().Layer(), Walls)) return false;
        return Meet(x.Bounds(), floor.Bounds());
    };

    int checked = 0, touching = 0;
    for (int step = 0; step < 300; ++step) {
        if (step % 60 == 30) physics.IgnoreLayerCollision(Far, Walls, step % 120 == 30);
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            Member& m = crowd[i];
            if (!m.object || !m.box->AttachedRigidbody()) continue;
            Object& o = *m.object;
            Transform& t = o.GetTransform();
            const int roll = random.Range(0, 99);
            if (roll < 50) {
                Vec3 p = t.Position();
                (roll % 2 ? p.x : p.y) += roll % 4 < 2 ? 0.05f : -0.05f;
                t.SetPosition(p);
            } else if (roll < 60) {
                t.SetPosition({grid(-50, 50), grid(-50, 50), 0});
            } else if (roll < 64) {
                t.SetEulerZ(t.EulerZ() + 90);
            } else if (roll < 68) {
                m.box->SetSize({0.2f * float(random.Range(1, 8)), 0.2f * float(random.Range(1, 8))});
            } else if (roll < 72) {
                m.box->SetEnabled(!m.box->Enabled());
            } else if (roll < 75) {
                o.SetActive(!o.ActiveSelf());
            } else if (roll < 78) {
                o.SetLayer(o.Layer() == Near ? Far : Near);
            } else if (roll < 80) {
                m.box->SetTrigger(!m.box->IsTrigger);
            } else if (roll < 81) {
                engine->Destroy(o);
                mover();
            }
        }
        Step(*engine);
        std::erase_if(crowd, [](const Member& m) { return !m.object; });
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            ASSERT_EQ(crowd[i].box->IsTouching(floor), touchesFloor(crowd[i])) << crowd[i].object->Name() << " step " << step;
            for (std::size_t j = i + 1; j < crowd.size(); ++j) {
                const bool want = expected(crowd[i], crowd[j]);
                ASSERT_EQ(crowd[i].box->IsTouching(*crowd[j].box), want)
                    << crowd[i].object->Name() << " and " << crowd[j].object->Name() << " at step " << step;
                ++checked;
                touching += want;
            }
        }
    }
    EXPECT_GT(touching, checked / 30) << "the crowd meets things often enough to tell";
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0) << "debug builds check every step's pairs against a search";
}

}  // namespace

namespace {

// A turned box meets a trigger where Box2D's overlap test says it does, near and far: inside
// a big unturned box (answered without the distance search), across its edge, just outside;
// beside a circle and beside another turned box, where a face may hold them apart.
enum class Door { Room, Round, Turned };
struct Turned {
    const char* name;
    Door door;
    Vec2 at;
};
void PrintTo(const Turned& t, std::ostream* os) { *os << t.name; }
class TurnedShapes : public ::testing::TestWithParam<Turned> {};

TEST_P(TurnedShapes, MeetWhereBox2DSaysTheyMeet) {
    const Turned& t = GetParam();
    auto engine = MakeEngine({.registerContent = false});
    Object& doorObject = engine->CreateObject("door");
    Collider2D* door = nullptr;
    b2PolygonShape room, turned, shotShape;
    room.SetAsBox(2, 2);
    turned.SetAsBox(0.5f, 0.5f);
    shotShape.SetAsBox(0.5f, 0.25f);
    b2CircleShape round;
    round.m_radius = 1;
    const b2Shape* doorShape = &room;
    b2Transform xa;
    xa.Set({0, 0}, 0);
    if (t.door == Door::Round) {
        auto& c = doorObject.AddComponent<CircleCollider2D>();
        c.Radius = 1;
        door = &c;
        doorShape = &round;
    } else {
        auto& b = doorObject.AddComponent<BoxCollider2D>();
        b.SetSize(t.door == Door::Room ? Vec2{4, 4} : Vec2{1, 1});
        door = &b;
        if (t.door == Door::Turned) {
            doorObject.GetTransform().SetEulerZ(45);
            xa.Set({0, 0}, 45 * mathf::Deg2Rad);
            doorShape = &turned;
        }
    }
    door->IsTrigger = true;
    Object& shot = engine->CreateObject("shot");
    shot.GetTransform().SetPosition({t.at, 0});
    shot.GetTransform().SetEulerZ(30);
    auto& box = shot.AddComponent<BoxCollider2D>();
    box.SetSize({1, 0.5f});
    shot.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
    Step(*engine);

    b2Transform xb;
    xb.Set({t.at.x, t.at.y}, 30 * mathf::Deg2Rad);
    EXPECT_EQ(door->IsTouching(box), b2TestOverlap(doorShape, 0, &shotShape, 0, xa, xb));
}

// The shot reaches 0.558 + its skin to either side of its centre along x; the turned door
// 0.707 + its skin along its diagonals.
INSTANTIATE_TEST_SUITE_P(
    Table, TurnedShapes,
    ::testing::Values(Turned{"InsideTheRoom", Door::Room, {0.5f, -0.5f}}, Turned{"AtTheRoomsCorner", Door::Room, {1.4f, 1.4f}},
                      Turned{"AcrossTheRoomsEdge", Door::Room, {2.2f, 0}}, Turned{"JustOutsideTheRoom", Door::Room, {2.6f, 0}},
                      Turned{"IntoTheCircle", Door::Round, {1.3f, 0}}, Turned{"BesideTheCircle", Door::Round, {1.6f, 0}},
                      Turned{"AboveTheCircle", Door::Round, {0, 1.5f}}, Turned{"FarFromTheCircle", Door::Round, {2, 2}},
                      Turned{"IntoTheTurnedBox", Door::Turned, {1.1f, 0}}, Turned{"BesideTheTurnedBox", Door::Turned, {1.35f, 0}},
                      Turned{"OffTheTurnedCorner", Door::Turned, {0.9f, 0.9f}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The trigger pass keeps a pair's last exact answer while neither shape is laid out anew. A
// guard (a trigger on a kinematic body) stands still beside a door and on a tile floor long
// enough for every answer to be kept; then one thing changes, and the next step must see it.
// The moves are small, inside the shapes' boxes in the trees, so no neighbour list is renewed.
enum class Change { MovedByCode, MovedBySpeed, Turned, Grown, OffsetWritten, DoorMoved, BothSolid, Relayered, FloorMoved };
struct StillCase {
    const char* name;
    float guardX;  // the door spans -0.5..0.5 across; the guard is 0.5 wide
    Change change;
    bool touchesDoor, touchesFloor;  // after the change
};
void PrintTo(const StillCase& c, std::ostream* os) { *os << c.name; }
class StillPairs : public ::testing::TestWithParam<StillCase> {};

TEST_P(StillPairs, AKeptAnswerFollowsTheChange) {
    const StillCase& c = GetParam();
    constexpr int Walls = 3, Ignored = 4;
    auto engine = MakeEngine({.registerContent = false});
    PhysicsWorld& physics = PhysicsWorld::Of(*engine);
    physics.IgnoreLayerCollision(Ignored, Walls, true);
    Object& doorObject = engine->CreateObject("door");
    doorObject.SetLayer(Walls);
    doorObject.GetTransform().SetPosition({0, -0.6f, 0});
    auto& door = doorObject.AddComponent<BoxCollider2D>();
    door.IsTrigger = true;
    Object& floorObject = engine->CreateObject("floor");
    floorObject.SetLayer(Walls);
    floorObject.GetTransform().SetPosition({-3, -2, 0});  // tiles up to y = -1
    floorObject.AddComponent<Floor>();
    auto& floor = floorObject.AddComponent<TilemapCollider2D>();
    Object& guardObject = engine->CreateObject("guard");
    guardObject.GetTransform().SetPosition({c.guardX, -0.8f, 0});
    auto& guard = guardObject.AddComponent<BoxCollider2D>();
    guard.SetSize({0.5f, 0.5f});
    guard.IsTrigger = true;
    auto& body = guardObject.AddComponent<Rigidbody2D>();
    body.SetBodyType(BodyType::Kinematic);
    Step(*engine, 4);
    ASSERT_EQ(guard.IsTouching(door), c.guardX < 0.75f) << "before";
    ASSERT_TRUE(guard.IsTouching(floor)) << "before";

    Transform& t = guardObject.GetTransform();
    switch (c.change) {
    case Change::MovedByCode: t.SetPosition({c.guardX - 0.08f, -0.8f, 0}); break;
    case Change::MovedBySpeed: body.SetVelocity({-4.8f, 0}); break;  // 0.08 a step
    case Change::Turned: t.SetEulerZ(30); break;                     // corners reach 0.342 out
    case Change::Grown: guard.SetSize({0.8f, 0.5f}); break;
    case Change::OffsetWritten: guard.Offset = {-0.2f, 0}; break;
    case Change::DoorMoved: doorObject.GetTransform().SetPosition({0.08f, -0.6f, 0}); break;
    case Change::BothSolid:
        guard.SetTrigger(false);
        door.SetTrigger(false);
        break;
    case Change::Relayered: guardObject.SetLayer(Ignored); break;
    case Change::FloorMoved: floorObject.GetTransform().SetPosition({-3, -2.08f, 0}); break;
    }
    Step(*engine);
    EXPECT_EQ(guard.IsTouching(door), c.touchesDoor);
    EXPECT_EQ(guard.IsTouching(floor), c.touchesFloor);
    Step(*engine);
    EXPECT_EQ(guard.IsTouching(door), c.touchesDoor) << "and still, a step later";
    EXPECT_EQ(guard.IsTouching(floor), c.touchesFloor);
    EXPECT_EQ(engine->GetLog().ErrorCount(), 0) << "debug builds check every step's pairs against a search";
}

INSTANTIATE_TEST_SUITE_P(
    Table, StillPairs,
    ::testing::Values(StillCase{"MovedByCode", 0.8f, Change::MovedByCode, true, true},
                      StillCase{"MovedBySpeed", 0.8f, Change::MovedBySpeed, true, true},
                      StillCase{"Turned", 0.82f, Change::Turned, true, true},
                      StillCase{"Grown", 0.8f, Change::Grown, true, true},
                      StillCase{"OffsetWrittenDirectly", 0.8f, Change::OffsetWritten, true, true},
                      StillCase{"DoorMovedOnto", 0.8f, Change::DoorMoved, true, true},
                      StillCase{"BothMadeSolid", 0.6f, Change::BothSolid, false, false},
                      StillCase{"LayerIgnoringTheWalls", 0.6f, Change::Relayered, false, false},
                      StillCase{"FloorMovedAway", 0.6f, Change::FloorMoved, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
