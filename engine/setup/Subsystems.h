#pragma once
// The one place that wires the engine's subsystems into an engine, in frame order:
// input first (every later subsystem reads this frame's pointer), the simulated
// platform services (a shown ad takes the input), then physics,
// navigation, the UI (after input, it reads the pointer), the renderer (windowed
// only, drawing the UI's list over the scene) and audio.
//
// Runs take the whole set; a test leaves out what its fixture does not need and
// says so in the set it passes.

#include "engine/core/Engine.h"

namespace engine {

class AudioSystem;
class Input;
class Navigation;
class Physics;
class Renderer;
class SdkSystem;
namespace ui {
class UiSystem;
}

// Which subsystems an engine gets. Every one by default.
struct SubsystemSet {
    bool input = true;
    bool sdk = true;
    bool physics = true;
    bool navigation = true;
    bool ui = true;
    bool audio = true;
};

enum class Face {
    // No window, no GL, no sound card: the UI lays out but builds no draw list,
    // audio plays on the null device, and there is no renderer.
    Headless,
    // The UI rebuilds its draw list every frame for the renderer to draw over the
    // scene; audio goes to the sound card (the null device, with a warning, when
    // there is none). The window adds the GL backend when it opens.
    Windowed,
};

// What was installed; nullptr for what the set left out (and the renderer, headless).
struct Subsystems {
    Input* input = nullptr;
    SdkSystem* sdk = nullptr;
    Physics* physics = nullptr;
    Navigation* navigation = nullptr;
    ui::UiSystem* ui = nullptr;
    Renderer* renderer = nullptr;
    AudioSystem* audio = nullptr;
};

// Adds the subsystems in `set` to an engine that has none yet.
Subsystems installSubsystems(Engine& engine, Face face, SubsystemSet set = {});

inline Subsystems installHeadless(Engine& engine, SubsystemSet set = {}) {
    return installSubsystems(engine, Face::Headless, set);
}
inline Subsystems installWindowed(Engine& engine) {
    return installSubsystems(engine, Face::Windowed);
}

}  // namespace engine
