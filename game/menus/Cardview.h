#pragma once
// The card panel of the menu (`casesview`): draws a random skin for 600 gold or for a
// rewarded video and shows the result in the reveal popup. Skins 1 to 20 can come
// out, the rarer bands less often: 1-5 56 %, 6-10 25 %, 11-15 15 %, 16-20 4 %. A
// skin already owned gives nothing back.
//
// While the gold is short of a draw, the gold button looks locked (grey, its price in
// red) but still takes presses, from the pointer, the keys or the pad: such a press
// draws nothing and says "NOT ENOUGH GOLD" on the tip line for a moment.
//
// Card cases (`caselist`, opened with `keys`) appear as case buttons made from the
// template of their colour; nothing in the game hands out cases or keys yet.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Language.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class Cardview : public engine::Component {
public:
    engine::Handle<engine::ui::Button> buymoney;  // draw for 600 gold
    engine::Handle<engine::ui::Button> buyvideo;  // draw for a video
    engine::Handle<engine::GameObject> caseview;  // the reveal popup (boxview)
    engine::Template casesredprb, casesyellowprb, casesblueprb;
    engine::Handle<engine::GameObject> caseslist;  // where the case buttons go
    engine::Handle<engine::ui::Text> pricetext;    // the gold button's price; red when short
    engine::Handle<engine::ui::Text> tiptext;      // the line that says "NOT ENOUGH GOLD"

    static constexpr int kDrawPrice = 600;
    static constexpr const char* kShortText = engine::trMark("NOT ENOUGH GOLD");
    static constexpr float kShortSeconds = 2.0f;  // how long the tip line says it
    static constexpr engine::Vec4 kShortColor{1.0f, 0.38f, 0.36f, 1.0f};
    static constexpr engine::Vec4 kLockedColor{0.36f, 0.39f, 0.48f, 1.0f};
    // The skin a roll picks: `roll` 0-99 chooses the band, `pick` 1-5 the skin in it.
    static int skinFor(int roll, int pick);
    // A skin at the odds above, from the engine's generator: what a draw gives.
    static int rollSkin();

    void Start() override;
    void OnEnable() override;
    // Keeps the gold button's look in step with the balance.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void buymoneyfunc();
    void buyvideofunc();
    // One draw: a random skin, added to skinlist when new, then the reveal.
    void Draw();
    void RewardedVideo(const std::string& videotype);
    void Refreshcases();
    void reflect(engine::Fields& f) override;

    // The gold covers a draw.
    static bool canAfford();

private:
    engine::Routine sayShort();
    void restoreTip();
    bool m_subscribed = false;
    // The looks the scene gave, put back when the gold is enough again.
    engine::Vec4 m_buyColor{1.0f}, m_priceColor{1.0f}, m_tipColor{1.0f};
    std::string m_tip;
    engine::RoutineId m_saying = 0;
};
