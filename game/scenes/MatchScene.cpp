#include "game/scenes/MatchScene.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/nav/NavBox.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "game/Palette.h"
#include "game/SceneNames.h"
#include "game/ads/AdServices.h"
#include "game/assets/CarModels.h"
#include "game/assets/CityArt.h"
#include "game/effects/ShakeCamera.h"
#include "game/effects/ViewFog.h"
#include "game/effects/souleff.h"
#include "game/match/Carinfo.h"
#include "game/match/FixedFollowCamera.h"
#include "game/match/PSScale.h"
#include "game/match/PlayerC.h"
#include "game/progress/GameManager.h"
#include "game/scenes/BuildingTemplates.h"
#include "game/scenes/EffectsBuild.h"
#include "game/scenes/HowToPlay.h"
#include "game/scenes/LogConsolesBuild.h"
#include "game/scenes/MatchHud.h"
#include "game/scenes/MatchPanels.h"
#include "game/scenes/MatchProps.h"
#include "game/scenes/MatchRivals.h"
#include "game/scenes/MatchTemplates.h"
#include "game/scenes/MatchZombies.h"
#include "game/scenes/UiBuild.h"
#include "game/world/ArenaBoundary.h"
#include "game/world/ArenaLayout.h"
#include "game/world/CollisionHandling.h"
#include "game/world/build.h"

using engine::GameObject;
using engine::SceneBuilder;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

using palette::kWhite;
// Gap between the road and the colliders of things that stand on it without falling.
constexpr float kClearance = 0.1f;
using palette::kGold;

engine::MaterialPtr toon(Vec4 color) {
    return std::make_shared<engine::Material>(color, "Toon");
}

void addCity(SceneBuilder& b, const ArenaLayout& layout) {
    GameObject* city = b.create("City");
    const std::vector<engine::MeshPtr> pieces = cityGroundMeshes(layout);
    city->addComponent<engine::MeshRenderer>(
        pieces.front(), std::make_shared<engine::Material>(kWhite, "Toon/Ground"));
    for (std::size_t i = 1; i < pieces.size(); ++i)
        b.create("block", city)->addComponent<engine::MeshRenderer>(pieces[i], toon(kWhite));
    auto* ground = city->addComponent<engine::NavGroundBox>();
    ground->size = {ArenaLayout::kWallAt * 2.0f, 0.2f, ArenaLayout::kWallAt * 2.0f};
    ground->center = {0, -0.1f, 0};
    // The road the player's car rests on (its body is simulated: buildings push it back).
    auto* road = city->addComponent<engine::BoxCollider>();
    road->size = {ArenaLayout::kWallAt * 2.0f + 8.0f, 1.0f, ArenaLayout::kWallAt * 2.0f + 8.0f};
    road->center = {0, -0.5f, 0};

    // The boundary: four walls, and the rule that puts a car that crossed them back.
    GameObject* walls = b.create("Walls");
    walls->addComponent<ArenaBoundary>()->halfSize = ArenaLayout::kWallAt - 3.5f;
    for (int side = 0; side < 4; ++side) {
        GameObject* wall = b.create("wall", walls);
        const bool alongX = side < 2;
        const float at = side % 2 == 0 ? ArenaLayout::kWallAt : -ArenaLayout::kWallAt;
        wall->transform().setLocalPosition(alongX ? Vec3(0, 0, at) : Vec3(at, 0, 0));
        const Vec3 size = alongX ? Vec3(ArenaLayout::kWallAt * 2.0f + 4.0f, 6.0f, 2.0f)
                                 : Vec3(2.0f, 6.0f, ArenaLayout::kWallAt * 2.0f + 4.0f);
        auto* box = wall->addComponent<engine::BoxCollider>();
        box->size = size;
        box->center = {0, 3.0f, 0};
        auto* obstacle = wall->addComponent<engine::NavObstacleBox>();
        obstacle->size = size;
        obstacle->center = {0, 3.0f, 0};
    }

    GameObject* buildings = b.create("Buildings");
    for (const BuildingSpot& spot : layout.buildings) {
        const Vec3 size = kBuildingPrototypes[spot.prototype].size;
        GameObject* o = b.create("build", buildings);
        o->setTag(tags::kBuilding);
        o->transform().setLocalPosition(spot.center);
        o->addComponent<engine::MeshRenderer>(buildingMesh(spot.prototype), toon(spot.tint));
        // The collider stops a hair above the road: a standing building never touches
        // it, so the physics has no resting contact to test and report every step.
        auto* box = o->addComponent<engine::BoxCollider>();
        box->size = size - Vec3(0, kClearance, 0);
        box->center = {0, size.y / 2.0f + kClearance / 2.0f, 0};
        // The roof's parapet and units stand above the walls; their own box lets the
        // camera's line of sight find them (see CollisionHandling).
        const RooftopBox roof = buildingRooftopBox(spot.prototype);
        auto* roofBox = o->addComponent<engine::BoxCollider>();
        roofBox->size = roof.size;
        roofBox->center = roof.center;
        o->addComponent<engine::Rigidbody>()->isKinematic = true;
        auto* obstacle = o->addComponent<engine::NavObstacleBox>();
        obstacle->size = size;
        obstacle->center = {0, size.y / 2.0f, 0};
        o->addComponent<build>()->hp = spot.hp;
    }
}

