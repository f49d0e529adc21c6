#pragma once
// Enemies in the controller arena (floor top at y = 0, walls, a one-way platform, conveyors;
// see content/scenes/controller_arena.h), with the sounds they play recorded by name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/controller_arena.h"
#include "enemies/control/enemy_controller.h"
#include "game/audio/sound_manager.h"

namespace testing_support {

class RecordingSoundManager : public game::SoundManager {
public:
    std::vector<std::string> Played;
    std::vector<float> Pitches;  // of each sound played, in order
    platform::AudioSource* PlaySound(const game::SoundClip& clip, platform::Vec3, bool, float) override;
    int Count(const std::string& name) const;
};

// Counts the transform changes the engine announces, per object: a step that moves nothing
// should announce none (the physics world and the renderers would catch up for nothing).
class TransformChangeCounter : public platform::EngineService {
public:
    explicit TransformChangeCounter(platform::Engine&) {}
    bool WantsObjectEvents() const override { return true; }
    void OnTransformChanged(platform::Object& o) override { ++_counts[&o]; }
    int Of(const platform::Object& o) const {
        auto it = _counts.find(&o);
        return it == _counts.end() ? 0 : it->second;
    }
    void Clear() { _counts.clear(); }

private:
    std::map<const platform::Object*, int> _counts;
};

// A clip that only carries its name.
game::SoundClip NamedClip(const std::string& name);

// A solid box on "Platforms" by its edges, for the rooms a test builds.
platform::Object& Solid(platform::Engine& engine, float left, float bottom, float right, float top);

struct EnemyArena {
    fixtures::ControllerArena arena;
    RecordingSoundManager* sounds = nullptr;

    static EnemyArena Make();
    platform::Engine& engine() { return *arena.engine; }
    void Step(int frames = 1) { arena.Step(frames); }

    // An object made from a template of its own, so its parts wake configured: an "Enemies"
    // box of 1 x 2 units (a trigger on a kinematic body) with an EnemyController on the
    // arena's solid layer (one-way platforms as thin platforms), 4 rays each way, then
    // whatever `parts` adds.
    platform::Object& Spawn(platform::Vec2 at, const std::function<void(platform::Object&)>& parts = {},
                            bool withController = true);
};

}  // namespace testing_support
