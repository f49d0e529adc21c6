// A layer of a few shapes is read as a list, a fuller one as a tree. The same shapes must
// get the same answers either way: the queries are asked once while the layer holds only
// them, and again after far-away shapes have filled it past the list's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

using namespace platform;
using testing_support::MakeEngine;
using testing_support::Step;

namespace {

constexpr std::uint32_t Mask = Layers::Bit(Layers::Platforms);

class Journal : public Component {
public:
    std::vector<std::string>* lines = nullptr;
    void OnTriggerEnter2D(Collider2D& other) override { Log("enter", other); }
    void OnTriggerExit2D(Collider2D& other) override { Log("exit", other); }

private:
    void Log(const char* what, Collider2D& other) {
        lines->push_back(std::to_string(GetEngine().GetTime().FrameCount()) + " " + what + " " + other.GetObject().Name());
    }
};

struct Cluster {
    std::unique_ptr<Engine> engine = MakeEngine({.registerContent = false});
    PhysicsWorld& physics = PhysicsWorld::Of(*engine);

    Object& Place(const std::string& name, Vec2 at, float angle) {
        Object& o = engine->CreateObject(name);
        o.SetLayer(Layers::Platforms);
        o.GetTransform().SetPosition({at, 0});
        o.GetTransform().SetEulerZ(angle);
        return o;
    }

    // Boxes (some turned), circles and a trigger, packed so that they touch and overlap.
    Cluster() {
        Random random(5);
        for (int i = 0; i < 10; ++i) {
            Object& o = Place("near" + std::to_string(i), {random.Range(-4.0f, 4.0f), random.Range(-3.0f, 3.0f)},
                              i % 3 == 0 ? random.Range(0.0f, 90.0f) : 0.0f);
            if (i % 4 == 1) {
                o.AddComponent<CircleCollider2D>().SetRadius(random.Range(0.3f, 1.2f));
            } else {
                auto& box = o.AddComponent<BoxCollider2D>();
                box.SetSize({random.Range(0.5f, 3.0f), random.Range(0.5f, 2.0f)});
                box.IsTrigger = i == 6;
            }
        }
        Step(*engine);
    }

    void Crowd() {
        for (int i = 0; i < 30; ++i)
            Place("far" + std::to_string(i), {1000.0f + 3.0f * static_cast<float>(i), 500}, 0)
                .AddComponent<BoxCollider2D>()
                .SetSize({1, 1});
        Step(*engine);
    }

    // A kinematic trigger swept through the cluster and back: what it enters and leaves, when.
    std::vector<std::string> Sweep() {
        std::vector<std::string> lines;
        Object& probe = Place("probe", {-9, 0.3f}, 0);
        probe.SetLayer(Layers::Default);
        probe.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
        auto& box = probe.AddComponent<BoxCollider2D>();
        box.SetSize({0.6f, 0.6f});
        box.IsTrigger = true;
        probe.AddComponent<Journal>().lines = &lines;
        for (int i = 0; i < 180; ++i) {
            const float t = static_cast<float>(i) / 90.0f;
            probe.GetTransform().SetPosition({t < 1 ? -9 + 18 * t : 27 - 18 * t, 0.3f + 2.5f * std::sin(6 * t), 0});
            Step(*engine);
        }
        engine->Destroy(probe);
        Step(*engine);
        return lines;
    }

    // Every answer of a fixed set of queries, as text.
    std::vector<std::string> Answers() {
        std::vector<std::string> out;
        auto hit = [&](const RaycastHit2D& h) {
            if (!h) return std::string("-");
            return h.GetObject()->Name() + " " + std::to_string(h.distance) + " " + std::to_string(h.point.x) + "," +
                   std::to_string(h.point.y) + " " + std::to_string(h.normal.x) + "," + std::to_string(h.normal.y);
        };
        auto name = [](Collider2D* c) { return c ? c->GetObject().Name() : std::string("-"); };
        Random random(11);
        for (int i = 0; i < 400; ++i) {
            Vec2 at{random.Range(-7.0f, 7.0f), random.Range(-6.0f, 6.0f)};
            Vec2 dir = mathf::Rotate({1, 0}, random.Range(0.0f, 360.0f));
            float length = random.Range(0.0f, 12.0f);
            out.push_back(hit(physics.Raycast(at, dir, length, Mask)));
            for (const auto& h : physics.RaycastAll(at, dir, length, Mask)) out.push_back("all " + hit(h));
            out.push_back(hit(physics.CircleCast(at, 0.4f, dir, length, Mask)));
            out.push_back(name(physics.OverlapPoint(at, Mask)));
            for (Collider2D* c : physics.OverlapCircleAll(at, 1.5f, Mask)) out.push_back("circle " + name(c));
            for (Collider2D* c : physics.OverlapBoxAll(at, {2, 1}, 30, Mask)) out.push_back("box " + name(c));
        }
        return out;
    }
};

TEST(LayerLists, ShapesAnswerAsTheyDoInATree) {
    Cluster cluster;
    std::vector<std::string> listed = cluster.Answers();
    cluster.Crowd();
    std::vector<std::string> treed = cluster.Answers();
    ASSERT_EQ(listed.size(), treed.size());
    for (std::size_t i = 0; i < listed.size(); ++i) ASSERT_EQ(listed[i], treed[i]) << "answer " << i;
    // The queries met something: the cluster is not answering misses only.
    EXPECT_GT(std::count_if(listed.begin(), listed.end(), [](const std::string& s) { return s != "-"; }), 800);
}

TEST(LayerLists, ATriggerMeetsTheShapesAsItDoesInATree) {
    Cluster listed, treed;
    treed.Crowd();
    Step(*listed.engine);  // the same frame count as the crowded one
    std::vector<std::string> a = listed.Sweep(), b = treed.Sweep();
    EXPECT_EQ(a, b);
    EXPECT_GE(a.size(), 8u);
}

}  // namespace
