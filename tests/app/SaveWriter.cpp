// A stand-in for a player who never stops buying: takes the data folder the way the
// game does (lock, stale temporaries cleared), loads the save like the game's launch
// and then saves again and again, one more gold each time, until it is killed. It
// prints "ready" once it holds the folder and has loaded, before the first save.
// Usage: save_writer DIR

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "game/progress/Playerinfo.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_writer DIR\n");
        return 64;
    }
    engine::Log::setStderrEnabled(false);
    engine::Storage::setDataDir(argv[1]);
    if (engine::Storage::lockDataDir() != engine::Storage::LockResult::Locked) return 3;
    Playerinfo& record = Playerinfo::Instance();
    record.loaddata(engine::Storage::readFile(Playerinfo::kSaveFile)
                        .value_or(std::string(Playerinfo::kDefaultSaveLine)));
    std::puts("ready");
    std::fflush(stdout);
    for (;;) {
        ++record.gold;
        record.savedata();
    }
}
