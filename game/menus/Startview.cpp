/*
 * Runs the main menu as a view of the Playerinfo record: button handlers change the record, and
 * Update redraws gold, prices and labels from it, so no purchase has to refresh the display
 * itself. Start wires the buttons and subscribes to the ad events. A video request leaves through
 * askVideo and its reward comes back through RewardedVideo. A match begins when the loading panel
 * is activated, either directly by startfunc or by Interstitial after an ad.
 */
#include "game/menus/Startview.h"

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Saturate.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "game/menus/MenuAds.h"
#include "game/menus/MenuReport.h"
#include "game/progress/Playerinfo.h"

std::string Startview::multiplier(int level) {
    // The sum is formed in 64 bits and held at the int limit before the division, so a huge level
    // cannot wrap to a negative label. Level 1 gives 102 / 100, shown as "*1.02".
    const float m =
        static_cast<float>(engine::saturateToInt(2 * std::int64_t{level} + 100)) / 100.0f;
    return fmt::format("*{:.2f}", m);
}

void Startview::Awake() {
    roster.join(this);
}

void Startview::Start() {
    menuAnalyticsInit();
    menuReport("Main_Show:");
    Playerinfo& r = Playerinfo::Instance();
    if (Text* t = nametext.get()) t->text = r.name;
    // The position in carlist is the skin number that changemode looks up, so entries already
    // present must go before the children are added, or every index would be shifted.
    carlist.clear();
    if (engine::GameObject* models = cargo.get())
        for (const auto& child : models->children())
            carlist.emplace_back(child.get());

    // Ties a button to a member function. A handle that yields no button is skipped, so the
    // remaining buttons still work when a scene lacks one.
    auto bind = [this](const H<Button>& button, void (Startview::*handler)()) {
        if (Button* b = button.get()) b->onClick.add([this, handler] { (this->*handler)(); }, this);
    };
    bind(power, &Startview::powerfunc);
    bind(speed, &Startview::speedfunc);
    bind(earning, &Startview::earningfunc);
    bind(powervideo, &Startview::powervideofunc);
    bind(speedvideo, &Startview::speedvideofunc);
    bind(earningvideo, &Startview::earningvideofunc);
    bind(start, &Startview::startfunc);
    bind(skinbutton, &Startview::skinfunc);
    bind(Achievemenbutton, &Startview::Achievemenfunc);
    bind(casesbutton, &Startview::casesfunc);
    bind(setupbutton, &Startview::setupfunc);
    // The scene's binding of the name field: ending the edit renames the driver.
    if (auto* field = inputfield.get())
        field->onEndEdit.add([this](const std::string&) { changename(); }, this);

    // The result is kept so that OnDestroy unsubscribes only if the subscription was made. Both
    // callbacks hold this, so they must not outlive the menu.
    m_subscribed = subscribeMenuAds(
        this, [this](const std::string& type) { RewardedVideo(type); }, [this] { Interstitial(); });
    Refreshtext();
}

void Startview::Update() {
    if (Text* t = goldtext.get()) t->text = fmt::format("{}", Playerinfo::Instance().gold);
    Refreshtext();
}

void Startview::OnDestroy() {
    roster.leave(this);
    if (m_subscribed) unsubscribeMenuAds(this);
    m_subscribed = false;
}

