// The log keeps every line whole: control bytes are escaped, not cut at, and input
// echoed in a message is shortened with its length stated.

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using engine::Log;
using engine::LogType;
using namespace std::string_view_literals;

TEST(LogTest, ANulOrALineBreakInAMessageNeitherCutsTheLineNorStartsANewOne) {
    (void)Log::takeCaptured();
    std::string heard;
    const auto listener = Log::messageReceived().add(
        [&](const std::string& m, const std::string&, LogType) { heard = m; });
    testing::internal::CaptureStderr();
    Log::write(LogType::Warning, "save", "before\0after\nnext\tline\x7F"sv);
    const std::string written = testing::internal::GetCapturedStderr();
    Log::messageReceived().remove(listener);

    EXPECT_EQ(written, "warning [save] before\\x00after\\x0Anext\tline\\x7F\n");
    EXPECT_EQ(Log::takeCaptured(),
              std::vector<std::string>{"warning [save] before\\x00after\\x0Anext\tline\\x7F"});
    EXPECT_EQ(heard, "before\\x00after\\x0Anext\tline\\x7F");
}

TEST(LogTest, QuotedInputIsCutToEightyCharactersWithItsLengthStated) {
    EXPECT_EQ(engine::quoteInput("3x1"), "\"3x1\"");
    EXPECT_EQ(engine::quoteInput(std::string(80, 'a')), "\"" + std::string(80, 'a') + "\"");
    const std::string big(10 * 1024 * 1024, '7');
    EXPECT_EQ(engine::quoteInput(big), "\"" + std::string(80, '7') + "...\" (10485760 bytes)");
    // A cut never splits a UTF-8 character: 79 bytes of 'a', then a two-byte 'é'.
    const std::string accents = std::string(79, 'a') + "\xC3\xA9" + std::string(10, 'b');
    EXPECT_EQ(engine::quoteInput(accents), "\"" + std::string(79, 'a') + "...\" (91 bytes)");
}
