// What a damaged save line puts in the log: the field it could not read, quoted
// short, however big the field was.

#include "tests/game/progress/ProgressFixture.h"

namespace {

using SaveLogTest = ProgressFixture;

TEST_F(SaveLogTest, AHugeDamagedFieldIsQuotedShortWithItsLength) {
    const std::string field(10 * 1024 * 1024, 'x');
    EXPECT_FALSE(
        Playerinfo::Instance().loadSaveLine("|2350|" + field + "|1|2|0|14|0|1|0|812|40|9|31|"));
    const std::vector<std::string> lines = engine::Log::takeCaptured();
    ASSERT_FALSE(lines.empty());
    const std::string& line = lines.front();
    EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
    EXPECT_NE(
        line.find("field {1} (speed) holds \"" + std::string(80, 'x') + "...\" (10485760 bytes)"),
        std::string::npos)
        << line.substr(0, 400);
}

}  // namespace
