// Zombies of the real match land only where the player's car can drive to: inside the
// barrier, never on the lawns beyond it nor in a building's footprint, and on the part
// of the walkable mesh joined to the car. The car is parked in the corners and along
// the walls, where the spawner's square and ring reach far past the barrier, and next
// to buildings; collapses release their zombies from inside the footprints.

#include <set>

#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "game/SceneNames.h"
#include "game/world/ArenaBoundary.h"
#include "game/world/CreateZombie.h"
#include "game/world/Zombie.h"
#include "tests/game/scenes/MatchFixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class ZombiePlacementTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        eng->setSeed(19);
        startMatch();
        car = engine::find(names::kPlayerCar);
        spawner = engine::find(names::kZombieSpawner)->getComponent<CreateZombie>();
        barrier = engine::find("Walls")->getComponent<ArenaBoundary>()->halfSize;
        for (const auto& b : engine::find("Buildings")->children()) {
            const auto* box = b->getComponent<engine::BoxCollider>();
            const Vec3 c = b->transform().position();
            footprints.push_back({c, box->size * 0.5f});
        }
    }

    // Checks every zombie shown since the last look, where it was put.
    void checkNewZombies() {
        for (const auto& z : spawner->gameObject().children()) {
            const bool shown = z->activeSelf();
            if (shown && !seen.count(z.get())) {
                seen.insert(z.get());
                checkPlaced(z->transform().position());
            }
            if (!shown) seen.erase(z.get());
        }
    }
    void checkPlaced(Vec3 p) {
        ++placements;
        SCOPED_TRACE(::testing::Message() << "zombie at " << p.x << ", " << p.z);
        // Within the line the car's centre may reach, give or take the mesh's own edge
        // (it keeps 1.5 from the walls, whose faces stand 2.5 beyond that line).
        EXPECT_LE(std::abs(p.x), barrier + 1.0f);
        EXPECT_LE(std::abs(p.z), barrier + 1.0f);
        for (const auto& f : footprints)
            EXPECT_FALSE(std::abs(p.x - f.centre.x) < f.half.x &&
                         std::abs(p.z - f.centre.z) < f.half.z)
                << "inside the building at " << f.centre.x << ", " << f.centre.z;
        Vec3 onMesh;
        EXPECT_TRUE(engine::Navigation::get()->sampleReachablePosition(
            p, car->transform().position(), 0.05f, onMesh))
            << "off the mesh the car can drive on";
    }
    // Sends every zombie out back to the pool, as leaving the car's range does.
    void recycle() {
        std::vector<GameObject*> out;
        for (const auto& z : spawner->gameObject().children())
            if (z->activeSelf()) out.push_back(z.get());
        for (GameObject* z : out) {
            z->setActive(false);
            Zombie::dead.raise(nullptr, 0, z);
        }
        seen.clear();
    }
    void park(Vec3 at) {
        car->transform().setPosition(at);
        recycle();
        for (int i = 0; i < 480; ++i) {  // eight seconds: one a fifth of a second
            frames(1);
            checkNewZombies();
        }
    }

    struct Footprint {
        Vec3 centre, half;
    };
    GameObject* car = nullptr;
    CreateZombie* spawner = nullptr;
    float barrier = 0.0f;
    std::vector<Footprint> footprints;
    std::set<GameObject*> seen;
    int placements = 0;
};

TEST_F(ZombiePlacementTest, EveryZombieLandsInsideTheBarrierOnTheMeshTheCarCanReach) {
    const float e = barrier;
    for (const Vec3 at : {Vec3(e, 0, e), Vec3(-e, 0, e), Vec3(e, 0, -e), Vec3(-e, 0, -e),
                          Vec3(0, 0, e), Vec3(e, 0, 0), Vec3(-e, 0, 20), Vec3(25, 0, -e)}) {
        SCOPED_TRACE(::testing::Message() << "car at " << at.x << ", " << at.z);
        park(at);
    }
    // Next to buildings: the square and the ring land on footprints.
    for (std::size_t i = 0; i < footprints.size(); i += 5) {
        const Footprint& f = footprints[i];
        park({f.centre.x, 0, f.centre.z - f.half.z - 3.0f});
    }
    // Collapses release their three from inside the footprint, cap or not.
    for (const Footprint& f : footprints) {
        recycle();
        spawner->createbuildzombie(f.centre);
        checkNewZombies();
    }
    EXPECT_GT(placements, 400);
}

}  // namespace
