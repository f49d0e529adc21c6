/*
 * Checks transform maths on objects made in a throwaway engine that registers no content, and at
 * the end also seeded random draws and the layer name table. Expected values come either from
 * hand-worked numbers or from a slower second route, such as summing local angles up the parents
 * or carrying four corners one by one, which the quick reads must match. Tests share no state,
 * since each builds its own engine. Objects are reached by reference from that engine, so it has
 * to outlive them within a test.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>

#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;

namespace {

// One run of angle writes and the angle expected after the last. The list must not be empty,
// because the test reads its first entry unconditionally.
struct AngleCase {
    std::vector<float> writes;  // first a set, then rotations added
    float expected;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of AngleCase;
// without it a failing case prints as raw bytes.
void PrintTo(const AngleCase& c, std::ostream* os) {
    for (float w : c.writes) *os << w << " ";
    *os << "-> " << c.expected;
}

class AngleTable : public ::testing::TestWithParam<AngleCase> {};

// The object has no parent, so the world angle must equal the local one. With {12.5, -25} the sum
// is -12.5, and adding 360 gives 347.5, which a float holds exactly, hence the comparison without
// a tolerance.
TEST_P(AngleTable, ReadsBackNormalisedAndExact) {
    auto engine = MakeEngine({.registerContent = false});
    Transform& t = engine->CreateObject("o").GetTransform();
    t.SetLocalEulerZ(GetParam().writes[0]);
    // Starts at 1 because entry 0 was already set; a case with a single write never calls Rotate.
    for (std::size_t i = 1; i < GetParam().writes.size(); ++i) t.Rotate(GetParam().writes[i]);
    EXPECT_EQ(t.LocalEulerZ(), GetParam().expected);
    EXPECT_EQ(t.EulerZ(), GetParam().expected);
}

// Covers negative angles, whole turns both ways and sums past 360: {270, 180} adds up to 450 and
// must read 90.
INSTANTIATE_TEST_SUITE_P(Table, AngleTable,
                         ::testing::Values(AngleCase{{-90}, 270}, AngleCase{{90, 90}, 180}, AngleCase{{450}, 90},
                                           AngleCase{{360}, 0}, AngleCase{{-720}, 0}, AngleCase{{270, 180}, 90},
                                           AngleCase{{-0.0f}, 0}, AngleCase{{12.5f, -25}, 347.5f}));

// The child sits 2 to the right of the parent's origin. At 90 degrees that offset (2, 0) becomes
// (0, 2), so the child is at (10, 22); at 180 it is at (8, 20). The turn leaves z alone, and it
// stays 5 + 1 = 6.
TEST(TransformTest, QuarterTurnsKeepChildPositionsExact) {
    auto engine = MakeEngine({.registerContent = false});
    Object& parent = engine->CreateObject("parent");
    Object& child = engine->CreateObject("child", &parent);
    parent.GetTransform().SetPosition({10, 20, 5});
    child.GetTransform().SetLocalPosition({2, 0, 1});
    for (auto [angle, x, y] : {std::tuple{90.f, 10.f, 22.f}, {180.f, 8.f, 20.f}, {270.f, 10.f, 18.f}}) {
        parent.GetTransform().SetLocalEulerZ(angle);
        EXPECT_EQ(child.GetTransform().Position(), Vec3(x, y, 6)) << angle;
    }
}

// SetParent without a second argument rewrites the local values so that the world place stays.
// Under a, c's offset (2, -2) is turned back by 90 degrees to (-2, -2) and halved to (-1, -1), and
// its local scale becomes 0.5. That arithmetic rounds, so the positions are compared with a
// tolerance.
TEST(TransformTest, ReparentKeepsWorldPlace) {
    auto engine = MakeEngine({.registerContent = false});
    Object& a = engine->CreateObject("a");
    Object& b = engine->CreateObject("b");
    Object& c = engine->CreateObject("c");
    a.GetTransform().SetPosition({5, 5, 0});
    a.GetTransform().SetLocalScale({2, 2, 1});
    a.GetTransform().SetLocalEulerZ(90);
    c.GetTransform().SetPosition({7, 3, 0});
    c.GetTransform().SetLocalEulerZ(45);
    c.SetParent(&a);
    EXPECT_NEAR(c.GetTransform().Position().x, 7, 1e-5);
    EXPECT_NEAR(c.GetTransform().Position().y, 3, 1e-5);
    EXPECT_FLOAT_EQ(c.GetTransform().EulerZ(), 45);
    EXPECT_FLOAT_EQ(c.GetTransform().LossyScale().x, 1);
    c.SetParent(&b);
    EXPECT_NEAR(c.GetTransform().Position().x, 7, 1e-5);
    EXPECT_EQ(c.Parent(), &b);
    // Moving to b must also take c out of a's child list, not just change c's parent pointer.
    EXPECT_EQ(a.Children().size(), 0u);
    // Cycles are refused.
    b.SetParent(&c);
    // c is already under b, so accepting the call would make a ring, and a walk up through
    // Parent() would never end. b stays a root.
    EXPECT_EQ(b.Parent(), nullptr);
}

TEST(TransformTest, ZeroScaleIsHarmless) {
    auto engine = MakeEngine({.registerContent = false});
    Object& parent = engine->CreateObject("parent");
    Object& child = engine->CreateObject("child", &parent);
    parent.GetTransform().SetLocalScale({1, 1, 0});
    child.GetTransform().SetLocalPosition({1, 2, 3});
    // The z scale of 0 does not flatten the child's z: depth is added along the chain without
    // being scaled.
    EXPECT_EQ(child.GetTransform().Position(), Vec3(1, 2, 3));
    parent.GetTransform().SetLocalScale({0, 0, 0});
    // Setting a world position needs the parent's scale undone, which for 0 would be a division by
    // zero. No local value can bring the child to (4, 4), so only finiteness is checked.
    child.GetTransform().SetPosition({4, 4, 0});
    Vec3 local = child.GetTransform().LocalPosition();
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y));
}

// World position and rotation are kept between reads; every kind of change along the chain
// of parents must still show in the next read, exactly as a fresh working-out gives it.
TEST(TransformTest, KeptWorldPlacementFollowsEveryChangeAlongTheChain) {
    auto engine = MakeEngine({.registerContent = false});
    Object& top = engine->CreateObject("top");
    Object& middle = engine->CreateObject("middle", &top);
    Object& child = engine->CreateObject("child", &middle);
    // A second root, already moved and turned, so that joining it without keeping the world place
    // really changes the result.
    Object& other = engine->CreateObject("other");
    other.GetTransform().SetPosition({-3, 7, 1});
    other.GetTransform().SetLocalEulerZ(30);
    child.GetTransform().SetLocalPosition({1.5f, -0.25f, 0.5f});
    child.GetTransform().SetLocalEulerZ(10);
    Transform& t = child.GetTransform();
    const float inf = std::numeric_limits<float>::infinity();
    // The steps run in this order on the same objects, each starting from what the last one left.
    // The final one reaches the child only because middle joined other earlier and the child was
    // put back under middle just before.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"top moves", [&] { top.GetTransform().SetPosition({4, 2, 0}); }},
        {"top turns", [&] { top.GetTransform().SetLocalEulerZ(37); }},
        {"middle scales", [&] { middle.GetTransform().SetLocalScale({-2, 0.5f, 1}); }},
        {"middle moves locally", [&] { middle.GetTransform().SetLocalPosition({0.3f, 0.7f, 2}); }},
        {"child moves", [&] { t.SetPosition({9, 9, 9}); }},
        {"child turns", [&] { t.Rotate(100); }},
        {"a refused write", [&] { top.GetTransform().SetPosition({inf, 0, 0}); }},
        {"middle joins other", [&] { middle.SetParent(&other); }},
        {"child joins other as is", [&] { child.SetParent(&other, false); }},
        {"other turns", [&] { other.GetTransform().Rotate(-75); }},
        {"child leaves", [&] { child.SetParent(nullptr); }},
        {"child back under middle as is", [&] { child.SetParent(&middle, false); }},
        {"other scales to zero", [&] { other.GetTransform().SetLocalScale({0, 0, 0}); }},
    };
    for (const auto& [name, change] : steps) {
        SCOPED_TRACE(name);
        (void)t.Position();  // read before each change, so a kept value would show
        (void)t.EulerZ();
        // Taken after the two reads and right before the change, so a difference can only come
        // from the change.
        std::uint64_t before = t.WorldRevision();
        change();
        // Asked for after the change, since several steps give the child another parent or none.
        const Transform* parent = t.Parent();
        Vec3 fresh = parent ? parent->TransformPoint(t.LocalPosition()) : t.LocalPosition();
        // Angles add up from the child towards the root. Float addition depends on its order, so
        // keep this one if the sum is to match exactly. Mirroring, as with middle's scale of -2,
        // does not enter the angle.
        float sum = t.LocalEulerZ();
        for (const Transform* p = parent; p; p = p->Parent()) sum += p->LocalEulerZ();
        EXPECT_EQ(t.Position(), fresh);
        EXPECT_EQ(t.EulerZ(), mathf::NormalizeAngle(sum));
        // The view compares the text; == on two char pointers would compare addresses. The other
        // steps must all change the revision, even a reparent that keeps the world place.
        if (std::string_view(name) != "a refused write") {
            EXPECT_NE(t.WorldRevision(), before);
        }
    }
}

// The world angle skips normalising a sum already in [0, 360); it must give the normalised
// sum bit for bit (the sign of a zero too), in range or not.
TEST(TransformTest, WorldAngleIsTheNormalisedSumOfTheChain) {
    // Each list starts with the object itself and goes up. 359.99997f is the largest float below
    // 360, and {359.5, 0.5} lands on 360 exactly, so both sides of the upper limit are tried.
    const std::vector<float> chains[] = {
        {0, 0, 0},    {-0.0f},          {-0.0f, 0},      {359.5f, 0.5f}, {350, 20},          {90, 180, 90},
        {12.5f, 0},   {359.99997f, 0},  {359.9999f, 0.0001f}, {200, 200, 200}, {0.25f, 359.75f}, {45},
    };
    for (const auto& angles : chains) {
        auto engine = MakeEngine({.registerContent = false});
        Object* above = nullptr;
        for (std::size_t i = 0; i < angles.size(); ++i) {
            Object& o = engine->CreateObject("level", above);
            o.GetTransform().SetLocalEulerZ(angles[angles.size() - 1 - i]);  // the top first
            above = &o;
        }
        const Transform& t = above->GetTransform();
        // Starts from the stored local angle, not the table's number, so whatever the setter does
        // to the angle counts on both sides.
        float sum = t.LocalEulerZ();
        for (const Transform* p = t.Parent(); p; p = p->Parent()) sum += p->LocalEulerZ();
        const float expected = mathf::NormalizeAngle(sum);
        // Compares bit patterns because == takes -0.0 and 0.0 as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(t.EulerZ()), std::bit_cast<std::uint32_t>(expected))
            << angles.front() << " over " << angles.size() - 1 << " parents: " << t.EulerZ() << " vs " << expected;
    }
}

// Bounds carry x and y apart while nothing on the way up is turned; they must agree with the
// four corners carried the long way, turned or not.
struct Level {
    // Relative to the level above, as are the rotation in degrees and the scale.
    Vec3 position;
    float rotation;
    Vec3 scale;
};
struct BoundsCase {
    const char* name;
    std::vector<Level> chain;  // the object first, then its parents
};
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

class BoundsTable : public ::testing::TestWithParam<BoundsCase> {};

// Both routes get the same rectangle: one through BoundsOf, the other by moving the corners and
// taking their smallest and largest coordinates.
TEST_P(BoundsTable, AgreesWithTheFourCorners) {
    auto engine = MakeEngine({.registerContent = false});
    Object* below = nullptr;
    Object* self = nullptr;
    const auto& chain = GetParam().chain;
    // Goes backwards so that a parent exists before its child is created; the last object made is
    // the one under test.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Object& o = engine->CreateObject("level", below);
        o.GetTransform().SetLocalPosition(it->position);
        o.GetTransform().SetLocalEulerZ(it->rotation);
        o.GetTransform().SetLocalScale(it->scale);
        below = self = &o;
    }
    // Runs from -0.5 to 1 in x and -0.25 to 0.5 in y. It is off centre on purpose of the check:
    // mirrored in x it runs from -1 to 0.5, so swapped or forgotten edges show.
    const Rect local{-0.5f, -0.25f, 1.5f, 0.75f};
    Vec2 corners[4] = {{local.x, local.y}, {local.xMax(), local.y}, {local.xMax(), local.yMax()}, {local.x, local.yMax()}};
    self->GetTransform().TransformPoints(corners, 4);
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (Vec2 w : corners) {
        minX = std::min(minX, w.x);
        minY = std::min(minY, w.y);
        maxX = std::max(maxX, w.x);
        maxY = std::max(maxY, w.y);
    }
    EXPECT_EQ(self->GetTransform().BoundsOf(local), (Rect{minX, minY, maxX - minX, maxY - minY}));
}

// The first four chains have no turn, the last three have one on the object, on its parent or at
// the top. In "squashed flat" everything collapses to a single point: x is 1 + 2 = 3 and y is 2,
// with width and height 0.
INSTANTIATE_TEST_SUITE_P(
    Table, BoundsTable,
    ::testing::Values(
        BoundsCase{"alone", {{{3.1f, -7.3f, 0}, 0, {1, 1, 1}}}},
        BoundsCase{"three unturned with a mirror",
                   {{{0.3f, 0.1f, 0}, 0, {-1, 1, 1}}, {{12.7f, -3, 1}, 0, {0.5f, 2, 1}}, {{-40.1f, 8.9f, 0}, 0, {1, 1, 1}}}},
        BoundsCase{"mirrored upside down", {{{0, 0, 0}, 0, {-2, -3, 1}}, {{1e4f, -1e4f, 0}, 0, {0.1f, 0.1f, 1}}}},
        BoundsCase{"squashed flat", {{{1, 1, 0}, 0, {0, 1, 1}}, {{2, 2, 0}, 0, {1, 0, 1}}}},
        BoundsCase{"turned itself", {{{1, 2, 0}, 30, {1, 1, 1}}, {{5, 5, 0}, 0, {2, 2, 1}}}},
        BoundsCase{"turned parent", {{{1, 2, 0}, 0, {-1, 1, 1}}, {{5, 5, 0}, 90, {1, 1, 1}}, {{-3, 0, 0}, 0, {1, 1, 1}}}},
        BoundsCase{"turned at the top", {{{0.5f, 0, 0}, 0, {1, 1, 1}}, {{0, 0, 0}, 0, {3, 1, 1}}, {{9, 9, 0}, 212.5f, {1, 1, 1}}}}));

TEST(TransformTest, MirroredParentFlipsChildPosition) {
    auto engine = MakeEngine({.registerContent = false});
    Object& parent = engine->CreateObject("enemy");
    Object& eye = engine->CreateObject("eye", &parent);
    eye.GetTransform().SetLocalPosition({1, 0.5f, 0});
    parent.GetTransform().SetLocalScale({-1, 1, 1});
    EXPECT_EQ(eye.GetTransform().Position(), Vec3(-1, 0.5f, 0));
}

// b's own flag is set while a is off, so it shows in ActiveSelf() at once but takes effect only
// when a is switched on, with no further call on b.
TEST(TransformTest, ActiveInHierarchyFollowsParents) {
    auto engine = MakeEngine({.registerContent = false});
    Object& a = engine->CreateObject("a");
    Object& b = engine->CreateObject("b", &a);
    b.SetActive(false);
    a.SetActive(false);
    b.SetActive(true);
    EXPECT_TRUE(b.ActiveSelf());
    EXPECT_FALSE(b.ActiveInHierarchy());
    a.SetActive(true);
    EXPECT_TRUE(b.ActiveInHierarchy());
}

TEST(RandomTest, InclusiveRangesAndSeededSequences) {
    // Equal seeds give equal sequences only while both are asked the same things in the same
    // order, so each draw from r has its twin from same.
    Random r(42), same(42);
    bool sawLo = false, sawHi = false;
    // Enough draws that both ends of 0 to 2 turn up, which shows the upper limit is included. The
    // seed is fixed, so the outcome does not vary between runs.
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(0, 2);
        ASSERT_EQ(v, same.Range(0, 2));
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 2);
        sawLo |= v == 0;
        sawHi |= v == 2;
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_EQ(f, same.Range(-1.0f, 1.0f));
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLo && sawHi);
    EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(LayersTest, NamesAndNumbers) {
    EXPECT_EQ(Layers::NameToLayer("Foreground"), 19);
    EXPECT_EQ(Layers::NameToLayer("Player"), 9);
    EXPECT_EQ(Layers::NameToLayer("Enemies"), 12);
    EXPECT_EQ(Layers::NameToLayer("nope"), -1);
    // A mask has one bit per layer number: bits 8 and 10 give 256 + 1024 = 1280. An unknown name
    // gives -1 above, which must not be used as a shift.
    EXPECT_EQ(Layers::GetMask("Platforms", "OneWayPlatforms"), (1u << 8) | (1u << 10));
    EXPECT_EQ(Layers::LayerToName(40), "");
}

}  // namespace
