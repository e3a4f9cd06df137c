#include "game/scenes/LogoScene.h"

#include "engine/core/Language.h"
#include "engine/core/Scenes.h"
#include "engine/render/Camera.h"
#include "game/Palette.h"
#include "game/SceneNames.h"
#include "game/ads/AdServices.h"
#include "game/menus/showlogo.h"
#include "game/progress/GameManager.h"
#include "game/scenes/MenuBuild.h"

using engine::GameObject;

namespace {

void buildLogo(engine::SceneBuilder& b) {
    b.create("GameManager")->addComponent<GameManager>();
    // The ad and analytics services come up with the first scene and stay.
    addAdServices(b);
    GameObject* cam = b.create(names::kCamera);
    cam->addComponent<engine::Camera>()->backgroundColor = {0.09f, 0.11f, 0.22f, 1.0f};

    // The menus' pictures are placed (and painted ahead) by the menu itself, so the
    // splash paints nothing it does not show.
    GameObject* canvas = uibuild::canvas(b, "Canvas", 0);
    uibuild::image(uibuild::stretch(b, canvas, "bg"), "white", menubuild::kPanelDark);
    GameObject* badge = uibuild::rect(b, canvas, "badge", {0.5f, 0.5f}, {0, 260}, {420, 420});
    uibuild::image(badge, "circle", menubuild::kOrange);
    uibuild::image(uibuild::rect(b, badge, "icon", {0.5f, 0.5f}, {0, 0}, {260, 260}), "icon_skull",
                   palette::kWhite);
    auto* title =
        uibuild::text(uibuild::rect(b, canvas, "title", {0.5f, 0.5f}, {0, -90}, {1000, 200}),
                      "CRUSH DERBY", 130, palette::kGold);
    title->effectColor = {0.35f, 0.1f, 0.02f, 1.0f};
    uibuild::text(uibuild::rect(b, canvas, "tagline", {0.5f, 0.5f}, {0, -220}, {1000, 80}),
                  engine::tr("Smash. Grow. Survive the derby."), 46, palette::kWhite,
                  engine::ui::TextAnchor::MiddleCenter, false);
    canvas->addComponent<showlogo>();
}

}  // namespace

void registerLogoScene() {
    engine::SceneRegistry::registerScene(names::kSplashScene, buildLogo);
}
