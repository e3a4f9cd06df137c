#pragma once
// The one record of the player's progress and settings, for the whole process.
//
// Every screen and match object reads and changes the fields directly through
// Playerinfo::Instance(); whoever makes a change that must last calls savedata().
// Thirteen fields are kept in the save file "data.txt" in the data folder (their
// place in the save line is given as {n}); the others live only as long as the
// process and start again from their initial values at the next launch.
//
// Save line: "|{0}|{1}|{2}|{3}|{4}|{5}|{6}|{7}|{8}|{9}|{10}|{11}|{12}|", one UTF-8
// line without byte-order mark or line terminator. Numbers are plain decimal; the
// skin list is its numbers joined by ","; a flag is "1" or "0".
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "game/progress/Singletion.h"

class Playerinfo : public Singletion<Playerinfo> {
public:
    // Reach the record through Instance(); this makes one with the initial values.
    Playerinfo() = default;

    // The save file, directly in the data folder.
    static constexpr std::string_view kSaveFile = "data.txt";
    // Where an unreadable save file is set aside before anything can overwrite it (or
    // data.txt.bad.2, .3... when copies from earlier damage are there: see AsidePath.h).
    static constexpr std::string_view kDamagedSaveFile = "data.txt.bad";
    // What a new player starts with: 1000 gold, every upgrade at level 1, skin 0,
    // last day 27, all three free upgrades available, no kills, match counter 1.
    static constexpr std::string_view kDefaultSaveLine = "|1000|1|1|1|0|27|1|1|1|0|0|0|1|";

    // Gold won in the running match, in the raw unit the payout halves.
    int current = 0;
    // Upgrade levels. {1} {2} {3}
    int speed = 0;
    int power = 0;
    int earning = 0;
    // The gold balance. {0} The load overwrites it (a new player has 1000).
    int gold = 10000;
    // Level of the player's car in the running match, 1 to 8.
    int level = 1;
    // Skins owned, in the order gained; duplicates stay. {4}
    std::vector<int> skinlist;
    // Index of the chosen car model.
    int nowskin = 0;
    // Driver name.
    std::string name = "player";
    // Card cases held, by quality word: "red", "yellow" or "blue".
    std::vector<std::string> caselist;
    // Vibration and sound settings.
    bool shake = true;
    bool music = true;
    // Fixed table: ranking-point thresholds of the rank badges.
    std::array<int, 5> Rankingexp = {0, 20, 50, 100, 200};
    // Ranking points.
    int rank = 0;
    // Fixed table: cumulative experience a car needs to leave level L is exp[L - 1].
    std::array<int, 7> exp = {40, 125, 240, 380, 550, 800, 1200};
    // All-time kills of the player's car. {9} {10} {11}
    int killzombies = 0;
    int killbuilds = 0;
    int killcars = 0;
    // Keys for opening card cases.
    int keys = 0;
    // Match starts since the last interstitial, 1 to 3 (an interstitial when it reaches 4).
    int playtime = 1;
    // Pool of rival driver names; each rival takes one out.
    std::vector<std::string> EnemyName;
    // Fixed tables: kill milestones and their gold rewards.
    std::array<int, 6> killzombiesarr = {500, 1000, 2000, 5000, 10000, 20000};
    std::array<int, 6> killbuildsarr = {200, 500, 1000, 2000, 5000, 10000};
    std::array<int, 6> killcarsarr = {200, 500, 1000, 2000, 5000, 10000};
    std::array<int, 6> killzombiesgold = {200, 300, 400, 500, 1000, 1000};
    std::array<int, 6> killcarsgold = {200, 300, 400, 500, 1000, 1000};
    std::array<int, 6> killbuildsgold = {200, 300, 400, 500, 1000, 1000};
    // Index of the current milestone of each kind.
    int buildlevel = 0;
    int zombieslevel = 0;
    int carslevel = 0;
    // Fixed table of rival difficulty: "min,max" experience a rival gains each second.
    std::array<std::string, 4> ailevelarr = {"0,3", "0,4", "1,5", "3,6"};
    // Rival difficulty, 0 to 3, index into ailevelarr.
    int ailevel = 0;
    // Day of the month (1 to 31) of the last start; drives the daily free upgrades. {5}
    int lastday = 0;
    // Match counter, appended to every analytics event. {12}
    int playidx = 1;
    // A free upgrade by rewarded video is available today. {8} {7} {6}
    bool canbuyspeed = false;
    bool canbuypower = false;
    bool canbuyearning = false;
    // The death of the player's car opens the revive panel instead of the results.
    bool isreborn = false;
    // The ad brokers store themselves here; not owned (they are scene objects).
    engine::Handle<engine::Component> RewardedVideoAdScene;
    engine::Handle<engine::Component> InterstitialAdScene;

    // Fills the saved fields from a save line, applies the daily rule and sets `level`
    // to 1. The load does not write the file. A damaged line is logged (see
    // loadSaveLine) and never stops the game.
    void loaddata(std::string_view data);
    // Rewrites the whole save file with the saved fields. A failed write is logged;
    // the record stays as it is and the next save tries again.
    void savedata();

    // loaddata, telling whether every saved field could be read. Fields are read in
    // their order in the line. On a damaged line (fewer than thirteen fields, a number
    // that is not a decimal integer that fits 32 bits, a negative gold, level, count or
    // match counter, a day outside 0 to 31, an empty piece inside a non-empty skin
    // list) every field before the damage keeps its loaded value, the skin list
    // included; the damaged field and every one after it take the values of
    // kDefaultSaveLine, and the error names the field.
    [[nodiscard]] bool loadSaveLine(std::string_view data);
    // The save line of the current record.
    std::string saveLine() const;

    // Script and inspector view ("@Playerinfo.gold"). Fixed tables and the broker
    // references are read-only.
    void reflect(engine::Fields& f);

    // Tests only: puts the record back to its initial values, as a fresh process has
    // it. The game never calls this; its record lives, unreset, for the whole process.
    static void resetForTests();
};
