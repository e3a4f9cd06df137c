/*
 * Builds the two props that the match adds to the city: one roaming explosion and a pickup at each
 * pickup point of the layout. The explosion is assembled once in a dormant state, with its parts
 * scaled to zero, its trigger far below the ground and its animator off. When bigbang enables the
 * animator, a single timeline drives the trigger, the meshes and the events. Pickups share their
 * meshes, while each gets its own materials, trigger and sparkle.
 */
#include "game/scenes/MatchProps.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/BlastFx.h"
#include "game/match/PlayerC.h"
#include "game/scenes/EffectBuild.h"
#include "game/world/ArenaLayout.h"
#include "game/world/banshou.h"
#include "game/world/bigbang.h"

using engine::AnimatedProperty;
using engine::GameObject;
using engine::Mat4;
using engine::SceneBuilder;
using engine::Vec3;
using engine::Vec4;

namespace {

// Used for the pieces with a see-through colour: fireball, shockwave, plinth and halo. The coin
// and the blast's core have full alpha and use other shaders.
constexpr const char* kGlass = "Legacy Shaders/Transparent/Diffuse";

// Makes a new material on each call, so animating the colour of one piece leaves the others alone.
engine::MaterialPtr material(Vec4 color, const char* shader = "Toon") {
    return std::make_shared<engine::Material>(color, shader);
}

// ---- the roaming explosion -------------------------------------------------------------

// How the blast plays, seconds into its animation. Its trigger volume is live only
// until kCatchUntil; it is removed at kRemoveAt, well over a second later, so the
// hand-off after catching the player's car always runs.
constexpr float kCatchUntil = 1.0f;
constexpr float kRemoveAt = 2.6f;
constexpr float kBlastWidth = 24.0f;          // world units across, at full size
constexpr Vec3 kParked{0.0f, -300.0f, 0.0f};  // where the trigger waits, far under the city

// Reads driver->gameover and driver->rebornview straight away, so both panels must already exist.
void addExplosion(SceneBuilder& b, PlayerC* driver) {
    GameObject* root = b.create("bigbang");
    root->addComponent<engine::Rigidbody>()->isKinematic =
        true;  // so it meets zombies (triggers) too
    auto* bang = root->addComponent<bigbang>();
    bang->gameoverview = driver->gameover;
    bang->rebronview = driver->rebornview;
    bang->player = &driver->gameObject();
    auto* sound = root->addComponent<engine::AudioSource>();
    sound->setClip("explosion");
    sound->volume = 1.2f;
    root->addComponent<BlastFx>();

    GameObject* blast = b.create("blast", root);
    blast->transform().setLocalPosition(kParked);
    auto* volume = blast->addComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    // A unit cube raised by half its height stands on its origin, so scaling makes it grow upward
    // from the ground. At scale 24, 10, 24 it covers 24 units across and heights 0 to 10.
    volume->size = {1.0f, 1.0f, 1.0f};
    volume->center = {0.0f, 0.5f, 0.0f};

    engine::MeshBuilder mesh;
    GameObject* ball = b.create("fireball", root);
    ball->transform().setLocalScale(Vec3(0.0f));
    ball->addComponent<engine::MeshRenderer>(mesh.sphere(1.0f, 10, 16).build("blastball"),
                                             material({1.0f, 0.8f, 0.3f, 0.9f}, kGlass));
    GameObject* core = b.create("core", root);
    core->transform().setLocalScale(Vec3(0.0f));
    core->addComponent<engine::MeshRenderer>(mesh.sphere(1.0f, 8, 12).build("blastcore"),
                                             material({1.0f, 1.0f, 0.85f, 1.0f}, "Unlit/Color"));
    GameObject* ring = b.create("shockwave", root);
    ring->transform().setLocalScale(Vec3(0.0f));
    ring->addComponent<engine::MeshRenderer>(mesh.cylinder(1.0f, 0.15f, 40).build("shockwave"),
                                             material({1.0f, 0.9f, 0.6f, 0.7f}, kGlass));

    GameObject* fire = b.create("fire", root);
    fire->transform().setLocalPosition({0, 1, 0});
    auto* flames = effectbuild::burst(fire, 90, {8.0f, 20.0f}, {2.0f, 4.5f}, {0.5f, 1.1f},
                                      {1.0f, 0.6f, 0.15f, 1.0f}, false);
    flames->shapeRadius = 2.0f;
    flames->colorOverLifetimeEnd = {0.6f, 0.1f, 0.05f, 0.0f};
    GameObject* smoke = b.create("smoke", root);
    smoke->transform().setLocalPosition({0, 2, 0});
    auto* puffs = effectbuild::burst(smoke, 40, {3.0f, 7.0f}, {4.0f, 7.0f}, {1.2f, 2.2f},
                                     {0.22f, 0.2f, 0.2f, 0.85f}, false);
    puffs->coneAngle = 70.0f;
    puffs->sizeOverLifetime = {0.8f, 2.2f};
    // Negative gravity makes the smoke drift up.
    puffs->gravityModifier = -0.1f;

    auto* anim = root->addComponent<engine::Animator>();
    const float w = kBlastWidth;
    // Tracks find their targets by child name, so renaming a child above breaks its track. Two
    // equal position keys hold the trigger at the centre until kCatchUntil, and the key 0.01 s
    // later drops it out of reach at once instead of letting it slide down. The fireball has
    // radius 1, so half of kBlastWidth as scale gives 24 units across at 0.35 s, matching the
    // trigger. The "des" event sits at the very end, after the colours have faded out.
    anim->addState("bang", kRemoveAt)
        .event(0.0f, "boom")
        .key("blast", AnimatedProperty::LocalPosition, 0.0f, {0, 0, 0, 0})
        .key("blast", AnimatedProperty::LocalPosition, kCatchUntil, {0, 0, 0, 0})
        .key("blast", AnimatedProperty::LocalPosition, kCatchUntil + 0.01f,
             {kParked.x, kParked.y, kParked.z, 0})
        .key("blast", AnimatedProperty::LocalScale, 0.0f, {w * 0.2f, 6.0f, w * 0.2f, 0})
        .key("blast", AnimatedProperty::LocalScale, 0.35f, {w, 10.0f, w, 0})
        .key("fireball", AnimatedProperty::LocalScale, 0.0f, {0.5f, 0.5f, 0.5f, 0})
        .key("fireball", AnimatedProperty::LocalScale, 0.35f, {w * 0.5f, w * 0.42f, w * 0.5f, 0})
        .key("fireball", AnimatedProperty::LocalScale, 1.6f, {w * 0.56f, w * 0.5f, w * 0.56f, 0})
        .key("fireball", AnimatedProperty::MaterialColor, 0.0f, {1.0f, 0.95f, 0.6f, 0.95f})
        .key("fireball", AnimatedProperty::MaterialColor, 0.5f, {1.0f, 0.5f, 0.12f, 0.85f})
        .key("fireball", AnimatedProperty::MaterialColor, 1.6f, {0.35f, 0.12f, 0.06f, 0.0f})
        .key("core", AnimatedProperty::LocalScale, 0.0f, {0.5f, 0.5f, 0.5f, 0})
        .key("core", AnimatedProperty::LocalScale, 0.2f, {w * 0.3f, w * 0.26f, w * 0.3f, 0})
        .key("core", AnimatedProperty::LocalScale, 0.7f, {0, 0, 0, 0})
        .key("shockwave", AnimatedProperty::LocalScale, 0.0f, {1, 1, 1, 0})
        .key("shockwave", AnimatedProperty::LocalScale, 0.6f, {w * 0.9f, 1, w * 0.9f, 0})
        .key("shockwave", AnimatedProperty::MaterialColor, 0.0f, {1.0f, 0.95f, 0.7f, 0.8f})
        .key("shockwave", AnimatedProperty::MaterialColor, 0.6f, {1.0f, 0.6f, 0.3f, 0.0f})
        .event(kRemoveAt, "des");
    anim->defaultState = "bang";
    anim->setEnabled(false);  // bigbang switches it on when it shows
}

// ---- pickups ---------------------------------------------------------------------------

// The pickup's own space has z up (it spins about its z axis); these meshes are made
// y up and turned into it.
const Mat4 kUpright = glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0));

