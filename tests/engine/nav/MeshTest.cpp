// The walkable mesh: what it covers, and how scenes get it.

#include <cmath>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/Storage.h"
#include "tests/engine/nav/NavFixture.h"

namespace engine::test {
namespace {

class MeshTest : public NavFixture {};

float triangleArea(Vec3 a, Vec3 b, Vec3 c) {
    return 0.5f * glm::length(glm::cross(b - a, c - a));
}

TEST_F(MeshTest, TriangulationCoversTheGroundMinusObstacles) {
    ground({0, 0, 0}, 40, 40);
    building({5, 0, 5}, {10, 6, 10});  // footprint x 0..10, z 0..10
    GameObject* tilted = building({-10, 0, -10}, {6, 3, 6});
    tilted->transform().setEulerAngles({0, 45, 0});
    build();

    const NavMeshTriangulation& t = nav.CalculateTriangulation();
    ASSERT_FALSE(t.indices.empty());
    ASSERT_EQ(t.indices.size() % 3, 0u);
    for (int i : t.indices)
        ASSERT_TRUE(i >= 0 && i < static_cast<int>(t.vertices.size()));
    float area = 0.0f;
    for (std::size_t i = 0; i < t.indices.size(); i += 3) {
        const Vec3 a = t.vertices[static_cast<std::size_t>(t.indices[i])];
        const Vec3 b = t.vertices[static_cast<std::size_t>(t.indices[i + 1])];
        const Vec3 c = t.vertices[static_cast<std::size_t>(t.indices[i + 2])];
        area += triangleArea(a, b, c);
        const Vec3 mid = (a + b + c) / 3.0f;
        // On the ground (no roofs), inside the arena, outside the footprints.
        EXPECT_NEAR(mid.y, 0.0f, 0.01f);
        EXPECT_LE(std::max(std::abs(mid.x), std::abs(mid.z)), 20.0f);
        EXPECT_FALSE(mid.x > 0 && mid.x < 10 && mid.z > 0 && mid.z < 10) << mid.x << "," << mid.z;
        const float ux = (mid.x + 10) * 0.7071f - (mid.z + 10) * 0.7071f;
        const float uz = (mid.x + 10) * 0.7071f + (mid.z + 10) * 0.7071f;
        EXPECT_FALSE(std::abs(ux) < 3 && std::abs(uz) < 3) << mid.x << "," << mid.z;
    }
    // Ground 1600 less the footprints (100 + 36) is the most there can be; a band of at
    // least the agent radius (1.5) along the arena's edge is taken off, and at most 2
    // (radius and the ledge cell) there and round the buildings.
    const float most = 1600.0f - 136.0f;
    EXPECT_LT(area, most - 4 * 40 * 1.5f + 4 * 1.5f * 1.5f);
    EXPECT_GT(area, most - 4 * 40 * 2.0f - (4 * 10 + 4 * 6) * 2.0f - 2 * 3.1416f * 2.0f * 2.0f);
    // Shared vertices are welded.
    EXPECT_LT(t.vertices.size(), t.indices.size());
}

// A built mesh is kept in the data folder; the same layout and settings load it back
// as the very same mesh, and a change to either, or a damaged file, builds again.
TEST_F(MeshTest, TheDataFolderCachesTheMeshPerLayoutAndSettings) {
    const auto dir = std::filesystem::temp_directory_path() / "crush-nav-cache-test";
    std::filesystem::remove_all(dir);
    Storage::setDataDir(dir);
    ground({0, 0, 0}, 40, 40);
    GameObject* block = building({5, 0, 5}, {10, 6, 10});

    const NavBuildReport first = nav.buildFromWorld();
    ASSERT_TRUE(first.ok);
    EXPECT_FALSE(first.fromCache);
    const NavMeshTriangulation built = nav.CalculateTriangulation();

    const NavBuildReport again = nav.buildFromWorld();
    ASSERT_TRUE(again.ok);
    EXPECT_TRUE(again.fromCache);
    EXPECT_EQ(again.polygons, first.polygons);
    EXPECT_EQ(nav.CalculateTriangulation().vertices, built.vertices);
    EXPECT_EQ(nav.CalculateTriangulation().indices, built.indices);

    NavMeshSettings wider = nav.settings();
    wider.agentRadius = 2.0f;
    nav.setSettings(wider);
    EXPECT_FALSE(nav.buildFromWorld().fromCache);
    EXPECT_TRUE(nav.buildFromWorld().fromCache);

    block->transform().setPosition({6, 3, 5});  // the layout moved by a metre
    EXPECT_FALSE(nav.buildFromWorld().fromCache);

    // Every cached file cut short: each is ignored and the mesh is built.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::resize_file(entry.path(), 40);
    const NavBuildReport rebuilt = nav.buildFromWorld();
    EXPECT_TRUE(rebuilt.ok);
    EXPECT_FALSE(rebuilt.fromCache);
    std::filesystem::remove_all(dir);
}

TEST_F(MeshTest, NoGroundNoMesh) {
    building({0, 0, 0}, {4, 4, 4});
    const NavBuildReport r = nav.buildFromWorld();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_TRUE(nav.CalculateTriangulation().indices.empty());
}

TEST_F(MeshTest, HiddenOrSwitchedOffBoxesDoNotCount) {
    ground({0, 0, 0}, 40, 40);
    building({0, 0, 0}, {10, 4, 10})->setActive(false);
    building({10, 0, 10}, {6, 4, 6})->getComponent<NavObstacleBox>()->setEnabled(false);
    build();
    Vec3 p;
    EXPECT_TRUE(nav.samplePosition({0, 0, 0}, 0.5f, p));
    EXPECT_TRUE(nav.samplePosition({10, 0, 10}, 0.5f, p));
}

// A scene's mesh is built from the scene's own boxes when it loads, in the
// background too, and installed before its objects wake.
class FindsPathOnWake : public Component {
public:
    bool ok = false;
    void Awake() override { ok = getComponent<NavMeshAgent>()->setDestination({10, 0, 10}); }
};

TEST_F(MeshTest, ScenesBringTheirMeshWhenTheyLoad) {
    SceneRegistry::registerScene("nav-test-arena", [](SceneBuilder& s) {
        GameObject* g = s.create("ground");
        g->transform().setPosition({0, -0.5f, 0});
        g->addComponent<NavGroundBox>()->size = {50, 1, 50};
        GameObject* car = s.create("car");
        car->addComponent<NavMeshAgent>();
        car->addComponent<FindsPathOnWake>();
    });
    SceneRegistry::registerScene("nav-test-empty", [](SceneBuilder& s) { s.create("nothing"); });

    Log::takeCaptured();
    ASSERT_TRUE(engine.loadSceneNow("nav-test-arena"));
    EXPECT_TRUE(nav.hasMesh());
    EXPECT_TRUE(engine.world().find("car")->getComponent<FindsPathOnWake>()->ok);
    bool logged = false;
    for (const std::string& line : Log::takeCaptured())
        logged |= line.find("[nav]") != std::string::npos && line.find(" ms") != std::string::npos;
    EXPECT_TRUE(logged);

    ASSERT_TRUE(engine.loadSceneNow("nav-test-empty"));
    EXPECT_FALSE(nav.hasMesh());

    auto op = engine.loadSceneAsync("nav-test-arena");
    ASSERT_TRUE(op);
    for (int i = 0; i < Engine::kDeterministicLoadFrames + 5 && !op->isDone(); ++i)
        frames(1);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(nav.hasMesh());
    GameObject* car = engine.world().find("car");
    ASSERT_TRUE(car);
    EXPECT_TRUE(car->getComponent<FindsPathOnWake>()->ok);
    frames(60 * 5);
    EXPECT_LT(std::hypot(car->transform().position().x - 10, car->transform().position().z - 10),
              0.2f);
}

}  // namespace
}  // namespace engine::test
