// Two engines in one process are two runs: each has its own knobs, its own data
// folder and its own simulated services, so an ad flow in one never shows in the
// other. Each engine runs its frames while it is the current one, as the engine
// requires; between the frames the newest engine is current.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Storage.h"
#include "engine/input/Input.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdScreen.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/EventFile.h"
#include "engine/sdk/SdkKnobs.h"
#include "engine/sdk/SdkSystem.h"
#include "tests/support/DataDir.h"

namespace {

namespace fs = std::filesystem;
using engine::CurrentEngine;
using engine::Engine;

engine::SdkKnobValues knobs(std::initializer_list<const char*> assignments) {
    engine::SdkKnobValues k;
    for (const char* a : assignments)
        EXPECT_EQ(engine::SdkKnobs::setAssignment(k, a), std::nullopt) << a;
    return k;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One run: an engine with input and the services, and the rewards its game heard.
struct EngineRun {
    EngineRun(fs::path folder, engine::SdkKnobValues startKnobs)
        : dir(std::move(folder)), eng(Engine::Options{.dataDir = dir}) {
        if (dir.empty()) dir = engine::Storage::dataDir();
        eng.addSubsystem(std::make_unique<engine::Input>());
        sdk = engine::SdkSystem::install(eng, {.knobs = std::move(startKnobs)});
    }

    // Runs `fn` with this engine current, as its frames are.
    template <typename Fn>
    auto as(Fn fn) {
        CurrentEngine current(eng);
        return fn();
    }
    void frames(int n) {
        as([&] {
            for (int i = 0; i < n; ++i)
                eng.runFrame(1.0f / 60.0f);
        });
    }

    fs::path dir;
    Engine eng;
    engine::SdkSystem* sdk = nullptr;
    std::vector<std::string> rewards;
};

class TwoEnginesTest : public ::testing::Test {
protected:
    void SetUp() override { root = testsupport::freshDataDir("crush-two-engines"); }
    void TearDown() override { fs::remove_all(root); }

    // Frames of both runs, one frame each in turn.
    void sideBySide(EngineRun& a, EngineRun& b, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            a.frames(1);
            b.frames(1);
        }
    }
    // Starts the mediation SDK of a run, its game listening for rewards.
    void start(EngineRun& run, const char* event) {
        run.as([&] {
            engine::AdMediation::rewardedVideoAdRewardedEvent().add(
                [&run](const engine::MediationPlacement&) { run.rewards.push_back("reward"); },
                &run);
            engine::AdMediation::init("key");
            engine::AnalyticsSdk::newDesignEvent(event);
        });
    }

    fs::path root;
};

TEST_F(TwoEnginesTest, EachRunsItsOwnAdFlowWithItsOwnKnobsAndFolder) {
    // A: the video loads fast and is watched. B: it loads slowly and the viewer
    // leaves before the reward point.
    EngineRun a(root / "a", knobs({"latency=0.2", "viewer=watch"}));
    EngineRun b(root / "b", knobs({"latency=1", "viewer=close-early"}));
    ASSERT_EQ(Engine::currentOrNull(), &b.eng);  // the newest engine
    EXPECT_FLOAT_EQ(a.as([] { return engine::SdkKnobs::values().latency; }), 0.2f);
    EXPECT_FLOAT_EQ(b.as([] { return engine::SdkKnobs::values().latency; }), 1.0f);

    start(a, "A_Start");
    start(b, "B_Start");
    sideBySide(a, b, 0.5f);
    EXPECT_TRUE(a.as(engine::AdMediation::isRewardedVideoAvailable));
    EXPECT_FALSE(b.as(engine::AdMediation::isRewardedVideoAvailable));

    // A's card holds A, not B.
    a.as(engine::AdMediation::showRewardedVideo);
    sideBySide(a, b, 0.1f);
    EXPECT_TRUE(a.as(engine::AdScreen::showing));
    EXPECT_TRUE(a.eng.held());
    EXPECT_FALSE(b.as(engine::AdScreen::showing));
    EXPECT_FALSE(b.eng.held());

    sideBySide(a, b, 0.6f);
    ASSERT_TRUE(b.as(engine::AdMediation::isRewardedVideoAvailable));
    b.as(engine::AdMediation::showRewardedVideo);
    sideBySide(a, b, 7.0f);

    EXPECT_FALSE(a.as(engine::AdScreen::showing));
    EXPECT_FALSE(b.as(engine::AdScreen::showing));
    EXPECT_EQ(a.as(engine::AdScreen::shownCount), 1);
    EXPECT_EQ(b.as(engine::AdScreen::shownCount), 1);
    EXPECT_EQ(a.rewards, std::vector<std::string>{"reward"});
    EXPECT_TRUE(b.rewards.empty());
    EXPECT_EQ(a.as([] { return engine::AdMediation::record().shows; }), 1);
    EXPECT_EQ(b.as([] { return engine::AdMediation::record().shows; }), 1);

    // Each run's events went to its own folder, and nothing to the process's.
    EXPECT_EQ(a.as(engine::EventFile::linesWritten), 1);
    EXPECT_EQ(b.as(engine::EventFile::linesWritten), 1);
    const std::string aEvents = readAll(a.dir / engine::EventFile::kFileName);
    const std::string bEvents = readAll(b.dir / engine::EventFile::kFileName);
    EXPECT_NE(aEvents.find("A_Start"), std::string::npos) << aEvents;
    EXPECT_EQ(aEvents.find("B_Start"), std::string::npos) << aEvents;
    EXPECT_NE(bEvents.find("B_Start"), std::string::npos) << bEvents;
    EXPECT_EQ(bEvents.find("A_Start"), std::string::npos) << bEvents;
    EXPECT_FALSE(fs::exists(root / engine::EventFile::kFileName));

    // A knob set on one run stays there.
    ASSERT_EQ(a.as([] { return engine::SdkKnobs::set("social", "down"); }), std::nullopt);
    EXPECT_FALSE(a.sdk->knobs().socialUp);
    EXPECT_TRUE(b.sdk->knobs().socialUp);
    EXPECT_EQ(Engine::currentOrNull(), &b.eng);
}

// What a run keeps of its folder is its own too: the lock, the faults a test
// injects, the date. The process's folder (set before any engine) is where an engine
// with none of its own goes, but nothing else of the process shows through.
TEST_F(TwoEnginesTest, EachRunHasItsOwnFolderLockFaultsAndDate) {
    using engine::Storage;
    const auto lock = [] { return Storage::lockDataDir(); };
    EngineRun a(root / "a", {});
    EngineRun b(root / "b", {});
    a.as([] {
        engine::Clock::setToday(engine::Date{2026, 1, 2});
        Storage::setWriteFault([](std::string_view name) { return name == "data.txt"; });
    });
    EXPECT_EQ(a.as(lock), Storage::LockResult::Locked);
    EXPECT_EQ(b.as(lock), Storage::LockResult::Locked);

    // B's saves land; A's fault and date stay A's.
    EXPECT_TRUE(b.as([] { return Storage::writeFile("data.txt", "b"); }));
    EXPECT_FALSE(a.as([] { return Storage::writeFile("data.txt", "a"); }));
    EXPECT_EQ(readAll(b.dir / "data.txt"), "b");
    EXPECT_FALSE(fs::exists(a.dir / "data.txt"));
    EXPECT_EQ(a.as(engine::Clock::today), (engine::Date{2026, 1, 2}));
    EXPECT_NE(b.as(engine::Clock::today), (engine::Date{2026, 1, 2}));
    EXPECT_EQ(a.as(Storage::dataDir), a.dir);
    EXPECT_EQ(b.as(Storage::dataDir), b.dir);

    // A third run on A's folder finds it in use, until A's run is over.
    {
        EngineRun c(a.dir, {});
        EXPECT_EQ(c.as(lock), Storage::LockResult::InUse);
        EXPECT_TRUE(c.as([] { return Storage::writeFile("data.txt", "c"); }));  // no fault
    }
    auto again = std::make_unique<EngineRun>(root / "b", engine::SdkKnobValues{});
    EXPECT_EQ(again->as(lock), Storage::LockResult::InUse);
    again.reset();

    // With no folder of its own a run takes the process's (this test's root).
    EngineRun d({}, {});
    EXPECT_EQ(d.as(Storage::dataDir), root);
    EXPECT_EQ(d.as(lock), Storage::LockResult::Locked);
}

TEST_F(TwoEnginesTest, ALockGoesWithItsRun) {
    using engine::Storage;
    const auto lock = [] { return Storage::lockDataDir(); };
    {
        EngineRun first(root / "a", {});
        ASSERT_EQ(first.as(lock), Storage::LockResult::Locked);
    }
    EngineRun second(root / "a", {});
    EXPECT_EQ(second.as(lock), Storage::LockResult::Locked);
}

TEST_F(TwoEnginesTest, ANewEngineIsACleanWorld) {
    {
        EngineRun first(root / "first", knobs({"latency=0", "viewer=click"}));
        start(first, "First");
        first.frames(3);
        first.as(engine::AdMediation::showRewardedVideo);
        first.frames(2);
        ASSERT_TRUE(first.as(engine::AdScreen::showing));  // gone with its engine, card up
    }
    EXPECT_EQ(Engine::currentOrNull(), nullptr);
    EngineRun second(root / "second", {});
    EXPECT_FALSE(engine::AdScreen::showing());
    EXPECT_EQ(engine::AdScreen::shownCount(), 0);
    EXPECT_FALSE(engine::AdMediation::initialized());
    EXPECT_EQ(engine::AdMediation::record().shows, 0);
    EXPECT_EQ(engine::SdkSystem::pendingCount(), 0u);
    EXPECT_EQ(engine::EventFile::linesWritten(), 0);
    EXPECT_EQ(engine::SdkKnobs::values().viewer, engine::Viewer::Watch);
    EXPECT_FALSE(engine::SdkKnobs::values().viewerSet);
}

TEST_F(TwoEnginesTest, AnEngineRunsItsFramesOnlyWhileCurrent) {
    EngineRun a(root / "a", {});
    EngineRun b(root / "b", {});
    EXPECT_DEATH(a.eng.runFrame(1.0f / 60.0f), "not the current one");
    a.frames(1);
    EXPECT_EQ(a.eng.time().frameCount, 1u);
    EXPECT_EQ(b.eng.time().frameCount, 0u);
}

// The older engine may go first: the newer one stays current, and once it is gone
// too no engine is.
TEST_F(TwoEnginesTest, EnginesMayGoInAnyOrder) {
    auto a = std::make_unique<EngineRun>(root / "a", engine::SdkKnobValues{});
    auto b = std::make_unique<EngineRun>(root / "b", engine::SdkKnobValues{});
    start(*a, "A");
    a.reset();
    EXPECT_EQ(Engine::currentOrNull(), &b->eng);
    b->frames(1);
    b.reset();
    EXPECT_EQ(Engine::currentOrNull(), nullptr);
}

}  // namespace
