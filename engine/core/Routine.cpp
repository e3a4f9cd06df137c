/*
 * Runs timed routines by keeping each coroutine handle in a list entry together with the wait it
 * last asked for. start() takes the handle out of a Routine and steps it at once; an awaitable
 * then finds the scheduler through g_current and records its deadline or condition on the
 * m_running entry. resumeDue() later walks the list and resumes the entries whose wait is over. A
 * stop can arrive in the middle of such a step or walk, so an entry may be marked cancelled first
 * and erased afterwards.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {
namespace {
RoutineScheduler* g_current = nullptr;
}

// Rethrowing is how the handler gets at the exception's type. Once it is logged, the coroutine
// goes on to its final suspend point, so resume() sees done() and removes the entry.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::write(LogType::Exception, "routine", e.what());
    } catch (...) {
        Log::write(LogType::Exception, "routine", "unknown exception in a timed routine");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    // A routine that was never started is simply dropped.
    if (m_handle) m_handle.destroy();
}

RoutineScheduler* RoutineScheduler::current() {
    return g_current;
}

RoutineScheduler::~RoutineScheduler() {
    stopEverything();
    if (g_current == this) g_current = nullptr;
}

namespace {
RoutineScheduler& running() {
    ENGINE_ASSERT(g_current != nullptr, "co_await outside a routine started by a component");
    return *g_current;
}
}  // namespace

void WaitForSeconds::await_suspend(std::coroutine_handle<>) const {
    RoutineScheduler& s = running();
    // The deadline is absolute: with the game clock at 10.0 and seconds at 0.5, the entry is due
    // in the first later frame whose game time is at least 10.5.
    s.waitSeconds(s.gameTime() + seconds);
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<>) const {
    RoutineScheduler& s = running();
    s.waitRealtime(s.unscaledTime() + seconds);
}
void NextFrame::await_suspend(std::coroutine_handle<>) const {
    running().waitFrame();
}
void WaitUntil::await_suspend(std::coroutine_handle<>) const {
    running().waitUntil(condition);
}

RoutineId RoutineScheduler::start(Component* owner, Routine routine, std::uint64_t frame) {
    auto handle = routine.release();
    // Ids start at 1, so 0 can stand for no routine.
    if (!handle) return 0;
    g_current = this;
    Entry entry;
    entry.id = ++m_lastId;
    entry.owner = owner;
    entry.handle = handle;
    m_routines.push_back(std::move(entry));
    ++m_entriesOf[owner];
    // Copied before the first step, which may start further routines and move m_lastId on, or
    // finish and erase this entry.
    const RoutineId id = m_lastId;
    resume(std::prev(m_routines.end()), frame);
    return id;
}

void RoutineScheduler::resume(EntryList::iterator it, std::uint64_t frame) {
    // Saved because a routine can start another from inside its step: if A starts B, B's co_await
    // must write to B's entry and A's next one to A's again. List nodes do not move, so these
    // pointers hold while entries are added.
    Entry* previous = m_running;
    m_running = &*it;
    m_executing.push_back(&*it);
    g_current = this;
    it->wait = Wait::Finished;  // a co_await inside resume() sets the next wait
    it->suspendedFrame = frame;
    it->handle.resume();
    m_executing.pop_back();
    m_running = previous;
    if (it->cancelled || it->handle.done()) destroyEntry(it);
}

void RoutineScheduler::destroyEntry(EntryList::iterator it) {
    it->cancelled = true;
    // A routine that is executing right now (it stopped itself, or hid its own object)
    // is finished off when its resume() returns.
    if (isExecuting(&*it)) return;
    // Destroying the frame runs the destructors of the coroutine's locals. The null handle then
    // tells the sweep that the entry can go.
    if (it->handle) {
        it->handle.destroy();
        it->handle = nullptr;
    }
    // While resumeDue() walks the list, nodes are only marked; it sweeps them after.
    if (m_walkDepth == 0) erase(it);
}

void RoutineScheduler::erase(EntryList::iterator it) {
    auto owned = m_entriesOf.find(it->owner);
    // An owner's count leaves the map at zero, so stopAll() can turn away owners without entries
    // by contains() alone.
    if (owned != m_entriesOf.end() && --owned->second == 0) m_entriesOf.erase(owned);
    m_routines.erase(it);
}

bool RoutineScheduler::isExecuting(const Entry* e) const {
    for (const Entry* r : m_executing)
        if (r == e) return true;
    return false;
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto it = m_routines.begin(); it != m_routines.end(); ++it) {
        if (it->id == id) {
            destroyEntry(it);
            return;
        }
    }
}

void RoutineScheduler::stopAll(const Component* owner) {
    if (!m_entriesOf.contains(owner)) return;
    for (auto it = m_routines.begin(); it != m_routines.end();) {
        // Taken first, since destroyEntry() may erase the node.
        auto next = std::next(it);
        if (it->owner == owner) destroyEntry(it);
        it = next;
    }
}

void RoutineScheduler::stopEverything() {
    for (auto it = m_routines.begin(); it != m_routines.end();) {
        auto next = std::next(it);
        destroyEntry(it);
        it = next;
    }
}

std::size_t RoutineScheduler::countFor(const Component* owner) const {
    // Marked entries are on their way out and no longer count.
    std::size_t n = 0;
    for (const Entry& e : m_routines)
        if (e.owner == owner && !e.cancelled) ++n;
    return n;
}

std::size_t RoutineScheduler::runningCount() const {
    std::size_t n = 0;
    for (const Entry& e : m_routines)
        if (!e.cancelled) ++n;
    return n;
}

void RoutineScheduler::waitSeconds(double until) {
    m_running->wait = Wait::Seconds;
    m_running->until = until;
}
void RoutineScheduler::waitRealtime(double until) {
    m_running->wait = Wait::Realtime;
    m_running->until = until;
}
void RoutineScheduler::waitFrame() {
    m_running->wait = Wait::Frame;
}
void RoutineScheduler::waitUntil(std::function<bool()> condition) {
    m_running->wait = Wait::Condition;
    m_running->condition = std::move(condition);
}

void RoutineScheduler::resumeDue(std::uint64_t frame, double gameTime, double unscaledTime) {
    setClocks(gameTime, unscaledTime);
    m_frame = frame;
    // Routines started while we walk the list sit at its end and were just stepped by
    // start(); their suspendedFrame is this frame, so they are skipped below.
    ++m_walkDepth;
    for (auto it = m_routines.begin(); it != m_routines.end(); ++it) {
        Entry& e = *it;
        bool due = false;
        // An entry suspended in frame 7 is first looked at in frame 8, even with a wait of zero
        // seconds.
        if (!e.cancelled && e.suspendedFrame < frame) {
            switch (e.wait) {
                case Wait::Seconds:
                    due = gameTime >= e.until;
                    break;
                case Wait::Realtime:
                    due = unscaledTime >= e.until;
                    break;
                case Wait::Frame:
                    due = true;
                    break;
                case Wait::Condition:
                    due = e.condition();
                    break;
                case Wait::Start:
                case Wait::Finished:
                    break;
            }
        }
        if (due) resume(it, frame);
    }
    --m_walkDepth;
    if (m_walkDepth == 0) {
        for (auto it = m_routines.begin(); it != m_routines.end();) {
            auto next = std::next(it);
            // A cancelled entry that still has its handle is executing further up the stack; its
            // resume() needs the node and removes it on return.
            if (it->cancelled && !it->handle) erase(it);
            it = next;
        }
    }
}

}  // namespace engine
