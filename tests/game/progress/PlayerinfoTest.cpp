// The save line: what a load reads into the record, what a save writes, the daily
// free upgrades and how damaged lines are survived.

#include <climits>

#include "engine/core/Records.h"
#include "game/GameContent.h"
#include "tests/game/FreshGame.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

using PlayerinfoTest = ProgressFixture;

constexpr std::string_view kExampleLine = "|2350|3|1|2|0,7,12|14|0|1|0|812|40|9|31|";

TEST_F(PlayerinfoTest, SaveLineRoundTripsThroughTheFileByteForByte) {
    Playerinfo& p = Playerinfo::Instance();
    ASSERT_TRUE(p.loadSaveLine(kExampleLine));
    EXPECT_EQ(p.gold, 2350);
    EXPECT_EQ(p.speed, 3);
    EXPECT_EQ(p.power, 1);
    EXPECT_EQ(p.earning, 2);
    EXPECT_EQ(p.skinlist, (std::vector<int>{0, 7, 12}));
    EXPECT_EQ(p.lastday, 14);
    EXPECT_FALSE(p.canbuyearning);
    EXPECT_TRUE(p.canbuypower);
    EXPECT_FALSE(p.canbuyspeed);
    EXPECT_EQ(p.killzombies, 812);
    EXPECT_EQ(p.killbuilds, 40);
    EXPECT_EQ(p.killcars, 9);
    EXPECT_EQ(p.playidx, 31);

    p.savedata();
    EXPECT_EQ(readFile(Playerinfo::kSaveFile), kExampleLine);  // no BOM, no line terminator

    // Only the thirteen saved fields come back after a restart.
    p.name = "Rex";
    p.music = false;
    p.ailevel = 3;
    testsupport::freshRecord();
    launch();
    EXPECT_EQ(p.saveLine(), kExampleLine);
    EXPECT_EQ(p.name, "player");
    EXPECT_TRUE(p.music);
    EXPECT_EQ(p.ailevel, 0);
}

TEST_F(PlayerinfoTest, LoadSetsTheMatchLevelBackToOne) {
    Playerinfo& p = Playerinfo::Instance();
    p.level = 6;
    p.loaddata(kExampleLine);
    EXPECT_EQ(p.level, 1);
}

TEST_F(PlayerinfoTest, NegativeNumbersAreWrittenWithAMinusSign) {
    Playerinfo& p = Playerinfo::Instance();
    p.gold = -20;
    p.skinlist = {};
    p.canbuyspeed = true;
    EXPECT_EQ(p.saveLine(), "|-20|0|0|0||0|0|0|1|0|0|0|1|");
}

struct DailyCase {
    int lastday;
    const char* savedFlags;  // fields {6} {7} {8}
    int today;
    bool earning, power, speed;
    int lastdayAfter;
};

TEST_F(PlayerinfoTest, DailyRuleComparesTheDayOfTheMonthOnly) {
    const DailyCase cases[] = {
        {5, "0|0|0", 5, false, false, false, 5},  // same day: the saved flags stand
        {5, "1|0|1", 5, true, false, true, 5},
        {5, "0|0|0", 6, true, true, true, 6},      // a later day: all three come back
        {28, "0|0|0", 3, false, false, false, 3},  // next month, earlier day: nothing yet
        {28, "0|0|0", 1, true, true, true, 1},     // the 1st of any month
        {1, "0|0|0", 1, true, true, true, 1},
    };
    for (const DailyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "lastday " << c.lastday << ", started on " << c.today);
        testsupport::freshRecord();
        setDay(c.today);
        Playerinfo& p = Playerinfo::Instance();
        p.loaddata(fmt::format("|1|1|1|1|0|{}|{}|0|0|0|1|", c.lastday, c.savedFlags));
        EXPECT_EQ(p.canbuyearning, c.earning);
        EXPECT_EQ(p.canbuypower, c.power);
        EXPECT_EQ(p.canbuyspeed, c.speed);
        EXPECT_EQ(p.lastday, c.lastdayAfter);
    }
}

