// Launch: the GameManager of the boot scene reads the save file once per process,
// writes the new-player line on the very first start, survives scene loads, and
// never lets a save or a damaged file cost the player what was saved.

#include "tests/game/progress/ProgressFixture.h"

namespace {

using GameManagerTest = ProgressFixture;

TEST_F(GameManagerTest, FirstLaunchWritesTheNewPlayerLineWithToday) {
    ASSERT_FALSE(engine::Storage::exists(Playerinfo::kSaveFile));
    launch();
    EXPECT_EQ(readFile(Playerinfo::kSaveFile), "|1000|1|1|1|0|14|1|1|1|0|0|0|1|");
    const Playerinfo& p = Playerinfo::Instance();
    EXPECT_EQ(p.skinlist, std::vector<int>{0});
    EXPECT_EQ(p.gold, 1000);
    EXPECT_EQ(p.level, 1);
}

TEST_F(GameManagerTest, ReadsTheSaveBeforeItsFirstFrameAndWritesNothing) {
    writeSave("|2350|3|1|2|0,7|14|0|1|0|812|40|9|31|");
    ASSERT_TRUE(eng->loadSceneNow(kBootScene));
    EXPECT_EQ(Playerinfo::Instance().gold, 10000);  // created, not started yet
    eng->runFrame(1.0f / 60);
    EXPECT_EQ(Playerinfo::Instance().gold, 2350);
    // The load itself writes nothing.
    EXPECT_EQ(readFile(Playerinfo::kSaveFile), "|2350|3|1|2|0,7|14|0|1|0|812|40|9|31|");
}

TEST_F(GameManagerTest, SurvivorLoadsOnceWhenItsSceneLoadsAgain) {
    writeSave("|2350|3|1|2|0,7|14|0|1|0|812|40|9|31|");
    launch();
    GameManager* first = GameManager::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().persistent());

    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(eng->loadScene(kBootScene));
        eng->runFrame(1.0f / 60);  // the scene switches in at the end of this frame
        eng->runFrame(1.0f / 60);  // the copy's first frame, and its end
    }
    EXPECT_EQ(Playerinfo::Instance().skinlist, (std::vector<int>{0, 7}));
    EXPECT_EQ(GameManager::instance.get(), first);
    EXPECT_EQ(eng->world().findObjectsOfType<GameManager>(true).size(), 1u);
}

TEST_F(GameManagerTest, DamagedSaveIsSetAsideAndTheGameGoesOn) {
    const std::string damaged = "|2350|3|1|2|0,7|14|0|1|0|8l2|40|9|31|";
    writeSave(damaged);
    launch();

    const Playerinfo& p = Playerinfo::Instance();
    EXPECT_EQ(p.gold, 2350);
    EXPECT_EQ(p.killzombies, 0);
    EXPECT_EQ(p.skinlist, (std::vector<int>{0, 7}));  // read before the damage
    EXPECT_EQ(saveErrorsMentioning("killzombies"), 1);
    EXPECT_EQ(readFile(Playerinfo::kDamagedSaveFile), damaged);

    // The next save replaces the damaged file; the copy keeps the player's text.
    Playerinfo::Instance().savedata();
    EXPECT_EQ(readFile(Playerinfo::kSaveFile), "|2350|3|1|2|0,7|14|0|1|0|0|0|0|1|");
    EXPECT_EQ(readFile(Playerinfo::kDamagedSaveFile), damaged);
}

TEST_F(GameManagerTest, NegativeGoldInTheSaveIsDamageAndIsSetAside) {
    const std::string damaged = "|-2147483648|3|1|2|0,7|14|0|1|0|812|40|9|31|";
    writeSave(damaged);
    launch();
    EXPECT_EQ(Playerinfo::Instance().gold, 1000);
    EXPECT_EQ(saveErrorsMentioning("gold"), 1);
    EXPECT_EQ(readFile(Playerinfo::kDamagedSaveFile), damaged);
}

TEST_F(GameManagerTest, ASecondDamageKeepsTheCopyOfTheFirst) {
    const std::string first = "|2350|3|1|2|0,7|14|0|1|0|8l2|40|9|31|";
    const std::string second = "|-7|3|1|2|0,7|14|0|1|0|812|40|9|31|";
    writeSave(first);
    launch();
    // The next start of the game, with a save damaged again.
    eng.reset();
    testsupport::freshRecord();
    eng = std::make_unique<engine::Engine>();
    writeSave(second);
    launch();
    EXPECT_EQ(readFile(Playerinfo::kDamagedSaveFile), first);
    EXPECT_EQ(readFile(std::string(Playerinfo::kDamagedSaveFile) + ".2"), second);
}

TEST_F(GameManagerTest, ReadableSaveLeavesNoCopyBehind) {
    writeSave("\xEF\xBB\xBF|2350|3|1|2|0,7|14|0|1|0|812|40|9|31");
    launch();
    EXPECT_EQ(Playerinfo::Instance().playidx, 31);
    EXPECT_FALSE(engine::Storage::exists(Playerinfo::kDamagedSaveFile));
}

TEST_F(GameManagerTest, InterruptedSaveLeavesTheOldFileAndTheNextSaveTriesAgain) {
    writeSave("|2350|3|1|2|0,7|14|0|1|0|812|40|9|31|");
    launch();
    Playerinfo& p = Playerinfo::Instance();
    p.gold = 5;

    engine::Storage::setWriteFault(
        [](std::string_view name) { return name == Playerinfo::kSaveFile; });
    p.savedata();
    EXPECT_EQ(readFile(Playerinfo::kSaveFile), "|2350|3|1|2|0,7|14|0|1|0|812|40|9|31|");
    EXPECT_EQ(saveErrorsMentioning("not saved"), 1);
    EXPECT_EQ(p.gold, 5);  // the game goes on with the record in memory

    engine::Storage::setWriteFault({});
    p.savedata();
    EXPECT_EQ(readFile(Playerinfo::kSaveFile), "|5|3|1|2|0,7|14|0|1|0|812|40|9|31|");
}

TEST_F(GameManagerTest, AnUnreadableSaveIsNeverWrittenOver) {
    // As mode 000 or another owner's file is to a player: there, but unreadable.
    const std::string saved = "|2350|3|1|2|0,7|14|0|1|0|812|40|9|31|";
    writeSave(saved);
    engine::Storage::setReadFault(
        [](std::string_view name) { return name == Playerinfo::kSaveFile; });
    launch();
    Playerinfo& p = Playerinfo::Instance();
    EXPECT_EQ(p.gold, 1000);  // plays on as a new player
    EXPECT_EQ(saveErrorsMentioning("cannot read"), 1);

    // Every save of the session is refused; what the player had stays.
    for (int gold : {1200, 1500}) {
        p.gold = gold;
        p.savedata();
        EXPECT_EQ(saveErrorsMentioning("not saved"), 1);
    }
    engine::Storage::setReadFault({});
    EXPECT_EQ(readFile(Playerinfo::kSaveFile), saved);
    EXPECT_FALSE(engine::Storage::exists(Playerinfo::kDamagedSaveFile));
}

}  // namespace
