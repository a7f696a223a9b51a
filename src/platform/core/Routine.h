#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for; the frame loop resumes it when that has happened.
enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, SecondsRealtime, Until };

struct RoutineChain;

// A routine is a C++20 coroutine owned by the component that starts it:
//   Routine Blink() { while (true) { co_await WaitForSeconds{0.5f}; ... } }
// Awaiting another Routine runs it to its end before going on.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineChain* chain = nullptr;
        Handle continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { destroy(); }

    bool valid() const { return bool(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Awaiting a routine from another one runs it as a child.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The wait state shared by a routine and the children it awaits.
struct RoutineChain {
    WaitKind wait = WaitKind::None;
    double wakeTime = 0.0;
    std::function<bool()> until;
    std::uint64_t yieldFrame = 0;
    int yieldPhase = 0;
    Routine::Handle current;
    bool done = false;
    bool failed = false;
};

namespace detail {
// Records a wait on the chain of the suspending routine.
void suspendOn(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> until);
} // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendOn(h, WaitKind::NextFrame, 0.0, {}); }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendOn(h, WaitKind::EndOfFrame, 0.0, {}); }
    void await_resume() const noexcept {}
};

// Waits for game time (scaled by the time scale).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendOn(h, WaitKind::Seconds, seconds, {}); }
    void await_resume() const noexcept {}
};

// Waits for unscaled time.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::suspendOn(h, WaitKind::SecondsRealtime, seconds, {});
    }
    void await_resume() const noexcept {}
};

// Checked once a frame after the updates; resumes on the first frame the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendOn(h, WaitKind::Until, 0.0, condition); }
    void await_resume() const noexcept {}
};

// Identifies a started routine, for stopping it.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

} // namespace engine
