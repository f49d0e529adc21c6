/*
 * Runs coroutines on behalf of components. A routine runs until it awaits something; the awaiter
 * stores what it waits for in the promise, and the frame or step pass later checks that record and
 * resumes the routine when it is due. Awaited children and waiters of finished routines go through
 * a wake queue instead, so they continue within the same Run. An entry whose routine has ended
 * keeps its place with an empty handle until Compact removes it, so indexes and references held
 * further up the call stack stay valid.
 */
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
        // Rethrows the exception being handled, only to learn its type and message. It goes no
        // further, so an error in one routine doesn't reach the scheduler's loops.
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

// Returning false lets the parent go on at once; true leaves it suspended. The child's frame
// passes to the scheduler, so this object no longer destroys it.
bool Routine::await_suspend(Handle parent) {
    auto& p = parent.promise();
    if (!p.scheduler) return false;
    if (!_h) return p.scheduler->Stopping(p.id);  // a stopped routine ends here, others go on
    Routine child(Release());
    return p.scheduler->AwaitChild(p.id, std::move(child));
}

bool RoutineHandle::await_suspend(Routine::Handle waiting) {
    auto& p = waiting.promise();
    if (!p.scheduler) return false;
    return p.scheduler->AwaitHandle(p.id, *this);
}

bool WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    if (!p.scheduler) return false;
    const Time& t = p.scheduler->GetEngine().GetTime();
    // An infinite wait never ends; NaN and negatives mean the next frame.
    double s = seconds > 0 ? static_cast<double>(seconds) : 0.0;
    p.wait = {};
    p.wait.kind = kind;
    // Frame and step are noted for every kind of wait, so Due can tell that a later one has begun.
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

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
    auto it = _byId.find(id);
    return it == _byId.end() ? nullptr : it->second;
}

Component* RoutineScheduler::OwnerOf(const Entry& e) const { return e.ownerAlive.expired() ? nullptr : e.owner; }

bool RoutineScheduler::Stopping(std::uint64_t id) const {
    Entry* e = Find(id);
    return e && e->stop;
}

RoutineScheduler::Entry& RoutineScheduler::Add(Component& owner, Routine routine) {
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.id = _nextId++;
    e.owner = &owner;
    e.ownerAlive = owner.LifeToken();
    e.h = routine.Release();
    auto& p = e.h.promise();
    p.scheduler = this;
    p.id = e.id;
    _byId[e.id] = &e;
    _byOwner[&owner].push_back(e.id);
    _entries.push_back(std::move(entry));
    ++owner._routineCount;
    return e;
}

bool RoutineScheduler::Usable(const Component& owner) {
    if (!owner._destroyed && owner.GetObject().ActiveInHierarchy()) return true;
    _engine.GetLog().Info("Routine couldn't be started because the object '" + owner.GetObject().Name() +
                          "' is inactive!");
    return false;
}

// The routine runs up to its first wait before this returns, so the handle may already name a
// finished one. A refused routine never runs, and its frame is destroyed with the argument.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine || !Usable(owner)) return {};
    Entry& e = Add(owner, std::move(routine));
    RoutineHandle handle{e.id};
    Run(e);
    return handle;
}

bool RoutineScheduler::AwaitChild(std::uint64_t parentId, Routine child) {
    Entry* parent = Find(parentId);
    if (!parent) return false;
    if (parent->stop) return true;  // it ends at this wait; the child never starts
    Component* owner = OwnerOf(*parent);
    if (!owner || !Usable(*owner)) {
        // The parent is still on the call stack here, so it is only marked; Resume finishes it as
        // soon as it suspends.
        parent->stop = true;
        return true;
    }
    Entry& c = Add(*owner, std::move(child));
    // Fresh keeps the frame pass and other wakes away until the queue gives the child its first
    // run.
    c.fresh = true;
    c.waiters.push_back(parent->id);
    auto& w = parent->h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Routine;
    w.routine = c.id;
    if (_queue) _queue->push_back({c.id, 0});
    return true;
}