GameObject* addCameraRig(SceneBuilder& b) {
    GameObject* rig = b.create(names::kCameraRig);
    auto* follow = rig->addComponent<FixedFollowCamera>();
    follow->setEnabled(false);  // the player's car switches it on when it spawns
    auto* music = rig->addComponent<engine::AudioSource>();
    music->setClip("music");
    music->loop = true;
    music->volume = 0.45f;
    music->music = true;

    GameObject* cam = b.create(names::kCamera, rig);
    cam->setTag("MainCamera");
    // The rig sits 5 left of and 14 behind the car; the camera looks down on the car
    // from above and behind, steep enough to read the streets on a portrait screen.
    cam->transform().setLocalPosition(
        {5.0f, MatchSettings::kCameraHeight, 14.0f - MatchSettings::kCameraBehind});
    const float pitch =
        glm::degrees(std::atan2(MatchSettings::kCameraHeight, MatchSettings::kCameraBehind));
    cam->transform().setLocalEulerAngles({pitch, 0, 0});
    auto* camera = cam->addComponent<engine::Camera>();
    camera->fieldOfView = MatchSettings::kCameraFov;
    camera->farClipPlane = 900.0f;
    cam->addComponent<ShakeCamera>()->setEnabled(false);
    return rig;
}

engine::ParticleSystem* addSmoke(GameObject* o) {
    auto* smoke = o->addComponent<engine::ParticleSystem>();
    smoke->looping = true;
    smoke->playOnAwake = false;
    smoke->duration = 1.0f;
    smoke->rateOverTime = 28.0f;
    smoke->startLifetime = {0.5f, 0.9f};
    smoke->startSpeed = {0.6f, 1.6f};
    smoke->startSize = {1.6f, 2.6f};
    smoke->startColor = {0.9f, 0.9f, 0.92f, 0.8f};
    smoke->coneAngle = 35.0f;
    smoke->sizeOverLifetime = {0.6f, 2.2f};
    smoke->gravityModifier = -0.05f;
    o->addComponent<PSScale>();
    return smoke;
}

GameObject* addPlayerCar(SceneBuilder& b, GameObject* rig) {
    GameObject* car = b.create(names::kPlayerCar);
    car->setTag(tags::kPlayer);
    auto* box = car->addComponent<engine::BoxCollider>();
    box->size = {2.2f, 1.6f, 4.4f};
    box->center = {0, 0.8f, 0};
    // The player's car is driven by its transform but simulated: buildings and walls
    // push it back, and a ram's push-back force slides it away, slowed by the drag.
    auto* body = car->addComponent<engine::Rigidbody>();
    body->freezeRotation = true;
    body->drag = MatchSettings::kPlayerCarDrag;
    auto* info = car->addComponent<Carinfo>();
    info->speed = MatchSettings::kPlayerSpeed;
    // The first sound on the car: the crunch of a ram or a bump.
    car->addComponent<engine::AudioSource>()->setClip("crunch");
    auto* splat = car->addComponent<engine::AudioSource>();
    splat->setClip("splat");
    info->hitzombiesAudioSource = splat;

    GameObject* models = b.create(names::kPlayerModels, car);
    for (int skin = 0; skin < kCarSkinCount; ++skin) {
        GameObject* model = b.create("car" + std::to_string(skin), models);
        auto* r = model->addComponent<engine::MeshRenderer>(carMesh(skin), toon(kWhite));
        r->castShadow = true;
        r->shadowRadius = 2.6f;
    }
    GameObject* left = b.create("left", car);
    left->transform().setLocalPosition({-0.8f, 0.25f, -2.1f});
    GameObject* right = b.create("right", car);
    right->transform().setLocalPosition({0.8f, 0.25f, -2.1f});

    auto* driver = car->addComponent<PlayerC>();
    driver->cargo = models;
    driver->leftsmook = addSmoke(left);
    driver->rightsmook = addSmoke(right);
    driver->camobj = rig;
    driver->maxdis = MatchSettings::kJoystickRadius;
    rig->getComponent<FixedFollowCamera>()->target = car;
    if (engine::GameObject* cam = rig->findChild(names::kCamera))
        cam->addComponent<ViewFog>()->target = car;
    addExperienceRing(b, car);
    return car;
}