// Leaves every upgrade in one of three states: gold button usable, video button in its place, or
// gold button shown but not pressable. It depends only on the record, so it can run at any time
// and as often as wanted.
void Startview::Refreshtext() {
    const Playerinfo& r = Playerinfo::Instance();
    // Holds references to the menu's own handles and copies of the level and flag, so the table is
    // valid only within this call and is built afresh from the record each time.
    struct Upgrade {
        const H<Button>& gold;
        const H<Button>& video;
        const H<Text>& label;
        const H<Text>& videolabel;
        const H<Text>& money;
        int level;
        bool free;
    };
    const Upgrade upgrades[] = {
        {power, powervideo, powertext, powervideotext, powermoney, r.power, r.canbuypower},
        {speed, speedvideo, speedtext, speedvideotext, speedmoney, r.speed, r.canbuyspeed},
        {earning, earningvideo, earningtext, earningvideotext, earningmoney, r.earning,
         r.canbuyearning},
    };
    for (const Upgrade& u : upgrades) {
        Button* gold = u.gold.get();
        Button* video = u.video.get();
        // Start from the gold button, because the previous pass may have left the video button
        // showing. The branches below then only have to handle the exceptions.
        if (gold) gold->gameObject().setActive(true);
        if (video) video->gameObject().setActive(false);
        if (Text* t = u.money.get()) t->text = fmt::format("{}", price(u.level));
        if (Text* t = u.label.get()) t->text = multiplier(u.level);
        // At level 1 the price is 50 + 200 = 250: with 250 gold the button can be pressed, while
        // with 249 the video is offered if its flag is still set, and otherwise the gold button is
        // disabled.
        if (r.gold >= price(u.level)) {
            if (gold) gold->interactable = true;
        } else if (u.free && video) {
            if (gold) gold->gameObject().setActive(false);
            video->gameObject().setActive(true);
            if (Text* t = u.videolabel.get()) t->text = multiplier(u.level);
        } else if (gold) {
            gold->interactable = false;
        }
    }
}

// The level is a reference into the record, so raising it here is what savedata then stores. The
// press is reported before the gold is checked, so a press that buys nothing is still counted but
// leaves the record untouched and makes no sound.
void Startview::buy(int& level, const char* report) {
    menuReport(report);
    Playerinfo& r = Playerinfo::Instance();
    // Fix the cost before the level rises, since the price follows the level: going from level 1
    // to 2 costs 250, and the next step 300.
    const int cost = price(level);
    if (r.gold < cost) return;
    // The check above keeps the result from falling below zero. The cost is widened before it is
    // negated, so the subtraction is handed over in 64 bits.
    r.gold = engine::addSaturated(r.gold, -std::int64_t{cost});
    level = engine::addSaturated(level, 1);
    r.savedata();
    clickSound();
}

void Startview::powerfunc() {
    buy(Playerinfo::Instance().power, "Main_Click:Powerup:");
}
void Startview::speedfunc() {
    buy(Playerinfo::Instance().speed, "Main_Click:Speedup:");
}
void Startview::earningfunc() {
    buy(Playerinfo::Instance().earning, "Main_Click:Earning:");
}

// Only asks for the video; no level is granted here. The type strings passed by the three callers
// must match the ones RewardedVideo compares, or the reward would be ignored.
void Startview::askVideo(const char* videotype) {
    showMenuRewardedVideo(videotype, "UpgradeVideo");
}
void Startview::powervideofunc() {
    askVideo("power");
}
void Startview::speedvideofunc() {
    askVideo("speed");
}
void Startview::earningvideofunc() {
    askVideo("earning");
}

void Startview::RewardedVideo(const std::string& videotype) {
    Playerinfo& r = Playerinfo::Instance();
    // The level and its flag are picked as a pair, so a null level is enough to tell that the
    // event belongs to another screen. Such an event leaves before anything is reported, changed
    // or saved.
    int* level = nullptr;
    bool* flag = nullptr;
    if (videotype == "power") level = &r.power, flag = &r.canbuypower;
    if (videotype == "speed") level = &r.speed, flag = &r.canbuyspeed;
    if (videotype == "earning") level = &r.earning, flag = &r.canbuyearning;
    if (!level) return;  // the card panel's and the results' videos are theirs
    menuReport("UpgradeVideo_ShowSuccess:");
    *level = engine::addSaturated(*level, 1);
    *flag = false;
    r.savedata();
}

