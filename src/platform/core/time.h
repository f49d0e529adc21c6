#pragma once
// Game time. Frame time is min(real, MaximumDeltaTime) x TimeScale; inside a physics step
// DeltaTime() reads the step time. Game time is kept in double so long runs stay exact.
#include <cstdint>

namespace platform {

class Engine;

class Time {
public:
    static constexpr float DefaultFixedDeltaTime = 1.0f / 60.0f;
    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;
    static constexpr float MaximumTimeScale = 100.0f;
    // A frame's scaled time is cut so that it never needs more steps than this.
    static constexpr int MaxStepsPerFrame = 60;

    // Scaled seconds of this frame, or of the current physics step inside a step.
    float DeltaTime() const { return _inStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds);

    float TimeScale() const { return _timeScale; }
    // Negative or non-finite scales are ignored; larger ones than MaximumTimeScale clamp to it.
    void SetTimeScale(float scale);

    // Scaled seconds since the engine started; inside a step, the time of that step.
    double GameTime() const { return _inStep ? _fixedTime : _gameTime; }
    double FrameGameTime() const { return _gameTime; }
    double TimeSinceSceneLoad() const { return _sinceSceneLoad; }
    double UnscaledTime() const { return _unscaledTime; }
    // Seconds since 1970 (UTC). Tests and deterministic runs pin it.
    double UtcNow() const;
    void PinWallClock(double utcSeconds) { _pinnedWallClock = utcSeconds; }

    std::uint64_t FrameCount() const { return _frameCount; }
    std::uint64_t StepCount() const { return _stepCount; }
    bool InStep() const { return _inStep; }

    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

private:
    friend class Engine;
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    float _fixedDeltaTime = DefaultFixedDeltaTime;
    float _timeScale = 1;
    double _gameTime = 0;
    double _fixedTime = 0;
    double _sinceSceneLoad = 0;
    double _unscaledTime = 0;
    double _accumulator = 0;
    double _pinnedWallClock = -1;
    std::uint64_t _frameCount = 0;
    std::uint64_t _stepCount = 0;
    bool _inStep = false;
    int _targetFrameRate = 60;
};

}  // namespace platform
