#include "game/progress/GameManager.h"

#include "engine/core/AsidePath.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "game/progress/Playerinfo.h"

namespace {
constexpr std::string_view kTag = "save";
}

void GameManager::Awake() {
    if (instance) {
        engine::destroy(&gameObject());
        return;
    }
    instance = this;
    engine::dontDestroyOnLoad(&gameObject());
}

void GameManager::Start() {
    // A copy is only gone at the end of the frame; it must not load a second time.
    if (instance.get() != this) return;

    Playerinfo& record = Playerinfo::Instance();
    if (!engine::Storage::exists(Playerinfo::kSaveFile)) {
        record.loaddata(Playerinfo::kDefaultSaveLine);
        record.savedata();
        return;
    }

    const std::optional<std::string> text = engine::Storage::readFile(Playerinfo::kSaveFile);
    if (!text) {
        // There is a file but it cannot be read (no permission, another owner's): play
        // on with a new player's record. Storage never writes over a file it cannot
        // read, so this run saves nothing and the player's progress is there again
        // once the file can be read.
        engine::logError(kTag,
                         "cannot read {}; playing with the new-player values, and this run "
                         "does not save over it",
                         engine::Storage::pathOf(Playerinfo::kSaveFile));
        record.loaddata(Playerinfo::kDefaultSaveLine);
        return;
    }
    if (!record.loadSaveLine(*text)) {
        // The next save writes over the damaged file, so keep what the player had (next
        // to any copy kept from an earlier damage).
        const std::string kept =
            engine::asidePath(engine::Storage::pathOf(Playerinfo::kDamagedSaveFile))
                .filename()
                .string();
        if (engine::Storage::writeFile(kept, *text))
            engine::logWarning(kTag, "the unreadable save was kept as {}",
                               engine::Storage::pathOf(kept));
        else
            engine::logError(kTag, "could not keep the unreadable save as {}", kept);
    }
}
