#pragma once
// The real match scene "SA_Demo" with every engine subsystem a headless run has (a
// fresh game: default ad knobs, a record at its initial values) and a fresh data
// folder. Frames are 1/60 s.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Storage.h"
#include "engine/input/Input.h"
#include "engine/setup/Subsystems.h"
#include "game/GameContent.h"
#include "game/SceneNames.h"
#include "game/progress/Playerinfo.h"
#include "tests/game/FreshGame.h"
#include "tests/support/DataDir.h"
#include "tests/support/Frames.h"

class MatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::freshDataDir("crush-match");
        eng = testsupport::freshGame();
    }
    void TearDown() override {
        eng.reset();
        std::filesystem::remove_all(dir);
    }

    // Loads the match and runs its first frame (the save is read there).
    void startMatch() {
        ASSERT_TRUE(eng->loadSceneNow(names::kMatchScene));
        frames(1);
    }
    void frames(int n) { testsupport::frames(*eng, n); }
    void seconds(float s) { testsupport::seconds(*eng, s); }
    engine::Input& input() { return *engine::Input::get(); }

    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> eng;
};
