/*
 * Waits out the splash in a routine, then loads the menu scene.
 */
#include "game/menus/showlogo.h"
#include "game/SceneNames.h"

void showlogo::Start() {
    startRoutine(changescene());
}

engine::Routine showlogo::changescene() {
    co_await engine::WaitForSeconds{kSeconds};
    engine::loadScene(names::kMenuScene);
}
