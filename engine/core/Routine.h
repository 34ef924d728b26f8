#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace lantern {

class Scheduler;

// Identifies a running frame routine or delayed call; stale handles are harmless.
struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 is never issued: a default handle names nothing
    bool valid() const { return generation != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// A frame routine: a coroutine owned by a component. It reads like a list of steps:
//
//     Routine Door::openSlowly() {
//         while (angle < 90) { angle += 1; co_await nextFrame(); }
//         co_await waitSeconds(2.0f);   // game time: does not pass while the time scale is 0
//         close();
//     }
//
// A Routine does nothing until Component::startRoutine hands it to the scheduler, which runs its
// first step at once, inside that call.
class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        RoutineHandle self;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Awaitables. Each schedules the suspended routine with the scheduler that runs it.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resume in the routine phase of the next frame.
inline WaitFrame nextFrame() {
    return {};
}
// Resume once this many seconds of game time have passed.
inline WaitSeconds waitSeconds(float seconds) {
    return {seconds};
}

} // namespace lantern
