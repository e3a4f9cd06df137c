#include "engine/render/RenderRegistry.h"

#include <unordered_map>

namespace engine {

RenderLists& renderLists(const World* world) {
    // Worlds are few (one per engine); the map is only touched on the main thread.
    static std::unordered_map<const World*, RenderLists> lists;
    return lists[world];
}

}  // namespace engine
