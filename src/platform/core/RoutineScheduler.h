#pragma once

#include "platform/core/Routine.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
struct TimeState;

// Runs the routines of every component and resumes them at their place in the frame loop.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine now up to its first wait.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Component& owner);
    void stopEverything();

    // After the updates: routines waiting for a frame, for seconds or for a condition.
    void resumeAfterUpdate(const TimeState& time);
    // At the end of the frame: routines waiting for it.
    void resumeEndOfFrame(const TimeState& time);
    std::size_t count() const { return entries_.size(); }

private:
    struct Entry {
        std::uint64_t id = 0;
        const Component* owner = nullptr;
        Routine root;
        RoutineChain chain;
        bool running = false;
        bool stopRequested = false;
    };
    void run(Entry& e);
    void sweep();
    std::vector<std::unique_ptr<Entry>> entries_;
    // How many routines each owner has: deactivating a node asks every component of it to
    // stop its routines, and most have none; nor does a sweep run when nothing ended.
    std::unordered_map<const Component*, int> owned_;
    bool ended_ = false;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
};

} // namespace engine
