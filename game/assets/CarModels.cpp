/*
 * Builds the car meshes from boxes, cylinders and one extruded outline, all driven by the table
 * kSkins. A skin number is an index into that table: it selects the shape, colours and extras, and
 * carSkinTier() derives the rarity from its position. carMesh() has buildCar() make a mesh at the
 * first request and hands out the cached one afterwards, while carSkinName() and carSkinPaint()
 * read the same rows. These three clamp the number, so one out of range gives the first or last
 * car.
 */
#include "game/assets/CarModels.h"
#include "game/Palette.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <mutex>

#include "engine/render/MeshBuilder.h"

using engine::Mat4;
using engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// A new shape needs an outline in profile() and a look at buildCar(), which picks width, wheel
// radius and roof height by shape.
enum class Shape { Hatch, Sedan, Pickup, Sports, Jeep, Muscle, Buggy };

// The rows below fill the fields by position, so their order matters. In the mesh, trim also
// colours the roll cage, spoiler, hood scoop and legendary hubs, while accent colours only the
// underglow.
struct Skin {
    const char* name;
    Shape shape;
    Vec4 body;
    Vec4 trim;    // stripes, roof, bumpers
    Vec4 accent;  // neon, lights on the fancier cars
    bool stripes;
    bool spoiler;
    bool neon;
};

using palette::rgb;

// Position is meaning here: rows 0 to 6 are common, 7 to 13 rare and 14 to 20 legendary, the
// limits carSkinTier() uses. A row inserted in the middle shifts the number, and perhaps the tier,
// of those after it. A missing row would have a null name, which carSkinName() cannot turn into a
// string.
const std::array<Skin, kCarSkinCount> kSkins = {{
    // common: one strong colour, plain trim
    {"Cherry Hatch", Shape::Hatch, rgb(230, 57, 70), rgb(60, 60, 66), rgb(255, 230, 150), false,
     false, false},
    {"Sky Sedan", Shape::Sedan, rgb(69, 160, 230), rgb(60, 60, 66), rgb(255, 230, 150), false,
     false, false},
    {"Lime Pickup", Shape::Pickup, rgb(130, 200, 60), rgb(70, 70, 70), rgb(255, 230, 150), false,
     false, false},
    {"Tangerine Coupe", Shape::Sports, rgb(255, 140, 40), rgb(50, 50, 55), rgb(255, 230, 150),
     false, false, false},
    {"Olive Jeep", Shape::Jeep, rgb(120, 130, 70), rgb(55, 55, 50), rgb(255, 230, 150), false,
     false, false},
    {"Plum Muscle", Shape::Muscle, rgb(140, 70, 160), rgb(45, 45, 50), rgb(255, 230, 150), false,
     false, false},
    {"Sunny Buggy", Shape::Buggy, rgb(250, 210, 50), rgb(50, 50, 50), rgb(255, 230, 150), false,
     false, false},
    // rare: two-tone, racing stripes, spoilers
    {"Police Interceptor", Shape::Sedan, rgb(245, 245, 250), rgb(25, 30, 45), rgb(60, 120, 255),
     true, false, true},
    {"Blaze Racer", Shape::Sports, rgb(220, 30, 40), rgb(255, 255, 255), rgb(255, 200, 60), true,
     true, false},
    {"Storm Truck", Shape::Pickup, rgb(40, 60, 110), rgb(230, 230, 240), rgb(255, 200, 60), true,
     false, false},
    {"Toxic Buggy", Shape::Buggy, rgb(90, 230, 60), rgb(30, 30, 30), rgb(200, 255, 80), true, true,
     false},
    {"Ice Muscle", Shape::Muscle, rgb(160, 220, 250), rgb(20, 40, 90), rgb(200, 240, 255), true,
     true, false},
    {"Desert Raider", Shape::Jeep, rgb(215, 170, 100), rgb(120, 60, 30), rgb(255, 120, 40), true,
     false, false},
    {"Midnight Hatch", Shape::Hatch, rgb(30, 30, 60), rgb(255, 60, 140), rgb(255, 60, 140), true,
     true, true},
    // legendary: metallic show cars with neon
    {"Golden Thunder", Shape::Muscle, rgb(240, 190, 50), rgb(40, 30, 20), rgb(255, 240, 160), true,
     true, true},
    {"Chrome Phantom", Shape::Sports, rgb(210, 215, 225), rgb(30, 30, 40), rgb(80, 220, 255), true,
     true, true},
    {"Inferno", Shape::Sports, rgb(30, 20, 20), rgb(255, 90, 20), rgb(255, 160, 30), true, true,
     true},
    {"Royal Violet", Shape::Sedan, rgb(110, 40, 200), rgb(240, 200, 70), rgb(220, 120, 255), true,
     true, true},
    {"Emerald King", Shape::Jeep, rgb(20, 160, 100), rgb(240, 200, 70), rgb(80, 255, 170), true,
     true, true},
    {"Neon Ghost", Shape::Buggy, rgb(20, 20, 30), rgb(0, 255, 220), rgb(0, 255, 220), true, true,
     true},
    {"Crimson Emperor", Shape::Pickup, rgb(150, 10, 30), rgb(240, 200, 70), rgb(255, 60, 60), true,
     true, true},
}};

