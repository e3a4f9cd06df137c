#pragma once
// The rank badge: the ranking points against the rank thresholds (0, 20, 50, 100,
// 200), the badge of the highest threshold below the points and a bar of the way to
// the next. Computed once, when its scene starts.

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class achievement : public engine::Component {
public:
    engine::Handle<engine::ui::Text> valuetxt;
    engine::Handle<engine::ui::Image> image;
    std::vector<std::string> imagelist;             // badge of each rank level, 0 to 4
    engine::Handle<engine::GameObject> valueimage;  // the bar
    int level = 0;

    void Start() override;
    void reflect(engine::Fields& f) override;
};
