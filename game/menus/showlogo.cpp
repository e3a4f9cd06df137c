#include "game/menus/showlogo.h"

void showlogo::Start() {
    startRoutine(changescene());
}

engine::Routine showlogo::changescene() {
    co_await engine::WaitForSeconds{kSeconds};
    engine::loadScene("levelup");
}
