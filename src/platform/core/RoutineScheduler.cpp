/*
 * Owns the started routines and resumes each one when the wait recorded in its chain is over.
 * Every resumption goes through run, which continues the innermost routine and notes whether the
 * chain ended. Stopping only marks entries; sweep frees them once no run or walk is on the stack,
 * so an entry stays valid while its routine starts or stops others.
 */
#include "platform/core/RoutineScheduler.h"

#include "platform/core/Engine.h"

#include <algorithm>

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    stopEverything();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    if (!routine.valid() || routine.done()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->root = std::move(routine);
    entry->chain.current = entry->root.handle();
    // The chain lives in the heap-allocated entry, so this address holds when the vector grows.
    entry->root.handle().promise().chain = &entry->chain;
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    ++owned_[&owner];
    // Taken before the sweep, which may already free a routine that ended without waiting; the
    // returned id then matches nothing.
    RoutineHandle handle{e.id};
    run(e);
    sweep();
    return handle;
}

void RoutineScheduler::run(Entry& e) {
    if (e.stopRequested || e.chain.done) return;
    e.running = true;
    // Must come before the resume, or it would wipe the wait that the routine records while it
    // runs.
    e.chain.wait = WaitKind::None;
    ++depth_;
    e.chain.current.resume();
    --depth_;
    e.running = false;
    if (e.chain.failed) e.chain.done = true;
    if (e.chain.done) ended_ = true;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id) e->stopRequested = ended_ = true;
    sweep();
}

void RoutineScheduler::stopAll(const Component& owner) {
    if (!owned_.contains(&owner)) return;
    for (auto& e : entries_)
        if (e->owner == &owner) e->stopRequested = ended_ = true;
    sweep();
}

void RoutineScheduler::stopEverything() {
    for (auto& e : entries_)
        e->stopRequested = ended_ = true;
    sweep();
}

// Frees the routines that ended or were stopped. While a routine is running (a routine stopped
// another, or itself) nothing is freed: the outermost call sweeps once it is back.
void RoutineScheduler::sweep() {
    if (depth_ > 0 || !ended_) return;
    ended_ = false;
    std::erase_if(entries_, [this](const std::unique_ptr<Entry>& e) {
        if (!e->stopRequested && !e->chain.done) return false;
        if (auto it = owned_.find(e->owner); it != owned_.end() && --it->second == 0) owned_.erase(it);
        return true;
    });
}

void RoutineScheduler::resumeAfterUpdate(const TimeState& t) {
    // Routines started while this runs wait for a later frame (their yield frame is this one).
    // Nothing is freed until the walk is done: a wait condition may stop routines too.
    ++depth_;
    // Goes by index and reads the size anew, because a resumed routine may start others and so
    // grow the vector.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (e->stopRequested || e->chain.done || e->running) continue;
        const RoutineChain& c = e->chain;
        // A wait made in frame 7 is first looked at in frame 8, even one for zero seconds.
        if (c.yieldFrame >= t.frameCount) continue;
        bool ready = false;
        switch (c.wait) {
        case WaitKind::NextFrame:
            ready = true;
            break;
        case WaitKind::Seconds:
            // A wake time missed by no more than 1e-9 through rounding counts as reached instead
            // of costing another frame.
            ready = t.time + 1e-9 >= c.wakeTime;
            break;
        case WaitKind::SecondsRealtime:
            ready = t.unscaledTime + 1e-9 >= c.wakeTime;
            break;
        case WaitKind::Until:
            ready = !c.until || c.until();
            break;
        default:
            break;
        }
        if (ready) run(*entries_[i]);
    }
    --depth_;
    sweep();
}

void RoutineScheduler::resumeEndOfFrame(const TimeState& t) {
    const int endPhase = static_cast<int>(Engine::Phase::EndOfFrame);
    ++depth_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (e->stopRequested || e->chain.done || e->running) continue;
        const RoutineChain& c = e->chain;
        if (c.wait != WaitKind::EndOfFrame) continue;
        // A wait made earlier in this frame ends now; one made during this pass lasts until the
        // next frame's end.
        if (c.yieldFrame == t.frameCount && c.yieldPhase >= endPhase) continue;
        run(*entries_[i]);
    }
    --depth_;
    sweep();
}

} // namespace engine