// Counting from 1, two presses raise playtime to 2 and 3 and open the loading panel; the third
// makes it 4, puts it back to 1 and asks for an interstitial instead.
void Startview::startfunc() {
    Playerinfo& r = Playerinfo::Instance();
    r.playidx = engine::addSaturated(r.playidx, 1);
    r.playtime = engine::addSaturated(r.playtime, 1);
    r.savedata();
    menuReportAppFirst("Main_Click:Start:");
    menuReport("Main_GameStart:");
    // One revive offer a match, and only where a video can pay for it.
    r.isreborn = menuCanOfferRevive();
    if (r.playtime != 4) {
        if (engine::GameObject* panel = loading.get()) panel->setActive(true);
        return;
    }
    // Every third start of a process: an interstitial first; the match loads when it
    // closes. If none can be shown no event comes and the menu stays; the counter has
    // moved on, so the next press starts at once.
    r.playtime = 1;
    menuReport("FourGameInt_ShowChance:");
    showMenuInterstitial();
}

// Second half of the ad path in startfunc, which has already counted, saved and reported the
// start, so only the panel is left to open.
void Startview::Interstitial() {
    if (engine::GameObject* panel = loading.get()) panel->setActive(true);
}

// The new name reaches storage with the next savedata, such as the one in startfunc. Without an
// input field the record keeps its name and only the label is redrawn.
void Startview::changename() {
    menuReport("Main_Click:ChangeName:");
    Playerinfo& r = Playerinfo::Instance();
    if (auto* field = inputfield.get()) {
        // Valid UTF-8 only, and nothing invisible that could disguise the name: no
        // control characters, no bidirectional overrides or isolates.
        r.name = engine::ui::utf8::filtered(field->text(), [](char32_t c) {
            return engine::ui::utf8::isControl(c) || engine::ui::utf8::isBidiControl(c);
        });
        // The field is for typing; the name shows in its own label.
        field->setText("");
    }
    if (Text* t = nametext.get()) t->text = r.name;
}

void Startview::changemode() {
    // Hide all models first so that at most one car is visible. A skin number outside the list
    // then leaves none showing.
    for (const auto& model : carlist)
        if (engine::GameObject* m = model.get()) m->setActive(false);
    const int skin = Playerinfo::Instance().nowskin;
    if (skin >= 0 && static_cast<std::size_t>(skin) < carlist.size())
        if (engine::GameObject* m = carlist[static_cast<std::size_t>(skin)].get())
            m->setActive(true);
}

void Startview::clickSound() {
    if (engine::AudioSource* a = audioSource.get()) a->play();
}

void Startview::skinfunc() {
    menuReport("Main_Click:Skin:");
    clickSound();
    // Activating the gallery is enough to bring it up to date, because its OnEnable refreshes the
    // entries.
    if (engine::GameObject* p = skinview.get()) p->setActive(true);
}

void Startview::setupfunc() {
    menuReport("Main_Show:Setup:");
    clickSound();
    if (engine::GameObject* p = setupview.get()) p->setActive(true);
}

void Startview::casesfunc() {
    clickSound();
    if (engine::GameObject* p = casesview.get()) p->setActive(true);
}

void Startview::Achievemenfunc() {
    clickSound();
    if (engine::GameObject* p = Achievemenview.get()) p->setActive(true);
}

// The flag m_subscribed is left out because it describes the running menu's subscription, not
// something a scene should supply.
void Startview::reflect(engine::Fields& f) {
    f.add("power", power).add("speed", speed).add("earning", earning);
    f.add("powervideo", powervideo).add("speedvideo", speedvideo).add("earningvideo", earningvideo);
    f.add("start", start)
        .add("powertext", powertext)
        .add("speedtext", speedtext)
        .add("earningtext", earningtext);
    f.add("powervideotext", powervideotext).add("speedvideotext", speedvideotext);
    f.add("earningvideotext", earningvideotext)
        .add("powermoney", powermoney)
        .add("speedmoney", speedmoney);
    f.add("earningmoney", earningmoney)
        .add("nametext", nametext)
        .add("goldtext", goldtext)
        .add("cargo", cargo);
    f.add("carlist", carlist).add("skinbutton", skinbutton).add("skinview", skinview);
    f.add("Achievemenbutton", Achievemenbutton).add("Achievemenview", Achievemenview);
    f.add("casesbutton", casesbutton).add("casesview", casesview).add("setupbutton", setupbutton);
    f.add("setupview", setupview).add("inputfield", inputfield).add("loading", loading);
    f.add("audioSource", audioSource);
}