// Returns ten points 36 degrees apart, alternating between the outer and inner radius and running
// counterclockwise from the top. With 0.85 and 0.38 the first is the upper tip at (0, 0.85) and
// the second a notch at about (-0.22, 0.31).
std::vector<engine::Vec2> starOutline(float outer, float inner) {
    std::vector<engine::Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float a = glm::radians(90.0f + 36.0f * static_cast<float>(i));
        const float r = i % 2 ? inner : outer;
        points.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return points;
}

// A gold coin standing on its edge with a star on both faces, 2.2 above the ground.
engine::MeshPtr coinMesh() {
    // Built on the first call and then shared, so the number of pickups does not multiply the
    // mesh.
    static engine::MeshPtr mesh = [] {
        engine::MeshBuilder m;
        // The right-hand matrix acts first: the lift of 2.2 along y is then turned by kUpright
        // into 2.2 along z, which is up in the pickup's space.
        const Mat4 at = kUpright * glm::translate(Mat4(1.0f), {0, 2.2f, 0});
        // A cylinder's axis is y, so this extra quarter turn tips the disc onto its edge. The star
        // below is extruded along that same axis already and goes without it.
        m.setTransform(at * glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(1, 0, 0)));
        m.setColor({1.0f, 0.78f, 0.15f, 1}).cylinder(1.35f, 0.34f, 28);
        // Narrower but thicker than the rim, 0.4 against 0.34, so it stands 0.03 proud on each
        // face. The star, 0.5 thick, rises another 0.05.
        m.setColor({0.9f, 0.6f, 0.1f, 1}).cylinder(1.1f, 0.4f, 28);
        m.setTransform(at);
        m.setColor({1.0f, 0.95f, 0.55f, 1}).extrude(starOutline(0.85f, 0.38f), 0.5f);
        return m.build("coin");
    }();
    return mesh;
}

