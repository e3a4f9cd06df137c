// The analytics event file: one flushed JSON line an event, whole or not at all,
// roll-over, and a write failure or blocked roll-over that is logged once and stops
// nothing.

#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/EventFile.h"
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

int linesMentioning(std::string_view type, std::string_view word) {
    int n = 0;
    for (const std::string& l : engine::Log::takeCaptured())
        if (l.starts_with(type) && l.find(word) != std::string::npos) ++n;
    return n;
}
int errorsMentioning(std::string_view word) {
    return linesMentioning("error", word);
}

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the text is nothing but whole JSON lines, each ended by its newline.
bool onlyWholeLines(const std::string& text) {
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
        if (!Json::accept(text.substr(begin, end - begin))) return false;
    return begin == text.size();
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

// A disk that fills in the middle of a line: a child process whose file size limit
// (RLIMIT_FSIZE, its signal ignored) lets only part of the next line land. The file
// keeps whole lines only, and the next event starts a line of its own.
TEST_F(EventFileTest, AShortWriteLeavesOnlyWholeLines) {
    engine::AnalyticsSdk::newDesignEvent("Main_Show:1");
    engine::AnalyticsSdk::newDesignEvent("Main_Click:Start:1");
    const auto file = dir / "analytics.jsonl";
    const std::string before = slurp(file);
    ASSERT_EQ(readLines(file).size(), 2u);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{before.size() + 25, before.size() + 25};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        // Each is far longer than the 25 bytes left: every one is cut short.
        bool anyKept = false;
        for (int i = 0; i < 3; ++i)
            anyKept |= engine::EventFile::append("analytics", std::string(200, 'x'), 1.5, {});
        ::_exit(anyKept ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a cut line counted as kept, 2: no size limit";

    EXPECT_EQ(slurp(file), before);
    engine::AnalyticsSdk::newDesignEvent("Over_GameOver:1:2");
    const std::string after = slurp(file);
    EXPECT_TRUE(onlyWholeLines(after)) << after;
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.back()["name"], "Over_GameOver:1:2");
}

// A roll-over that cannot happen (a folder holds the rolled name) warns once, not once
// an event, and events stop being kept instead of growing the file past the limit.
// Once the way is clear it rolls over and keeps events again.
TEST_F(EventFileTest, ABlockedRollOverWarnsOnceAndStopsKeepingEvents) {
    EventFile::setRollBytesForTests(400);
    std::filesystem::create_directories(dir / "analytics.1.jsonl");
    std::ofstream(dir / "analytics.1.jsonl" / "in-the-way") << "x";
    for (int i = 0; i < 30; ++i) {
        engine::AnalyticsSdk::newDesignEvent("Event_" + std::to_string(i));
        frames(1);
    }
    EXPECT_EQ(linesMentioning("warning", "roll"), 1);
    EXPECT_LE(std::filesystem::file_size(dir / "analytics.jsonl"), 400u);
    const long kept = EventFile::linesWritten();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 30);
    EXPECT_EQ(static_cast<long>(readLines(dir / "analytics.jsonl").size()), kept);

    std::filesystem::remove_all(dir / "analytics.1.jsonl");
    engine::AnalyticsSdk::newDesignEvent("Kept");
    EXPECT_EQ(EventFile::linesWritten(), kept + 1);
    EXPECT_EQ(readLines(dir / "analytics.1.jsonl").size(), static_cast<std::size_t>(kept));
    EXPECT_EQ(readLines(dir / "analytics.jsonl").back()["name"], "Kept");
}

}  // namespace
