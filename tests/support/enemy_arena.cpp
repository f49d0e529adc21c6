/*
 * Builds a small arena for enemy tests on top of the controller arena: solid blocks, enemies put
 * together from parts, and a sound manager that notes sounds instead of playing them. Make comes
 * first, as it registers the game's templates and adds the recorder. Spawn then builds enemies in
 * that engine, and tests read the recorder to learn what was played.
 */
#include "support/enemy_arena.h"

#include <algorithm>

#include "content/content.h"
#include "platform/audio/audio_clip.h"
#include "platform/physics/physics.h"

namespace testing_support {

using namespace platform;

// An empty clip leaves no entry. Name and pitch are added together, so the same index in both
// lists means the same sound.
AudioSource* RecordingSoundManager::PlaySound(const game::SoundClip& clip, Vec3, bool, float pitch) {
    if (!clip) return nullptr;
    Played.push_back(clip->Name());
    Pitches.push_back(pitch);
    return nullptr;
}

int RecordingSoundManager::Count(const std::string& name) const {
    return static_cast<int>(std::count(Played.begin(), Played.end(), name));
}

game::SoundClip NamedClip(const std::string& name) {
    // 48 samples at 48000 Hz make one millisecond of silence.
    return std::make_shared<const AudioClip>(name, 48000, 1, std::vector<std::int16_t>(48, 0));
}

Object& Solid(Engine& engine, float left, float bottom, float right, float top) {
    Object& o = engine.CreateObject("Rock");
    o.SetLayer(Layers::Platforms);
    // The edges become a centre and a size: left 2 and right 6 give centre 4 and width 4.
    o.GetTransform().SetPosition({(left + right) / 2, (bottom + top) / 2, 0});
    o.AddComponent<BoxCollider2D>().Size = {right - left, top - bottom};
    return o;
}

EnemyArena EnemyArena::Make() {
    EnemyArena a{fixtures::ControllerArena::Make()};
    game::RegisterContent(a.engine());  // the drops', bursts' and enemies' templates
    a.sounds = &a.engine().CreateObject("Sounds").AddComponent<RecordingSoundManager>();
    return a;
}

Object& EnemyArena::Spawn(Vec2 at, const std::function<void(Object&)>& parts, bool withController) {
    // The counter is shared by all arenas and never reset, so each call registers a path of its
    // own.
    static int made = 0;
    const std::string path = "Test/Enemy" + std::to_string(++made);
    engine().RegisterTemplate(path, [parts, withController](Object& root) {
        root.SetLayer(Layers::Enemies);
        auto& box = root.AddComponent<BoxCollider2D>();
        box.Size = {1, 2};
        box.IsTrigger = true;
        root.AddComponent<Rigidbody2D>().Type = BodyType::Kinematic;
        if (withController) {
            auto& controller = root.AddComponent<game::EnemyController>();
            controller.PlatformMask = Layers::Bit(Layers::Platforms);
            controller.EdgeColliderPlatformMask = Layers::Bit(Layers::OneWayPlatforms);
            controller.NumberOfHorizontalRays = 4;
            controller.NumberOfVerticalRays = 4;
        }
        // Runs last, so the parts can find or change the collider, body and controller added
        // above.
        if (parts) parts(root);
    });
    return *engine().Instantiate(path, {at, 0});
}

}  // namespace testing_support
