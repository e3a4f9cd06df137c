/*
 * Keeps a crowd circulating between a pool of hidden zombies and the list of those out around the
 * player's car. Two timed routines and collapsing buildings draw from the front of the pool
 * through take(), place the zombie, then call release(). The Zombie dead event brings it back to
 * the end of the pool. zombienum, zombiealist and m_outAt describe the same set, so take() and
 * dead() must change them together.
 */
#include "game/world/CreateZombie.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "game/SceneNames.h"
#include "game/world/ArenaBoundary.h"
#include "game/world/Zombie.h"

void CreateZombie::Awake() {
    roster.join(this);
}

void CreateZombie::Start() {
    if (!m_subscribed) {
        Zombie::dead.add(
            [this](engine::GameObject* go, int num, engine::GameObject* z) { dead(go, num, z); },
            this);
        m_subscribed = true;
    }
    for (const auto& child : gameObject().children())
        zombieapool.emplace_back(child.get());
    player = engine::find(names::kPlayerCar);
    // Stays 0 when no ArenaBoundary is found, which turns off the clamp in placeReachable; with
    // several, the last one visited counts.
    m_barrier = 0.0f;
    engine::world().forEachObject([this](engine::GameObject& o) {
        if (const auto* wall = o.getComponent<ArenaBoundary>()) m_barrier = wall->halfSize;
    });
    // Both routines use the pool, the car and the barrier, so these are set up first.
    startRoutine(create());
    startRoutine(gamestarcreate());
}

void CreateZombie::OnDisable() {
    Zombie::dead.remove(this);
    m_subscribed = false;
}

void CreateZombie::OnDestroy() {
    Zombie::dead.remove(this);
    roster.leave(this);
}

engine::GameObject* CreateZombie::take() {
    while (!zombieapool.empty()) {
        engine::Handle<engine::GameObject> front = zombieapool.front();
        // The handle leaves the pool before it is checked: one whose object is gone is dropped for
        // good, uncounted, and the loop tries the next.
        zombieapool.erase(zombieapool.begin());
        engine::GameObject* zombie = front.get();
        if (!zombie) continue;  // removed from the scene by someone else
        zombie->setActive(true);
        // Read before the push, the size is the slot the handle is about to get: with 7 zombies
        // out, the new one is entry 7.
        m_outAt[zombie->life().get()] = zombiealist.size();
        zombiealist.push_back(front);
        ++zombienum;
        return zombie;
    }
    if (!m_reportedEmpty) {
        engine::logWarning(
            "zombies",
            "the zombie pool under \"{}\" is empty; spawns are skipped until one returns",
            gameObject().name());
        m_reportedEmpty = true;
    }
    return nullptr;
}

// Each spawn path calls this last, after the position is set. A zombie that was hit returns to the
// pool with its agent off, and would come out with it still off without this call.
void CreateZombie::release(engine::GameObject& zombie) {
    if (auto* agent = zombie.getComponent<engine::NavMeshAgent>()) agent->setEnabled(true);
}

void CreateZombie::placeInSquare(engine::GameObject& zombie, engine::Vec3 car) {
    engine::Random& rng = engine::random();
    // Whole-unit offsets from -40 to 39: a car at x 20 gives -20 to 59, before the barrier and the
    // mesh move the point.
    const int a = rng.range(-kSquareHalf, kSquareHalf);
    const int b = rng.range(-kSquareHalf, kSquareHalf);
    placeReachable(zombie, {car.x + static_cast<float>(a), 0.0f, car.z + static_cast<float>(b)});
}

void CreateZombie::placeReachable(engine::GameObject& zombie, engine::Vec3 wanted) const {
    engine::Vec3 at = wanted;
    // Clamped before the mesh search, so the search starts inside the barrier: with a half size of
    // 90, x 120 becomes 90.
    if (m_barrier > 0.0f) {
        at.x = std::clamp(at.x, -m_barrier, m_barrier);
        at.z = std::clamp(at.z, -m_barrier, m_barrier);
    }
    const engine::Navigation* nav = engine::Navigation::get();
    const engine::GameObject* car = player.get();
    // With no mesh or no car, or when the search finds nothing within kReachSearch, the clamped
    // point is used as it is.
    if (nav && car && nav->hasMesh()) {
        engine::Vec3 onMesh;
        if (nav->sampleReachablePosition(at, car->transform().position(), kReachSearch, onMesh)) {
            // The drawn height stays: the road is flat and the mesh lies on it.
            at.x = onMesh.x;
            at.z = onMesh.z;
        }
    }
    zombie.transform().setPosition(at);
}

void CreateZombie::randomHeading(engine::GameObject& zombie) {
    const int h = engine::random().range(0, 359);
    zombie.transform().setLocalEulerAngles({0.0f, static_cast<float>(h), 0.0f});
}