// The match HUD, the popup layers, the joystick, the settings and the two end panels.
// Returns the first match's hint panel.
GameObject* addCanvases(SceneBuilder& b, PlayerC* driver) {
    using engine::ui::TextAnchor;
    GameObject* canvas = uibuild::canvas(b, names::kCanvas, 0);
    uibuild::stretch(b, canvas, names::kHpList);
    uibuild::stretch(b, canvas, names::kPopups);
    uibuild::stretch(b, canvas, names::kWarnings);

    // Gold counter, top left.
    const HudRow row = hudRow();
    GameObject* goldBar =
        uibuild::rect(b, canvas, "goldbar", {0, 1}, {row.goldX(), row.rowY()}, {380, 96});
    uibuild::grow(goldBar, row.k);
    uibuild::image(goldBar, "pill", {0.08f, 0.1f, 0.2f, 0.55f});
    uibuild::image(uibuild::rect(b, goldBar, "coin", {0, 0.5f}, {52, 0}, {72, 72}), "icon_coin",
                   kGold);
    uibuild::text(uibuild::rect(b, goldBar, "goldtext", {0.5f, 0.5f}, {40, 0}, {260, 80}), "0", 54,
                  kWhite, TextAnchor::MiddleLeft);

    // Experience bar, top centre under the gold.
    const float expWidth = row.expBarWidth();
    GameObject* expBar =
        uibuild::rect(b, canvas, "expbar", {0.5f, 1}, {0, row.expBarY()}, {expWidth, 40});
    uibuild::image(expBar, "pill", palette::kHudBackdrop);
    GameObject* fill = uibuild::rect(b, expBar, "value", {0, 0.5f}, {6, 0}, {expWidth - 12, 28});
    fill->getComponent<engine::ui::RectTransform>()->pivot = {0, 0.5f};
    fill->transform().setLocalScale({0, 1, 1});
    uibuild::image(fill, "pill", {0.35f, 0.85f, 1.0f, 1.0f});

    // The first match teaches; the joystick draws over the hint.
    GameObject* hint = addFirstMatchHint(b, canvas);

    // The floating joystick: hidden until a finger goes down.
    GameObject* rocker = uibuild::rect(b, canvas, "rocker", {0, 0}, {540, 420}, {300, 300});
    uibuild::image(rocker, "ring", {1, 1, 1, 0.55f});
    GameObject* knob = uibuild::rect(b, rocker, "rockerpoint", {0.5f, 0.5f}, {0, 0}, {130, 130});
    uibuild::image(knob, "circle", {1, 1, 1, 0.85f});
    rocker->setActive(false);
    driver->rocker = rocker;
    driver->rockerpoint = knob;

    addEndPanels(b, canvas, driver);

    // The soul layer's own placement maps its canvas units to world units the way the
    // soul's flight measures them (souleff): 0.0052 a unit, canvas up along world +z.
    // The layer still covers the screen; only world-space moves of its souls see it.
    GameObject* souls = uibuild::canvas(b, names::kSoulCanvas, 1);
    souls->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    souls->transform().setLocalScale(Vec3(souleff::kWorldPerCanvasUnit));
    return hint;
}

void buildMatch(SceneBuilder& b) {
    b.create("GameManager")->addComponent<GameManager>();
    // Until the splash scene exists, a match started on its own brings up the ad services.
    addAdServices(b);

    GameObject* sun = b.create("Directional Light");
    sun->transform().setLocalEulerAngles({52.0f, -35.0f, 0});
    sun->addComponent<engine::Light>()->intensity = 1.05f;

    const ArenaLayout layout = makeArenaLayout(b.random());
    b.reportProgress(0.2f);
    addCity(b, layout);
    b.reportProgress(0.6f);

    GameObject* rig = addCameraRig(b);
    GameObject* car = addPlayerCar(b, rig);
    auto* driver = car->getComponent<PlayerC>();
    driver->poslist = layout.spawnPoints;
    auto* fading = rig->findChild(names::kCamera)->addComponent<CollisionHandling>();
    fading->player_Transform = car;
    fading->toonShader = engine::Shader::find("Toon");
    GameObject* hint = addCanvases(b, driver);
    addRivals(b, car);
    addMatchHud(b, driver, hint);
    addMatchProps(b, layout, driver);
    addMatchZombies(b, layout);
    addLogConsoles(b);
    wireEndPanels(b, driver);
    b.reportProgress(1.0f);
}

}  // namespace

void registerMatchScene() {
    engine::SceneRegistry::registerScene(names::kMatchScene, buildMatch);
    registerMatchTemplates();
    registerMatchHudTemplates();
    registerZombieTemplates();
    registerRivalTemplates();
    registerBuildingTemplates();
}
