// The analytics event file: one flushed JSON line an event, roll-over, and a write
// failure that is logged once and stops nothing.

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/SocialSdk.h"
#include "tests/engine/sdk/SdkFixture.h"

namespace {

using engine::EventFile;
using Json = nlohmann::json;

std::vector<Json> readLines(const std::filesystem::path& file) {
    std::vector<Json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(Json::parse(line));
    return out;
}

int errorsMentioning(std::string_view word) {
    int n = 0;
    for (const std::string& l : engine::Log::takeCaptured())
        if (l.starts_with("error") && l.find(word) != std::string::npos) ++n;
    return n;
}

using EventFileTest = SdkFixture;

TEST_F(EventFileTest, DesignAndAppEventsRoundTripAsJsonLines) {
    frames(3);
    engine::AnalyticsSdk::newDesignEvent("Main_Show:1");
    engine::SocialSdk::logAppEvent("fb_mobile_tutorial_completion", std::nullopt,
                                   {{"fb_description", "Main_Show:1"}, {"fb_content_id", "msg"}});
    engine::SocialSdk::logAppEvent("with value", 2.5f, {{"quote", "a \"b\"\n"}});
    const auto lines = readLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["frame"], 3);
    EXPECT_EQ(lines[0]["sdk"], "analytics");
    EXPECT_EQ(lines[0]["name"], "Main_Show:1");
    EXPECT_TRUE(lines[0]["value"].is_null());
    EXPECT_EQ(lines[0]["params"], Json::object());
    EXPECT_NEAR(lines[0]["t"].get<double>(), 3.0 / 60, 1e-6);
    EXPECT_EQ(lines[1]["sdk"], "social");
    EXPECT_TRUE(lines[1]["value"].is_null());
    EXPECT_EQ(lines[1]["params"]["fb_content_id"], "msg");
    EXPECT_EQ(lines[2]["value"], 2.5);
    EXPECT_EQ(lines[2]["params"]["quote"], "a \"b\"\n");
    // The field order a reader sees is the documented one.
    std::ifstream in(dir / "analytics.jsonl");
    std::string first;
    std::getline(in, first);
    EXPECT_TRUE(first.starts_with(R"({"t":)")) << first;
    EXPECT_NE(
        first.find(R"("frame":3,"sdk":"analytics","name":"Main_Show:1","value":null,"params":{}})"),
        std::string::npos)
        << first;
}

TEST_F(EventFileTest, TheFileRollsOverAndKeepsEveryLine) {
    EventFile::setRollBytesForTests(400);
    for (int i = 0; i < 10; ++i)
        engine::AnalyticsSdk::newDesignEvent("Event_" + std::to_string(i));
    const auto current = readLines(dir / "analytics.jsonl");
    const auto rolled = readLines(dir / "analytics.1.jsonl");
    ASSERT_FALSE(rolled.empty());
    EXPECT_LE(std::filesystem::file_size(dir / "analytics.jsonl"), 400u);
    // The newest lines are in the current file, the ones before them in the rolled one.
    EXPECT_EQ(current.back()["name"], "Event_9");
    EXPECT_EQ(rolled.back()["name"], "Event_" + std::to_string(9 - current.size()));
}

TEST_F(EventFileTest, AWriteFailureIsLoggedOnceAndTheGameGoesOn) {
    // A folder where the file should be: every open fails, as on a broken disk.
    std::filesystem::create_directories(dir / "analytics.jsonl");
    for (int i = 0; i < 5; ++i) {
        engine::AnalyticsSdk::newDesignEvent("Lost");
        frames(1);
    }
    EXPECT_EQ(errorsMentioning("analytics.jsonl"), 1);
    EXPECT_EQ(EventFile::linesWritten(), 0);
    // Once it can be written again, events are kept again, and a new failure is logged again.
    std::filesystem::remove(dir / "analytics.jsonl");
    engine::AnalyticsSdk::newDesignEvent("Kept");
    EXPECT_EQ(readLines(dir / "analytics.jsonl").size(), 1u);
    std::filesystem::remove(dir / "analytics.jsonl");
    std::filesystem::create_directories(dir / "analytics.jsonl");
    engine::AnalyticsSdk::newDesignEvent("Lost");
    EXPECT_EQ(errorsMentioning("analytics.jsonl"), 1);
}

}  // namespace