// Side profile of the body (z forward, y up), extruded across the car's width.
std::vector<Vec2> profile(Shape shape) {
    // Each outline starts at the rear bottom corner, runs forward, climbs the nose and returns
    // over the top. Keep that direction in a new one, since it decides which way the extruded
    // faces look.
    switch (shape) {
        case Shape::Hatch:
            return {{-1.8f, 0.35f}, {1.9f, 0.35f},  {1.95f, 0.85f}, {0.9f, 1.0f},
                    {0.3f, 1.55f},  {-1.5f, 1.55f}, {-1.85f, 0.95f}};
        case Shape::Sedan:
            return {{-2.0f, 0.35f}, {2.0f, 0.35f},  {2.05f, 0.85f}, {1.0f, 0.95f},
                    {0.5f, 1.45f},  {-0.9f, 1.45f}, {-1.4f, 0.98f}, {-2.05f, 0.9f}};
        case Shape::Pickup:
            return {{-2.1f, 0.45f}, {2.1f, 0.45f},  {2.15f, 1.05f}, {1.2f, 1.12f},
                    {0.9f, 1.75f},  {-0.2f, 1.75f}, {-0.3f, 1.12f}, {-2.1f, 1.12f}};
        case Shape::Sports:
            return {{-2.0f, 0.3f}, {2.1f, 0.3f},  {2.15f, 0.6f}, {0.8f, 0.85f},
                    {0.1f, 1.2f},  {-0.9f, 1.2f}, {-2.0f, 0.85f}};
        case Shape::Jeep:
            return {{-1.9f, 0.55f}, {1.9f, 0.55f},  {1.95f, 1.2f}, {1.1f, 1.3f},
                    {0.9f, 2.0f},   {-1.85f, 2.0f}, {-1.9f, 1.3f}};
        case Shape::Muscle:
            return {{-2.1f, 0.35f}, {2.15f, 0.35f}, {2.2f, 0.9f},  {0.8f, 1.0f},
                    {0.2f, 1.4f},   {-1.0f, 1.4f},  {-1.6f, 1.0f}, {-2.15f, 0.95f}};
        case Shape::Buggy:
            return {{-1.6f, 0.5f}, {1.7f, 0.5f},  {1.75f, 0.9f},
                    {0.6f, 1.0f},  {-1.2f, 1.0f}, {-1.65f, 0.9f}};
    }
    // Reached only by a value outside the enum.
    return {};
}

// Places a 2D side outline (z, y) so it is extruded across x.
Mat4 sideways(Vec3 offset = Vec3(0.0f)) {
    // Each m[i] is a column, the place where one axis ends up. An outline point (1.9, 0.35) at
    // extrusion depth d lands at x = -d, y = 0.35, z = 1.9. With +1 in the third column the matrix
    // would be a mirror and turn the faces inside out.
    Mat4 m(1.0f);
    m[0] = {0, 0, 1, 0};   // outline x -> world z
    m[1] = {0, 1, 0, 0};   // outline y -> world y
    m[2] = {-1, 0, 0, 0};  // extrusion -> world -x (keeps a proper rotation)
    m[3] = {offset, 1};
    return m;
}

