/*
 * Walks the rank thresholds upwards, setting the badge of each one passed, and stops at the first
 * that is not below the points. The label and bar then show the way to that threshold.
 */
#include "game/menus/achievement.h"

#include <fmt/format.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/Playerinfo.h"

void achievement::Start() {
    const Playerinfo& r = Playerinfo::Instance();
    const auto& t = r.Rankingexp;
    level = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Points equal to a threshold stop here too, so exactly 20 points still show as 20/20 with
        // a full bar.
        if (t[i] >= r.rank) {
            float fraction = 0.0f;
            if (level != 0) {
                // The bar covers only the stretch between two thresholds: 35 points between 20 and
                // 50 give 15 / 30, half a bar.
                const auto l = static_cast<std::size_t>(level);
                if (auto* v = valuetxt.get()) v->text = fmt::format("{}/{}", r.rank, t[i]);
                fraction = static_cast<float>(r.rank - t[l]) / static_cast<float>(t[l + 1] - t[l]);
            } else {
                if (auto* v = valuetxt.get()) v->text = fmt::format("{}/{}", r.rank, 20);
                fraction = static_cast<float>(r.rank) / 20.0f;
            }
            if (engine::GameObject* bar = valueimage.get())
                bar->transform().setLocalScale({fraction, 1.0f, 1.0f});
            return;
        }
        level = static_cast<int>(i);
        if (auto* img = image.get(); img && i < imagelist.size()) img->sprite = imagelist[i];
    }
}

void achievement::reflect(engine::Fields& f) {
    f.add("valuetxt", valuetxt)
        .add("image", image)
        .add("imagelist", imagelist)
        .add("valueimage", valueimage);
    f.add("level", level);
}
