// The sandbox's check of the services: a record written to the data folder and read back,
// and a synthesised sound played to its end (silently, when there is no audio device).
#include "content/scenes/scenes.h"
#include "content/sounds/sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/services/files.h"
#include "platform/services/json_record.h"

namespace game {

namespace {

using namespace platform;

// Each entry of Fields() pairs a JSON key with a member, and the four cover an int, a float, a
// bool and a list. A new member needs its entry here and its term in the comparison in Start, or
// the check passes it by.
struct SandboxRecord {
    int level = 0;
    float volume = 0;
    bool visited = false;
    std::vector<bool> switches;
    static constexpr auto Fields() {
        return std::tuple{JsonField("level", &SandboxRecord::level), JsonField("volume", &SandboxRecord::volume),
                          JsonField("visited", &SandboxRecord::visited),
                          JsonField("switches", &SandboxRecord::switches)};
    }
};

class SandboxServices : public Component {
public:
    void Start() override {
        Files& files = Files::Of(GetEngine());
        const SandboxRecord written{3, 0.6f, true, {true, false, true}};
        // The read is tried only after a successful write, so a file left by an earlier run can't
        // pass for this one.
        if (auto result = files.WriteAllText("/sandbox.json", WriteJsonRecord(written)); !result) {
            GetLog().Info("Sandbox record not written: " + result.error);
        } else if (auto text = files.ReadAllText("/sandbox.json")) {
            auto back = ReadJsonRecord<SandboxRecord>(*text);
            // Text that doesn't parse leaves back empty and counts as "different". The float is
            // compared exactly, so 0.6f must survive the trip through text without losing a bit.
            bool same = back && back->level == written.level && back->volume == written.volume &&
                        back->visited == written.visited && back->switches == written.switches;
            GetLog().Info(std::string("Sandbox record read back: ") + (same ? "same" : "different"));
        }
        StartRoutine(PlayGem());
    }

private:
    Routine PlayGem() {
        _gem = AudioSource::PlayClipAtPoint(GetEngine(), MakeSound("gem"), GetTransform().Position());
        std::uint64_t started = GetTime().FrameCount();
        // Nothing here clears _gem: the wait ends when the Ref turns empty by itself, once the
        // source is gone.
        co_await Until([this] { return !_gem; });
        GetLog().Info("Sandbox clip finished after " + std::to_string(GetTime().FrameCount() - started) + " frames");
    }

    Ref<AudioSource> _gem;
};

}  // namespace

void AddSandboxServices(Engine& engine) { engine.CreateObject("Services").AddComponent<SandboxServices>(); }

}  // namespace game