bool RoutineScheduler::AwaitHandle(std::uint64_t parentId, RoutineHandle handle) {
    Entry* parent = Find(parentId);
    if (!parent) return false;
    if (parent->stop) return true;
    Entry* c = Find(handle.id);
    // A routine that is gone or stopping counts as over, so the caller goes on at once. Waiting
    // for itself would never end, so that goes on as well.
    if (!c || c->stop || c == parent) return false;
    c->waiters.push_back(parent->id);
    auto& w = parent->h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Routine;
    w.routine = c->id;
    return true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* e = Find(handle.id);
    if (!e) return;
    if (e->running) e->stop = true;  // it is on the call stack: end it at its next wait
    else Finish(*e, false);
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner._routineCount == 0) return;
    auto it = _byOwner.find(&owner);
    if (it == _byOwner.end()) return;
    auto ids = it->second;  // Finish edits the list
    for (std::uint64_t id : ids) {
        Entry* e = Find(id);
        if (!e || !e->h) continue;
        if (e->running) e->stop = true;
        else Finish(*e, false);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    Entry* e = Find(handle.id);
    return e && !e->stop;
}

// Works through wakes in a loop, so a long chain of children and waiters doesn't deepen the call
// stack. A Start made inside a routine gets its own queue, and the outer one is put back
// afterwards.
void RoutineScheduler::Run(Entry& first) {
    std::vector<Wake> queue;
    std::vector<Wake>* outer = _queue;
    _queue = &queue;
    Resume(first);
    for (std::size_t i = 0; i < queue.size(); ++i) {
        // Copied, because resuming a routine can append to the queue and move its storage.
        Wake w = queue[i];
        Entry* e = Find(w.id);
        if (!e || !e->h || e->running || e->stop) continue;
        // After 0 asks for a child's first run; any other value is the id of the routine that
        // finished. The waiter resumes only if it still waits for that very id, so an outdated
        // wake does nothing.
        if (w.after == 0) {
            if (!e->fresh) continue;
            e->fresh = false;
        } else {
            const RoutineWait& wait = e->h.promise().wait;
            if (e->fresh || wait.kind != RoutineWait::Kind::Routine || wait.routine != w.after) continue;
        }
        Resume(*e);
    }
    _queue = outer;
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

// Everything that leads to the entry is cleared before the frame is destroyed, since destructors
// of the routine's locals may call back into the scheduler. The empty handle makes a second Finish
// return at once.
void RoutineScheduler::Finish(Entry& e, bool completed) {
    if (!e.h) return;
    if (Component* owner = OwnerOf(e)) --owner->_routineCount;
    auto waiters = std::move(e.waiters);
    e.waiters.clear();
    _byId.erase(e.id);
    if (auto it = _byOwner.find(e.owner); it != _byOwner.end()) {
        std::erase(it->second, e.id);
        if (it->second.empty()) _byOwner.erase(it);
    }
    Routine::Handle h = e.h;
    e.h = {};
    h.destroy();
    // Stopped routines release their waiters at the next check; finished ones at once.
    if (!completed || !_queue) return;
    for (std::uint64_t w : waiters) _queue->push_back({w, e.id});
}

// Next-step waits end only in the step phase, all others only in the frame phase. Wait(0.5) begun
// at time 2.0 is due at 2.5, and a frame at 2.4999995 still counts thanks to the epsilon. Wait(0)
// begun in frame 10 ends in frame 11 at the earliest.
bool RoutineScheduler::Due(Entry& e, bool stepPhase) {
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
        case K::Until:
            if (!w.predicate) return true;
            try {
                return w.predicate();
            } catch (const std::exception& ex) {
                _engine.GetLog().Error(std::string("Routine ended: its wait condition failed: ") + ex.what());
            } catch (...) {
                _engine.GetLog().Error("Routine ended: its wait condition failed");
            }
            // A failed condition ends the routine: ResumeDue sees the flag and finishes it without
            // resuming.
            e.stop = true;
            return false;
        // Catches routines that were stopped, since Finish queues no wake for their waiters.
        case K::Routine: return !IsRunning(RoutineHandle{w.routine});
    }
    return true;
}

void RoutineScheduler::ResumeFrame() { ResumeDue(false); }

void RoutineScheduler::ResumeStep() { ResumeDue(true); }

void RoutineScheduler::ResumeDue(bool stepPhase) {
    ++_depth;
    // The count is fixed up front, so routines started during the pass wait for the next one. The
    // list may grow meanwhile, but each entry has its own allocation and e stays valid.
    std::size_t n = _entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *_entries[i];
        if (!e.h || e.running || e.stop || e.fresh) continue;
        bool due = Due(e, stepPhase);
        if (e.stop) Finish(e, false);
        else if (due) Run(e);
    }
    --_depth;
    // Only the outermost frame pass may compact; an inner one would shift the indexes of a loop
    // still running.
    if (_depth == 0 && !stepPhase) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return !e->h; });
}

}  // namespace platform
