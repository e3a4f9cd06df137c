// See-through buildings in the real arena: for every building shape of the city, a
// line of sight that clears the walls but crosses the parapet and the rooftop units
// still fades the building, and the building comes back once the car drives on.

#include "MatchFixture.h"

#include <map>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/world/ArenaLayout.h"
#include "game/world/CollisionHandling.h"

using engine::GameObject;
using engine::Vec3;

TEST_F(MatchFixture, EveryBuildingShapeFadesWhenItsRoofHidesTheCar) {
    startMatch();
    GameObject* car = engine::find("player");
    auto* fading = engine::find("Main Cameraobj/Main Camera")->getComponent<CollisionHandling>();
    ASSERT_TRUE(car && fading);
    const Vec3 offset = engine::find("Main Cameraobj/Main Camera")->transform().position() -
                        car->transform().position();
    ASSERT_GT(offset.y, 0.0f);
    ASSERT_LT(offset.z, 0.0f);  // the camera looks on from behind, along -z

    // The car only marks the spot: nothing pushes it, so it may stand anywhere.
    car->getComponent<engine::BoxCollider>()->setEnabled(false);
    car->getComponent<engine::Rigidbody>()->isKinematic = true;

    // One building of each shape with room north of it inside the walls.
    std::map<int, GameObject*> byShape;
    for (GameObject* b : engine::findObjectsWithTag("build")) {
        const std::string mesh = b->getComponent<engine::MeshRenderer>()->mesh()->name();
        const int shape = std::stoi(mesh.substr(std::string("building").size()));
        if (b->transform().position().z + 60.0f < ArenaLayout::kHalfSize && !byShape.count(shape))
            byShape[shape] = b;
    }
    EXPECT_EQ(byShape.size(), std::size(kBuildingPrototypes));

    const float slope = offset.y / -offset.z;
    for (const auto& [shape, b] : byShape) {
        SCOPED_TRACE(shape);
        const Vec3 size = kBuildingPrototypes[shape].size;
        const Vec3 at = b->transform().position();
        // The line reaches the north face half a unit above the walls, into the parapet.
        const float d = (size.y + 0.5f) / slope;
        car->transform().setPosition({at.x, 0.0f, at.z + size.z / 2.0f + d});
        seconds(2.0f);  // the camera rig settles behind the car
        const auto& faded = fading->collideredObjects;
        EXPECT_TRUE(
            std::any_of(faded.begin(), faded.end(), [&](const auto& h) { return h.get() == b; }));
        EXPECT_EQ(b->getComponent<engine::MeshRenderer>()->drawnMaterial().shader().name(),
                  CollisionHandling::kFadedShader);

        car->transform().setPosition({at.x, 0.0f, at.z + size.z / 2.0f + d + 20.0f});
        seconds(2.0f);
        EXPECT_EQ(b->getComponent<engine::MeshRenderer>()->drawnMaterial().shader().name(), "Toon");
        EXPECT_EQ(b->getComponent<engine::MeshRenderer>()->drawnMaterial().color.a, 1.0f);
    }
}
