/*
 * Grows a car's level, size and stats from the experience it gains. Start subscribes the car to
 * four death and pickup events, whose shared listener hands each one to addexp; that keeps the
 * gains credited to this car and calls levelUpOnce when a threshold is reached. Rivals also feed
 * addexp once a second through expup. The player's car goes further on a level-up: it updates
 * Playerinfo, shows a popup and moves the camera.
 */
#include "game/match/Carinfo.h"

#include <charconv>

#include "engine/audio/AudioSource.h"
#include "engine/core/Saturate.h"
#include "engine/sdk/Haptics.h"
#include "game/SceneNames.h"
#include "game/match/CanvasPoint.h"
#include "game/match/PSScale.h"
#include "game/progress/Playerinfo.h"

namespace {
bool isRival(const engine::GameObject& o) {
    return o.name() == names::kRival;
}
bool isPlayerCar(const engine::GameObject& o) {
    return o.name() == names::kPlayerCar;
}

// Reads leading digits only and gives 0 when there is no number or it does not fit: "12x" is 12, "
// 12" is 0.
int parseInt(std::string_view s) {
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}
}  // namespace

void Carinfo::Awake() {
    // The car stays on the roster until OnDestroy, so a disabled car is still listed although it
    // no longer hears events.
    roster.join(this);
    if (gameObject().compareTag(tags::kPlayer)) name = Playerinfo::Instance().name;
}

void Carinfo::Start() {
    engine::GameObject& self = gameObject();
    if (isRival(self) || isPlayerCar(self)) {
        if (engine::GameObject* l = self.findChild("left")) left = l->getComponent<PSScale>();
        if (engine::GameObject* r = self.findChild("right")) right = r->getComponent<PSScale>();
    }
    if (isRival(self)) {
        const Playerinfo& info = Playerinfo::Instance();
        // `at` throws if `ailevel` is outside the list.
        const std::string& rates = info.ailevelarr.at(static_cast<std::size_t>(info.ailevel));
        // "3,8" gives expfirst 3 and expsecond 8. With no comma, npos + 1 wraps to 0, so both take
        // the same number.
        const auto comma = rates.find(',');
        expfirst = parseInt(std::string_view(rates).substr(0, comma));
        expsecond = parseInt(std::string_view(rates).substr(comma + 1));
    }
    subscribe();
    levelup = engine::loadTemplate("levelup");
    levelupprb = engine::loadTemplate("leveluptxt");
    // Started last: expup draws from the range parsed above, and its gains can level the car up,
    // which uses the templates just loaded.
    if (isRival(self)) startRoutine(expup());
}

void Carinfo::OnDisable() {
    unsubscribe();
}
// The listeners capture `this`, so they must be removed before the car is gone.
void Carinfo::OnDestroy() {
    unsubscribe();
    roster.leave(this);
}

void Carinfo::subscribe() {
    if (m_subscribed) return;
    m_subscribed = true;
    auto listener = [this](engine::GameObject* go, int num, engine::GameObject* deadgo) {
        addexp(go, num, deadgo);
    };
    deaths::zombie.add(listener, this);
    deaths::building.add(listener, this);
    Carinfo::dead.add(listener, this);
    deaths::pickup.add(listener, this);
}

void Carinfo::unsubscribe() {
    deaths::zombie.remove(this);
    deaths::building.remove(this);
    Carinfo::dead.remove(this);
    deaths::pickup.remove(this);
}

engine::Routine Carinfo::expup() {
    // Ends when the car is hidden (a destroyed rival, or the results panel).
    for (;;) {
        // The first gain comes before the first wait. There is no victim, hence the null.
        addexp(&gameObject(), engine::random().range(expfirst, expsecond), nullptr);
        co_await engine::WaitForSeconds{1.0f};
    }
}

