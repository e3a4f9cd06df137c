#pragma once
// A CPU particle system: particles are simulated in Update (so headless runs see the
// same counts) and drawn by the renderer as camera-facing billboards, all systems'
// particles in one instanced draw.
//
// In a run with no renderer a system the cameras draw keeps only what is not drawn:
// its play state, and each particle's age and lifetime, so the counts are the same
// as when drawn; positions, velocities and sizes stay unset. Its random stream goes
// on as when drawn. A system drawn by another view (drawnByCameras off) always keeps
// everything.
//
// play() starts emitting (bursts at their times, plus rateOverTime a second);
// stop() ends emission and lets the live particles run out; clear() removes them.
// A non-looping system stops emitting by itself after `duration` seconds.
// Particles live in world space: a burst stays put when its object moves.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ParticleScalingMode {
    Local,      // only the object's own scale sizes the system
    Hierarchy,  // the object's scale times every parent's
};

struct ParticleBurst {
    float time = 0.0f;  // seconds after play()
    int count = 10;
};

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;  // start size, world units
    Vec4 color{1.0f};   // start colour
    // The system's count of particles made before this one: it tells particles apart
    // for as long as they live (the renderer thins big clouds by it).
    std::uint32_t serial = 0;
};

class ParticleSystem final : public Component {
public:
    // ---- main ----------------------------------------------------------------------
    float duration = 1.0f;  // seconds of one emission cycle
    bool looping = false;
    bool playOnAwake = true;
    int maxParticles = 500;
    Vec2 startLifetime{1.0f, 1.0f};  // random between x and y, seconds
    Vec2 startSpeed{5.0f, 5.0f};     // world units a second
    Vec2 startSize{0.5f, 0.5f};      // world units
    Vec4 startColor{1.0f};
    float gravityModifier = 0.0f;  // times 9.81 downward
    ParticleScalingMode scalingMode = ParticleScalingMode::Local;
    // Whether the cameras draw the particles; off for a system that another view
    // draws (sparkles of a UI effect, drawn on its canvas).
    bool drawnByCameras = true;
    // ---- emission and shape --------------------------------------------------------
    float rateOverTime = 10.0f;  // particles a second while emitting
    std::vector<ParticleBurst> bursts;
    // Particles start inside a sphere of this radius and fly outward; a cone angle
    // below 180 narrows the directions around the object's up axis.
    float shapeRadius = 0.0f;
    float coneAngle = 180.0f;  // degrees from up; 180 = every direction
    // ---- over lifetime ---------------------------------------------------------------
    // Colour and size multipliers from birth (first) to death (second), linear.
    Vec4 colorOverLifetimeStart{1.0f};
    Vec4 colorOverLifetimeEnd{1.0f, 1.0f, 1.0f, 0.0f};
    Vec2 sizeOverLifetime{1.0f, 1.0f};

    void play();
    void stop();
    void clear();
    // Emits `count` particles now, whether playing or not.
    void emit(int count);

    // Emitting (between play() and stop() or the end of a non-looping cycle).
    bool isPlaying() const { return m_playing; }
    // Emitting or with live particles.
    bool isAlive() const { return m_playing || !m_particles.empty(); }
    std::size_t particleCount() const { return m_particles.size(); }
    const std::vector<Particle>& particles() const { return m_particles; }
    // Seconds since play(), within the current cycle.
    float time() const { return m_time; }

    // The scale that sizes shape, speed and size (see ParticleScalingMode).
    float systemScale() const;
    // A particle's colour and world size as drawn now.
    Vec4 particleColor(const Particle& p) const;
    float particleSize(const Particle& p) const;

    // Advances the simulation by `dt` seconds (Update calls it with the frame time).
    void simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void reflect(Fields& f) override;

private:
    void spawnOne();
    // Whether particles need their paths: a renderer draws them, or another view does.
    bool keepsPaths() const { return m_rendered || !drawnByCameras; }
    float random01();
    void skipDraws(int count);  // moves the stream on as `count` random01() calls would
    float randomRange(Vec2 range) { return range.x + (range.y - range.x) * random01(); }

    std::vector<Particle> m_particles;
    bool m_playing = false;
    float m_time = 0.0f;
    float m_emitCarry = 0.0f;
    std::size_t m_nextBurst = 0;
    std::uint32_t m_spawned = 0;
    std::uint64_t m_rng = 0x9E3779B97F4A7C15ull;
    bool m_rendered = true;  // a renderer was installed when last shown or played
};

}  // namespace engine
