#include "game/menus/Cardview.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "game/menus/Cases.h"
#include "game/menus/MenuAds.h"
#include "game/menus/MenuReport.h"
#include "game/menus/boxview.h"
#include "game/progress/Playerinfo.h"

int Cardview::skinFor(int roll, int pick) {
    int base = 5;
    if (roll >= 96)
        base = 15;
    else if (roll >= 81)
        base = 10;
    else if (roll <= 55)
        base = 0;
    return base + pick;
}

void Cardview::Start() {
    if (auto* b = buymoney.get()) b->onClick.add([this] { buymoneyfunc(); }, this);
    if (auto* b = buyvideo.get()) b->onClick.add([this] { buyvideofunc(); }, this);
    Refreshcases();
}

void Cardview::OnEnable() {
    subscribeRewardedVideo(this, [this](const std::string& type) { RewardedVideo(type); });
    m_subscribed = true;
}

void Cardview::OnDisable() {
    if (m_subscribed) unsubscribeRewardedVideo(this);
    m_subscribed = false;
}

void Cardview::OnDestroy() {
    OnDisable();
    for (auto* b : {buymoney.get(), buyvideo.get()})
        if (b) b->onClick.remove(this);
}

void Cardview::buymoneyfunc() {
    Playerinfo& r = Playerinfo::Instance();
    if (r.gold < kDrawPrice) return;
    r.gold -= kDrawPrice;
    Draw();
}

void Cardview::buyvideofunc() {
    showMenuRewardedVideo("skin", "SkinULVideo");
}

void Cardview::RewardedVideo(const std::string&) {
    menuReport("SkinULVideo_ShowSuccess:");
    Draw();
}

void Cardview::Draw() {
    const int roll = engine::random().range(0, 100);
    const int skin = skinFor(roll, engine::random().range(1, 6));
    auto& owned = Playerinfo::Instance().skinlist;
    const bool isNew = std::find(owned.begin(), owned.end(), skin) == owned.end();
    if (isNew) owned.push_back(skin);
    engine::GameObject* popup = caseview.get();
    if (!popup) return;
    if (auto* box = popup->getComponent<boxview>()) {
        box->opennew = isNew;
        box->value = skin;
    }
    popup->setActive(true);
}

void Cardview::Refreshcases() {
    engine::GameObject* list = caseslist.get();
    if (!list) return;
    for (const auto& child : list->children())
        engine::destroy(child.get());
    for (const std::string& quality : Playerinfo::Instance().caselist) {
        const engine::Template& t = quality == "red"      ? casesredprb
                                    : quality == "yellow" ? casesyellowprb
                                                          : casesblueprb;
        if (!t) continue;
        engine::GameObject* button =
            engine::instantiate(t, engine::Vec3(0.0f), engine::kQuatIdentity, list);
        if (!button) continue;
        button->transform().setLocalPosition(engine::Vec3(0.0f));
        if (auto* c = button->getComponent<Cases>()) {
            c->quality = quality;
            c->cardview = this;
        }
    }
}

void Cardview::reflect(engine::Fields& f) {
    f.add("buymoney", buymoney).add("buyvideo", buyvideo).add("caseview", caseview);
    f.add("casesredprb", casesredprb)
        .add("casesyellowprb", casesyellowprb)
        .add("casesblueprb", casesblueprb);
    f.add("caseslist", caseslist);
}
