#pragma once
// The navigation subsystem: the walkable mesh of the scene (Recast), path queries
// (Detour) and the agents that walk it (DetourCrowd).
//
// The mesh is built from the scene's NavGroundBox and NavObstacleBox components when
// a scene loads (during a background load, on the loader thread, from the new
// scene's own objects), and installed just before the scene's objects wake. Tests and
// fixture scenes build it from the live world with buildFromWorld(). The build time is
// written to the log.
//
// Agents move in beforeUpdate, once a frame before Update, by that frame's time.

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/core/DebugDraw.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

namespace detail {
class NavWorld;
struct NavMeshData;
}  // namespace detail

// How the walkable mesh is voxelised and simplified. Lengths in world units.
struct NavMeshSettings {
    float cellSize = 0.5f;     // horizontal voxel size
    float cellHeight = 0.25f;  // vertical voxel size (a power of two keeps y = 0 exact)
    float agentHeight = 2.0f;  // headroom an agent needs
    // How far the mesh keeps from walls and edges: 1.5 keeps the corners of a 2 x 4
    // vehicle off the walls when it turns along them.
    float agentRadius = 1.5f;
    float agentMaxClimb = 0.5f;
    float agentMaxSlope = 45.0f;    // degrees
    float regionMinSize = 8.0f;     // cells (squared): smaller islands are dropped
    float regionMergeSize = 20.0f;  // cells (squared)
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 6.0f;  // cells
    float detailSampleMaxError = 1.0f;  // cell heights
};

// The walkable mesh as triangles: three indices per triangle into `vertices`.
// Vertices shared by neighbouring triangles appear once.
struct NavMeshTriangulation {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
};

struct NavBuildReport {
    bool ok = false;
    std::string error;  // why not, when !ok
    int polygons = 0;
    int triangles = 0;
    double milliseconds = 0.0;
    bool fromCache = false;  // loaded from the data folder's copy of an identical build
    bool baked = false;      // made ahead of time and built into the program
};

class Navigation : public Subsystem {
public:
    Navigation();
    ~Navigation() override;
    const char* name() const override { return "navigation"; }

    // Adds a navigation subsystem to the engine and returns it.
    static Navigation& install(Engine& engine);
    // The current engine's navigation, or nullptr.
    static Navigation* get();

    // A mesh made ahead of time: the bytes of a data-folder copy of a build (as a
    // build writes it), used in place of any later build with the same settings and
    // boxes. A build step bakes the built-in arena's mesh into the program this way, so
    // the first match of a new player builds nothing; every other arena is built as
    // before. The bytes must last as long as the process (static data).
    static void addBakedMesh(std::span<const unsigned char> file);

    const NavMeshSettings& settings() const { return m_settings; }
    // Used by the next build.
    void setSettings(const NavMeshSettings& settings) { m_settings = settings; }

    // Builds the mesh from the marked boxes on the live world's active objects and
    // installs it at once. Agents on the old mesh move over to the new one.
    NavBuildReport buildFromWorld();
    bool hasMesh() const;

    // The walkable mesh (empty with no mesh). Made once per build; the reference
    // stays valid until the next build or scene switch.
    const NavMeshTriangulation& CalculateTriangulation() const;

    // The nearest point of the mesh within `maxDistance` of `point` (horizontally and
    // vertically), or false when there is none.
    [[nodiscard]] bool samplePosition(Vec3 point, float maxDistance, Vec3& onMesh) const;
    // As samplePosition, but only points an agent standing at `from` can walk to (the
    // same connected part of the mesh); false when there is none within `maxDistance`.
    [[nodiscard]] bool sampleReachablePosition(Vec3 point, Vec3 from, float maxDistance,
                                               Vec3& onMesh) const;

    // The walkable mesh's polygon edges, and each walking agent's way ahead (its
    // position through the corners it steers for) and destination, for the debug view.
    void debugDraw(DebugDraw& draw) const;

    void beforeUpdate(float deltaTime) override;
    void prepareScene(SceneBuilder& scene) override;
    void installScene(SceneBuilder& scene) override;

    detail::NavWorld& world() { return *m_world; }

private:
    NavMeshSettings m_settings;
    std::unique_ptr<detail::NavWorld> m_world;

    // Made by prepareScene (maybe on the loader thread), taken by installScene.
    std::mutex m_stagingMutex;
    const SceneBuilder* m_stagedFor = nullptr;
    std::unique_ptr<detail::NavMeshData> m_staged;
};

}  // namespace engine
