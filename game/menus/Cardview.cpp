/*
 * Runs skin draws paid with gold or earned by a video. Both ways end in Draw, which rolls a skin,
 * records it in Playerinfo and passes the result to the reveal popup. Update recolours the gold
 * button from the current balance, while a press without enough gold starts a routine that borrows
 * the tip line. The reward subscription lasts only while the panel is enabled, and the case
 * buttons are rebuilt from Playerinfo's caselist on request.
 */
#include "game/menus/Cardview.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/Cases.h"
#include "game/menus/MenuAds.h"
#include "game/menus/MenuReport.h"
#include "game/menus/boxview.h"
#include "game/progress/Playerinfo.h"

// The base is the number just below the band, so a pick of 1 gives its first skin: roll 83 with
// pick 4 is 10 + 4 = 14. Rolls 56 to 80 match no branch and keep base 5.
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
    // The scene's colours have to be read before the Update call below, which may overwrite them
    // with the locked look.
    if (auto* b = buymoney.get())
        if (engine::ui::Graphic* g = b->targetGraphic.get()) m_buyColor = g->color;
    if (auto* t = pricetext.get()) m_priceColor = t->color;
    if (auto* t = tiptext.get()) m_tip = t->text, m_tipColor = t->color;
    Refreshcases();
    Update();
}

void Cardview::Update() {
    const bool afford = canAfford();
    if (auto* b = buymoney.get())
        if (engine::ui::Graphic* g = b->targetGraphic.get())
            g->color = afford ? m_buyColor : kLockedColor;
    if (auto* t = pricetext.get()) t->color = afford ? m_priceColor : kShortColor;
}

bool Cardview::canAfford() {
    return Playerinfo::Instance().gold >= kDrawPrice;
}

void Cardview::OnEnable() {
    subscribeRewardedVideo(this, [this](const std::string& type) { RewardedVideo(type); });
    m_subscribed = true;
}

void Cardview::OnDisable() {
    if (m_subscribed) unsubscribeRewardedVideo(this);
    m_subscribed = false;
    // Hiding ends the routine that would have put the tip back.
    restoreTip();
}

void Cardview::OnDestroy() {
    // The panel may already have been disabled; m_subscribed then keeps the unsubscribe from
    // running twice.
    OnDisable();
    for (auto* b : {buymoney.get(), buyvideo.get()})
        if (b) b->onClick.remove(this);
}

void Cardview::buymoneyfunc() {
    Playerinfo& r = Playerinfo::Instance();
    // Checked at the press itself, because the button stays pressable while it looks locked.
    if (!canAfford()) {
        // Said again from the start on every press.
        stopRoutine(m_saying);
        m_saying = startRoutine(sayShort());
        return;
    }
    r.gold -= kDrawPrice;
    Draw();
}

engine::Routine Cardview::sayShort() {
    engine::ui::Text* t = tiptext.get();
    if (!t) co_return;
    t->text = engine::tr(kShortText);
    t->color = kShortColor;
    co_await engine::WaitForSeconds{kShortSeconds};
    restoreTip();
}

// Acts only while the line still shows the shortage message, so it can be called at any time
// without overwriting another text.
void Cardview::restoreTip() {
    engine::ui::Text* t = tiptext.get();
    if (!t || t->text != engine::tr(kShortText)) return;
    t->text = m_tip;
    t->color = m_tipColor;
}

void Cardview::buyvideofunc() {
    showMenuRewardedVideo("skin", "SkinULVideo");
}

// No gold is taken on this path; the video was the price.
void Cardview::RewardedVideo(const std::string&) {
    menuReport("SkinULVideo_ShowSuccess:");
    Draw();
}

// The upper bounds are exclusive: roll runs 0 to 99 and pick 1 to 5.
int Cardview::rollSkin() {
    const int roll = engine::random().range(0, 100);
    return skinFor(roll, engine::random().range(1, 6));
}

void Cardview::Draw() {
    const int skin = rollSkin();
    auto& owned = Playerinfo::Instance().skinlist;
    // Looked up before the skin is added, otherwise every draw would appear to be owned already.
    const bool isNew = std::find(owned.begin(), owned.end(), skin) == owned.end();
    if (isNew) owned.push_back(skin);
    engine::GameObject* popup = caseview.get();
    if (!popup) return;
    auto* box = popup->getComponent<boxview>();
    // Filled in before the popup is shown or told to reveal, so it has this draw's values by then.
    if (box) {
        box->opennew = isNew;
        box->value = skin;
    }
    // Showing an open popup does nothing: it reveals this draw itself.
    if (popup->activeInHierarchy() && box)
        box->reveal();
    else
        popup->setActive(true);
}

// Clears the list and builds one button per entry of caselist, duplicates included. A case button
// calls this from its own press, so it may be among those destroyed.
void Cardview::Refreshcases() {
    engine::GameObject* list = caseslist.get();
    if (!list) return;
    for (const auto& child : list->children())
        engine::destroy(child.get());
    for (const std::string& quality : Playerinfo::Instance().caselist) {
        // Any quality other than red or yellow takes the blue template.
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
    f.add("caseslist", caseslist).add("pricetext", pricetext).add("tiptext", tiptext);
}
