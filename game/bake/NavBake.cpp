// crush-navbake OUT.cpp: the build step that bakes the built-in arena's walkable mesh
// (BakedArenaMesh.h). It loads the match scene headless, as the program does for a new
// player, in an empty data folder of its own; the build of the mesh writes its copy
// there, and those bytes become OUT.cpp. A change to the arena or to the mesh build
// rebuilds this program, so the mesh is baked again.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/setup/Subsystems.h"
#include "game/GameContent.h"
#include "game/SceneNames.h"

namespace fs = std::filesystem;

namespace {

int fail(const std::string& why) {
    std::fprintf(stderr, "crush-navbake: %s\n", why.c_str());
    return 1;
}

// The one mesh file the scene's build left in `folder`; empty when there is not
// exactly one.
std::vector<unsigned char> meshFileIn(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("navmesh-") && name.ends_with(".bin")) found.push_back(e.path());
    }
    if (found.size() != 1) return {};
    std::ifstream in(found.front(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string sourceFor(const std::vector<unsigned char>& bytes) {
    std::string out =
        "// Made by crush-navbake when the program was built; do not edit (BakedArenaMesh.h).\n"
        "#include \"game/bake/BakedArenaMesh.h\"\n\n"
        "#include \"engine/nav/Navigation.h\"\n\n"
        "namespace {\n\n"
        "alignas(8) const unsigned char kMesh[] = {\n";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += std::to_string(bytes[i]);
        out += (i + 1) % 24 == 0 || i + 1 == bytes.size() ? ",\n" : ",";
    }
    out +=
        "};\n\n"
        "}  // namespace\n\n"
        "std::span<const unsigned char> bakedArenaMesh() {\n"
        "    return kMesh;\n"
        "}\n\n"
        "void registerBakedArenaMesh() {\n"
        "    static const bool once = (engine::Navigation::addBakedMesh(kMesh), true);\n"
        "    (void)once;\n"
        "}\n";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return fail("usage: crush-navbake OUT.cpp");
    const fs::path outPath = argv[1];
    std::string pattern = (fs::temp_directory_path() / "crush-navbake-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return fail("cannot make a folder in " + pattern);
    const fs::path folder = pattern;

    engine::Log::setStderrLevel(engine::LogType::Warning);
    // As a headless run: no sound is made, so none is synthesised in the background.
    engine::ClipLibrary::setBackgroundSynthesis(false);
    registerGameContent();
    std::vector<unsigned char> bytes;
    {
        engine::Engine::Options options;  // the program's own seed
        options.dataDir = folder;
        engine::Engine engine(options);
        engine::installHeadless(engine);
        if (!engine.loadSceneNow(names::kMatchScene)) return fail("no match scene");
        bytes = meshFileIn(folder);
    }
    std::error_code error;
    fs::remove_all(folder, error);
    if (bytes.empty()) return fail("the match scene's build left no single mesh file");

    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out << sourceFor(bytes);
    if (!out.flush()) return fail("cannot write " + outPath.string());
    return 0;
}
