/*
 * Presents the draw held in value and opennew, which must be set before the popup is activated
 * because OnEnable reveals at once. The reveal ends by saving the record and refreshing the
 * gallery from it.
 */
#include "game/menus/boxview.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/Skinview.h"
#include "game/progress/Playerinfo.h"

void boxview::Start() {
    if (auto* b = close.get()) b->onClick.add([this] { func(); }, this);
}

void boxview::OnEnable() {
    reveal();
}

void boxview::reveal() {
    if (engine::ui::Image* badge = newimage.get()) badge->gameObject().setActive(opennew);
    if (engine::ui::Text* t = title.get()) t->text = engine::tr(opennew ? kNewTitle : kOwnedTitle);
    // An index outside the list gives null, and the picture then stays as it was.
    const auto at = [](const std::vector<std::string>& list, int i) -> const std::string* {
        return i >= 0 && static_cast<std::size_t>(i) < list.size()
                   ? &list[static_cast<std::size_t>(i)]
                   : nullptr;
    };
    if (const std::string* s = at(spritelist, value); s && image) image->sprite = *s;
    // Four skins in a row share a badge: skin 5 uses 5 / 4 = 1.
    if (const std::string* s = at(pinzhilist, badgeOf(value)); s && pinzhi) pinzhi->sprite = *s;
    Playerinfo::Instance().savedata();
    // The leading colons name the class, since the member Skinview hides it inside boxview.
    if (::Skinview* gallery = Skinview.get()) gallery->RefreshSkin();
}

void boxview::OnDestroy() {
    if (auto* b = close.get()) b->onClick.remove(this);
}

void boxview::func() {
    gameObject().setActive(false);
}

void boxview::reflect(engine::Fields& f) {
    f.add("value", value).add("opennew", opennew).add("image", image).add("spritelist", spritelist);
    f.add("pinzhi", pinzhi)
        .add("pinzhilist", pinzhilist)
        .add("newimage", newimage)
        .add("close", close);
    f.add("Skinview", Skinview).add("title", title);
}
