#pragma once
// Timed routines: C++20 coroutines that belong to a component and wait on game time.
//
//     Routine changebool() {
//         co_await WaitForSeconds{0.3f};
//         canmove = true;
//     }
//     ...
//     startRoutine(changebool());
//
// Contract:
//  - startRoutine() runs the routine's first step at once, up to its first co_await.
//  - WaitForSeconds waits scaled game time: a time scale of 0 holds it. NextFrame
//    resumes in the next frame. A routine never resumes in the frame it suspended.
//  - Routines resume after the frame's Update calls, in the order they were started.
//  - Hiding the owner's object, or destroying the owner, ends its routines: the
//    coroutine frame is destroyed and the code after the co_await never runs.
//    Switching only the component off does not end them. A routine that hides its
//    own object runs on to its next co_await and ends there.
//  - After a co_await the world may have changed: look objects up again, or hold
//    them through Handles.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

class Routine {
public:
    struct promise_type {
        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    std::coroutine_handle<promise_type> release() {
        auto h = m_handle;
        m_handle = nullptr;
        return h;
    }

private:
    std::coroutine_handle<promise_type> m_handle;
};

// Identifies a started routine, for Component::stopRoutine.
using RoutineId = std::uint64_t;

// Wait this many seconds of scaled game time.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// Wait this many seconds of unscaled (real game-clock) time; runs under time scale 0.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// Resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// Resume in the first later frame where the condition holds (checked once a frame).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// Owns every running routine and resumes them when due. One per engine.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId start(Component* owner, Routine routine, std::uint64_t frame);
    void stop(RoutineId id);
    void stopAll(const Component* owner);
    void stopEverything();

    // Resumes every routine that is due at this frame and these clocks.
    void resumeDue(std::uint64_t frame, double gameTime, double unscaledTime);

    std::size_t runningCount() const;
    std::size_t countFor(const Component* owner) const;

    // Called by the awaitables on the routine that is currently running.
    void waitSeconds(double until);
    void waitRealtime(double until);
    void waitFrame();
    void waitUntil(std::function<bool()> condition);

    double gameTime() const { return m_gameTime; }
    double unscaledTime() const { return m_unscaledTime; }
    void setClocks(double gameTime, double unscaledTime) {
        m_gameTime = gameTime;
        m_unscaledTime = unscaledTime;
    }

    static RoutineScheduler* current();

private:
    enum class Wait { Start, Seconds, Realtime, Frame, Condition, Finished };
    struct Entry {
        RoutineId id = 0;
        Component* owner = nullptr;
        std::coroutine_handle<Routine::promise_type> handle;
        Wait wait = Wait::Start;
        double until = 0.0;
        std::function<bool()> condition;
        std::uint64_t suspendedFrame = 0;
        bool cancelled = false;
    };
    using EntryList = std::list<Entry>;

    void resume(EntryList::iterator it, std::uint64_t frame);
    void destroyEntry(EntryList::iterator it);
    void erase(EntryList::iterator it);
    bool isExecuting(const Entry* e) const;

    EntryList m_routines;
    // How many entries of m_routines each owner has: most components switched off or
    // destroyed (a crowd going back to its pool) run none, and need no walk of the list.
    std::unordered_map<const Component*, int> m_entriesOf;
    Entry* m_running = nullptr;
    std::vector<const Entry*> m_executing;  // nested resumes, innermost last
    int m_walkDepth = 0;
    RoutineId m_lastId = 0;
    std::uint64_t m_frame = 0;
    double m_gameTime = 0.0;
    double m_unscaledTime = 0.0;
};

}  // namespace engine