// Scales the colour channels and leaves alpha alone, so a darkened part keeps its opacity.
Vec4 darker(Vec4 c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

engine::MeshPtr buildCar(const Skin& s, int tier) {
    MeshBuilder b;
    const bool buggy = s.shape == Shape::Buggy;
    const float width = buggy ? 1.7f : 2.0f;
    const float wheelR =
        s.shape == Shape::Jeep || s.shape == Shape::Pickup ? 0.55f : (buggy ? 0.6f : 0.45f);

    // Body and a darker underside sill.
    b.setColor(s.body).setTransform(sideways()).extrude(profile(s.shape), width);
    // The builder keeps its transform from call to call; without the reset the boxes would be
    // turned sideways like the outline.
    b.resetTransform()
        .setColor(darker(s.body, 0.55f))
        .box({width * 0.96f, 0.22f, 3.8f}, {0, 0.38f, 0});

    // Glass: a dark band around the cabin.
    const Vec4 glass = rgb(40, 60, 90);
    // Follows the top of the outlines in profile() by hand, so a changed cabin height there needs
    // a change here. The glass, stripes and beacons are placed from it.
    const float roof =
        s.shape == Shape::Jeep
            ? 1.95f
            : (s.shape == Shape::Pickup ? 1.7f : (s.shape == Shape::Sports ? 1.15f : 1.45f));
    if (!buggy) {
        // For a sedan, roof 1.45 gives a band about 0.25 high centred near 1.2, between hood and
        // roof. The extra one percent of width lifts the glass off the body sides, so the surfaces
        // do not flicker against each other.
        b.setColor(glass).box({width * 1.01f, (roof - 1.0f) * 0.55f, 1.2f},
                              {0, 1.0f + (roof - 1.0f) * 0.45f, -0.2f});
    } else {
        // Roll cage instead of a cabin.
        b.setColor(s.trim);
        // The posts reach from 1.0, the top of the buggy's body, to 1.9, where the cage's roof is
        // centred.
        for (float x : {-0.65f, 0.65f})
            for (float z : {-0.7f, 0.5f})
                b.box({0.12f, 0.9f, 0.12f}, {x, 1.45f, z});
        b.box({1.42f, 0.12f, 1.32f}, {0, 1.9f, -0.1f});
        b.setColor(rgb(30, 30, 30)).box({0.5f, 0.5f, 0.5f}, {0, 1.2f, -0.2f});
    }

    // Bumpers, head and tail lights.
    b.setColor(s.trim)
        .box({width * 1.02f, 0.25f, 0.25f}, {0, 0.5f, 2.05f})
        .box({width * 1.02f, 0.25f, 0.25f}, {0, 0.5f, -2.0f});
    b.setColor(rgb(255, 250, 210));
    // The offset scales with the car: 0.65 from the middle at width 2.0, about 0.55 on the
    // narrower buggy.
    for (float x : {-0.65f, 0.65f})
        b.box({0.4f, 0.2f, 0.08f}, {x * width / 2.0f, 0.75f, 2.08f});
    b.setColor(rgb(220, 20, 30));
    for (float x : {-0.65f, 0.65f})
        b.box({0.4f, 0.18f, 0.08f}, {x * width / 2.0f, 0.8f, -2.08f});

    // Racing stripes over hood, roof and boot.
    if (s.stripes) {
        b.setColor(s.trim);
        for (float x : {-0.25f, 0.25f})
            b.box({0.22f, 0.04f, 3.9f}, {x, roof + 0.02f, 0.0f});
        for (float x : {-0.25f, 0.25f})
            b.box({0.22f, 0.04f, 1.2f}, {x, 1.0f, 1.4f});
    }
    // Spoiler on two posts.
    if (s.spoiler) {
        b.setColor(s.trim);
        // The posts end at 1.375, inside the wing that spans 1.36 to 1.44, so no gap shows.
        for (float x : {-0.6f, 0.6f})
            b.box({0.1f, 0.45f, 0.12f}, {x, 1.15f, -1.8f});
        b.box({width * 1.05f, 0.08f, 0.55f}, {0, 1.4f, -1.85f});
    }
    // Neon underglow strips and roof beacons on the show cars.
    if (s.neon) {
        b.setColor(s.accent);
        for (float x : {-1.0f, 1.0f})
            b.box({0.08f, 0.08f, 3.4f}, {x * width / 2.0f, 0.32f, 0});
        // The tier test keeps the beacons off a legendary sedan that has neon too; in the table
        // only "Police Interceptor" meets all three conditions.
        if (s.shape == Shape::Sedan && tier == 1) {
            b.setColor(rgb(40, 90, 255)).box({0.35f, 0.18f, 0.3f}, {-0.25f, roof + 0.1f, -0.2f});
            b.setColor(rgb(255, 40, 40)).box({0.35f, 0.18f, 0.3f}, {0.25f, roof + 0.1f, -0.2f});
        }
    }
    // Legendary cars: chrome side pipes and a hood scoop.
    if (tier == 2) {
        b.setColor(rgb(230, 230, 240));
        for (float x : {-1.0f, 1.0f}) {
            // The rotation applies first and lays the upright cylinder along the car; the
            // translation then puts it 0.08 outside the body.
            b.setTransform(glm::translate(Mat4(1.0f), {x * (width / 2.0f + 0.08f), 0.45f, -0.2f}) *
                           glm::rotate(Mat4(1.0f), glm::half_pi<float>(), {1, 0, 0}));
            b.cylinder(0.09f, 2.2f, 8);
        }
        // Clears the last pipe's transform, which would otherwise tilt and shift the scoop.
        b.resetTransform()
            .setColor(darker(s.trim, 0.8f))
            .box({0.6f, 0.18f, 0.7f}, {0, 1.02f, 1.2f});
    }

    // Wheels with bright hubs.
    const float wheelX = width / 2.0f + (buggy ? 0.15f : 0.0f);
    // Both widths give the same track: 1.0 + 0 for most cars and 0.85 + 0.15 for the buggy, whose
    // wheels stand clear of its body.
    for (float x : {-wheelX, wheelX}) {
        for (float z : {-1.3f, 1.3f}) {
            // The centre sits one radius up, so wheels of any size touch the ground at y = 0. The
            // quarter turn about z points the axle across the car.
            const Mat4 at = glm::translate(Mat4(1.0f), {x, wheelR, z}) *
                            glm::rotate(Mat4(1.0f), glm::half_pi<float>(), {0, 0, 1});
            b.setTransform(at).setColor(rgb(28, 28, 30)).cylinder(wheelR, 0.42f, 14);
            // Uses the wheel's transform; being 0.04 longer, the hub shows 0.02 on each side of
            // the tyre.
            b.setColor(tier == 2 ? s.trim : rgb(200, 200, 205)).cylinder(wheelR * 0.5f, 0.46f, 10);
        }
    }
    return b.build(s.name);
}

}  // namespace

