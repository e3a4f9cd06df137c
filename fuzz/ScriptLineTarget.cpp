// Fuzz target: the script runner on a small yard scene. Any script text must end as a
// pass or a "FILE:LINE:" failure, never a crash or an escaped exception, and every
// line the runner prints must be safe text (UTF-8 without control bytes).
//
// The yard holds what the runner's commands reach: a probe with a field of each kind,
// a hidden object, a crate that destroys itself after half a second (targets that
// outlive their object), a record, and a data folder with a file that is not UTF-8.
// A run stops after kFrameBudget frames, as if its window had closed, so "frames
// 1000000" costs no more than "frames 120".

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "app/ScriptRunner.h"
#include "app/ScriptSyntax.h"
#include "engine/core/Log.h"
#include "engine/core/Records.h"
#include "engine/core/Storage.h"
#include "engine/input/Input.h"

namespace {

constexpr int kFrameBudget = 120;

class Probe : public engine::Component {
public:
    int steps = 0;
    float speed = 2.5f;
    engine::Vec3 offset{1, 2, 3};
    std::vector<int> list{4, 5, 6};
    std::vector<float> weights{0.5f};
    std::string label = "hello";
    bool flag = false;
    void FixedUpdate() override { ++steps; }
    void reflect(engine::Fields& f) override {
        f.add("steps", steps).add("speed", speed).add("offset", offset).add("list", list);
        f.add("weights", weights).add("label", label).add("flag", flag);
    }
};

class Crate : public engine::Component {
public:
    int hp = 100;
    void Start() override { engine::world().destroy(&gameObject(), 0.5f); }
    void FixedUpdate() override { hp -= 1; }
    void reflect(engine::Fields& f) override { f.add("hp", hp); }
};

struct YardRecord {
    int gold = 1000;
    std::vector<int> skins{0};
} g_record;

engine::Engine& yard() {
    static engine::Engine* engine = [] {
        engine::Log::setStderrEnabled(false);
        const auto dir = std::filesystem::temp_directory_path() /
                         ("crush-fuzz-script-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::Storage::setDataDir(dir);
        if (!engine::Storage::writeFile("data.txt.bad", std::string_view("|12\xFF\x00\xC3|9|", 9)))
            std::abort();
        engine::SceneRegistry::registerScene("yard", [](engine::SceneBuilder& b) {
            engine::GameObject* canvas = b.create("Canvas");
            b.create("txt", canvas)->setActive(false);
            engine::GameObject* probe = b.create("probe");
            probe->setTag("Player");
            probe->addComponent<Probe>();
            b.create("crate")->addComponent<Crate>();
            b.create("Main Camera", canvas);
        });
        engine::registerRecord("Yard", [](engine::Fields& f) {
            f.add("gold", g_record.gold).add("skins", g_record.skins);
        });
        auto* e = new engine::Engine();  // lives for the whole fuzzing process
        e->addSubsystem(std::make_unique<engine::Input>());
        return e;
    }();
    return *engine;
}

void requireSafe(std::string_view stream, const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (script::printable(line) != line) {
            std::fprintf(stderr, "the runner printed unsafe text to %.*s: %s\n",
                         static_cast<int>(stream.size()), stream.data(),
                         script::printable(line).c_str());
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& engine = yard();
    g_record = YardRecord{};
    if (!engine.loadSceneNow("yard")) std::abort();

    int frames = 0;
    std::ostringstream out, err;
    ScriptRunner runner(
        engine,
        [&] {
            if (++frames > kFrameBudget) return false;
            engine.runFrame(1.0f / 60.0f);
            return true;
        },
        out, err);
    const int status =
        runner.runText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    if (status != 0 && status != 1) std::abort();
    if (status == 1 && err.str().rfind("fuzz.txt:", 0) != 0) {
        std::fprintf(stderr, "a failure without FILE:LINE: %s\n",
                     script::printable(err.str()).c_str());
        std::abort();
    }
    requireSafe("the output", out.str());
    requireSafe("the errors", err.str());
    (void)engine::Log::takeCaptured();
    return 0;
}
