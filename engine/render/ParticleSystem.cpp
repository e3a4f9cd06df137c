/*
 * Advances particles frame by frame: simulate() first ages and moves the live ones, then spawns
 * new ones from bursts and the steady rate until the step or the emission ends. Chance comes from
 * one private stream, and each spawned particle takes six draws in a fixed order, so a run that
 * keeps only lifetimes has the same counts as a drawn one. Enabling lists the system with its
 * world; disabling takes it off the list, stops it and clears it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;

Vec3 compMax(Vec3 v) {
    return Vec3(std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}));
}
}  // namespace

float ParticleSystem::random01() {
    // splitmix64: the system's own stream, so effects never shift the game's draws.
    std::uint64_t z = (m_rng += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// The state moves by a fixed step per draw, so one multiplication replaces count calls; unsigned
// overflow wraps to the same value.
void ParticleSystem::skipDraws(int count) {
    m_rng += 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(count);
}

float ParticleSystem::systemScale() const {
    const Vec3 s = scalingMode == ParticleScalingMode::Hierarchy ? transform().lossyScale()
                                                                 : transform().localScale();
    return compMax(s).x;
}

void ParticleSystem::play() {
    if (m_playing) return;
    m_rendered = Renderer::get() != nullptr;
    m_playing = true;
    m_time = 0.0f;
    m_emitCarry = 0.0f;
    m_nextBurst = 0;
    // simulate() walks the bursts with a single index and needs them in time order.
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    // Bursts at time 0 go out at once, so a burst shows on the frame it is made.
    simulate(0.0f);
}

void ParticleSystem::stop() {
    m_playing = false;
}

void ParticleSystem::clear() {
    m_particles.clear();
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i)
        spawnOne();
}

void ParticleSystem::spawnOne() {
    if (static_cast<int>(m_particles.size()) >= maxParticles) return;
    if (!keepsPaths()) {
        // The lifetime is the fifth of the six draws a particle takes.
        skipDraws(4);
        Particle p;
        p.lifetime = std::max(0.001f, randomRange(startLifetime));
        // Stands for the size draw, so the next particle starts at the same place in the stream as
        // it would when drawn.
        skipDraws(1);
        p.serial = m_spawned++;
        m_particles.push_back(p);
        return;
    }
    const float scale = systemScale();
    // A direction within coneAngle of the object's up axis.
    const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    // An even spread of the cosine covers the cone evenly by area. At 180 degrees cosMax is -1, so
    // a draw of 0.5 gives 0, a direction square to the up axis.
    const float cosT = 1.0f - random01() * (1.0f - cosMax);
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = random01() * 6.2831853f;
    const Vec3 local(sinT * std::cos(phi), cosT, sinT * std::sin(phi));
    const Vec3 dir = transform().rotation() * local;

    Particle p;
    p.position = transform().position() + dir * (shapeRadius * scale * random01());
    p.velocity = dir * (randomRange(startSpeed) * scale);
    p.lifetime = std::max(0.001f, randomRange(startLifetime));
    p.size = randomRange(startSize) * scale;
    p.color = startColor;
    p.serial = m_spawned++;
    m_particles.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    // Age and move the live ones; the dead are swapped out.
    const Vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    const bool paths = keepsPaths();
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle takes the freed place, and i stays put so that it is aged too.
            // Places in the list therefore change, while serial does not.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        if (paths) {
            p.velocity += gravity * dt;
            p.position += p.velocity * dt;
        }
        ++i;
    }
    if (!m_playing) return;

    // Emission over this step, cycle by cycle: bursts whose time has come, then the
    // steady rate. A looping system starts its bursts again each cycle.
    float remaining = dt;
    // One long step may span several cycles: from time 0, a duration of 1 and a dt of 2.5 run two
    // full cycles and end at 0.5. After eight cycles the rest of the step is dropped, which bounds
    // the work.
    for (int cycle = 0; cycle < 8; ++cycle) {
        const float stepEnd = m_time + remaining;
        const float emitEnd = std::min(stepEnd, duration);
        // A burst exactly at duration still goes out; a later one never does.
        for (; m_nextBurst < bursts.size() && bursts[m_nextBurst].time <= emitEnd; ++m_nextBurst)
            emit(bursts[m_nextBurst].count);
        if (emitEnd > m_time) {
            // The fraction is carried over: rate 10 at 0.016 s adds 0.16 a step, so the seventh
            // step reaches 1.12, emits one and keeps 0.12.
            m_emitCarry += (emitEnd - m_time) * rateOverTime;
            const int n = static_cast<int>(m_emitCarry);
            m_emitCarry -= static_cast<float>(n);
            emit(n);
        }
        if (stepEnd < duration) {
            m_time = stepEnd;
            return;
        }
        // A looping system without a positive duration would never use up its time, so it ends
        // here as well.
        if (!looping || duration <= 0.0f) {
            m_time = std::max(duration, 0.0f);
            m_playing = false;
            return;
        }
        remaining = stepEnd - duration;
        m_time = 0.0f;
        m_nextBurst = 0;
        // With no time left, bursts at time 0 of the new cycle wait for the next step.
        if (remaining <= 0.0f) return;
    }
}

Vec4 ParticleSystem::particleColor(const Particle& p) const {
    const float t = p.lifetime > 0.0f ? clamp01(p.age / p.lifetime) : 1.0f;
    return p.color * glm::mix(colorOverLifetimeStart, colorOverLifetimeEnd, t);
}

float ParticleSystem::particleSize(const Particle& p) const {
    const float t = p.lifetime > 0.0f ? clamp01(p.age / p.lifetime) : 1.0f;
    return p.size * glm::mix(sizeOverLifetime.x, sizeOverLifetime.y, t);
}

void ParticleSystem::Awake() {
    // Each system draws its own stream, different per object but the same every run.
    std::uint64_t h = 1469598103934665603ull;
    // Hashes the name alone, so objects with the same name draw the same sequence.
    for (char c : gameObject().name())
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    m_rng ^= h;
}

void ParticleSystem::OnEnable() {
    // emit() works without play(), so the flag must be set here too.
    m_rendered = Renderer::get() != nullptr;
    detail::addUnique(renderLists(gameObject().world()).particleSystems, this);
    if (playOnAwake) play();
}

void ParticleSystem::OnDisable() {
    detail::removeItem(renderLists(gameObject().world()).particleSystems, this);
    stop();
    clear();
}

void ParticleSystem::Update() {
    simulate(engine::time().deltaTime);
}

void ParticleSystem::reflect(Fields& f) {
    f.add("duration", duration);
    f.add("looping", looping);
    f.add("playOnAwake", playOnAwake);
    f.add("maxParticles", maxParticles);
    f.add("startLifetime", startLifetime);
    f.add("startSpeed", startSpeed);
    f.add("startSize", startSize);
    f.add("startColor", startColor);
    f.add("gravityModifier", gravityModifier);
    f.addProperty(
        "scalingMode", "string",
        [this] { return Json(scalingMode == ParticleScalingMode::Local ? "Local" : "Hierarchy"); },
        [this](const Json& j) {
            // An unknown name returns false and leaves the mode as it was.
            if (j == "Local")
                scalingMode = ParticleScalingMode::Local;
            else if (j == "Hierarchy")
                scalingMode = ParticleScalingMode::Hierarchy;
            else
                return false;
            return true;
        });
    f.add("rateOverTime", rateOverTime);
    f.add("shapeRadius", shapeRadius);
    f.add("coneAngle", coneAngle);
    f.add("colorOverLifetimeStart", colorOverLifetimeStart);
    f.add("colorOverLifetimeEnd", colorOverLifetimeEnd);
    f.add("sizeOverLifetime", sizeOverLifetime);
    f.addReadOnly("isPlaying", "bool", [this] { return Json(m_playing); });
    f.addReadOnly("particleCount", "int", [this] { return Json(m_particles.size()); });
}

}  // namespace engine