TEST_F(PlayerinfoTest, OnlyAZeroClearsAFlag) {
    const std::pair<const char*, bool> cases[] = {{"0", false}, {"1", true},  {"yes", true},
                                                  {"", true},   {" 0", true}, {"00", true}};
    for (const auto& [text, set] : cases) {
        SCOPED_TRACE(testing::Message() << "flag \"" << text << "\"");
        testsupport::freshRecord();
        Playerinfo& p = Playerinfo::Instance();
        // lastday is today, so the daily rule leaves the flags as loaded.
        EXPECT_TRUE(p.loadSaveLine(fmt::format("|1|1|1|1|0|14|{0}|{0}|{0}|0|0|0|1|", text)));
        EXPECT_EQ(p.canbuyearning, set);
        EXPECT_EQ(p.canbuypower, set);
        EXPECT_EQ(p.canbuyspeed, set);
    }
}

TEST_F(PlayerinfoTest, ReadableLinesLoadEveryField) {
    const std::pair<std::string, const char*> cases[] = {
        {"|2350|3|1|2|0,7,12|14|0|1|0|812|40|9|31", "no closing bar"},
        {"\xEF\xBB\xBF|2350|3|1|2|0,7,12|14|0|1|0|812|40|9|31|", "byte-order mark"},
        {"| 2350 |+3|1|2|0, 7 ,12|14|0|1|0|812|40|9|31\n", "white space, a plus sign, a newline"},
        {"|2350|3|1|2|0,7,12|14|0|1|0|812|40|9|31|extra|", "a part after the closing bar"},
    };
    for (const auto& [line, what] : cases) {
        SCOPED_TRACE(what);
        testsupport::freshRecord();
        Playerinfo& p = Playerinfo::Instance();
        EXPECT_TRUE(p.loadSaveLine(line));
        EXPECT_EQ(p.saveLine(), kExampleLine);
    }
    EXPECT_EQ(saveErrorsMentioning(""), 0);
}

TEST_F(PlayerinfoTest, SkinsAreAppendedInOrder) {
    struct Case {
        std::vector<int> before;
        const char* field;
        std::vector<int> after;
    };
    const Case cases[] = {
        {{}, "0,7,12", {0, 7, 12}},
        {{}, "", {0}},  // an empty skin field is skin 0
        {{}, "-3", {-3}},
        {{4}, "4,4", {4, 4, 4}},  // appended, duplicates kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skin field \"" << c.field << "\"");
        testsupport::freshRecord();
        Playerinfo& p = Playerinfo::Instance();
        p.skinlist = c.before;
        EXPECT_TRUE(p.loadSaveLine(fmt::format("|1|1|1|1|{}|14|1|1|1|0|0|0|1|", c.field)));
        EXPECT_EQ(p.skinlist, c.after);
    }
}

TEST_F(PlayerinfoTest, GoldMustBeADecimalFromZeroToTheThirtyTwoBitLimit) {
    const std::pair<const char*, int> good[] = {
        {"2147483647", INT_MAX}, {"\t5 ", 5}, {"+0", 0}, {"-0", 0}, {"007", 7}};
    for (const auto& [text, value] : good) {
        SCOPED_TRACE(text);
        testsupport::freshRecord();
        EXPECT_TRUE(Playerinfo::Instance().loadSaveLine(
            fmt::format("|{}|1|1|1|0|14|1|1|1|0|0|0|1|", text)));
        EXPECT_EQ(Playerinfo::Instance().gold, value);
    }
    for (const char* text : {"2147483648", "-2147483649", "-2147483648", "-5", "1,000", "1e3",
                             "0x10", "12abc", "+-1", "+", "-", "", " "}) {
        SCOPED_TRACE(text);
        testsupport::freshRecord();
        EXPECT_FALSE(Playerinfo::Instance().loadSaveLine(
            fmt::format("|{}|1|1|1|0|14|1|1|1|0|0|0|1|", text)));
        EXPECT_EQ(Playerinfo::Instance().gold, 1000);
    }
}

