/*
 * Turns the position of a child under Content into its skin number: Awake collects the children in
 * order, and RefreshSkin uses the record's skin numbers as indexes into that list. It only reads
 * the record, so it can be run again whenever the owned skins change.
 */
#include "game/menus/Skinview.h"

#include "engine/ui/Button.h"
#include "game/menus/Selectskin.h"
#include "game/progress/Playerinfo.h"

void Skinview::Awake() {
    skinicon.clear();
    if (engine::GameObject* content = Content.get())
        for (const auto& child : content->children())
            skinicon.emplace_back(child.get());
    if (auto* b = close.get()) b->onClick.add([this] { closefunc(); }, this);
}

void Skinview::OnEnable() {
    RefreshSkin();
}

void Skinview::OnDestroy() {
    if (auto* b = close.get()) b->onClick.remove(this);
}

void Skinview::RefreshSkin() {
    const Playerinfo& r = Playerinfo::Instance();
    // A number outside the list, or an entry without a Selectskin, gives null and is skipped, so
    // with an empty list the refresh does nothing.
    auto entryOf = [this](int n) -> Selectskin* {
        if (n < 0 || static_cast<std::size_t>(n) >= skinicon.size()) return nullptr;
        engine::GameObject* entry = skinicon[static_cast<std::size_t>(n)].get();
        return entry ? entry->getComponent<Selectskin>() : nullptr;
    };
    for (int n : r.skinlist)
        if (Selectskin* s = entryOf(n)) s->setactivation();
    // The tick sits on the car being driven, also in a menu made anew after a match.
    if (Selectskin* driven = entryOf(r.nowskin)) driven->placeMarker();
}

void Skinview::closefunc() {
    gameObject().setActive(false);
}

void Skinview::reflect(engine::Fields& f) {
    f.add("Content", Content).add("skinicon", skinicon).add("close", close);
}
