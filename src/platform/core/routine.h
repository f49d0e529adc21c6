#pragma once
// Timed routines on C++20 coroutines.
//
//   Routine Masher::Open(float delay) {
//       co_await Wait(delay);              // scaled seconds; Wait(0) resumes next frame
//       co_await NextStep();               // after the next physics step
//       co_await Until([&] { return _closed; });
//       co_await StartRoutine(Close());    // wait for another routine
//   }
//
// Capture only references or `this` in an Until lambda written inside the co_await
// expression: g++ 12 destroys temporaries of a co_await expression twice, which breaks
// by-value captures with destructors (build the awaiter first if you need them).
//
// A routine runs synchronously inside StartRoutine up to its first wait. The scheduler owns
// the coroutine frame and destroys it when the routine ends, is stopped, or its owner's
// object is deactivated or destroyed (disabling only the component does not stop it).
// A routine awaited with co_await, and a waiter whose routine ended, run from a queue
// drained before control returns to the scheduler's caller, never nested inside each other,
// so chains of any depth keep a flat stack.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class Component;
class Engine;
class RoutineScheduler;

struct RoutineWait {
    enum class Kind { None, Time, UnscaledTime, NextFrame, NextStep, Until, Routine };
    Kind kind = Kind::None;
    double until = 0;
    std::uint64_t frame = 0;
    std::uint64_t step = 0;
    std::uint64_t routine = 0;
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint64_t id = 0;
        RoutineWait wait;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(_h); }
    Handle Release() {
        Handle h = _h;
        _h = {};
        return h;
    }

    // co_await SomeRoutine(): starts it on the same owner and waits for it to end.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle _h;
};

// Names a started routine. Safe to stop or test after it ended, and when empty.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle waiting);
    void await_resume() const noexcept {}
};

struct WaitAwaiter {
    RoutineWait::Kind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Scaled seconds of game time; 0 or less resumes in the next frame, infinity never.
WaitAwaiter Wait(float seconds);
// Real seconds, not affected by the time scale.
WaitAwaiter WaitUnscaled(float seconds);
WaitAwaiter NextFrame();
WaitAwaiter NextStep();
// Checked once per frame, in the routine phase. A predicate that throws ends the routine.
WaitAwaiter Until(std::function<bool()> predicate);

class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : _engine(engine) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t ActiveCount() const { return _byId.size(); }

    // Frame phase: resume every routine whose wait is met, in start order.
    void ResumeFrame();
    // After each physics step: resume the routines waiting for it.
    void ResumeStep();

    Engine& GetEngine() const { return _engine; }

private:
    friend struct WaitAwaiter;
    friend struct RoutineHandle;
    friend class Routine;
    struct Entry {
        std::uint64_t id = 0;
        Component* owner = nullptr;      // compared, or used only while ownerAlive holds
        std::weak_ptr<char> ownerAlive;  // the owner may be freed while its routine is on the stack
        Routine::Handle h;
        bool running = false;
        bool stop = false;
        bool fresh = false;  // awaited by a parent, first segment not run yet
        std::vector<std::uint64_t> waiters;
    };
    // Queued work: a fresh routine's first segment (after == 0), or a waiter whose routine
    // `after` has just ended.
    struct Wake {
        std::uint64_t id;
        std::uint64_t after;
    };

    Entry* Find(std::uint64_t id) const;
    Component* OwnerOf(const Entry& e) const;
    Entry& Add(Component& owner, Routine routine);
    // Resumes e, then whatever that queues, until the queue of this call is empty.
    void Run(Entry& e);
    void Resume(Entry& e);
    void Finish(Entry& e, bool completed);
    bool Due(Entry& e, bool stepPhase);
    void ResumeDue(bool stepPhase);
    bool Usable(const Component& owner);
    bool AwaitChild(std::uint64_t parent, Routine child);
    bool AwaitHandle(std::uint64_t parent, RoutineHandle handle);
    bool Stopping(std::uint64_t id) const;
    void Compact();

    Engine& _engine;
    std::vector<std::unique_ptr<Entry>> _entries;  // in start order
    std::unordered_map<std::uint64_t, Entry*> _byId;
    // Live routine ids per owner, so stopping one owner's routines walks only those.
    std::unordered_map<const Component*, std::vector<std::uint64_t>> _byOwner;
    std::vector<Wake>* _queue = nullptr;  // of the innermost Run
    std::uint64_t _nextId = 1;
    int _depth = 0;
};

}  // namespace platform
