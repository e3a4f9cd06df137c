#pragma once
// The card panel of the menu (`casesview`): draws a random skin for 600 gold or for a
// rewarded video and shows the result in the reveal popup. Skins 1 to 20 can come
// out, the rarer bands less often: 1-5 56 %, 6-10 25 %, 11-15 15 %, 16-20 4 %. A
// skin already owned gives nothing back.
//
// Card cases (`caselist`, opened with `keys`) appear as case buttons made from the
// template of their colour; nothing in the game hands out cases or keys yet.

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::ui {
class Button;
}

class Cardview : public engine::Component {
public:
    engine::Handle<engine::ui::Button> buymoney;  // draw for 600 gold
    engine::Handle<engine::ui::Button> buyvideo;  // draw for a video
    engine::Handle<engine::GameObject> caseview;  // the reveal popup (boxview)
    engine::Template casesredprb, casesyellowprb, casesblueprb;
    engine::Handle<engine::GameObject> caseslist;  // where the case buttons go

    static constexpr int kDrawPrice = 600;
    // The skin a roll picks: `roll` 0-99 chooses the band, `pick` 1-5 the skin in it.
    static int skinFor(int roll, int pick);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void buymoneyfunc();
    void buyvideofunc();
    // One draw: a random skin, added to skinlist when new, then the reveal.
    void Draw();
    void RewardedVideo(const std::string& videotype);
    void Refreshcases();
    void reflect(engine::Fields& f) override;

private:
    bool m_subscribed = false;
};
