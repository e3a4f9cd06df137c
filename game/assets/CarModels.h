#pragma once
// The 21 car skins, built by code. Skin numbers run from plain everyday cars (0-6)
// through two-tone racers with stripes and spoilers (7-13) to metallic show cars with
// neon trim (14-20), so a higher number always looks rarer.
//
// A car is about 2 units wide and 4 long, its forward along +z, standing on y = 0.

#include <string>

#include "engine/render/Mesh.h"

inline constexpr int kCarSkinCount = 21;

// The merged mesh of one skin (cached: every car with that skin shares it).
engine::MeshPtr carMesh(int skin);
// The skin's display name ("Rusty Hatch", "Golden Thunder").
const std::string& carSkinName(int skin);
// 0 common, 1 rare, 2 legendary.
int carSkinTier(int skin);

// The colours of a skin, for its picture in the menus.
struct CarSkinPaint {
    engine::Vec4 body, trim, accent;
    bool stripes = false;
    bool neon = false;
};
CarSkinPaint carSkinPaint(int skin);
