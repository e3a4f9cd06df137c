#pragma once
// A headless engine with input and the simulated services, a fresh data folder, the
// player's record at its initial values, and the "ads_boot" scene: the AdServices
// object alone. Reads back what went to analytics.

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/input/Input.h"
#include "engine/sdk/AdScreen.h"
#include "engine/sdk/EventFile.h"
#include "engine/sdk/SdkKnobs.h"
#include "engine/sdk/SdkSystem.h"
#include "game/ads/AdServices.h"
#include "game/ads/InterstitialAdScene.h"
#include "game/ads/RewardedVideoAdScene.h"
#include "game/progress/Playerinfo.h"
#include "tests/game/FreshGame.h"
#include "tests/support/DataDir.h"
#include "tests/support/Frames.h"

class AdsFixture : public ::testing::Test {
protected:
    static constexpr const char* kScene = "ads_boot";

    void SetUp() override {
        dir = testsupport::freshDataDir("crush-ads");
        testsupport::freshRecord();
        registerAdContent();
        engine::SceneRegistry::registerScene(kScene,
                                             [](engine::SceneBuilder& s) { addAdServices(s); });
        eng = std::make_unique<engine::Engine>();
        input = eng->addSubsystem(std::make_unique<engine::Input>());
        engine::SdkSystem::install(*eng, {});
        (void)engine::Log::takeCaptured();
    }
    void TearDown() override {
        eng.reset();
        std::filesystem::remove_all(dir);
    }

    void knob(const char* name, const char* value) {
        ASSERT_EQ(engine::SdkKnobs::set(name, value), std::nullopt);
    }

    // Loads the scene and runs its first frame (every Start).
    void boot() {
        ASSERT_TRUE(eng->loadSceneNow(kScene));
        frames(1);
    }
    void frames(int n) { testsupport::frames(*eng, n); }
    void seconds(float s) { testsupport::seconds(*eng, s); }

    static RewardedVideoAdScene& rewarded() {
        RewardedVideoAdScene* b = RewardedVideoAdScene::current();
        if (!b) throw std::runtime_error("no rewarded video broker");
        return *b;
    }
    static InterstitialAdScene& interstitial() {
        InterstitialAdScene* b = InterstitialAdScene::current();
        if (!b) throw std::runtime_error("no interstitial broker");
        return *b;
    }

    // Every line of the event file.
    std::vector<nlohmann::json> lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "analytics.jsonl");
        for (std::string l; std::getline(in, l);)
            out.push_back(nlohmann::json::parse(l));
        return out;
    }
    // The design event texts, and the app event texts (their "fb_description"), in order.
    std::vector<std::string> designs() const {
        std::vector<std::string> out;
        for (const auto& l : lines())
            if (l["sdk"] == "analytics") out.push_back(l["name"]);
        return out;
    }
    std::vector<std::string> apps() const {
        std::vector<std::string> out;
        for (const auto& l : lines())
            if (l["sdk"] == "social") out.push_back(l["params"]["fb_description"]);
        return out;
    }
    // Texts sent since the mark (both lists).
    void mark() { m_mark = lines().size(); }
    std::vector<std::string> designsSinceMark() const { return since("analytics", "name"); }
    std::vector<std::string> appsSinceMark() const { return since("social", "fb_description"); }

    // The texts that do not start with `prefix` (to leave out the other broker's).
    static std::vector<std::string> without(std::vector<std::string> v, std::string_view prefix) {
        std::erase_if(v, [&](const std::string& t) { return t.starts_with(prefix); });
        return v;
    }
    static int count(const std::vector<std::string>& v, const std::string& s) {
        return static_cast<int>(std::count(v.begin(), v.end(), s));
    }
    // Log lines since the last call that contain `text`.
    static int logged(std::string_view text) {
        int n = 0;
        for (const std::string& l : engine::Log::takeCaptured())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }

    // For each text, the log lines since the last call that contain it.
    static std::vector<int> loggedEach(std::initializer_list<std::string_view> texts) {
        const auto log = engine::Log::takeCaptured();
        std::vector<int> out;
        for (std::string_view t : texts)
            out.push_back(
                static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
                    return l.find(t) != std::string::npos;
                })));
        return out;
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> eng;
    engine::Input* input = nullptr;

private:
    std::vector<std::string> since(const char* sdk, const char* field) const {
        std::vector<std::string> out;
        const auto all = lines();
        for (std::size_t i = m_mark; i < all.size(); ++i) {
            if (all[i]["sdk"] != sdk) continue;
            out.push_back(std::string(sdk) == "social" ? all[i]["params"][field] : all[i][field]);
        }
        return out;
    }
    std::size_t m_mark = 0;
};

// Counts raises of the two broker events while it lives.
struct EventCounter {
    std::vector<std::string> rewards;
    int interstitials = 0;
    EventCounter() {
        RewardedVideoAdScene::RewardedVideo.add(
            [this](const std::string& t) { rewards.push_back(t); }, this);
        InterstitialAdScene::Interstitial.add([this] { ++interstitials; }, this);
    }
    ~EventCounter() {
        RewardedVideoAdScene::RewardedVideo.remove(this);
        InterstitialAdScene::Interstitial.remove(this);
    }
};
