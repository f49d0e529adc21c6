/*
 * Pop makes Count attempts to spawn a template at a small random offset, then sets the spawned
 * object moving according to the first component found on it: gem, then enemy, then plain body.
 * Count is not used up, so a later call to Pop throws again.
 */
#include "level_objects/pickups/popper.h"

#include <algorithm>

#include "enemies/control/optimize.h"
#include "level_objects/pickups/gem.h"
#include "platform/physics/physics.h"

namespace game {

using namespace platform;

void Popper::Start() {
    if (PopOnStart) Pop();
}

void Popper::Pop() {
    if (Count <= 0) return;
    if (Item.empty()) {
        GetLog().Info("Popper " + GetObject().Name() + " has no items to throw");
        return;
    }
    Engine& engine = GetEngine();
    Random& random = engine.GetRandom();
    Transform& at = GetTransform();
    // The last item is never chosen when there are several (as the thrower always did).
    const int lastChoice = std::max(0, static_cast<int>(Item.size()) - 2);
    for (int i = 0; i < Count; ++i) {
        // 1. the odds and the item
        int a = random.Range(0, 98);
        // Drawn before the odds are tested, so a skipped attempt uses up the same two random
        // numbers.
        int index = random.Range(0, lastChoice);
        // Range includes both ends, so 98 or more never skips, while 49 lets 50 of the 99 rolls
        // through.
        if (a > OddsInHundred) continue;

        // 2.
        float c = static_cast<float>(random.Range(-5, 4)) / 5.0f;
        // The cast above gives -1.0 to 0.8 in steps of 0.2, and one value shifts all three axes,
        // scattering items along a diagonal.
        const std::string& path = Item[static_cast<std::size_t>(index)];
        Object* o = engine.Instantiate(path, at.Position() + Vec3{c, c, c}, at.EulerZ(), GetObject().Parent());
        if (!o) {
            GetLog().Info("Warning: " + path + " not found!");
            continue;
        }
        o->SetName("PopItem" + std::to_string(i));
        auto* body = o->GetComponent<Rigidbody2D>();

        // 3. a gem
        if (Gem* gem = o->GetComponent<Gem>()) {
            gem->Init(random.Range(70, 74));
            gem->StartRoutine(gem->Collect(1, false));
            if (body) body->AddImpulse(Gem::SmallThrow(random));
        // 4. an enemy
        } else if (Optimize* optimize = o->GetComponent<Optimize>()) {
            optimize->StartRoutine(optimize->SetStateDelayed(0.05f, true));
            o->GetTransform().SetLocalScale({-1, 1, 1});
        // 5. anything with a body
        } else if (body) {
            int t = random.Range(1, 4);
            // Rolls 1 and 2 throw right, 3 and 4 throw left and higher.
            body->AddImpulse(t <= 2 ? Vec2{4, static_cast<float>(random.Range(2, 3))} : Vec2{-4, 4});
        }
    }
}

}  // namespace game
