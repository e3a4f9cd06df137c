#include "game/match/PlayerC.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/SceneNames.h"
#include "game/match/CanvasPoint.h"
#include "game/match/Carinfo.h"
#include "game/match/FixedFollowCamera.h"
#include "game/progress/Playerinfo.h"

using engine::Vec2;
using engine::Vec3;

void PlayerC::Awake() {
    roster.join(this);
    if (poslist.empty()) {
        engine::logError("match",
                         "the player's car has no spawn points; it stays where the scene put it");
    } else {
        const Vec3 p = poslist[static_cast<std::size_t>(
            engine::random().range(0, static_cast<int>(poslist.size())))];
        transform().setPosition({p.x, 0.0f, p.z});
        if (engine::GameObject* rig = camobj.get()) {
            rig->transform().setPosition({p.x - 5.0f, 0.0f, p.z - 14.0f});
        }
    }
    if (engine::GameObject* rig = camobj.get()) {
        if (auto* follow = rig->getComponent<FixedFollowCamera>()) follow->setEnabled(true);
        if (Playerinfo::Instance().music)
            if (auto* audio = rig->getComponent<engine::AudioSource>()) audio->play();
    }
}

void PlayerC::OnDestroy() {
    roster.leave(this);
}

void PlayerC::Start() {
    bang = engine::loadTemplate("baozha");
    carinfo = getComponent<Carinfo>();
    carlist.clear();
    if (engine::GameObject* models = cargo.get()) {
        for (const auto& child : models->children()) {
            carlist.emplace_back(child.get());
            child->setActive(false);
        }
        const int skin = Playerinfo::Instance().nowskin;
        if (skin >= 0 && static_cast<std::size_t>(skin) < carlist.size()) {
            carlist[static_cast<std::size_t>(skin)]->setActive(true);
        } else {
            engine::logError("match", "skin {} has no car model; showing model 0", skin);
            if (!carlist.empty()) carlist.front()->setActive(true);
        }
    }
}

Vec2 PlayerC::keyboardDirection() const {
    const engine::Input* in = engine::Input::get();
    if (!in) return Vec2(0.0f);
    Vec2 d(0.0f);
    if (in->actionHeld("steer_left")) d.x -= 1.0f;
    if (in->actionHeld("steer_right")) d.x += 1.0f;
    if (in->actionHeld("steer_up")) d.y += 1.0f;
    if (in->actionHeld("steer_down")) d.y -= 1.0f;
    d += in->gamepadStick();
    const float len = glm::length(d);
    return len > 1e-3f ? d / std::max(len, 1.0f) : Vec2(0.0f);
}

void PlayerC::FixedUpdate() {
    // The walls of the last step's contacts serve this step only.
    struct ForgetWalls {
        std::vector<Vec3>& walls;
        ~ForgetWalls() { walls.clear(); }
    } forget{m_walls};
    // Dead, whatever killed it (a stronger rival, the explosion): the wreck keeps
    // still. Its collider is off, so a simulated body would drop through the road.
    if (isdead) {
        holdWreck();
        return;
    }
    releaseWreck();
    if (Carinfo* info = carinfo.get()) speed = static_cast<float>(info->speed);
    engine::Input* in = engine::Input::get();
    if (!in) return;

    // A new press is recorded before the car steers, so the first step of a press
    // measures from this press point and not from where the last press began (the
    // car would jump toward the old point for one step on every new touch). The
    // point is where the finger landed, not where it is now: a quick drag brings the
    // press and its first move in one frame, and steers at once.
    //
    // A press that begins on a UI element (the gear, a panel's button) belongs to the
    // UI until it is released, however far it is dragged: it never becomes the
    // joystick. Nor does a press that was held before the car appeared, or a tap that
    // both began and ended since the last step. When a release and a press both came
    // since the last step and the pointer is held, the release ended the earlier press.
    const bool down = in->pointerWentDown();
    const bool up = in->pointerWentUp();
    const bool held = in->pointerHeld();
    if (up && held) endPointerSteering();
    if (down) {
        m_pointerSteering = held && !in->pointerOverUi();
        if (m_pointerSteering) pressJoystick(in->pointerPressPosition());
    }
    const bool pointerSteers = m_pointerSteering && held;
    if (pointerSteers) steer(in->pointerPosition());
    if (up && !held) endPointerSteering();

    // Keys and the stick steer exactly as the joystick pushed that way, the knob
    // showing the direction. The pointer wins when both are used.
    if (pointerSteers) return;
    const Vec2 dir = keyboardDirection();
    if (glm::length(dir) > 0.0f) {
        if (!m_keyboardSteering) {
            m_keyboardSteering = true;
            pressJoystick(kKeyboardStickCentre);
        }
        steer(kKeyboardStickCentre + dir * maxdis);
    } else if (m_keyboardSteering) {
        m_keyboardSteering = false;
        releaseJoystick();
    }
}

