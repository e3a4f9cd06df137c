// The first match's hint: shown in the first match until the first kill or ten
// seconds of game time, never again (the desktop settings remember it, across runs
// with their file), an older copy's note of it honoured, and shown whenever that note
// cannot be read.

#include <fstream>

#include "MatchFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SettingsFile.h"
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
    bool noted() { return eng->settings().firstMatchHintSeen; }
    // A run of the game that keeps its desktop settings in the test's folder.
    void keepSettings() { engine::SettingsFile::install(*eng, dir / "settings.json"); }
};

TEST_F(FirstMatchHintTest, ShowsForTenSecondsOfTheFirstMatchOnly) {
    keepSettings();
    startMatch();
    ASSERT_TRUE(hintShown());
    EXPECT_FALSE(noted()) << "nothing noted while it is still up";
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
    EXPECT_TRUE(noted());
    EXPECT_FALSE(hintFile()) << "the old note is not written any more";
    EXPECT_NE(engine::Storage::readFile(Playerinfo::kSaveFile).value_or("").find('|'),
              std::string::npos)
        << "the save line is its own file";

    // The next match, and the one after a restart of the game.
    startMatch();
    EXPECT_FALSE(hintShown());
    eng.reset();
    eng = testsupport::freshGame();
    keepSettings();
    startMatch();
    EXPECT_FALSE(hintShown());
}

// A player whose older copy of the game noted the hint does not see it again; the
// settings take the note over.
TEST_F(FirstMatchHintTest, AnOlderCopysNoteIsHonouredAndCarriedIntoTheSettings) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / HintRecord::kFile) << HintRecord::kMark << "\nfirstmatch\n";
    keepSettings();
    startMatch();
    EXPECT_FALSE(hintShown());
    EXPECT_TRUE(noted());
    const auto settings =
        engine::SettingsFile::parse(engine::Storage::readFile("settings.json").value_or(""));
    EXPECT_TRUE(settings.settings.firstMatchHintSeen) << settings.error;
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
    EXPECT_TRUE(noted());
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
        eng->settings().firstMatchHintSeen = false;
        startMatch();
        EXPECT_TRUE(hintShown());
        seconds(10.2f);
        EXPECT_FALSE(hintShown());
        EXPECT_TRUE(noted());
        EXPECT_LT(engine::world().findObjectOfType<Timedown>(true)->time, kMatchSeconds)
            << "the match goes on";
    }
}

TEST_F(FirstMatchHintTest, TheNoteKeepsTheKeysItHolds) {
    EXPECT_TRUE(HintRecord::parse("").empty());
    EXPECT_EQ(HintRecord::parse("crush-derby hints 1\r\nfirstmatch\r\n\nother"),
              (std::vector<std::string>{"firstmatch", "other"}));
}

}  // namespace
