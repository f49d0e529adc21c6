#include <gtest/gtest.h>

#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;

namespace {

struct AngleCase {
    std::vector<float> writes;  // first a set, then rotations added
    float expected;
};

void PrintTo(const AngleCase& c, std::ostream* os) {
    for (float w : c.writes) *os << w << " ";
    *os << "-> " << c.expected;
}

class AngleTable : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleTable, ReadsBackNormalisedAndExact) {
    auto engine = MakeEngine({.registerContent = false});
    Transform& t = engine->CreateObject("o").GetTransform();
    t.SetLocalEulerZ(GetParam().writes[0]);
    for (std::size_t i = 1; i < GetParam().writes.size(); ++i) t.Rotate(GetParam().writes[i]);
    EXPECT_EQ(t.LocalEulerZ(), GetParam().expected);
    EXPECT_EQ(t.EulerZ(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, AngleTable,
                         ::testing::Values(AngleCase{{-90}, 270}, AngleCase{{90, 90}, 180}, AngleCase{{450}, 90},
                                           AngleCase{{360}, 0}, AngleCase{{-720}, 0}, AngleCase{{270, 180}, 90},
                                           AngleCase{{-0.0f}, 0}, AngleCase{{12.5f, -25}, 347.5f}));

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
    EXPECT_EQ(a.Children().size(), 0u);
    // Cycles are refused.
    b.SetParent(&c);
    EXPECT_EQ(b.Parent(), nullptr);
}

TEST(TransformTest, ZeroScaleIsHarmless) {
    auto engine = MakeEngine({.registerContent = false});
    Object& parent = engine->CreateObject("parent");
    Object& child = engine->CreateObject("child", &parent);
    parent.GetTransform().SetLocalScale({1, 1, 0});
    child.GetTransform().SetLocalPosition({1, 2, 3});
    EXPECT_EQ(child.GetTransform().Position(), Vec3(1, 2, 3));
    parent.GetTransform().SetLocalScale({0, 0, 0});
    child.GetTransform().SetPosition({4, 4, 0});
    Vec3 local = child.GetTransform().LocalPosition();
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y));
}

TEST(TransformTest, MirroredParentFlipsChildPosition) {
    auto engine = MakeEngine({.registerContent = false});
    Object& parent = engine->CreateObject("enemy");
    Object& eye = engine->CreateObject("eye", &parent);
    eye.GetTransform().SetLocalPosition({1, 0.5f, 0});
    parent.GetTransform().SetLocalScale({-1, 1, 1});
    EXPECT_EQ(eye.GetTransform().Position(), Vec3(-1, 0.5f, 0));
}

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
    Random r(42), same(42);
    bool sawLo = false, sawHi = false;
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
    EXPECT_EQ(Layers::GetMask("Platforms", "OneWayPlatforms"), (1u << 8) | (1u << 10));
    EXPECT_EQ(Layers::LayerToName(40), "");
}

}  // namespace