void PlayerC::steer(Vec2 pointer) {
    const Vec2 d = pointer - Vec2(LastUpdateX, lastUpdateY);
    // The car holds still while the finger rests on the press point.
    if (d.x == 0.0f && d.y == 0.0f) return;

    const Vec2 fromCentre = pointer - rockerpos;
    const float dist = glm::length(fromCentre);
    const Vec2 u = dist > 0.0f ? fromCentre / dist : Vec2(0.0f);
    const float r = dist >= maxdis ? maxdis : dist;
    if (engine::GameObject* knob = rockerpoint.get()) setScreenPosition(*knob, rockerpos + u * r);

    // Screen right is world +x and screen up is world +z, whatever the camera does.
    const engine::Quat heading = engine::lookRotation(Vec3(d.x, 0.0f, d.y), engine::kVecUp);
    if (!canmove) return;
    const float step = engine::time().fixedDeltaTime;
    transform().setRotation(engine::lerpRotation(transform().rotation(), heading, 15.0f * step));
    const float upgrade = 1.0f + 0.02f * static_cast<float>(Playerinfo::Instance().speed);
    const Vec3 forward = transform().rotation() * Vec3(0.0f, 0.0f, step * upgrade * speed);
    transform().translate(slide(forward), engine::Space::World);
}

void PlayerC::OnCollisionEnter(const engine::Collision& collision) {
    touch(collision);
}

void PlayerC::OnCollisionStay(const engine::Collision& collision) {
    touch(collision);
}

void PlayerC::touch(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject;
    if (!other || other->compareTag(tags::kPlayer) || other->compareTag(tags::kCar)) return;
    // Only the part across the ground: the road's normal points up and takes nothing.
    const Vec3 across(collision.normal.x, 0.0f, collision.normal.z);
    const float len = glm::length(across);
    if (len < 0.5f) return;
    m_walls.push_back(across / len);
}

Vec3 PlayerC::slide(Vec3 move) const {
    // Two rounds: dropping the part into one wall can turn the move into a second
    // (a corner); what still goes into a wall after that is dropped whole.
    for (int round = 0; round < 2; ++round)
        for (const Vec3& n : m_walls)
            if (const float into = glm::dot(move, n); into < 0.0f) move -= into * n;
    for (const Vec3& n : m_walls)
        if (glm::dot(move, n) < -1e-6f) return Vec3(0.0f);
    return move;
}

void PlayerC::pressJoystick(Vec2 at) {
    LastUpdateX = at.x;
    lastUpdateY = at.y;
    rockerpos = at;
    if (engine::GameObject* base = rocker.get()) {
        base->setActive(true);
        setScreenPosition(*base, at);
    }
    if (engine::GameObject* knob = rockerpoint.get()) setScreenPosition(*knob, at);
    if (auto* l = leftsmook.get()) l->play();
    if (auto* r = rightsmook.get()) r->play();
}

void PlayerC::endPointerSteering() {
    if (!m_pointerSteering) return;
    m_pointerSteering = false;
    releaseJoystick();
}

void PlayerC::releaseJoystick() {
    if (engine::GameObject* knob = rockerpoint.get())
        knob->transform().setLocalPosition(Vec3(0.0f));
    if (engine::GameObject* base = rocker.get()) base->setActive(false);
    if (auto* l = leftsmook.get()) l->stop();
    if (auto* r = rightsmook.get()) r->stop();
}

void PlayerC::dead() {
    engine::instantiate(bang, transform().position());
    if (auto* box = getComponent<engine::BoxCollider>()) box->setEnabled(false);
    isdead = true;
    holdWreck();
    if (engine::GameObject* models = cargo.get()) models->setActive(false);
    startRoutine(gameoverfunc());
}

void PlayerC::holdWreck() {
    auto* body = getComponent<engine::Rigidbody>();
    if (!body) return;
    if (!m_holdingWreck) {
        m_holdingWreck = true;
        m_wasKinematic = body->isKinematic;
    }
    body->isKinematic = true;
    body->velocity = Vec3(0.0f);
    body->angularVelocity = Vec3(0.0f);
}

void PlayerC::releaseWreck() {
    if (!m_holdingWreck) return;
    // A revived car drives at once but gets its collider back a moment later; until
    // then it stays held, as a simulated body without a collider drops through the road.
    if (auto* box = getComponent<engine::BoxCollider>(); box && !box->enabled()) {
        holdWreck();
        return;
    }
    m_holdingWreck = false;
    // A revived car is simulated again, as it was before it died.
    if (auto* body = getComponent<engine::Rigidbody>()) body->isKinematic = m_wasKinematic;
}

engine::Routine PlayerC::gameoverfunc() {
    co_await engine::WaitForSeconds{1.0f};
    engine::GameObject* panel = Playerinfo::Instance().isreborn ? rebornview.get() : gameover.get();
    if (panel) panel->setActive(true);
}

void PlayerC::canmovefunc() {
    canmove = false;
    startRoutine(changebool());
}

engine::Routine PlayerC::changebool() {
    // Overlapping freezes each wait on their own; the first to end frees the car.
    co_await engine::WaitForSeconds{0.3f};
    canmove = true;
}

void PlayerC::reflect(engine::Fields& f) {
    f.add("speed", speed)
        .add("rocker", rocker)
        .add("rockerpoint", rockerpoint)
        .add("rockerpos", rockerpos);
    f.add("maxdis", maxdis).add("cargo", cargo).add("carinfo", carinfo).add("leftsmook", leftsmook);
    f.add("rightsmook", rightsmook)
        .add("canmove", canmove)
        .add("bang", bang)
        .add("gameover", gameover);
    f.add("rebornview", rebornview).add("poslist", poslist).add("camobj", camobj);
    f.add("LastUpdateX", LastUpdateX).add("lastUpdateY", lastUpdateY).add("isdead", isdead);
}
