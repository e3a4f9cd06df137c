// The built-in arena's walkable mesh, baked when the program is built, is byte for
// byte the mesh a new player's first match builds; with it handed over, that match
// builds nothing, and an arena of another seed is still built at run time.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/nav/Navigation.h"
#include "game/SceneNames.h"
#include "game/bake/BakedArenaMesh.h"
#include "tests/game/FreshGame.h"
#include "tests/support/DataDir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

struct MatchMesh {
    std::vector<Bytes> files;  // the mesh files the load left in the data folder
    engine::NavMeshTriangulation triangles;
};

// The match loaded headless with `seed` in an empty data folder of its own.
MatchMesh loadMatch(const fs::path& dir, std::uint64_t seed) {
    fs::remove_all(dir);
    engine::Engine::Options options;
    options.seed = seed;
    options.dataDir = dir;
    auto eng = testsupport::freshGame({}, options);
    EXPECT_TRUE(eng->loadSceneNow(names::kMatchScene));
    MatchMesh out;
    engine::Navigation* nav = engine::Navigation::get();
    EXPECT_TRUE(nav && nav->hasMesh());
    if (nav) out.triangles = nav->CalculateTriangulation();
    if (fs::exists(dir))
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("navmesh-")) {
                std::ifstream in(e.path(), std::ios::binary);
                out.files.emplace_back(std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>());
            }
    return out;
}

TEST(BakedArenaMeshTest, IsWhatTheFirstMatchBuildsAndSparesItTheBuild) {
    const fs::path base = testsupport::freshDataDir("crush-bake");
    const std::span<const unsigned char> baked = bakedArenaMesh();
    const std::uint64_t seed = engine::Engine::Options{}.seed;

    // Nothing handed over yet: the match builds its mesh and keeps its copy.
    const MatchMesh built = loadMatch(base / "built", seed);
    ASSERT_EQ(built.files.size(), 1u);
    EXPECT_EQ(built.files[0], Bytes(baked.begin(), baked.end()));

    registerBakedArenaMesh();
    const MatchMesh loaded = loadMatch(base / "baked", seed);
    EXPECT_TRUE(loaded.files.empty()) << "the match built its mesh again";
    EXPECT_EQ(loaded.triangles.indices, built.triangles.indices);
    EXPECT_EQ(loaded.triangles.vertices, built.triangles.vertices);
    EXPECT_FALSE(built.triangles.indices.empty());

    // Another seed lays out another city: built at run time, not the baked mesh.
    const MatchMesh other = loadMatch(base / "other", 7);
    ASSERT_EQ(other.files.size(), 1u);
    EXPECT_NE(other.files[0], Bytes(baked.begin(), baked.end()));
    EXPECT_NE(other.triangles.indices, built.triangles.indices);
    fs::remove_all(base);
}

}  // namespace
