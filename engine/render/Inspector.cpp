/*
 * Draws the scene tree above the details of one selected object. A click in drawTree() stores the
 * object in m_selected, which draw() then reads to call drawSelected(), and that hands each
 * reflected field to drawField(). Nothing is buffered between frames: each widget starts from the
 * live value and writes it back only when the user changes it.
 */
#include "engine/render/Inspector.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// One reflected field as an editor widget; types without one are shown as JSON.
void drawField(const Field& field) {
    // Read afresh every frame, so the widget follows changes made by the running game. The type
    // name and the JSON kind must both match, otherwise the get<>() calls below could throw.
    const Json value = field.get();
    const char* name = field.name.c_str();
    // A field without a setter is read-only and shown as greyed text.
    if (!field.set) {
        ImGui::TextDisabled("%s: %s", name, value.dump().c_str());
        return;
    }
    if (field.type == "bool" && value.is_boolean()) {
        bool v = value.get<bool>();
        if (ImGui::Checkbox(name, &v)) field.set(v);
    } else if (field.type == "int" && value.is_number()) {
        int v = value.get<int>();
        if (ImGui::InputInt(name, &v)) field.set(v);
    } else if (field.type == "float" && value.is_number()) {
        float v = value.get<float>();
        if (ImGui::DragFloat(name, &v, 0.05f)) field.set(v);
    } else if (field.type == "string" && value.is_string()) {
        std::string v = value.get<std::string>();
        // With this flag InputText returns true only on Enter, so half-typed text never reaches
        // the field.
        if (ImGui::InputText(name, &v, ImGuiInputTextFlags_EnterReturnsTrue)) field.set(v);
    } else if ((field.type == "vec2" || field.type == "vec3" || field.type == "vec4") &&
               value.is_array()) {
        float v[4] = {0, 0, 0, 0};
        const int n = static_cast<int>(value.size());
        for (int i = 0; i < n && i < 4; ++i)
            v[i] = value[static_cast<std::size_t>(i)].get<float>();
        // The array's length picks the widget: a vec2 gets two drag boxes, a vec3 three.
        const bool changed = n == 2   ? ImGui::DragFloat2(name, v, 0.05f)
                             : n == 3 ? ImGui::DragFloat3(name, v, 0.05f)
                                      : ImGui::DragFloat4(name, v, 0.05f);
        if (changed) {
            Json out = Json::array();
            for (int i = 0; i < n; ++i)
                out.push_back(v[i]);
            field.set(out);
        }
    } else {
        ImGui::TextDisabled("%s: %s", name, value.dump().c_str());
    }
}

}  // namespace

void Inspector::draw(World& world) {
    if (!m_visible) return;
    // Applies only while ImGui has no remembered size for this window, so the user's resizing is
    // kept.
    ImGui::SetNextWindowSize({460, 560}, ImGuiCond_FirstUseEver);
    // Given m_visible, ImGui shows a close button that clears it, the same flag toggle() flips.
    if (ImGui::Begin("Inspector (F1)", &m_visible)) {
        ImGui::Text("%zu objects", world.objectCount());
        // The tree takes 45% of the height left, for example 225 of 500; the second child's zero
        // size fills the rest.
        ImGui::BeginChild("tree", {0, ImGui::GetContentRegionAvail().y * 0.45f}, true);
        for (const auto& root : world.roots())
            drawTree(*root);
        ImGui::EndChild();
        ImGui::BeginChild("selected", {0, 0}, true);
        if (GameObject* o = m_selected.get())
            drawSelected(*o);
        else
            ImGui::TextDisabled("select an object");
        ImGui::EndChild();
    }
    // Outside the if, because ImGui wants End() after every Begin(), whatever it returned.
    ImGui::End();
}

void Inspector::drawTree(GameObject& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (m_selected.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    const bool hidden = !object.activeInHierarchy();
    if (hidden)
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The object's address is the node's id, so siblings with the same name open and close
    // separately.
    const bool open =
        ImGui::TreeNodeEx(static_cast<const void*>(&object), flags, "%s", object.name().c_str());
    // Popped before the children are drawn, so each row picks its colour from its own state.
    if (hidden) ImGui::PopStyleColor();
    // Refers to the last item submitted, so it has to come before any child row is drawn.
    if (ImGui::IsItemClicked()) m_selected = &object;
    if (open) {
        // Children are copied by pointer first: editing may add objects mid-walk.
        std::vector<GameObject*> children;
        for (const auto& c : object.children())
            children.push_back(c.get());
        for (GameObject* c : children)
            drawTree(*c);
        // Needed only for an open node, as a closed one pushed nothing.
        ImGui::TreePop();
    }
}

void Inspector::drawSelected(GameObject& object) {
    bool active = object.activeSelf();
    // The text after ## is not displayed but still gives the checkbox its id.
    if (ImGui::Checkbox("##active", &active)) object.setActive(active);
    ImGui::SameLine();
    ImGui::Text("%s  [%s]", object.path().c_str(), object.tag().c_str());

    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
        Transform& t = object.transform();
        // Local copies for the widgets to edit; each DragFloat3 reads and writes three consecutive
        // floats starting at x.
        Vec3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
        if (ImGui::DragFloat3("position", &p.x, 0.05f)) t.setLocalPosition(p);
        if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t.setLocalEulerAngles(e);
        if (ImGui::DragFloat3("scale", &s.x, 0.02f)) t.setLocalScale(s);
    }
    int index = 0;
    for (const auto& component : object.components()) {
        // Every component has an "enabled" box, and two may share a type name; the index keeps
        // their ImGui ids apart.
        ImGui::PushID(index++);
        const std::string title(component->typeName());
        if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            bool enabled = component->enabled();
            if (ImGui::Checkbox("enabled", &enabled)) component->setEnabled(enabled);
            Fields fields;
            component->reflect(fields);
            for (const Field& f : fields.list())
                drawField(f);
        }
        ImGui::PopID();
    }
}

}  // namespace engine
