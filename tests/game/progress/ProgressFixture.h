#pragma once
// A fresh data folder, a set local date, a record at its initial values and an
// engine with the "progress_boot" scene: one object carrying the GameManager.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "game/progress/GameManager.h"
#include "game/progress/Playerinfo.h"
#include "tests/game/FreshGame.h"
#include "tests/support/DataDir.h"

class ProgressFixture : public ::testing::Test {
protected:
    static constexpr const char* kBootScene = "progress_boot";

    void SetUp() override {
        dir = testsupport::freshDataDir("crush-progress");
        testsupport::freshRecord();
        engine::SceneRegistry::registerScene(kBootScene, [](engine::SceneBuilder& scene) {
            scene.create("GameManager")->addComponent<GameManager>();
        });
        eng = std::make_unique<engine::Engine>();
        setDay(14);
        (void)engine::Log::takeCaptured();
    }

    void TearDown() override {
        eng.reset();
        std::filesystem::remove_all(dir);
    }

    static void setDay(int day) { engine::Clock::setToday(engine::Date{2024, 5, day}); }

    // Loads the boot scene (again) and runs its first frame, where Start reads the save.
    void launch() {
        ASSERT_TRUE(eng->loadSceneNow(kBootScene));
        eng->runFrame(1.0f / 60);
    }

    static void writeSave(std::string_view text) {
        ASSERT_TRUE(engine::Storage::writeFile(Playerinfo::kSaveFile, text));
    }
    static std::string readFile(std::string_view name) {
        return engine::Storage::readFile(name).value_or("<missing>");
    }

    // Log lines since the last call that are errors tagged "save" and mention `word`.
    static int saveErrorsMentioning(std::string_view word) {
        int n = 0;
        for (const std::string& line : engine::Log::takeCaptured())
            if (line.starts_with("error [save]") && line.find(word) != std::string::npos) ++n;
        return n;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> eng;
};