TEST_F(PlayerinfoTest, DamagedLineKeepsWhatWasReadAndFillsTheRestFromTheNewPlayerLine) {
    struct Case {
        const char* line;
        const char* field;     // named in the error
        const char* expected;  // the record's save line after the load (today is the 14th)
    };
    const Case cases[] = {
        // Fields are read in their order and reading stops at the bad one: from there
        // on the new-player values stand in; every field before it keeps its value.
        {"|abc|3|1|2|0,7|10|0|1|0|812|40|9|31|", "gold", "|1000|1|1|1|0|14|1|1|1|0|0|0|1|"},
        {"|2350|3|1|2|0,7|x|0|0|0|812|40|9|31|", "lastday", "|2350|3|1|2|0,7|14|1|1|1|0|0|0|1|"},
        {"|2350|3|1|2|0,7|14|0|0|0|812|40|9|3.5|", "playidx",
         "|2350|3|1|2|0,7|14|0|0|0|812|40|9|1|"},
        // Only the last field is bad: the skins bought earlier all stay.
        {"|2350|3|1|2|0,7,12|14|0|1|0|812|40|9|3x1|", "playidx",
         "|2350|3|1|2|0,7,12|14|0|1|0|812|40|9|1|"},
        {"|2350|3|1|", "earning", "|2350|3|1|1|0|14|1|1|1|0|0|0|1|"},
        {"|2350|3|1|2|0,7|14|0|0|", "killzombies", "|2350|3|1|2|0,7|14|0|0|1|0|0|0|1|"},
        {"", "gold", "|1000|1|1|1|0|14|1|1|1|0|0|0|1|"},
        // A bad skin piece stops the reading at the skin list.
        {"|2350|3|1|2|0,,7|14|0|0|0|812|40|9|31|", "skinlist", "|2350|3|1|2|0|14|1|1|1|0|0|0|1|"},
        // Gold, levels and counts are never negative; a day is 0 to 31.
        {"|-50|3|1|2|0,7|14|0|0|0|812|40|9|31|", "gold", "|1000|1|1|1|0|14|1|1|1|0|0|0|1|"},
        {"|2350|3|-1|2|0,7|14|0|0|0|812|40|9|31|", "power", "|2350|3|1|1|0|14|1|1|1|0|0|0|1|"},
        {"|2350|3|1|2|0,7|32|0|0|0|812|40|9|31|", "lastday", "|2350|3|1|2|0,7|14|1|1|1|0|0|0|1|"},
        {"|2350|3|1|2|0,7|14|0|0|0|812|-40|9|31|", "killbuilds",
         "|2350|3|1|2|0,7|14|0|0|0|812|0|0|1|"},
        {"|2350|3|1|2|0,7|14|0|0|0|812|40|9|-2147483648|", "playidx",
         "|2350|3|1|2|0,7|14|0|0|0|812|40|9|1|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testsupport::freshRecord();
        Playerinfo& p = Playerinfo::Instance();
        p.level = 5;
        EXPECT_FALSE(p.loadSaveLine(c.line));
        EXPECT_EQ(p.saveLine(), c.expected);
        EXPECT_EQ(p.level, 1);
        EXPECT_EQ(saveErrorsMentioning(c.field), 1);
    }
}

TEST_F(PlayerinfoTest, CountersAtTheirLimitLoadAndSaveUnchanged) {
    Playerinfo& p = Playerinfo::Instance();
    const std::string line =
        "|2147483647|2147483647|0|2147483647|0|31|1|1|1|2147483647|0|2147483647|2147483647|";
    setDay(31);
    ASSERT_TRUE(p.loadSaveLine(line));
    EXPECT_EQ(p.saveLine(), line);
}

TEST_F(PlayerinfoTest, ScriptsReachTheRecordByName) {
    registerGameContent();
    Playerinfo::Instance().gold = 77;
    engine::Fields fields;
    ASSERT_TRUE(engine::reflectRecord("Playerinfo", fields));
    ASSERT_NE(fields.find("gold"), nullptr);
    EXPECT_EQ(fields.find("gold")->get(), 77);
    ASSERT_TRUE(fields.find("gold")->set(120));
    EXPECT_EQ(Playerinfo::Instance().gold, 120);
    // Fixed tables are shown, never set.
    ASSERT_NE(fields.find("exp"), nullptr);
    EXPECT_EQ(fields.find("exp")->get(), engine::Json({40, 125, 240, 380, 550, 800, 1200}));
    EXPECT_FALSE(fields.find("exp")->set);
    // Every field of the record, in declaration order.
    std::vector<std::string> names;
    for (const engine::Field& f : fields.list())
        names.push_back(f.name);
    EXPECT_EQ(names.size(), 40u);
    EXPECT_EQ(names.front(), "current");
    EXPECT_EQ(names.back(), "InterstitialAdScene");
}

}  // namespace