// A low glowing plinth the coin hovers over.
engine::MeshPtr plinthMesh() {
    static engine::MeshPtr mesh = [] {
        engine::MeshBuilder m;
        // Lifted by half its thickness of 0.16, so its underside rests on the ground.
        m.setTransform(kUpright * glm::translate(Mat4(1.0f), {0, 0.08f, 0}));
        m.setColor({1.0f, 1.0f, 1.0f, 1}).cylinder(1.9f, 0.16f, 32);
        return m.build("plinth");
    }();
    return mesh;
}

// A translucent ball around the coin's centre. Its radius of 1.9 clears the coin's 1.35 and
// matches the plinth's, and its lowest point is 0.3 above the ground.
engine::MeshPtr haloMesh() {
    static engine::MeshPtr mesh = [] {
        engine::MeshBuilder m;
        m.setTransform(kUpright * glm::translate(Mat4(1.0f), {0, 2.2f, 0}));
        m.sphere(1.9f, 10, 16);
        return m.build("halo");
    }();
    return mesh;
}

// Takes x and z from the point and ignores its height, so the pickup stands at the parent's ground
// level.
void addPickup(SceneBuilder& b, GameObject* parent, Vec3 at) {
    GameObject* pickup = b.create("banshou", parent);
    pickup->transform().setLocalPosition({at.x, 0.0f, at.z});
    pickup->transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // its z axis up
    pickup->addComponent<banshou>();
    auto* coin = pickup->addComponent<engine::MeshRenderer>(coinMesh(), material({1, 1, 1, 1}));
    coin->castShadow = true;
    coin->shadowRadius = 1.5f;
    auto* volume = pickup->addComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    // These are the pickup's own axes, so the third number is the height: centred at 2.2, the box
    // reaches from the ground to 4.4.
    volume->size = {3.4f, 3.4f, 4.4f};
    volume->center = {0.0f, 0.0f, 2.2f};

    GameObject* plinth = b.create("plinth", pickup);
    plinth->addComponent<engine::MeshRenderer>(plinthMesh(),
                                               material({1.0f, 0.85f, 0.3f, 0.45f}, kGlass));
    GameObject* halo = b.create("halo", pickup);
    halo->addComponent<engine::MeshRenderer>(haloMesh(),
                                             material({1.0f, 0.85f, 0.35f, 0.18f}, kGlass));

    GameObject* sparkle = b.create("sparkle", pickup);
    // Also in the z-up space, at the coin's centre.
    sparkle->transform().setLocalPosition({0, 0, 2.2f});
    auto* ps = sparkle->addComponent<engine::ParticleSystem>();
    ps->looping = true;
    // At 6 a second and at most 1 s of life, about six sparks are alive at once, well below the
    // cap of 20.
    ps->rateOverTime = 6.0f;
    ps->startLifetime = {0.6f, 1.0f};
    ps->startSpeed = {0.6f, 1.4f};
    ps->startSize = {0.25f, 0.45f};
    ps->startColor = {1.0f, 0.92f, 0.5f, 1.0f};
    ps->shapeRadius = 1.4f;
    ps->maxParticles = 20;
}

}  // namespace

void addMatchProps(SceneBuilder& b, const ArenaLayout& layout, PlayerC* driver) {
    addExplosion(b, driver);
    // An empty object that groups the pickups; with no pickup points it stays without children.
    GameObject* pickups = b.create("pickups");
    for (const Vec3& at : layout.pickupPoints)
        addPickup(b, pickups, at);
}
