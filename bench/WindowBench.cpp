// The window benchmark: the real match of "SA_Demo" in the game window, the autopilot
// at the wheel, for a fixed number of frames drawn as fast as they go (no vsync, no
// cap). Prints frames a second, the median and 99th percentile frame time, the draw
// calls and triangles of a frame and the process's peak memory. Run it through
// scripts/bench-window, which also pins it to two processors.
//
//   bench_window [--frames N] [--msaa 0|2|4] [--render-scale auto|PERCENT] [--size WxH]
//                [--steady] [--profile-out FILE.csv] [--screenshot FILE.png --screenshot-at N]

#include <fmt/format.h>
#include <sys/resource.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "HookMeans.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameProfileCsv.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/render/GameWindow.h"
#include "engine/setup/Subsystems.h"
#include "game/GameContent.h"
#include "game/SceneNames.h"
#include "game/diagnostics/Autopilot.h"

namespace {

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    const auto k =
        std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 1200;
    int msaa = -1;
    int renderScale = -1;
    std::string profileOut;
    bool steady = false;
    std::string size;
    std::string screenshot;
    int screenshotAt = 0;
    CLI::App cli{
        "The match in the window with the autopilot: fps, frame times, draw calls, peak memory."};
    cli.add_option("--frames", frames, "frames to draw")->check(CLI::PositiveNumber);
    cli.add_option("--msaa", msaa, "anti-aliasing samples (default: the game's own choice)")
        ->check(CLI::IsMember({0, 2, 4}));
    cli.add_option("--render-scale", renderScale,
                   "the 3D scene's resolution in percent of each side, 10 to 100, or auto "
                   "(default: the game's own choice)")
        ->transform(CLI::Transformer(std::map<std::string, std::string>{{"auto", "-1"}}))
        ->check(CLI::Range(10, 100) | CLI::IsMember({-1}));
    cli.add_option("--size", size, "the window's size in points, WxH (default: the game's own)")
        ->check(
            [](const std::string& text) -> std::string {
                int w = 0, h = 0;
                char tail = 0;
                if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 ||
                    w > 8192 || h > 8192)
                    return "--size wants WIDTHxHEIGHT, each 64 to 8192 (540x960), not \"" + text +
                           "\"";
                return {};
            },
            "WxH");
    cli.add_option("--profile-out", profileOut,
                   "also write the frame profile, one CSV row a frame");
    cli.add_flag("--steady", steady,
                 "game frames of exactly 1/60 s however long they take to draw, so that two "
                 "builds draw the same frames (for before/after comparisons)");
    cli.add_option("--screenshot", screenshot,
                   "also save the window as drawn at the frame --screenshot-at gives (with "
                   "--steady, the same picture from every build)");
    cli.add_option("--screenshot-at", screenshotAt, "the frame to save, from 1 (default: the last)")
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(cli, argc, argv);
    if (screenshotAt == 0 || screenshotAt > frames) screenshotAt = frames;

    const auto start = std::chrono::steady_clock::now();
    engine::Storage::setDataDir(std::filesystem::temp_directory_path() / "crush-bench-window");
    engine::Log::setStderrLevel(engine::LogType::Error);
    registerGameContent();
    engine::Engine engine;
    engine::installWindowed(engine);

    engine::GameWindow::Options windowOptions;
    // The work, not the display's refresh: neither vsync nor the cap that replaces it.
    // The settings say so too: the window follows them whenever the match changes one
    // (the first match's hint marks itself seen), and their defaults are vsync and a cap
    // at the display's rate.
    windowOptions.vsync = engine.settings().vsync = false;
    windowOptions.fpsCap = engine.settings().fpsCap = 0;
    engine.settings().renderScale = renderScale;
    windowOptions.msaa = msaa;
    windowOptions.renderScale = renderScale;
    if (!size.empty())
        std::sscanf(size.c_str(), "%dx%d", &windowOptions.width, &windowOptions.height);
    std::string error;
    auto window = engine::GameWindow::open(engine, windowOptions, error);
    if (!window) {
        fmt::print(stderr, "bench_window: {}\n", error);
        return 2;
    }
    std::unique_ptr<engine::FrameProfileCsv> csv;
    if (!profileOut.empty()) csv = std::make_unique<engine::FrameProfileCsv>(profileOut);
    engine.loadSceneNow(names::kMatchScene);
    engine::createObject("Autopilot")->addComponent<Autopilot>();

    std::vector<double> totals;
    totals.reserve(static_cast<std::size_t>(frames));
    double drawCalls = 0.0, triangles = 0.0, firstFrameS = 0.0;
    HookMeans hooks;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const auto loopStart = last;
    float dt = 1.0f / 60.0f;
    for (int i = 0; i < frames; ++i) {
        if (!screenshot.empty() && i + 1 == screenshotAt) window->requestScreenshot(screenshot);
        if (!window->step(dt)) break;
        const engine::FrameProfile& p = engine.profile();
        if (i == 0) firstFrameS = std::chrono::duration<double>(Clock::now() - start).count();
        if (csv) csv->write(engine.time().frameCount, p);
        totals.push_back(p.total);
        hooks.add(p);
        drawCalls += p.drawCalls;
        triangles += static_cast<double>(p.triangles);
        const auto now = Clock::now();
        if (!steady)
            dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0001f, 0.25f);
        last = now;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - loopStart).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double n = std::max<double>(1.0, static_cast<double>(totals.size()));
    fmt::print("window {}x{}, {}x anti-aliasing{}, scene at {:.0f} %, {} frames\n",
               windowOptions.width, windowOptions.height, window->msaaSamples(),
               window->softwareRenderer() ? " (software renderer)" : "",
               100.0f * window->sceneScale(), totals.size());
    fmt::print("fps {:.1f}  p50 {:.2f} ms  p99 {:.2f} ms  draw calls {:.0f}  triangles {:.0f}\n",
               static_cast<double>(totals.size()) / wall, quantile(totals, 0.50),
               quantile(totals, 0.99), drawCalls / n, triangles / n);
    fmt::print("first frame {:.3f} s after start  peak memory {:.1f} MiB\n", firstFrameS,
               static_cast<double>(usage.ru_maxrss) / 1024.0);
    fmt::print("a frame's subsystem hooks (mean ms):");
    for (const auto& [row, ms] : hooks.means())
        fmt::print("  {} {:.3f}", row, ms);
    fmt::print("\n");
    return 0;
}
