#pragma once
// The main menu of "levelup", on the menu's top UI object "Canvas" (the skin gallery
// finds it by that name). It shows the gold and the driver name, sells the three
// upgrades for gold, offers each once a day for a rewarded video while the gold is
// short, renames the driver, shows the car of the chosen skin, opens the side panels
// and starts a match.
//
// It keeps nothing of its own: every value lives in Playerinfo, which it saves after
// every change that must last. Prices, labels and the gold/video choice are brought
// up to date every frame, so they follow any change of the record at once.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Roster.h"
#include "engine/core/Saturate.h"

namespace engine {
class AudioSource;
}
namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui

class Startview : public engine::Component {
public:
    template <typename T>
    using H = engine::Handle<T>;
    using Button = engine::ui::Button;
    using Text = engine::ui::Text;

    H<Button> power, speed, earning;                 // buy a level for gold
    H<Button> powervideo, speedvideo, earningvideo;  // a free level for a video
    H<Button> start;
    H<Text> powertext, speedtext, earningtext;                 // "*1.02"
    H<Text> powervideotext, speedvideotext, earningvideotext;  // the same on the video buttons
    H<Text> powermoney, speedmoney, earningmoney;              // price of the next level
    H<Text> nametext;
    H<Text> goldtext;
    H<engine::GameObject> cargo;                 // one child per car model, in skin order
    std::vector<H<engine::GameObject>> carlist;  // filled from cargo at start
    H<Button> skinbutton;
    H<engine::GameObject> skinview;
    H<Button> Achievemenbutton;
    H<engine::GameObject> Achievemenview;
    H<Button> casesbutton;
    H<engine::GameObject> casesview;
    H<Button> setupbutton;
    H<engine::GameObject> setupview;
    H<engine::ui::InputField> inputfield;  // a new driver name; ending the edit renames
    H<engine::GameObject> loading;         // the loading panel, hidden until a match starts
    H<engine::AudioSource> audioSource;    // click sound, whatever the music setting

    // Gold price of the next level of an upgrade at level L: 50 L + 200, held at the
    // 32-bit limit.
    static int price(int level) { return engine::saturateToInt(50 * std::int64_t{level} + 200); }
    // The multiplier label of level L: "*" and (2 L + 100) / 100 with two decimals, the
    // sum held at the 32-bit limit as the price is.
    static std::string multiplier(int level);

    // Every woken menu; the shown one is roster.firstShown().
    static inline engine::Roster<Startview> roster;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void powerfunc();
    void speedfunc();
    void earningfunc();
    void powervideofunc();
    void speedvideofunc();
    void earningvideofunc();
    void startfunc();
    void skinfunc();
    void Achievemenfunc();
    void casesfunc();
    void setupfunc();

    // Takes the input field's text as the driver name (not saved), as typed but for
    // what a name must not hold: bad UTF-8 (each bad sequence becomes U+FFFD), control
    // characters and the bidirectional overrides and isolates.
    void changename();
    void Refreshtext();
    // Shows the car model of the record's nowskin and hides the others.
    void changemode();
    // The rewarded-video broker's event: "power", "speed" and "earning" grant a level.
    void RewardedVideo(const std::string& videotype);
    // The interstitial broker's event: the interstitial closed, the match loads.
    void Interstitial();

    void reflect(engine::Fields& f) override;

private:
    void buy(int& level, const char* report);
    void askVideo(const char* videotype);
    void clickSound();
    bool m_subscribed = false;
};
