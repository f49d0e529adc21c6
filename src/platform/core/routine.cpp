#include "platform/core/routine.h"

#include <exception>
#include <string>

#include "platform/core/engine.h"

namespace platform {

namespace {
constexpr double TimeEpsilon = 1e-6;
}

void Routine::promise_type::unhandled_exception() {
    if (!scheduler) return;
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    scheduler->GetEngine().GetLog().Error("Routine ended by an exception: " + what);
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_h) _h.destroy();
        _h = o._h;
        o._h = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_h) _h.destroy();
}

bool Routine::await_suspend(Handle parent) {
    auto& p = parent.promise();
    if (!p.scheduler || !p.owner) return false;
    RoutineHandle child = p.scheduler->Start(*p.owner, std::move(*this));
    if (!p.scheduler->IsRunning(child)) return false;
    p.wait = {};
    p.wait.kind = RoutineWait::Kind::Routine;
    p.wait.routine = child.id;
    return true;
}

bool RoutineHandle::await_suspend(Routine::Handle waiting) {
    auto& p = waiting.promise();
    if (!p.scheduler || !p.scheduler->IsRunning(*this)) return false;
    p.wait = {};
    p.wait.kind = RoutineWait::Kind::Routine;
    p.wait.routine = id;
    return true;
}

bool WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    if (!p.scheduler) return false;
    const Time& t = p.scheduler->GetEngine().GetTime();
    double s = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    p.wait = {};
    p.wait.kind = kind;
    p.wait.frame = t.FrameCount();
    p.wait.step = t.StepCount();
    if (kind == RoutineWait::Kind::Time) p.wait.until = t.FrameGameTime() + s;
    if (kind == RoutineWait::Kind::UnscaledTime) p.wait.until = t.UnscaledTime() + s;
    p.wait.predicate = std::move(predicate);
    return true;
}

WaitAwaiter Wait(float seconds) { return {RoutineWait::Kind::Time, seconds, {}}; }
WaitAwaiter WaitUnscaled(float seconds) { return {RoutineWait::Kind::UnscaledTime, seconds, {}}; }
WaitAwaiter NextFrame() { return {RoutineWait::Kind::NextFrame, 0, {}}; }
WaitAwaiter NextStep() { return {RoutineWait::Kind::NextStep, 0, {}}; }
WaitAwaiter Until(std::function<bool()> predicate) {
    return {RoutineWait::Kind::Until, 0, std::move(predicate)};
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : _entries)
        if (e->h) e->h.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine) return {};
    if (owner._destroyed || !owner.GetObject().ActiveInHierarchy()) {
        _engine.GetLog().Info("Routine couldn't be started because the object '" + owner.GetObject().Name() +
                              "' is inactive!");
        return {};
    }
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.id = _nextId++;
    e.owner = &owner;
    e.h = routine.Release();
    auto& p = e.h.promise();
    p.scheduler = this;
    p.owner = &owner;
    p.id = e.id;
    _byId[e.id] = &e;
    _entries.push_back(std::move(entry));
    ++owner._routineCount;
    RoutineHandle handle{e.id};
    Resume(e);
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = _byId.find(handle.id);
    if (it == _byId.end()) return;
    Entry& e = *it->second;
    if (e.running) e.stop = true;  // it is on the call stack: end it at its next wait
    else Finish(e, false);
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner._routineCount == 0) return;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = *_entries[i];
        if (!e.h || e.owner != &owner) continue;
        if (e.running) e.stop = true;
        else Finish(e, false);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    auto it = _byId.find(handle.id);
    return it != _byId.end() && !it->second->stop;
}

void RoutineScheduler::Resume(Entry& e) {
    e.running = true;
    ++_depth;
    e.h.promise().wait = {};
    e.h.resume();
    --_depth;
    e.running = false;
    if (e.h.done()) Finish(e, true);
    else if (e.stop) Finish(e, false);
}

void RoutineScheduler::Finish(Entry& e, bool completed) {
    if (!e.h) return;
    std::uint64_t id = e.id;
    if (e.owner) --e.owner->_routineCount;
    e.h.destroy();
    e.h = {};
    _byId.erase(id);
    if (!completed) return;  // stopped routines release their waiters at the next check
    // Whoever waited for this routine goes on at once, as if the wait had just ended.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& w = *_entries[i];
        if (w.h && !w.running && !w.stop && w.h.promise().wait.kind == RoutineWait::Kind::Routine &&
            w.h.promise().wait.routine == id)
            Resume(w);
    }
}

bool RoutineScheduler::WaitMet(const Entry& e, bool stepPhase) const {
    const RoutineWait& w = e.h.promise().wait;
    const Time& t = _engine.GetTime();
    using K = RoutineWait::Kind;
    if (stepPhase) return w.kind == K::NextStep && t.StepCount() > w.step;
    switch (w.kind) {
        case K::None: return true;
        case K::Time: return t.FrameCount() > w.frame && t.FrameGameTime() + TimeEpsilon >= w.until;
        case K::UnscaledTime: return t.FrameCount() > w.frame && t.UnscaledTime() + TimeEpsilon >= w.until;
        case K::NextFrame: return t.FrameCount() > w.frame;
        case K::NextStep: return false;
        case K::Until: return !w.predicate || w.predicate();
        case K::Routine: return !IsRunning(RoutineHandle{w.routine});
    }
    return true;
}

void RoutineScheduler::ResumeFrame() {
    ++_depth;
    std::size_t n = _entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *_entries[i];
        if (e.h && !e.running && !e.stop && WaitMet(e, false)) Resume(e);
    }
    --_depth;
    if (_depth == 0) Compact();
}

void RoutineScheduler::ResumeStep() {
    ++_depth;
    std::size_t n = _entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *_entries[i];
        if (e.h && !e.running && !e.stop && WaitMet(e, true)) Resume(e);
    }
    --_depth;
}

void RoutineScheduler::Compact() {
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return !e->h; });
}

}  // namespace platform
