/*
 * Hands the engine what the game supplies: the player's record, sounds, icons, ad content, the
 * scenes and the key page.
 */
#include "game/GameContent.h"

#include "engine/core/Records.h"
#include "game/ads/AdServices.h"
#include "game/assets/GameIcons.h"
#include "game/assets/GameSounds.h"
#include "game/menus/KeyBindingPage.h"
#include "game/progress/Playerinfo.h"
#include "game/scenes/DesktopSettingsBuild.h"
#include "game/scenes/KeyBindingBuild.h"
#include "game/scenes/LogoScene.h"
#include "game/scenes/MatchScene.h"
#include "game/scenes/MenuScene.h"

void registerGameContent() {
    // The lambda asks for the instance each time it runs, so no pointer is held from start-up.
    engine::registerRecord("Playerinfo",
                           [](engine::Fields& f) { Playerinfo::Instance().reflect(f); });
    registerGameSounds();
    registerGameIcons();
    registerAdContent();
    registerLogoScene();
    registerMenuScene();
    registerKeyBindingTemplate();
    // Adapts the two-argument page function to an opener that receives just a canvas.
    setKeysPageOpener([](engine::GameObject& canvas) { openKeyBindingPage(canvas, nullptr); });
    registerMatchScene();
}
