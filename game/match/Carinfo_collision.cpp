// Carinfo: who wins when two cars meet.

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Saturate.h"
#include "engine/physics/Collision.h"
#include "engine/sdk/Haptics.h"
#include "game/SceneNames.h"
#include "game/match/Carinfo.h"
#include "game/match/PlayerC.h"
#include "game/match/WreckFlight.h"
#include "game/progress/Playerinfo.h"

namespace {
// Where the warning popup sits on the warning layer (canvas units above its centre).
constexpr engine::Vec3 kWarningAt{0.0f, 590.0f, 0.0f};
// How far the winner of a ram, or a car that bumps, is set back (world units).
constexpr float kSetBack = 3.0f;

void bumpHaptic() {
    if (Playerinfo::Instance().shake) engine::Haptics::impact(engine::HapticImpact::Medium);
}
}  // namespace

void Carinfo::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    engine::GameObject& self = gameObject();
    engine::GameObject& other = *collision.gameObject;
    Carinfo* theirs = other.getComponent<Carinfo>();
    const Playerinfo& info = Playerinfo::Instance();

    if (other.compareTag(tags::kCar)) {
        if (!theirs) {
            engine::logWarning("rivals",
                               "{} is tagged \"car\" but has no car stats; the bump is ignored",
                               other.path());
            return;
        }
        WreckFlight* wreck = other.getComponent<WreckFlight>();
        // A wreck already flying is not destroyed again.
        if (wreck && wreck->dying()) return;
        if (theirs->level < level) {
            theirs->deadfunc(&self);
            transform().translate({0.0f, 0.0f, -kSetBack}, engine::Space::Self);
            if (wreck) wreck->deadanim(&self);
            if (self.name() == names::kPlayerCar) {
                Playerinfo::Instance().killcars =
                    engine::addSaturated(Playerinfo::Instance().killcars, 1);
                bumpHaptic();
                if (info.music)
                    if (auto* sound = getComponent<engine::AudioSource>()) sound->play();
            }
        } else if (other.name() != names::kRival && self.compareTag(tags::kPlayer)) {
            if (engine::GameObject* layer = engine::find(paths::kWarnings, true)) {
                if (engine::GameObject* popup =
                        engine::instantiate(warningprb, {0, 0, 0}, engine::kQuatIdentity, layer))
                    popup->transform().setLocalPosition(kWarningAt);
            }
            transform().translate({0.0f, 0.0f, -kSetBack}, engine::Space::Self);
            bumpHaptic();
            if (info.music)
                if (engine::AudioSource* sound = audioSource.get()) sound->play();
        }
    } else if (other.compareTag(tags::kPlayer) && theirs && theirs->level < level) {
        // A car already dead explodes only once.
        if (PlayerC* driver = other.getComponent<PlayerC>(); driver && !driver->isdead) {
            theirs->wreck = Wreck::rammedBy(name, level);
            driver->dead();
        }
    }
}
