/*
 * Handles a press on one case button: with at least one key it updates Playerinfo, then has the
 * panel rebuild its buttons.
 */
#include "game/menus/Cases.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "game/menus/Cardview.h"
#include "game/progress/Playerinfo.h"

void Cases::Start() {
    if (auto* b = getComponent<engine::ui::Button>()) b->onClick.add([this] { func(); }, this);
}

void Cases::func() {
    Playerinfo& r = Playerinfo::Instance();
    if (r.keys < 1) return;
    r.keys -= 1;
    // Erases only the first entry of this quality, so further cases of the same colour remain.
    auto it = std::find(r.caselist.begin(), r.caselist.end(), quality);
    if (it != r.caselist.end()) r.caselist.erase(it);
    if (Cardview* panel = cardview.get()) panel->Refreshcases();
}

void Cases::reflect(engine::Fields& f) {
    f.add("quality", quality).add("cardview", cardview);
}
