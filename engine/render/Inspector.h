#pragma once
// The developer inspector (F1 in the window): the scene tree with hidden objects,
// the selected object's transform and components, and every reflected field, editable
// when it is a bool, int, float, string or vector. Drawn with the immediate-mode GUI;
// private to the window.

#include "engine/core/Handle.h"

namespace engine {

class World;
class GameObject;

class Inspector {
public:
    void toggle() { m_visible = !m_visible; }
    bool visible() const { return m_visible; }
    // Draws the inspector for `world`; call between the GUI's new frame and render.
    void draw(World& world);

private:
    void drawTree(GameObject& object);
    void drawSelected(GameObject& object);

    bool m_visible = false;
    Handle<GameObject> m_selected;
};

}  // namespace engine
