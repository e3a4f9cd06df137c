#pragma once
// The real scenes ("logo", "levelup", "SA_Demo") with every engine subsystem a
// headless run has (a fresh game: default ad knobs, a record at its initial values)
// and a fresh data folder. Frames are 1/60 s.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Storage.h"
#include "engine/input/Input.h"
#include "engine/sdk/SdkKnobs.h"
#include "engine/setup/Subsystems.h"
#include "engine/ui/UiQueries.h"
#include "game/GameContent.h"
#include "game/progress/Playerinfo.h"
#include "tests/game/FreshGame.h"
#include "tests/support/DataDir.h"
#include "tests/support/Frames.h"

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::freshDataDir("crush-menus");
        eng = testsupport::freshGame();
    }
    void TearDown() override {
        eng.reset();
        std::filesystem::remove_all(dir);
    }

    // Loads a scene and runs its first frame (the save is read there).
    void load(const char* scene) {
        ASSERT_TRUE(eng->loadSceneNow(scene));
        frames(1);
    }
    void frames(int n) { testsupport::frames(*eng, n); }
    void seconds(float s) { testsupport::seconds(*eng, s); }
    // Presses and releases the pointer on a shown element, as a finger would.
    bool click(engine::GameObject* o) {
        if (!o) return false;
        const auto at = engine::ui::screenCenterOf(*o);
        if (!at) return false;
        engine::Input::get()->pointerDown(*at);
        frames(1);
        engine::Input::get()->pointerUp(*at);
        frames(1);
        return true;
    }
    void key(const char* name) {
        engine::Input::get()->key(name, true);
        frames(1);
        engine::Input::get()->key(name, false);
        frames(1);
    }
    engine::GameObject* find(const char* path) { return engine::find(path, true); }
    template <typename T>
    T* component() {
        return engine::world().findObjectOfType<T>(true);
    }
    std::string saved() { return engine::Storage::readFile(Playerinfo::kSaveFile).value_or(""); }
    // The design events written so far, one text each.
    std::string analytics() { return engine::Storage::readFile("analytics.jsonl").value_or(""); }

    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> eng;
};
