#pragma once
// The render components that are switched on, per world. Components join in OnEnable
// and leave in OnDisable, so the lists hold only live, shown components and a raw
// pointer here never outlives its component. The renderer reads the lists each frame;
// headless runs keep them too (Camera::main, tests).

#include <vector>

namespace engine {

class World;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;

struct RenderLists {
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<Camera*> cameras;  // in the order they were switched on
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particleSystems;
};

// The lists of `world` (empty lists for a world with no render components).
RenderLists& renderLists(const World* world);

namespace detail {
template <typename T>
void addUnique(std::vector<T*>& list, T* item) {
    for (T* t : list)
        if (t == item) return;
    list.push_back(item);
}
template <typename T>
void removeItem(std::vector<T*>& list, T* item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == item) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}
}  // namespace detail

}  // namespace engine
