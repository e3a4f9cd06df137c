/*
 * Turns the marked ground and obstacle boxes into a walkable mesh and hands it to the NavWorld,
 * which answers the queries and moves the agents. A scene load does this in two steps:
 * prepareScene builds and stages a mesh under a mutex, and installScene later takes it.
 * buildFromWorld skips the staging and installs directly. Both paths share the same box collection
 * and logged build.
 */
#include "engine/nav/Navigation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavBox.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavWorld.h"

namespace engine {
namespace {

// Returned by reference when there is no mesh, so it has to outlive every caller.
const NavMeshTriangulation kNoTriangles;

// A template so that the live world's and the scene builder's lists both fit. Boxes that are
// disabled or on inactive objects are left out.
template <typename Objects>
std::vector<detail::NavBoxInput> collectBoxes(const Objects& grounds,
                                              const std::vector<NavObstacleBox*>& obstacles) {
    std::vector<detail::NavBoxInput> boxes;
    auto counts = [](const NavBox* b) {
        return b->enabled() && b->gameObject().activeInHierarchy();
    };
    for (const NavBox* b : grounds)
        if (counts(b)) boxes.push_back({b->worldCorners(), true});
    for (const NavBox* b : obstacles)
        if (counts(b)) boxes.push_back({b->worldCorners(), false});
    return boxes;
}

// The report is filled by the build, so it is read only afterwards.
std::unique_ptr<detail::NavMeshData> buildLogged(const NavMeshSettings& settings,
                                                 const std::vector<detail::NavBoxInput>& boxes,
                                                 std::string_view where, NavBuildReport& report) {
    auto mesh = detail::buildNavMesh(settings, boxes, report);
    if (report.ok)
        logInfo("nav",
                "walkable mesh of {}: {} polygons, {} triangles from {} boxes in {:.1f} ms{}",
                where, report.polygons, report.triangles, boxes.size(), report.milliseconds,
                report.baked       ? " (baked)"
                : report.fromCache ? " (cached)"
                                   : "");
    else
        logWarning("nav", "no walkable mesh for {}: {}", where, report.error);
    return mesh;
}

}  // namespace

Navigation::Navigation() : m_world(std::make_unique<detail::NavWorld>()) {}
// Defined here because the header only forward-declares the types its unique_ptrs delete.
Navigation::~Navigation() = default;

Navigation& Navigation::install(Engine& engine) {
    return *engine.addSubsystem(std::make_unique<Navigation>());
}

Navigation* Navigation::get() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<Navigation>() : nullptr;
}

NavBuildReport Navigation::buildFromWorld() {
    World& world = Engine::current().world();
    const auto boxes = collectBoxes(world.findObjectsOfType<NavGroundBox>(),
                                    world.findObjectsOfType<NavObstacleBox>());
    NavBuildReport report;
    m_world->install(buildLogged(m_settings, boxes, "the live world", report));
    return report;
}

void Navigation::addBakedMesh(std::span<const unsigned char> file) {
    detail::addBakedNavMesh(file);
}

bool Navigation::hasMesh() const {
    return m_world->mesh() != nullptr;
}

const NavMeshTriangulation& Navigation::CalculateTriangulation() const {
    return m_world->mesh() ? m_world->mesh()->triangulation : kNoTriangles;
}

bool Navigation::samplePosition(Vec3 point, float maxDistance, Vec3& onMesh) const {
    std::uint64_t ref = 0;
    Vec3 found;
    // The search covers a box, whose corners lie beyond maxDistance: with 2, a point off by (2, 0,
    // 2) is found but is 2.83 away, so the length check rejects it. `onMesh` is written only on
    // success.
    if (!m_world->nearestPoint(point, Vec3(maxDistance), found, ref)) return false;
    if (glm::length(found - point) > maxDistance) return false;
    onMesh = found;
    return true;
}

bool Navigation::sampleReachablePosition(Vec3 point, Vec3 from, float maxDistance,
                                         Vec3& onMesh) const {
    Vec3 found;
    if (!m_world->nearestPointJoinedTo(point, Vec3(maxDistance), from, found)) return false;
    if (glm::length(found - point) > maxDistance) return false;
    onMesh = found;
    return true;
}

void Navigation::debugDraw(DebugDraw& draw) const {
    m_world->debugDraw(draw);
}

void Navigation::beforeUpdate(float deltaTime) {
    m_world->update(deltaTime);
}

void Navigation::prepareScene(SceneBuilder& scene) {
    const auto boxes = collectBoxes(scene.componentsOfType<NavGroundBox>(),
                                    scene.componentsOfType<NavObstacleBox>());
    std::unique_ptr<detail::NavMeshData> mesh;
    // With no boxes nothing is built or logged, and a null mesh is staged.
    if (!boxes.empty()) {
        NavBuildReport report;
        mesh = buildLogged(m_settings, boxes, "scene \"" + scene.sceneName() + "\"", report);
    }
    // Locked only for the handover, so the build itself never holds the mutex.
    std::lock_guard lock(m_stagingMutex);
    m_stagedFor = &scene;
    m_staged = std::move(mesh);
}

void Navigation::installScene(SceneBuilder& scene) {
    std::unique_ptr<detail::NavMeshData> mesh;
    {
        std::lock_guard lock(m_stagingMutex);
        // The scene's address is only compared, never followed. A mesh staged for another scene is
        // not installed, and the stage is emptied either way.
        if (m_stagedFor == &scene) mesh = std::move(m_staged);
        m_stagedFor = nullptr;
        m_staged.reset();
    }
    // A scene without navigation geometry has no mesh.
    m_world->install(std::move(mesh));
}

}  // namespace engine