void Carinfo::addexp(engine::GameObject* go, int getexp, engine::GameObject* deadgo) {
    // Every subscribed car hears every event, so the comparison with `go` is what credits the gain
    // to one car.
    if (level >= kTopLevel || go != &gameObject()) return;
    const Playerinfo& info = Playerinfo::Instance();
    if (gameObject().compareTag(tags::kPlayer)) {
        // 32-bit float, the factor first, then truncated: 100 at earning 3 is 105.
        const float factor = 1.0f + 0.02f * static_cast<float>(info.earning);
        getexp = engine::truncToInt(static_cast<float>(getexp) * factor);
    }
    // A plain int sum could overflow; the saturated one stops at the limit, and the threshold
    // check below still holds.
    exp = engine::addSaturated(exp, getexp);
    // One level at most per gain; a later gain catches up.
    if (exp >= info.exp.at(static_cast<std::size_t>(level - 1))) levelUpOnce(deadgo);
    // Worked out from the level alone, so repeated gains do not compound it: level 1 gives 1.0,
    // level 3 gives 2.4.
    const float scale = static_cast<float>(level - 1) * 0.7f + 1.0f;
    transform().setLocalScale(engine::Vec3(scale));
}

void Carinfo::levelUpOnce(engine::GameObject* deadgo) {
    // Raised first, because the effect's size, Playerinfo and the side scales below all use the
    // new level: at level 2 the effect's scale is 2.2.
    ++level;
    engine::GameObject& self = gameObject();
    const engine::Vec3 at = self.transform().position();
    if (engine::GameObject* effect = engine::instantiate(levelup, {at.x, -0.05f, at.z})) {
        if (auto* scaler = effect->getComponent<PSScale>())
            scaler->psScaleFloat = static_cast<float>(level) * 0.5f + 1.2f;
        effect->setParent(&self);
        engine::destroy(effect, 2.0f);
    }
    speed += 2;
    atk += 70;
    // Rivals get the effect and the stats only; what follows belongs to the player's car.
    if (!isPlayerCar(self)) return;

    Playerinfo::Instance().level = level;
    if (engine::GameObject* popup = engine::instantiate(levelupprb, {0, 0, 0})) {
        // Without a victim there is no point to place the popup at, so it stays where its template
        // put it.
        if (deadgo) placeOnCanvas(*popup, deadgo->transform().position());
    }
    const float sideScale = static_cast<float>(level) * 0.5f + 1.0f;
    if (PSScale* l = left.get()) l->psScaleFloat = sideScale;
    if (PSScale* r = right.get()) r->psScaleFloat = sideScale;
    // The view widens as the car grows; the rig keeps its offset.
    if (engine::GameObject* cam = engine::find(paths::kCamera, true))
        cam->transform().setPosition(cam->transform().position() +
                                     engine::Vec3(0.0f, 18.0f, -7.0f));
}

// `go` is the car to be credited. A rival is worth 20 before the receiver's earning factor,
// another car 0, though even a gain of 0 runs the receiver's threshold check.
void Carinfo::deadfunc(engine::GameObject* go) {
    dead.raise(go, isRival(gameObject()) ? 20 : 0, &gameObject());
}

// Vibration and sound follow separate settings, so either can happen without the other.
void Carinfo::playzombiessound() {
    const Playerinfo& info = Playerinfo::Instance();
    if (info.shake) engine::Haptics::impact(engine::HapticImpact::Medium);
    if (info.music)
        if (engine::AudioSource* s = hitzombiesAudioSource.get()) s->play();
}

void Carinfo::reflect(engine::Fields& f) {
    f.add("atk", atk).add("level", level).add("speed", speed).add("exp", exp).add("name", name);
    f.add("levelup", levelup).add("levelupprb", levelupprb).add("left", left).add("right", right);
    f.add("expfirst", expfirst).add("expsecond", expsecond).add("warningprb", warningprb);
    f.add("audioSource", audioSource).add("hitzombiesAudioSource", hitzombiesAudioSource);
    f.addReadOnly("wreck", "string", [this] { return engine::Json(wreck.text()); });
}