engine::Routine CreateZombie::create() {
    for (;;) {
        // The cap has to be tested here, because take() shows and counts a zombie whatever the
        // cap.
        if (zombienum < maxzombie) {
            if (engine::GameObject* zombie = take()) {
                if (engine::GameObject* car = player.get()) {
                    const engine::Vec3 p = car->transform().position();
                    engine::Random& rng = engine::random();
                    // The draw runs from 0 to 9, so 6, 7, 8 and 9 choose the square.
                    if (rng.range(0, 10) >= 6) {
                        placeInSquare(*zombie, p);
                    } else {
                        // The near ring, on the side of the arena's centre.
                        const float d = static_cast<float>(rng.range(kRingNear, kRingFar));
                        const float e = static_cast<float>(rng.range(kRingNear, kRingFar));
                        // Each axis moves toward zero on its own: a car at x 60 with d 20 gives
                        // 40, one at x -60 gives -40. Near the centre the point passes it: x 5
                        // gives -15.
                        placeReachable(*zombie, {p.x < 0.0f ? p.x + d : p.x - d, p.y,
                                                 p.z < 0.0f ? p.z + e : p.z - e});
                    }
                    randomHeading(*zombie);
                }
                // Without a car the zombie is still out and counted; it just keeps the position it
                // had.
                release(*zombie);
            }
        }
        // The wait stands outside the tests, so a full crowd or an empty pool also pauses here;
        // otherwise the loop would spin without giving control back.
        co_await engine::WaitForSeconds{kCreateEvery};
    }
}

engine::Routine CreateZombie::gamestarcreate() {
    int c = 0;
    for (;;) {
        if (zombienum < maxzombie) {
            if (engine::GameObject* zombie = take()) {
                if (engine::GameObject* car = player.get()) {
                    placeInSquare(*zombie, car->transform().position());
                    randomHeading(*zombie);
                }
                release(*zombie);
                // Counts zombies shown, not passes: a pass stopped by the cap or an empty pool
                // makes the wave last longer instead of smaller.
                ++c;
            }
        }
        co_await engine::WaitForSeconds{kWaveEvery};
        if (c >= kOpeningWave) co_return;
    }
}

// These zombies are counted in zombienum too, so they can push it past maxzombie; the two routines
// then hold back until enough zombies have returned.
void CreateZombie::createbuildzombie(engine::Vec3 pos) {
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* zombie = take();
        if (!zombie) continue;
        engine::Random& rng = engine::random();
        const float a = rng.range(-kBuildSpread, kBuildSpread);
        const float b = rng.range(-kBuildSpread, kBuildSpread);
        placeReachable(*zombie, {pos.x + a, pos.y, pos.z + b});
        release(*zombie);
    }
}

void CreateZombie::dead(engine::GameObject* /*go*/, int /*num*/, engine::GameObject* zombie) {
    // Only a zombie this spawner let out can come back, and only once.
    if (!zombie) return;
    const std::size_t at = outIndex(*zombie);
    // A second event for the same zombie ends here; otherwise it would be in the pool twice and
    // zombienum would be one too low.
    if (at == kNotOut) return;
    --zombienum;
    zombieapool.push_back(std::move(zombiealist[at]));
    // The last one out takes the returned one's place: a crowd's list is not shifted
    // for every zombie that comes back, and the order stays the same from run to run.
    const void* key = zombie->life().get();
    // With 5 out and entry 1 returned, entry 4 moves to slot 1, its index becomes 1 and the
    // vacated tail is popped. When the returned zombie is itself the last, there is nothing to
    // move.
    if (at + 1 != zombiealist.size()) {
        zombiealist[at] = std::move(zombiealist.back());
        if (engine::GameObject* moved = zombiealist[at].get()) m_outAt[moved->life().get()] = at;
    }
    zombiealist.pop_back();
    m_outAt.erase(key);
    // The pool has a zombie again, so the next time it runs dry is logged anew.
    m_reportedEmpty = false;
}

std::size_t CreateZombie::outIndex(const engine::GameObject& zombie) {
    // The index is kept with every change made here; a list changed from outside (a
    // test or a bench letting zombies out itself) is indexed again first.
    if (m_outAt.size() != zombiealist.size()) {
        m_outAt.clear();
        for (std::size_t i = 0; i < zombiealist.size(); ++i)
            if (const engine::GameObject* z = zombiealist[i].get()) m_outAt[z->life().get()] = i;
    }
    const auto it = m_outAt.find(zombie.life().get());
    // The stored slot is checked against the list before it is trusted, so an outdated index falls
    // through to the walk below.
    if (it != m_outAt.end() && it->second < zombiealist.size() &&
        zombiealist[it->second].refersTo(&zombie))
        return it->second;
    // Not in the index: a zombie that is not out (the rare case, found by the walk as
    // before), or a list edited from outside to the same length.
    const auto out = std::find_if(
        zombiealist.begin(), zombiealist.end(),
        [&zombie](const engine::Handle<engine::GameObject>& h) { return h.refersTo(&zombie); });
    return out == zombiealist.end() ? kNotOut : static_cast<std::size_t>(out - zombiealist.begin());
}

void CreateZombie::reflect(engine::Fields& f) {
    f.add("maxzombie", maxzombie).add("zombienum", zombienum).add("zombieapool", zombieapool);
    f.add("zombiealist", zombiealist).add("player", player);
}
