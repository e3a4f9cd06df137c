/*
 * Sets the ring's fill each frame from the car's level and experience. Start finds the car's stats
 * on the parent and the picture on the child, and Update does nothing while either is missing.
 */
#include "game/effects/aperture.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "game/match/Carinfo.h"
#include "game/progress/Playerinfo.h"

float aperture::fillFor(int level, int exp) {
    const auto& table = Playerinfo::Instance().exp;
    // At the top level `table[level - 1]` would be past the end, so the return below must come
    // before the lookups.
    const int top = static_cast<int>(table.size()) + 1;  // no threshold beyond it
    if (level >= top) return 1.0f;
    float fill = 0.0f;
    if (level <= 1) {
        fill = static_cast<float>(exp) / static_cast<float>(table[0]);
    } else {
        // Thresholds are running totals: with 100 then 300 in the table, level 2 at 150 experience
        // fills (150 - 100) / (300 - 100) = 0.25.
        const int from = table[static_cast<std::size_t>(level - 2)];
        const int to = table[static_cast<std::size_t>(level - 1)];
        fill = static_cast<float>(exp - from) / static_cast<float>(to - from);
    }
    // A car can sit past its next threshold (one gain raises one level at most).
    return std::clamp(fill, 0.0f, 1.0f);
}

void aperture::Start() {
    if (engine::GameObject* car = gameObject().parent()) carinfo = car->getComponent<Carinfo>();
    if (engine::GameObject* image = gameObject().findChild("Image"))
        apertureimage = image->getComponent<engine::ui::Image>();
}

void aperture::Update() {
    Carinfo* info = carinfo.get();
    engine::ui::Image* image = apertureimage.get();
    if (!info || !image) return;
    image->fillAmount = fillFor(info->level, info->exp);
}

void aperture::reflect(engine::Fields& f) {
    f.add("carinfo", carinfo).add("apertureimage", apertureimage);
}
