/*
 * Tells the UI system which canvases are enabled and finds out, by walking up the parents at each
 * call, whether a canvas is the root of its tree.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

bool Canvas::isRootCanvas() const {
    // A disabled canvas further up does not count.
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}

void Canvas::OnEnable() {
    if (UiSystem* ui = UiSystem::get()) ui->registerCanvas(this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::get()) ui->unregisterCanvas(this);
}

void Canvas::OnDestroy() {
    if (UiSystem* ui = UiSystem::get()) ui->unregisterCanvas(this);
}

void Canvas::reflect(Fields& f) {
    f.add("sortOrder", sortOrder);
}

}  // namespace engine::ui
