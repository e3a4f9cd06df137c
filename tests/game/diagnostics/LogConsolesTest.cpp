// The two on-screen log consoles: DebugerView keeps the latest errors in blocks of a
// hundred, ErrorDisplay collects every line through the log's single slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/diagnostics/DebugerView.h"
#include "game/diagnostics/ErrorDisplay.h"
#include "tests/support/Frames.h"

namespace {

using engine::LogType;

// Both consoles sit on one object, so a single line written to the log reaches each by its own
// route: DebugerView as a listener of messageReceived, ErrorDisplay through the callback slot. The
// tests write lines and then read back what each console kept.
class LogConsolesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setStderrEnabled(false);
        eng = std::make_unique<engine::Engine>();
        eng->addSubsystem(std::make_unique<engine::Input>());
        engine::ui::UiSystem::install(*eng);
        // The view shows its messages in a Text on a child object, and has to be given that Text
        // here.
        engine::SceneRegistry::registerScene("consoles", [](engine::SceneBuilder& b) {
            engine::GameObject* o = b.create("console");
            auto* view = o->addComponent<DebugerView>();
            view->ContentTex = b.create("text", o)->addComponent<engine::ui::Text>();
            o->addComponent<ErrorDisplay>();
        });
        ASSERT_TRUE(eng->loadSceneNow("consoles"));
        testsupport::frames(*eng, 1);
        view = engine::find("console")->getComponent<DebugerView>();
        display = engine::find("console")->getComponent<ErrorDisplay>();
    }
    void TearDown() override {
        // The log outlives the engine, so the consoles go first and the slot is emptied after
        // them; a callback left there would be carried into the next test.
        eng.reset();
        engine::Log::setCallback(nullptr);
        engine::Log::setStderrEnabled(true);
    }
    static void log(LogType type, const std::string& text) {
        engine::Log::write(type, "test", text);
    }
    std::string text() const { return view->ContentTex->text; }

    std::unique_ptr<engine::Engine> eng;
    DebugerView* view = nullptr;
    ErrorDisplay* display = nullptr;
};

// Each kept message is followed by a line break in the text, the last one too.
TEST_F(LogConsolesTest, DebugerViewKeepsOnlyErrorsAndExceptions) {
    log(LogType::Warning, "w");
    log(LogType::Log, "l");
    log(LogType::Assert, "a");
    log(LogType::Error, "e");
    log(LogType::Exception, "x");
    EXPECT_EQ(view->msgList, (std::vector<std::string>{"e", "x"}));
    EXPECT_EQ(text(), "e\nx\n");
}

TEST_F(LogConsolesTest, The201stMessageTrimsToTheNewest101AndTheTextFollows) {
    for (int i = 1; i <= 200; ++i)
        log(LogType::Error, fmt::format("m{}", i));
    // Two hundred messages are still within bounds; only the next one trims, dropping the oldest
    // hundred at once: 201 - 100 = 101, m101 to m201.
    EXPECT_EQ(view->msgList.size(), 200u);
    log(LogType::Error, "m201");
    ASSERT_EQ(view->msgList.size(), 101u);
    EXPECT_EQ(view->msgList.front(), "m101");
    EXPECT_EQ(view->msgList.back(), "m201");
    std::string expected;
    for (int i = 101; i <= 201; ++i)
        expected += fmt::format("m{}", i) + "\n";
    EXPECT_EQ(text(), expected);
    // And again: 201 kept messages drop back to 101.
    for (int i = 202; i <= 301; ++i)
        log(LogType::Error, fmt::format("m{}", i));
    // From 101 kept, m202 to m300 fill the list to 200 and m301 makes 201, so m101 to m200 go.
    EXPECT_EQ(view->msgList.size(), 101u);
    EXPECT_EQ(view->msgList.front(), "m201");
}

TEST_F(LogConsolesTest, ADestroyedDebugerViewStopsListening) {
    // The count is compared with itself, since other listeners may be registered besides the view.
    const std::size_t listening = engine::Log::messageReceived().listenerCount();
    engine::destroy(view);
    testsupport::frames(*eng, 1);
    EXPECT_EQ(engine::Log::messageReceived().listenerCount(), listening - 1);
    log(LogType::Error, "after");  // reaches nothing that is gone
}

TEST_F(LogConsolesTest, ErrorDisplayCollectsEveryTypeWhileLogIsOffAndOnlyWhileEnabled) {
    // Log is the switch the toggle keys flip; lines are gathered even while it is off.
    EXPECT_FALSE(display->Log);
    for (LogType t :
         {LogType::Error, LogType::Assert, LogType::Warning, LogType::Log, LogType::Exception})
        log(t, engine::logTypeName(t));
    EXPECT_EQ(display->m_logs, "error\nassert\nwarning\nlog\nexception\n");

    // Another component takes the slot; disabling the console clears it all the same.
    std::vector<std::string> other;
    // Setting a callback replaces the one before, so the display misses this line. The lambda
    // refers to a local vector and must be out of the slot before the test returns.
    engine::Log::setCallback(
        [&](const std::string& m, const std::string&, LogType) { other.push_back(m); });
    log(LogType::Log, "to the other");
    display->setEnabled(false);
    log(LogType::Log, "to nobody");
    EXPECT_EQ(other, std::vector<std::string>{"to the other"});
    EXPECT_EQ(display->m_logs, "error\nassert\nwarning\nlog\nexception\n");  // kept while disabled
    // Enabling takes the slot again, and new lines are added after the ones kept.
    display->setEnabled(true);
    log(LogType::Log, "back");
    EXPECT_EQ(display->m_logs.substr(display->m_logs.size() - 5), "back\n");
}

// The limit counts lines, not messages: 1999 single lines and one message of two make 2001, so
// line1 goes, and the next message pushes out line2.
TEST_F(LogConsolesTest, ErrorDisplayKeepsTheNewest2000WholeLines) {
    for (int i = 1; i <= 1999; ++i)
        display->HandleLog(fmt::format("line{}", i), "", LogType::Log);
    display->HandleLog("two\nlines", "", LogType::Log);  // 2,001 lines: the oldest goes
    // A result of 0 from rfind with start 0 means the text begins with that line, whole and not
    // cut in the middle.
    EXPECT_EQ(display->m_logs.rfind("line2\n", 0), 0u);
    EXPECT_EQ(std::count(display->m_logs.begin(), display->m_logs.end(), '\n'), 2000);
    EXPECT_EQ(display->m_logs.substr(display->m_logs.size() - 10), "two\nlines\n");
    display->HandleLog("last", "", LogType::Log);
    EXPECT_EQ(display->m_logs.rfind("line3\n", 0), 0u);
    EXPECT_EQ(std::count(display->m_logs.begin(), display->m_logs.end(), '\n'), 2000);
}

TEST_F(LogConsolesTest, BackquoteAndTheGamepadBackButtonToggleTheConsole) {
    // The key is held for one frame and released for another, so each call is one complete press.
    auto press = [this](const char* key) {
        engine::Input::get()->key(key, true);
        testsupport::frames(*eng, 1);
        engine::Input::get()->key(key, false);
        testsupport::frames(*eng, 1);
    };
    press("`");
    EXPECT_TRUE(display->Log);
    press("GamepadBack");
    EXPECT_FALSE(display->Log);
    press("A");
    EXPECT_FALSE(display->Log);
}

}  // namespace
