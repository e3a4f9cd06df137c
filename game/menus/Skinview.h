#pragma once
// The skin gallery of the menu (`skinview`): one entry per skin, in skin order under
// `Content`; owned skins are unlocked each time it is shown (entries never lock
// again) and the car being driven carries the tick; pressing an unlocked entry
// chooses that skin.

#include <vector>

#include "engine/core/Engine.h"

namespace engine::ui {
class Button;
}

class Skinview : public engine::Component {
public:
    engine::Handle<engine::GameObject> Content;
    std::vector<engine::Handle<engine::GameObject>> skinicon;  // filled when first shown
    engine::Handle<engine::ui::Button> close;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // Unlocks the entry of every owned skin and ticks the one being driven.
    void RefreshSkin();
    void closefunc();
    void reflect(engine::Fields& f) override;
};
