// A small scene that exercises the engine: objects in a hierarchy, a routine on scaled
// time, a deferred destroy and a scene change. Later engine modules add to it.
#include "content/scenes/scenes.h"
#include "platform/core/engine.h"

namespace game {

namespace {

using namespace platform;

class SandboxDirector : public Component {
public:
    float TickInterval = 0.25f;
    int Ticks = 4;
    std::string NextScene = "SandboxNext";

    void Start() override {
        GetLog().Info("Sandbox started");
        StartRoutine(Run());
    }

private:
    // Runs across several frames: with the defaults, four waits of 0.25 make about one second of
    // scaled time before the destroy. The scene change comes last because it ends the scene this
    // routine belongs to.
    Routine Run() {
        for (int i = 1; i <= Ticks; ++i) {
            co_await Wait(TickInterval);
            GetLog().Info("tick " + std::to_string(i) + " at " + std::to_string(GetTime().FrameCount()));
        }
        if (Object* doomed = GetEngine().Find("Doomed")) GetEngine().Destroy(*doomed);
        // Destroy is deferred, so a search in the same frame could still find the object. Waiting
        // one frame lets the removal take effect before the check.
        co_await NextFrame();
        GetLog().Info(GetEngine().Find("Doomed") ? "Doomed survived" : "Doomed is gone");
        GetEngine().LoadScene(NextScene);
    }
};

class Spinner : public Component {
public:
    float DegreesPerSecond = 90;
    // Scaling by the frame time keeps the speed independent of the frame rate: a 0.02-second frame
    // turns 90 * 0.02 = 1.8 degrees.
    void Update() override { GetTransform().Rotate(DegreesPerSecond * GetTime().DeltaTime()); }
    void OnDestroy() override {
        // The cast drops the fraction, so 89.9 is logged as 89.
        GetLog().Info("Spinner stopped at " + std::to_string(static_cast<int>(GetTransform().EulerZ())) + " degrees");
    }
};

class SandboxArrival : public Component {
public:
    void Start() override { GetLog().Info("SandboxNext started"); }
};

}  // namespace

void BuildSandbox(Engine& engine) {
    Object& director = engine.CreateObject("Director");
    director.AddComponent<SandboxDirector>();
    Object& spinner = engine.CreateObject("Spinner");
    spinner.AddComponent<Spinner>();
    Object& arm = engine.CreateObject("Arm", &spinner);
    // The offset is local to the spinner, so the arm circles it at a distance of 2.
    arm.GetTransform().SetLocalPosition({2, 0, 0});
    engine.CreateObject("Doomed");
    BuildSandboxScenery(engine);
    BuildSandboxUi(engine);
}

void BuildSandboxNext(Engine& engine) {
    Object& o = engine.CreateObject("Arrival");
    o.AddComponent<SandboxArrival>();
}

}  // namespace game
