// The first match's hint: shown in the first match of a data folder until the first
// kill or ten seconds of game time, never again in that folder, and shown whenever
// the note of it cannot be read.

#include <fstream>

#include "MatchFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiQueries.h"
#include "engine/ui/UiSystem.h"
#include "game/match/Carinfo.h"
#include "game/match/FirstMatchHint.h"
#include "game/match/Timedown.h"
#include "game/progress/HintRecord.h"
#include "game/scenes/MatchHud.h"
#include "game/world/Zombie.h"
#include "tests/game/FreshGame.h"

namespace {

class FirstMatchHintTest : public MatchFixture {
protected:
    engine::GameObject* hint() { return engine::find("Canvas/howtoplay", true); }
    bool hintShown() { return hint() && hint()->activeInHierarchy(); }
    std::optional<std::string> hintFile() { return engine::Storage::readFile(HintRecord::kFile); }
};

TEST_F(FirstMatchHintTest, ShowsForTenSecondsOfTheFirstMatchOnly) {
    startMatch();
    ASSERT_TRUE(hintShown());
    EXPECT_FALSE(hintFile()) << "nothing noted while it is still up";
    // It takes no presses: a drag that starts on it steers the car.
    for (const char* part : {"", "/title", "/steer", "/gold"}) {
        const auto at = engine::ui::screenCenterOf(
            *engine::find((std::string("Canvas/howtoplay") + part).c_str(), true));
        ASSERT_TRUE(at) << part;
        EXPECT_EQ(engine::ui::UiSystem::get()->raycast(*at), nullptr) << part;
    }
    // Game time: with the match held (time scale 0) it stays up however long.
    eng->time().timeScale = 0.0f;
    seconds(20.0f);
    EXPECT_TRUE(hintShown());
    eng->time().timeScale = 1.0f;
    seconds(9.8f);
    EXPECT_TRUE(hintShown());
    seconds(0.3f);
    EXPECT_FALSE(hintShown());
    EXPECT_TRUE(HintRecord::seen(HintRecord::kFirstMatch));
    EXPECT_NE(engine::Storage::readFile(Playerinfo::kSaveFile).value_or("").find('|'),
              std::string::npos)
        << "the save line is its own file";

    // The next match in the same folder, and the one after a restart of the game.
    startMatch();
    EXPECT_FALSE(hintShown());
    testsupport::freshRecord();
    startMatch();
    EXPECT_FALSE(hintShown());
}

TEST_F(FirstMatchHintTest, ThePlayersFirstKillEndsItAtOnce) {
    startMatch();
    engine::GameObject* player = engine::find("player", true);
    engine::GameObject* rival = engine::find("Enemyarr", true)->child(0);
    engine::GameObject* zombie = engine::find("game", true)->child(0);
    // A rival's kill and a zombie that walks out of range teach the player nothing.
    Zombie::dead.raise(rival, 1, zombie);
    Zombie::dead.raise(nullptr, 0, zombie);
    frames(1);
    ASSERT_TRUE(hintShown());
    Carinfo::dead.raise(player, 20, rival);
    EXPECT_FALSE(hintShown());
    EXPECT_TRUE(HintRecord::seen(HintRecord::kFirstMatch));
}

// Whatever is wrong with the note, the hint just shows, and the match goes on.
TEST_F(FirstMatchHintTest, ADamagedOrUnreadableNoteMeansShowIt) {
    struct Case {
        const char* what;
        std::string text;  // empty: a folder in the file's place, which cannot be read
    };
    const Case cases[] = {
        {"garbage", std::string("\xff\xfe"
                                "\0"
                                "\x01"
                                "firstmatch",
                                14)},
        {"no mark line", "firstmatch\n"},
        {"another version", "crush-derby hints 9\nfirstmatch\n"},
        {"cut short", std::string(HintRecord::kMark).substr(0, 10)},
        {"unreadable", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(dir);
        std::filesystem::remove_all(dir / HintRecord::kFile);
        if (c.text.empty()) {
            std::filesystem::create_directory(dir / HintRecord::kFile);
        } else {
            std::ofstream(dir / HintRecord::kFile, std::ios::binary) << c.text;
        }
        ASSERT_TRUE(std::filesystem::exists(dir / HintRecord::kFile));
        startMatch();
        EXPECT_TRUE(hintShown());
        seconds(10.2f);
        EXPECT_FALSE(hintShown());
        const bool writable = !c.text.empty();
        EXPECT_EQ(HintRecord::seen(HintRecord::kFirstMatch), writable)
            << "a good note replaces a damaged one; a folder in its place stays";
        EXPECT_LT(engine::world().findObjectOfType<Timedown>(true)->time, kMatchSeconds)
            << "the match goes on";
    }
}

TEST_F(FirstMatchHintTest, TheNoteKeepsTheKeysItHolds) {
    EXPECT_TRUE(HintRecord::parse("").empty());
    EXPECT_EQ(HintRecord::parse("crush-derby hints 1\r\nfirstmatch\r\n\nother"),
              (std::vector<std::string>{"firstmatch", "other"}));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / HintRecord::kFile) << "crush-derby hints 1\nother\n";
    ASSERT_TRUE(HintRecord::markSeen(HintRecord::kFirstMatch));
    ASSERT_TRUE(HintRecord::markSeen(HintRecord::kFirstMatch));
    EXPECT_EQ(hintFile(), "crush-derby hints 1\nother\nfirstmatch\n");
}

}  // namespace
