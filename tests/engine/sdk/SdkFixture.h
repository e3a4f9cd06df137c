#pragma once
// A headless engine with input and the simulated services, a fresh data folder and
// every knob at its default (a new engine's services start afresh).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/input/Input.h"
#include "engine/sdk/SdkKnobs.h"
#include "engine/sdk/SdkSystem.h"
#include "tests/support/DataDir.h"
#include "tests/support/Frames.h"

class SdkFixture : public ::testing::Test {
protected:
    // headless false: as in the window, where the player closes the ads.
    explicit SdkFixture(bool headless = true)
        : sdk(engine::SdkSystem::install(eng, {.headless = headless})) {}

    void SetUp() override {
        dir = testsupport::freshDataDir("crush-sdk");
        (void)engine::Log::takeCaptured();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void frames(int n) { testsupport::frames(eng, n); }
    void seconds(float s) { testsupport::seconds(eng, s); }
    void knob(const char* name, const char* value) {
        ASSERT_EQ(engine::SdkKnobs::set(name, value), std::nullopt);
    }

    std::filesystem::path dir;
    engine::Engine eng;
    engine::Input* input = eng.addSubsystem(std::make_unique<engine::Input>());
    engine::SdkSystem* sdk;
};