int carSkinTier(int skin) {
    // Nothing is clamped here: 6 gives 0, 7 gives 1, 13 gives 1 and 14 gives 2, while a negative
    // number counts as common and one past the table as legendary.
    return skin < 7 ? 0 : (skin < 14 ? 1 : 2);
}

const std::string& carSkinName(int skin) {
    // Filled once, at the first call, which the language guards against concurrent callers. The
    // returned reference stays valid because the array is static.
    static const std::array<std::string, kCarSkinCount> names = [] {
        std::array<std::string, kCarSkinCount> n;
        for (int i = 0; i < kCarSkinCount; ++i)
            n[static_cast<std::size_t>(i)] = kSkins[static_cast<std::size_t>(i)].name;
        return n;
    }();
    return names.at(static_cast<std::size_t>(std::clamp(skin, 0, kCarSkinCount - 1)));
}

engine::MeshPtr carMesh(int skin) {
    // Built once per skin; scene builders may ask from a loader thread.
    static std::mutex mutex;
    static std::map<int, engine::MeshPtr> cache;
    // Clamped before the lookup, so all numbers past the end share the last skin's entry instead
    // of building copies.
    skin = std::clamp(skin, 0, kCarSkinCount - 1);
    // Held during the build too: two threads asking for the same skin get one mesh, and the second
    // waits.
    std::lock_guard lock(mutex);
    // A new key starts as an empty pointer, which is the sign that the mesh has yet to be built.
    auto& slot = cache[skin];
    if (!slot) slot = buildCar(kSkins[static_cast<std::size_t>(skin)], carSkinTier(skin));
    return slot;
}

CarSkinPaint carSkinPaint(int skin) {
    const Skin& k = kSkins[static_cast<std::size_t>(std::clamp(skin, 0, kCarSkinCount - 1))];
    // Filled by position, so the order must match the fields of CarSkinPaint.
    return {k.body, k.trim, k.accent, k.stripes, k.neon};
}
